/*
 * Keeps the one registered battle opener and hands it a task with its battle record.
 */
#include "commands/battle_start.h"

#include <string>

#include "engine/core/log.h"

namespace commands {

namespace {
// Built on first use, so registering works however early it is called.
BattleStarter& Starter() {
    static BattleStarter starter;
    return starter;
}
}  // namespace

// A later opener replaces the earlier one.
void SetBattleStarter(BattleStarter starter) {
    Starter() = std::move(starter);
}

bool StartBattle(const ActionTask& task, const BattleData& battle) {
    if (!Starter()) {
        engine::LogWarning("no battle opener: the battle of task " + std::to_string(task.id) +
                           " stays stored");
        return false;
    }
    Starter()(task, battle);
    return true;
}

}  // namespace commands
