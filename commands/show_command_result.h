#pragma once
// Shows what a command did: a tip with the hero's portrait ("ActionDetialDialog"), or a toast whose
// text key is looked up now, in the language in use; then, for a done command that changed a
// city, raises "GAME_REFRESH" with the city's id so that the map redraws it.

#include <string>

#include "commands/rules/command_result.h"

namespace commands {

// The text the player reads for the result (the key's text, or the finished text).
std::string ResultText(const CommandResult& result);

void ShowCommandResult(const CommandResult& result);

// The toast of an order whose dialog is not in the game yet.
constexpr const char* kNotAvailableKey = "order_not_ready";

}  // namespace commands
