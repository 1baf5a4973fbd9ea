#include "month_end/month_end_rules.h"

#include <algorithm>

#include "campaign/task_mgr.h"
#include "commands/rules/military.h"
#include "commands/rules/personnel.h"
#include "db/database.h"
#include "framework/localization_manager.h"

namespace month_end {

namespace {

std::string T(const std::string& key) {
    return LocalizationManager::GetInstance().Text(key);
}

std::string NameOf(const std::optional<City>& c) {
    return c ? c->name.value_or("") : "";
}

// An attack whose target changed hands on the way: the food it carried goes back to its source.
void DropAttack(DataService& store, const ActionTask& task, const BattleData& battle) {
    db::Transaction tx(store.Db());
    if (auto source = store.GetCityDetial(battle.attCityId)) {
        source->food += battle.attFood;
        store.UpdateCity(*source);
    }
    store.DeleteActionTask(task);
    tx.Commit();
}

}  // namespace

std::optional<RulerLoss> PendingRulerLoss(DataService& store) {
    std::optional<ActionTask> task = store.GetActionTask(TaskType::kRulerLost);
    if (!task) return std::nullopt;
    RulerLoss loss{*task, TaskMgr::HeroFromText(task->data.value_or("{}")), false, ""};
    loss.successorsLeft = !store.GetCountryHero(loss.ruler.country).empty();
    loss.tip = loss.successorsLeft ? loss.ruler.name.value_or("") + T("str158") : T("str157");
    return loss;
}

std::optional<March> NextMarch(DataService& store) {
    std::optional<King> king = store.GetKing();
    if (!king) return std::nullopt;
    for (const ActionTask& task : store.GetActionTasks(TaskType::kAttack)) {
        BattleData battle = BattleDataFromText(task.data.value_or("{}"));
        std::optional<City> target = store.GetCityDetial(battle.deffCityId);
        std::optional<City> source = store.GetCityDetial(battle.attCityId);
        if (!target || !source || target->country == king->country) {
            DropAttack(store, task, battle);
            continue;
        }
        if (battle.myPieces || !battle.deffHeroId.empty()) {
            // A battle already prepared resumes as its task holds it: the defenders and their
            // food went into the record (and the city's food out of it) when the march's tip was
            // first shown, and the days and pieces once its first day was saved. Reading the
            // city again would find its granary already emptied into the battle.
            March resumed;
            resumed.task = task;
            resumed.battle = battle;
            resumed.sourceCity = source->id;
            resumed.tip = T("str156") + target->name.value_or("");
            return resumed;
        }
        db::Transaction tx(store.Db());
        std::vector<Hero> defenders = store.GetCityActionHero(target->id);
        std::stable_sort(defenders.begin(), defenders.end(), Hero::MoreSoldiersFirst);
        if (defenders.size() > static_cast<size_t>(kMaxDefenders)) defenders.resize(kMaxDefenders);
        battle.deffHeroId.clear();
        for (const Hero& h : defenders) battle.deffHeroId.push_back(h.id);
        battle.deffFood = target->food;
        target->food = 0;

        March march;
        march.task = task;
        march.sourceCity = source->id;
        if (target->country != 0 && !defenders.empty()) {
            // The defenders and their food travel in the task, so a battle left before its first
            // day is saved resumes with them.
            store.UpdateCity(*target);
            march.task.data = ToJsonText(battle);
            store.UpdateActionTask(march.task);
            march.kind = March::Battle;
            march.tip = T("str156") + target->name.value_or("");
        } else {
            // Taken without a battle: the attackers move in and the city keeps its own food.
            target->country = source->country;
            target->food = battle.deffFood + battle.attFood;
            store.UpdateCity(*target);
            for (int id : battle.attHeroId)
                if (auto h = store.GetHero(id)) {
                    h->city = target->id;
                    store.UpdateHero(*h);
                }
            store.DeleteActionTask(task);
            march.kind = March::TakenWithoutBattle;
            march.tip = LocalizationManager::GetInstance().Format("marchTaken",
                                                                  {target->name.value_or("")});
        }
        tx.Commit();
        march.battle = battle;
        return march;
    }
    return std::nullopt;
}

std::optional<Defence> NextDefence(DataService& store) {
    std::optional<King> king = store.GetKing();
    if (!king) return std::nullopt;
    for (const ActionTask& task : store.GetActionTasks(TaskType::kDefence)) {
        BattleData battle = BattleDataFromText(task.data.value_or("{}"));
        std::optional<City> target = store.GetCityDetial(battle.deffCityId);
        if (!target || target->country != king->country) {
            DropAttack(store, task, battle);
            continue;
        }
        Defence d{task, battle, ""};
        const LocalizationManager& loc = LocalizationManager::GetInstance();
        d.tip = T("str159") + loc.Format("quotedName", {NameOf(target)}) + T("attackedBy") +
                loc.Format("quotedName", {NameOf(store.GetCityDetial(battle.attCityId))}) +
                T("str160");
        return d;
    }
    return std::nullopt;
}

std::vector<Hero> DefenderChoiceList(DataService& store, int cityId) {
    return store.GetCityHero(cityId);
}

bool ChooseFirstDefenders(DataService& store, Defence& defence) {
    std::vector<int> ids;
    for (const Hero& h : DefenderChoiceList(store, defence.battle.deffCityId))
        if (ids.size() < static_cast<size_t>(kMaxDefenders)) ids.push_back(h.id);
    return commands::StartDefence(store, defence.task, defence.battle, ids).done();
}

std::optional<Hero> ChooseFirstSuccessor(DataService& store, const ActionTask& task) {
    std::vector<Hero> heirs = commands::SuccessorCandidates(store, task);
    if (heirs.empty()) return std::nullopt;
    commands::ChangeLeader(store, heirs.front().id, task);
    return store.GetHero(heirs.front().id);
}

bool UnificationDue(DataService& store) {
    std::optional<King> king = store.GetKing();
    if (!king || king->over == 1) return false;
    std::vector<City> cities = store.GetCity();
    if (cities.empty()) return false;
    return std::all_of(cities.begin(), cities.end(),
                       [&](const City& c) { return c.country == king->country; });
}

HeroesYetToAct HeroesNotActed(DataService& store) {
    HeroesYetToAct out;
    std::optional<King> king = store.GetKing();
    if (!king) return out;
    for (const City& city : store.GetCity(king->country))
        for (const Hero& h : store.GetCityActionHero(city.id)) {
            if (h.country != king->country) continue;
            ++out.count;
            if (static_cast<int>(out.firstNames.size()) < kReminderNames)
                out.firstNames.push_back(h.name.value_or(""));
        }
    return out;
}

std::string ReminderLine(const HeroesYetToAct& idle, const std::string& pattern) {
    if (idle.count <= 0) return "";
    std::string names;
    for (const std::string& n : idle.firstNames)
        names += (names.empty() ? "" : T("nameSeparator")) + n;
    if (idle.count > static_cast<int>(idle.firstNames.size())) names += T("namesMore");
    std::string line = pattern;
    auto put = [&line](const std::string& mark, const std::string& value) {
        if (auto at = line.find(mark); at != std::string::npos)
            line.replace(at, mark.size(), value);
    };
    put("{0}", std::to_string(idle.count));
    put("{1}", names);
    return line;
}

std::vector<std::string> RulerNames(DataService& store) {
    std::vector<std::string> names;
    for (const Hero& h : store.GetLeader()) names.push_back(h.name.value_or(""));
    return names;
}

}  // namespace month_end
