/*
 * Carries out the orders a hero gives in a city. Read loads copies of the hero and city, the
 * checks run on them, and the order then changes the copies and writes them in one transaction
 * before building the tip. The four development orders end in FinishCityOrder; Search and Plunder
 * store the hero with a task instead, since the city itself does not change yet; Fete writes both
 * records but spends no action. AllHeroesStop repeats the city checks for an order given to all
 * heroes, so a changed limit has to be changed in both places.
 */
#include "commands/rules/interior.h"

#include <algorithm>

#include "campaign/task_mgr.h"
#include "data/data_service.h"
#include "data/hero_level.h"
#include "db/database.h"
#include "framework/localization_manager.h"
#include "framework/random.h"

namespace commands {

namespace {

std::string T(const std::string& key) {
    return LocalizationManager::GetInstance().Text(key);
}
std::string F(const std::string& key, const std::vector<std::string>& args) {
    return LocalizationManager::GetInstance().Format(key, args);
}
std::string N(int v) {
    return std::to_string(v);
}

void UseUp(Hero& hero) {
    // The callers first refuse a hero with 7 points or fewer, so taking 8 leaves at least 0.
    hero.action = 0;
    hero.ap -= kOrderAp;
}

// The hero and the city of an order; a missing record refuses it without a word.
struct Subject {
    std::optional<Hero> hero;
    std::optional<City> city;
    bool ok() const { return hero && city; }
};
Subject Read(DataService& store, int heroId, int cityId) {
    return {store.GetHero(heroId), store.GetCityDetial(cityId)};
}

CommandResult Missing() {
    return CommandResult::RefusedText("");
}

// The deferred orders leave their hero and city as the task's payload.
void AddDataTask(DataService& store, int type, int heroId, int cityId) {
    // No transaction is opened here; Search and Plunder call this inside their own, so the task
    // and the used-up hero are stored together.
    ActionTask task;
    task.type = type;
    TaskMgr::Data data;
    data.heroId = heroId;
    data.cityId = cityId;
    task.data = TaskMgr::ToJsonText(data);
    TaskMgr::AddTask(store, task);
}

// The end that reclaiming, commerce, tour and govern share: the experience draw (after the order's
// own draws), the hero used up, and the city and hero written together. Returns the experience.
int FinishCityOrder(DataService& store, Rng& rng, Hero& hero, const City& city) {
    // Moving this draw ahead of the order's own would change both results for the same random
    // sequence.
    int g = rng.Range(0, 10);
    hero_level::GainExp(hero, g);
    UseUp(hero);
    db::Transaction t(store.Db());
    store.UpdateCity(city);
    store.UpdateHero(hero);
    t.Commit();
    return g;
}

}  // namespace

int DevelopGain(int wit, Rng& rng) {
    // Integer division comes first: wit 87 with a draw of 3 gives 8 * 5 + 43 = 83, while wit 9
    // gives 0 + 4 whatever is drawn.
    return wit / 10 * (rng.Range(0, 4) + 2) + wit / 2;
}

CommandResult Reclaim(DataService& store, Rng& rng, int heroId, int cityId) {
    Subject s = Read(store, heroId, cityId);
    if (!s.ok()) return Missing();
    Hero& hero = *s.hero;
    City& city = *s.city;
    // The refusals come before the draw, so a refused order uses no random number and leaves the
    // records alone. Their order decides the message: full farmland in a poor city answers str18,
    // not str15.
    if (city.farming >= city.maxFarming) return CommandResult::RefusedKey("str18");
    if (city.money < kOrderCost) return CommandResult::RefusedKey("str15");
    if (hero.ap <= kTiredAp) return CommandResult::RefusedKey("str40");

    int gain = DevelopGain(hero.wit, rng);
    // The gain is cut to the room left, and the tip and r.gain report the cut figure: farming 980
    // of 1000 with a gain of 83 adds 20.
    if (city.farming + gain > city.maxFarming) gain = city.maxFarming - city.farming;
    city.farming += gain;
    city.money -= kOrderCost;
    int g = FinishCityOrder(store, rng, hero, city);
    CommandResult r =
        CommandResult::DoneWithTip(hero, F("reclaimTip", {N(city.farming), N(gain), N(g)}), cityId);
    r.gain = gain;
    return r;
}

// Runs the same steps as Reclaim, on the commerce figures.
CommandResult CanvassBusiness(DataService& store, Rng& rng, int heroId, int cityId) {
    Subject s = Read(store, heroId, cityId);
    if (!s.ok()) return Missing();
    Hero& hero = *s.hero;
    City& city = *s.city;
    if (city.business >= city.maxBusiness) return CommandResult::RefusedKey("str19");
    if (city.money < kOrderCost) return CommandResult::RefusedKey("str15");
    if (hero.ap <= kTiredAp) return CommandResult::RefusedKey("str40");

    int gain = DevelopGain(hero.wit, rng);
    if (city.business + gain > city.maxBusiness) gain = city.maxBusiness - city.business;
    city.business += gain;
    city.money -= kOrderCost;
    int g = FinishCityOrder(store, rng, hero, city);
    CommandResult r =
        CommandResult::DoneWithTip(hero, F("tradeTip", {N(city.business), N(gain), N(g)}), cityId);
    r.gain = gain;
    return r;
}

CommandResult Tour(DataService& store, Rng& rng, int heroId, int cityId) {
    Subject s = Read(store, heroId, cityId);
    if (!s.ok()) return Missing();
    Hero& hero = *s.hero;
    City& city = *s.city;
    if (city.money < kOrderCost) return CommandResult::RefusedKey("str15");
    if (hero.ap <= kTiredAp) return CommandResult::RefusedKey("str40");

    int inc = rng.Range(0, 4) + 1;
    // Loyalty 98 with inc 4 ends at 100 and reports 2. A city already at 100 is not refused here:
    // the tour reports 0, but still costs money and can still raise the population.
    if (city.loyal + inc > 100) {
        inc = 100 - city.loyal;
        city.loyal = 100;
    } else {
        city.loyal += inc;
    }
    city.population = std::min(city.population + 100, city.maxPopulation);
    city.money -= kOrderCost;
    int g = FinishCityOrder(store, rng, hero, city);
    CommandResult r =
        CommandResult::DoneWithTip(hero, F("patrolTip", {N(city.loyal), N(inc), N(g)}), cityId);
    r.gain = inc;
    return r;
}

CommandResult Govern(DataService& store, Rng& rng, int heroId, int cityId) {
    Subject s = Read(store, heroId, cityId);
    if (!s.ok()) return Missing();
    Hero& hero = *s.hero;
    City& city = *s.city;
    if (city.safeguard >= 100) return CommandResult::RefusedKey("str16");
    if (city.money < kOrderCost) return CommandResult::RefusedKey("str15");
    if (hero.ap <= kTiredAp) return CommandResult::RefusedKey("str40");

    int inc = rng.Range(0, 4) + 1;
    int next = city.safeguard + inc;
    // Safeguard 98 with inc 4 would reach 102, so it stops at 100 and the tip reports 2.
    if (next > 100) {
        inc = 100 - city.safeguard;
        next = 100;
    }
    if (next < 0) next = 0;
    city.safeguard = next;
    // Keeping order also clears the city's status, whatever it was.
    city.status = 0;
    city.money -= kOrderCost;
    int g = FinishCityOrder(store, rng, hero, city);
    CommandResult r =
        CommandResult::DoneWithTip(hero, F("governTip", {N(city.safeguard), N(inc), N(g)}), cityId);
    r.gain = inc;
    return r;
}

CommandResult Search(DataService& store, Rng& rng, int heroId, int cityId) {
    Subject s = Read(store, heroId, cityId);
    if (!s.ok()) return Missing();
    Hero& hero = *s.hero;
    // Searching costs nothing; only a city in debt cannot send anyone.
    if (s.city->money < 0) return CommandResult::RefusedKey("str15");
    if (hero.ap <= kTiredAp) return CommandResult::RefusedKey("str40");

    int g = rng.Range(0, 10);
    hero_level::GainExp(hero, g);
    UseUp(hero);
    {
        // The city is left out of the write because searching changes nothing in it now.
        db::Transaction t(store.Db());
        store.UpdateHero(hero);
        AddDataTask(store, TaskType::kSearch, hero.id, cityId);
        t.Commit();
    }
    return CommandResult::DoneWithTip(hero, F("searchTip", {N(g)}), cityId);
}

CommandResult Plunder(DataService& store, int heroId, int cityId) {
    Subject s = Read(store, heroId, cityId);
    if (!s.ok()) return Missing();
    Hero& hero = *s.hero;
    if (s.city->money < 0) return CommandResult::RefusedKey("str15");
    if (hero.ap <= kTiredAp) return CommandResult::RefusedKey("str40");

    UseUp(hero);  // no experience for plundering
    {
        db::Transaction t(store.Db());
        store.UpdateHero(hero);
        AddDataTask(store, TaskType::kPlunder, hero.id, cityId);
        t.Commit();
    }
    return CommandResult::DoneWithTip(hero, T(hero.leader == 1 ? "rulerPlunderTip" : "str52"),
                                      cityId);
}

CommandResult Fete(DataService& store, int heroId, int cityId) {
    Subject s = Read(store, heroId, cityId);
    if (!s.ok()) return Missing();
    Hero& hero = *s.hero;
    City& city = *s.city;
    if (city.money < kFeteCost) return CommandResult::RefusedKey("str15");

    // There is no action-point check and no UseUp: a tired hero may feast, and his action flag
    // stays as it was. Both figures stop at 100, so 70 points become 100, not 120.
    hero.ap = std::min(hero.ap + 50, 100);
    hero.loyal = std::min(hero.loyal + 1, 100);
    city.money -= kFeteCost;
    {
        db::Transaction t(store.Db());
        store.UpdateCity(city);
        store.UpdateHero(hero);
        t.Commit();
    }
    return CommandResult::DoneWithTip(hero, T("str59"), cityId);
}

std::string AllHeroesStop(int code, const City& city) {
    // The hero's action points are not considered here, as the order itself refuses a tired hero.
    // A code not listed gives the empty key and stops nothing.
    switch (code) {
        case 0:
            if (city.farming >= city.maxFarming) return "str18";
            if (city.money < kOrderCost) return "str17";
            return "";
        case 1:
            if (city.business >= city.maxBusiness) return "str19";
            if (city.money < kOrderCost) return "str17";
            return "";
        case 2:
            return city.money < kOrderCost ? "str17" : "";
        case 3:
            if (city.safeguard >= 100) return "str16";
            if (city.money < kOrderCost) return "str17";
            return "";
        case 4:
            return city.money < 0 ? "str17" : "";
        case 8:
            return city.money < 0 ? "str15" : "";
        case 16:
            return city.money < kFeteCost ? "str17" : "";
        default:
            return "";
    }
}

}  // namespace commands
