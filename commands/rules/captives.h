#pragma once
// What the player does with the captives held in his cities: send a hero to win one over (decided
// at the month's end), exile one, or execute one. None of them costs the captive's keeper
// anything; winning over uses up the persuader.

#include "commands/rules/command_result.h"
#include "data/data_service.h"

namespace commands {

// The persuader is used up and a task of type 18 (persuader, captive) is left; tip "str55".
// Every persuader leaves his own task, even for the same captive. Refused without a word when
// the captive is no longer a captive.
CommandResult ActionDrop(DataService& store, int persuaderId, int captiveId);
// The captive is set free in the same city, belonging to no kingdom; tip "str56".
CommandResult Exile(DataService& store, int captiveId);
// The captive's record is deleted; tip "str57" (with his face as it was).
CommandResult Kill(DataService& store, int captiveId);

}  // namespace commands
