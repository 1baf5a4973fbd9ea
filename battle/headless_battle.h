#pragma once
// A campaign battle fought without a screen, both sides played by the battle AI: the battle of an
// action task (the player's march or a computer attack on the player, its defenders chosen) from
// its hand-off record, the heroes' soldiers, levels and experience written back as the battle
// screen writes them, then the outcome. For `tavrosk sim` and the tests of the month's end.

#include <optional>
#include <string>

#include "battle/battle_runner.h"
#include "battle/outcome.h"
#include "data/battle_data.h"
#include "data/data_service.h"
#include "data/records.h"
#include "framework/random.h"

struct HeadlessBattle {
    BattleResult result;
    BattleOutcome outcome;
};

// The battle map of two cities, "Map/<lo>-<hi>"; throws BattleMapError when it is missing or bad.
BattleMap LoadCampaignMap(int cityA, int cityB);

// The state at the end of a battle as the outcome reads it, from the view of the player's side.
BattleEndState EndStateOf(const BattleResult& result, const BattleData& battle, int myType);

// Fights the task's battle and applies its outcome, all in one transaction: when anything fails
// (a missing map, a store error) nothing is written and it throws.
HeadlessBattle FightHeadless(DataService& store, Rng& rng, const ActionTask& task);
