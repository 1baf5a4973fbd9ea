/*
 * Each order loads its records by hero id, refuses with empty text when one is missing, writes the
 * change to the store and answers with a tip about a hero.
 */
#include "commands/rules/captives.h"

#include "campaign/task_mgr.h"
#include "commands/rules/hero_tip.h"
#include "db/database.h"

namespace commands {

CommandResult ActionDrop(DataService& store, int persuaderId, int captiveId) {
    auto persuader = store.GetHero(persuaderId);
    auto captive = store.GetHero(captiveId);
    if (!persuader || !captive || captive->capture == 0) return CommandResult::RefusedText("");
    persuader->action = 0;
    ActionTask task;
    task.type = TaskType::kPersuade;
    task.data = TaskMgr::ToJsonText(TaskMgr::EnemyData{persuader->id, captive->id});
    // The used-up persuader and the task go in one transaction, so neither is stored without the
    // other.
    db::Transaction tx(store.Db());
    store.UpdateHero(*persuader);
    TaskMgr::AddTask(store, task);
    tx.Commit();
    return ReplyWithKey(*persuader, "str55", "rulerPersuadeTip");
}

CommandResult Exile(DataService& store, int captiveId) {
    auto captive = store.GetHero(captiveId);
    if (!captive) return CommandResult::RefusedText("");
    captive->leader = 0;
    captive->capture = 0;
    captive->country = 0;
    store.UpdateHero(*captive);
    return TipWithKey(*captive, "str56", captive->city);
}

CommandResult Kill(DataService& store, int captiveId) {
    auto captive = store.GetHero(captiveId);
    if (!captive) return CommandResult::RefusedText("");
    store.DeleteHero(*captive);
    // The loaded copy outlives the deleted record, so the tip can still take id, face and city
    // from it.
    return TipWithKey(*captive, "str57", captive->city);
}

}  // namespace commands
