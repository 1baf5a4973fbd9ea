#pragma once
// The succession of the player's ruler and the chief of a city.

#include <optional>
#include <vector>

#include "commands/rules/command_result.h"
#include "data/data_service.h"

namespace commands {

// The kingdom whose ruler a task of type 115 reports lost (0 when the task cannot be read).
int LostRulerCountry(const ActionTask& task);
// Those who may succeed him: the kingdom's heroes who are not captive, strongest first.
std::vector<Hero> SuccessorCandidates(DataService& store, const ActionTask& task);
// The hero becomes the ruler: he leads the kingdom, the campaign row names him, and the task
// that asked for a successor is deleted; tip "str66". Refused without a word for a hero who is
// not among the candidates.
CommandResult ChangeLeader(DataService& store, int heroId, const ActionTask& task);
// The hero becomes the city's chief; toast "str67".
CommandResult Chief(DataService& store, int heroId, int cityId);

}  // namespace commands
