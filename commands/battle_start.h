#pragma once
// The door from the command dialogs into a campaign battle. The record is already complete in
// its task; the screens register how a battle is opened (the fade, the battle screen, and
// without one the battle fought at once). Without a registered opener nothing opens and the
// task stays stored, so the month's end offers the battle again.

#include <functional>

#include "data/battle_data.h"
#include "data/records.h"

namespace commands {

using BattleStarter = std::function<void(const ActionTask& task, const BattleData& battle)>;
void SetBattleStarter(BattleStarter starter);

// True when a battle was started.
bool StartBattle(const ActionTask& task, const BattleData& battle);

}  // namespace commands
