#pragma once
// A campaign battle fought without a screen, both sides played by the battle AI (the battle
// flow's FightBattle), then its outcome. For `tavrosk sim` and for a build without the battle
// screen.

#include "battle/battle_flow.h"
#include "battle/outcome.h"
#include "data/data_service.h"
#include "data/records.h"
#include "framework/random.h"

struct HeadlessBattle {
    BattleEndResult result;
    BattleOutcome outcome;
};

// Fights the battle of the task (a march with its defenders, or a computer attack with the
// player's defenders chosen) and applies its outcome, all in one transaction: when anything fails
// (a missing map, a store error) nothing is written and it throws. The battle's own random source
// is seeded from `rng`.
HeadlessBattle FightHeadless(DataService& store, Rng& rng, const ActionTask& task);
