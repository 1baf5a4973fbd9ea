#pragma once
// The interior orders a hero gives in his own city: reclaim farmland, attract commerce, tour,
// keep order, search (deferred), plunder (deferred) and the banquet. Each reads the hero and the
// city from the store, checks in a fixed order (the first failing check refuses with its key and
// changes nothing), writes every change back at once and says what the player is told.

#include <string>

#include "commands/rules/command_result.h"

class DataService;
class Rng;
struct City;
struct Hero;

namespace commands {

// Money each development order costs, and the banquet.
constexpr int kOrderCost = 50;
constexpr int kFeteCost = 100;
// Action points an order takes; a hero with no more than kTiredAp left cannot act.
constexpr int kOrderAp = 8;
constexpr int kTiredAp = 7;

// The farmland or commerce an order adds: (wit / 10) * (2..5) + wit / 2, from one draw.
int DevelopGain(int wit, Rng& rng);

CommandResult Reclaim(DataService& store, Rng& rng, int heroId, int cityId);
CommandResult CanvassBusiness(DataService& store, Rng& rng, int heroId, int cityId);
CommandResult Tour(DataService& store, Rng& rng, int heroId, int cityId);
CommandResult Govern(DataService& store, Rng& rng, int heroId, int cityId);
// Leaves a search task (type 11) for the month's end.
CommandResult Search(DataService& store, Rng& rng, int heroId, int cityId);
// Leaves a plunder task (type 4) for the month's end.
CommandResult Plunder(DataService& store, int heroId, int cityId);
// Does not use the hero up: he stays listed.
CommandResult Fete(DataService& store, int heroId, int cityId);

// The toast key that stops an all-heroes order for the dialog code (0 reclaim, 1 commerce,
// 2 tour, 3 govern, 4 search, 8 plunder, 16 banquet) in this city, or empty to go on.
std::string AllHeroesStop(int code, const City& city);

}  // namespace commands
