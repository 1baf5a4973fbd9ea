/*
 * Builds the target lists for schemes and stores the chosen scheme as a task. Both lists start
 * from the player's king and are empty without one, then walk the store's leaders and skip the
 * king's own country. LeaveScheme turns the action type into a task type and writes the task
 * together with the acting hero.
 */
#include "commands/rules/enemy_hero.h"

#include <set>

#include "campaign/task_mgr.h"
#include "commands/rules/hero_tip.h"
#include "db/database.h"

namespace commands {

namespace {
EnemyHero Row(const Hero& h, std::string monarch) {
    EnemyHero e;
    e.id = h.id;
    e.imgid = h.imgid;
    e.name = h.name;
    e.leader = h.leader;
    e.arm = h.arm;
    e.lv = h.lv;
    e.monarch = std::move(monarch);
    return e;
}
}  // namespace

int SchemeTaskType(int actionType) {
    switch (actionType) {
        case kDiscord:
            return TaskType::kDiscord;
        case kSolicit:
            return TaskType::kSolicit;
        case kIncite:
            return TaskType::kIncite;
        case kCapitulate:
            return TaskType::kCapitulate;
        default:
            return 0;
    }
}

std::vector<EnemyHero> EnemyHeroList(DataService& store) {
    std::vector<EnemyHero> rows;
    auto king = store.GetKing();
    if (!king) return rows;
    auto enemies = store.GetEnemyHero(king->country);
    std::set<int> listed;  // a kingdom is listed once, even if two heroes claim to rule it
    for (const Hero& ruler : store.GetLeader()) {
        // The insert fails for a country already seen, so if two leaders carry country 3, its
        // heroes appear once, under the first of them. Heroes whose country has no leader match no
        // pass and drop out.
        if (ruler.country == king->country || !listed.insert(ruler.country).second) continue;
        for (const Hero& h : enemies)
            if (h.country == ruler.country) rows.push_back(Row(h, ruler.name.value_or("")));
    }
    return rows;
}

std::vector<EnemyHero> EnemyLeaderHeroList(DataService& store, const std::string& rulerText) {
    std::vector<EnemyHero> rows;
    auto king = store.GetKing();
    if (!king) return rows;
    for (const Hero& ruler : store.GetLeader())
        if (ruler.country != king->country) rows.push_back(Row(ruler, rulerText));
    return rows;
}

CommandResult LeaveScheme(DataService& store, int actionType, int heroId, int enemyHeroId) {
    int type = SchemeTaskType(actionType);
    auto hero = store.GetHero(heroId);
    // SchemeTaskType gives 0 for an unknown action, which is refused here before anything is
    // written.
    if (type == 0 || !hero) return CommandResult::RefusedText("");
    ActionTask task;
    task.type = type;
    task.sign = 0;
    task.data = TaskMgr::ToJsonText(TaskMgr::EnemyData{heroId, enemyHeroId});
    hero->action = 0;
    db::Transaction tx(store.Db());
    TaskMgr::AddTask(store, task);
    store.UpdateHero(*hero);
    tx.Commit();
    return ReplyWithKey(*hero, "str103", "rulerSchemeTip");
}

}  // namespace commands
