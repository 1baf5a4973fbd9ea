/*
 * Replaces a lost ruler and appoints city chiefs. The task itself carries the lost ruler as JSON,
 * so SuccessorCandidates and ChangeLeader both take the country from LostRulerCountry, where 0
 * means there is no one to choose.
 */
#include "commands/rules/personnel.h"

#include "campaign/task_mgr.h"
#include "commands/rules/hero_tip.h"
#include "db/database.h"

namespace commands {

int LostRulerCountry(const ActionTask& task) {
    try {
        return TaskMgr::HeroFromText(task.data.value_or("")).country;
    } catch (const db::JsonError&) {
        return 0;
    }
}

std::vector<Hero> SuccessorCandidates(DataService& store, const ActionTask& task) {
    int country = LostRulerCountry(task);
    if (country == 0) return {};
    return store.GetCountryHero(country);
}

CommandResult ChangeLeader(DataService& store, int heroId, const ActionTask& task) {
    auto hero = store.GetHero(heroId);
    int country = LostRulerCountry(task);
    // Checked against the store again, so a hero who has changed country or been captured since
    // the list was drawn is refused.
    if (!hero || country == 0 || hero->country != country || hero->capture != 0)
        return CommandResult::RefusedText("");
    hero->leader = 1;
    // Hero, campaign row and task change in one commit, so the request cannot vanish without a new
    // ruler.
    db::Transaction tx(store.Db());
    store.UpdateHero(*hero);
    if (auto king = store.GetKing()) {
        king->kingid = hero->id;
        king->kingname = hero->name;
        king->imgid = hero->imgid;
        store.UpdateKing(*king);
    }
    store.DeleteActionTask(task);
    tx.Commit();
    return TipWithKey(*hero, "str66", hero->city);
}

CommandResult Chief(DataService& store, int heroId, int cityId) {
    auto city = store.GetCityDetial(cityId);
    if (!city) return CommandResult::RefusedText("");
    city->chief = heroId;
    store.UpdateCity(*city);
    return CommandResult::DoneWithToast("str67", cityId);
}

}  // namespace commands
