#pragma once
// Starting a campaign battle from the month's end and coming back from it.
//
// StartBattle shows "FadOut", plays it, then shows the battle screen "PlayingPanel" in front of
// the map and hands it the task and its record. The battle screen registers how it takes them
// (SetBattleOpener); without one (a build without the battle screen) the battle is fought at once
// with both sides played automatically, and its outcome is shown the same way.
//
// FinishBattle is the battle's end: the outcome is written, the tip "GameOverTip" shows its
// message, and dismissing the tip fades back to the map, raises "RefreshFight" and "GAME_REFRESH"
// and goes on with the month's end. When the player's realm has fallen, dismissing it ends the
// campaign and shows the start panel again.

#include <functional>

#include "battle/outcome.h"
#include "data/battle_data.h"
#include "data/records.h"

class BasePanel;

namespace month_end {

// Hands a battle to the battle screen (already shown and in front): sets its task and record and
// runs its set-up.
using BattleOpener =
    std::function<void(BasePanel& playingPanel, const ActionTask& task, const BattleData& battle)>;
void SetBattleOpener(BattleOpener opener);
bool HasBattleOpener();

// `hideDetail`: also hide the tip "ActionDetialDialog" when the battle opens.
void StartBattle(const ActionTask& task, const BattleData& battle, bool hideDetail);

// The battle is decided (the battle screen's end of battle): apply its outcome and show it.
void FinishBattle(const BattleEndResult& result);
// Shows an outcome already applied (the tip and the way back).
void ShowOutcome(const BattleOutcome& outcome);

}  // namespace month_end
