// Placeholder until the campaign runner is built into this program.

#include <cstdio>

#include "app/commands.h"

int RunSimCommand(int, char**) {
    std::fprintf(stderr, "tavrosk sim: not available in this build\n");
    return 2;
}
