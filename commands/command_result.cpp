#include "commands/command_result.h"
