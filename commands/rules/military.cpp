/*
 * Checks and carries out the military orders. The Check functions test and return Done or a
 * refusal key, without writing. A march is gathered in a BattleData: AddAttacker fills the hero
 * list, CheckMarch judges it, and LeaveMarch copies it into a fresh record, stores that as an
 * attack task and takes the food from the source city. A defence gathers hero ids with
 * AddDefender, then StartDefence moves the city's food into the battle's existing task.
 */
#include "commands/rules/military.h"

#include <algorithm>

#include "campaign/task_mgr.h"
#include "commands/rules/hero_tip.h"
#include "db/database.h"

namespace commands {

namespace {
bool Holds(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}
}  // namespace

CommandResult CheckChange(const Hero& hero) {
    if (hero.ap < kOrderActionPoints) return CommandResult::RefusedKey("str40");
    return CommandResult::Done();
}

CommandResult CheckConscription(const City& city, const Hero& hero) {
    // The first failing test picks the message, so a city without loyalty answers str47 even when
    // the hero is tired as well.
    if (city.loyal <= 0) return CommandResult::RefusedKey("str47");
    if (hero.ap < kOrderActionPoints) return CommandResult::RefusedKey("str40");
    if (hero.loyal <= 1) return CommandResult::RefusedKey("str48");
    return CommandResult::Done();
}

CommandResult CheckAllocation(const City& city, const Hero& hero) {
    // Soldiers on either side are enough; the refusal needs both to be empty.
    if (hero.soldiers <= 0 && city.soldiers <= 0) return CommandResult::RefusedKey("str50");
    return CommandResult::Done();
}

CommandResult CheckEquip(DataService& store, int cityId) {
    if (store.GetCityEquips(cityId).empty()) return CommandResult::RefusedKey("str53");
    return CommandResult::Done();
}

CommandResult CheckUnload(const Hero& hero) {
    if (hero.equip1 == 0 && hero.equip2 == 0) return CommandResult::RefusedKey("str54");
    return CommandResult::Done();
}

EquipRows StockRows(const std::vector<CityEquip>& stock) {
    EquipRows rows;
    for (const CityEquip& e : stock) {
        // The two lists run in parallel: index i in both describes the same stock entry.
        rows.equipIds.push_back(e.equip);
        rows.equipCount.push_back(e.count);
    }
    return rows;
}

EquipRows WornRows(const Hero& hero) {
    EquipRows rows;
    for (int id : {hero.equip1, hero.equip2}) {
        // 0 marks an empty slot. Two slots with the same id give two rows of count 1, not one of
        // 2.
        if (id == 0) continue;
        rows.equipIds.push_back(id);
        rows.equipCount.push_back(1);
    }
    return rows;
}

CommandResult Move(DataService& store, int heroId, int moveCityId) {
    auto hero = store.GetHero(heroId);
    if (!hero) return CommandResult::Done();
    // Kept before the city is overwritten: a move from 4 to 9 hands 4 to the tip as the city to
    // refresh.
    int from = hero->city;
    hero->city = moveCityId;
    hero->action = 0;
    store.UpdateHero(*hero);
    return ReplyWithKey(*hero, "str58", "rulerMoveTip", from);
}

CommandResult AddAttacker(BattleData& battle, const Hero& hero) {
    if (hero.soldiers <= 0) return CommandResult::RefusedKey("str60");
    if (static_cast<int>(battle.attHeroId.size()) >= kMaxBattleHeroes)
        return CommandResult::RefusedKey("str61");
    // While there is room, adding a listed hero again keeps one entry and still answers Done.
    if (!Holds(battle.attHeroId, hero.id)) battle.attHeroId.push_back(hero.id);
    return CommandResult::Done();
}

CommandResult CheckAttackers(const BattleData& battle) {
    if (battle.attHeroId.empty()) return CommandResult::RefusedKey("str212");
    return CommandResult::Done();
}

BattleData MarchRecord(const BattleData& battle, int sourceCityId, int targetCityId) {
    // A fresh record: the shared one may still carry the days, food and pieces of the last
    // battle fought.
    BattleData record;
    record.deffBattle = false;
    record.attHeroId = battle.attHeroId;
    record.attFood = battle.attFood;
    record.attCityId = sourceCityId;
    record.deffCityId = targetCityId;
    return record;
}

CommandResult CheckMarch(DataService& store, const BattleData& battle, int sourceCityId,
                         int targetCityId) {
    auto source = store.GetCityDetial(sourceCityId);
    auto target = store.GetCityDetial(targetCityId);
    auto king = store.GetKing();
    // This test must come first, since the lines below dereference all three records.
    if (!source || !target || !king) return CommandResult::RefusedKey("str188");
    if (target->country == king->country) return CommandResult::RefusedKey("pickEnemyCity");
    int sign = TaskMgr::AttackSign(*target, *source);
    if (TaskMgr::AttackPending(store, sign, source->id, target->id))
        return CommandResult::RefusedKey("str192");
    if (!source->IsNeighbour(target->id)) return CommandResult::RefusedKey("str188");
    if (battle.attHeroId.empty()) return CommandResult::RefusedKey("str212");
    if (battle.attFood <= 0) return CommandResult::RefusedKey("str123");
    return CommandResult::Done();
}

CommandResult LeaveMarch(DataService& store, const BattleData& battle, int sourceCityId,
                         int targetCityId) {
    // Runs the march checks again at the moment of writing, which also establishes that both
    // cities exist before they are dereferenced below.
    CommandResult check = CheckMarch(store, battle, sourceCityId, targetCityId);
    if (check.refused()) return check;
    auto source = store.GetCityDetial(sourceCityId);
    auto target = store.GetCityDetial(targetCityId);
    int sign = TaskMgr::AttackSign(*target, *source);

    BattleData record = MarchRecord(battle, source->id, target->id);
    // The march takes no more than the city holds: 500 asked with 300 in store takes 300, and a
    // negative stock gives 0. This has to precede ToJsonText, so that the task and the city's loss
    // show the same amount.
    record.attFood = std::min(record.attFood, std::max(source->food, 0));

    ActionTask task;
    task.type = TaskType::kAttack;
    task.sign = sign;
    task.data = ToJsonText(record);
    // The march, its heroes and the food it takes leave together or not at all.
    db::Transaction tx(store.Db());
    TaskMgr::AddTask(store, task);

    for (int id : record.attHeroId) {
        auto hero = store.GetHero(id);
        if (!hero) continue;
        hero->action = 0;
        // Loyalty 3 drops to 1, while 1 or 2 stays, so a march does not push it to 0 or below.
        if (hero->loyal >= 3) hero->loyal -= 2;
        store.UpdateHero(*hero);
    }
    source->food -= record.attFood;
    store.UpdateCity(*source);
    tx.Commit();
    return CommandResult::DoneWithToast("str187", source->id);
}

CommandResult AddDefender(std::vector<int>& battleHeroIds, const Hero& hero) {
    if (static_cast<int>(battleHeroIds.size()) >= kMaxBattleHeroes)
        return CommandResult::RefusedKey("str65");
    if (!Holds(battleHeroIds, hero.id)) battleHeroIds.push_back(hero.id);
    return CommandResult::Done();
}

CommandResult StartDefence(DataService& store, ActionTask& task, BattleData& battle,
                           const std::vector<int>& battleHeroIds) {
    if (battleHeroIds.empty()) return CommandResult::RefusedKey("str21");
    // Work goes on in copies, and the caller's battle and task are replaced after the commit, so
    // an exception on the way leaves them as they were.
    BattleData chosen = battle;
    ActionTask stored = task;
    chosen.deffHeroId = battleHeroIds;
    // The city's food moves into the battle's task in one commit: never emptied from the city
    // without reaching the task, nor in both.
    db::Transaction tx(store.Db());
    if (auto city = store.GetCityDetial(chosen.deffCityId)) {
        chosen.deffFood = city->food;
        city->food = 0;
        store.UpdateCity(*city);
    }
    stored.data = ToJsonText(chosen);
    store.UpdateActionTask(stored);
    tx.Commit();
    battle = chosen;
    task = stored;
    return CommandResult::Done(battle.deffCityId);
}

CommandResult GrantRelief(DataService& store, int cityId, std::optional<int> heroId) {
    // Hero, city and equipment piece are written in one transaction. Without a heroId nobody is
    // used up, and the piece is added only when equipment 1 exists.
    db::Transaction tx(store.Db());
    if (heroId) {
        if (auto hero = store.GetHero(*heroId)) {
            hero->action = 0;
            store.UpdateHero(*hero);
        }
    }
    if (auto city = store.GetCityDetial(cityId)) {
        city->money += 1200;
        city->food += 900;
        city->soldiers += 1500;
        store.UpdateCity(*city);
        if (store.GetEquip(1)) {
            CityEquip piece;
            piece.city = cityId;
            piece.equip = 1;
            store.AddCityEquip(piece);
        }
    }
    tx.Commit();
    return CommandResult::DoneWithToast("str62", cityId);
}

CommandResult ReliefRefused() {
    return CommandResult::RefusedKey("str63");
}

}  // namespace commands
