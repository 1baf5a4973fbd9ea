#include "month_end/month_report.h"

#include <algorithm>
#include <cstring>

#include "campaign/task_mgr.h"
#include "db/database.h"
#include "db/json_form.h"
#include "framework/localization_manager.h"

namespace month_end {

namespace {

std::string Name(const City& c) {
    return c.name.value_or("");
}
std::string Name(const Hero& h) {
    return h.name.value_or("");
}

// The heroes' soldiers in each city, as the upkeep counts them (free heroes of a kingdom).
std::map<int, long long> HeroSoldiersByCity(const RealmSnapshot& realm) {
    std::map<int, long long> out;
    for (const auto& [id, h] : realm.heroes)
        if (h.capture == 0 && h.country != 0) out[h.city] += h.soldiers;
    return out;
}

// What one step of the monthly turn did to the cities held before and after it.
void AddStep(MonthReport& r, const char* step, const RealmSnapshot& before,
             const RealmSnapshot& after) {
    const bool chief = std::strcmp(step, "Chief") == 0;
    const bool upkeep = std::strcmp(step, "UpdateCity") == 0;
    std::map<int, long long> heroSoldiers, heroSoldiersAfter;
    if (upkeep) {
        heroSoldiers = HeroSoldiersByCity(before);
        heroSoldiersAfter = HeroSoldiersByCity(after);
    }
    for (const auto& [id, b] : before.cities) {
        auto it = after.cities.find(id);
        if (it == after.cities.end()) continue;  // lost in this step: the wars tell it
        const City& a = it->second;
        if (chief && b.chief != 0) {
            bool worked = a.farming != b.farming || a.business != b.business ||
                          a.loyal != b.loyal || a.safeguard != b.safeguard || a.money != b.money ||
                          a.status != b.status;
            if (worked) ++r.governedCities;
            r.governorsMoney += b.money - a.money;
            r.farmingGained += std::max(0, a.farming - b.farming);
            r.businessGained += std::max(0, a.business - b.business);
            r.loyaltyGained += std::max(0, a.loyal - b.loyal);
            r.orderGained += std::max(0, a.safeguard - b.safeguard);
        } else if (std::strcmp(step, "AddFood") == 0) {
            r.harvest += a.food - b.food;
        } else if (std::strcmp(step, "AddMoney") == 0) {
            r.taxes += a.money - b.money;
        } else if (std::strcmp(step, "AddPopulation") == 0) {
            r.populationGained += a.population - b.population;
        } else if (upkeep) {
            r.upkeep += UpkeepOf(b, heroSoldiers[id]);
            // The calamities are what take soldiers and people in this step (the famine at
            // upkeep, then each month a calamity lasts).
            CityStatusChange change{Name(a), b.status, a.status, 0, 0};
            change.soldiersLost = std::max<long long>(
                0, b.soldiers + heroSoldiers[id] - a.soldiers - heroSoldiersAfter[id]);
            change.populationLost = std::max(0, b.population - a.population);
            if (a.status != b.status || change.Lost()) r.calamities.push_back(change);
        }
    }
}

std::string T(const char* key) {
    return LocalizationManager::GetInstance().Text(key);
}
std::string F(const char* key, const std::vector<std::string>& args) {
    return LocalizationManager::GetInstance().Format(key, args);
}
std::string Signed(long long n) {
    return (n > 0 ? "+" : "") + std::to_string(n);
}
std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : T("reportListSeparator")) + n;
    return out;
}

}  // namespace

long long RealmSnapshot::Soldiers() const {
    long long n = 0;
    for (const auto& [id, c] : cities) n += c.soldiers;
    for (const auto& [id, h] : heroes)
        if (h.capture == 0) n += h.soldiers;
    return n + carriedSoldiers;
}
long long RealmSnapshot::Money() const {
    long long n = 0;
    for (const auto& [id, c] : cities) n += c.money;
    return n + carriedMoney;
}
long long RealmSnapshot::Food() const {
    long long n = 0;
    for (const auto& [id, c] : cities) n += c.food;
    return n + carriedFood;
}

RealmSnapshot ReadRealm(DataService& store) {
    RealmSnapshot realm;
    auto king = store.GetKing();
    if (!king) return realm;
    realm.country = king->country;
    for (const City& c : store.GetCity(king->country)) {
        realm.cities[c.id] = c;
        for (const Hero& h : store.GetCityCaptureHero(c.id))
            if (h.country != king->country) realm.captivesHeld[h.id] = h;
    }
    // Free or captive anywhere (the kingdom's own list leaves captives out).
    for (const Hero& h : store.GetHeros())
        if (h.country == king->country) realm.heroes[h.id] = h;
    // A convoy between two of his cities moves goods, it spends nothing: what it carries counts
    // until it arrives (its hero is his).
    for (const ActionTask& task : store.GetActionTasks(TaskType::kTransport)) {
        TaskMgr::Transport t;
        try {
            t = TaskMgr::TransportFromText(task.data.value_or(""));
        } catch (const db::JsonError&) {
            continue;  // the turn drops a payload nobody can read
        }
        if (!realm.heroes.count(t.heroId)) continue;
        realm.carriedSoldiers += t.transportSolders;
        realm.carriedMoney += t.transportMoney;
        realm.carriedFood += t.transportFood;
    }
    return realm;
}

long long UpkeepOf(const City& city, long long heroSoldiers) {
    long long need = (city.soldiers + heroSoldiers) / 50;
    return city.food > need ? need : city.food;
}

void MonthReportRecorder::MonthStarted(DataService& store) {
    *this = MonthReportRecorder();
    start_ = ReadRealm(store);
    started_ = true;
}

void MonthReportRecorder::OrdersGiven(DataService& store) {
    orders_ = ReadRealm(store);
    if (!started_) start_ = orders_;
    started_ = true;
    ordersGiven_ = true;
    turn_ = MonthReport();
    battles_ = 0;
    lastStep_ = orders_;
}

void MonthReportRecorder::TurnProbe(DataService& store, const char* point) {
    if (!ordersGiven_ || std::strcmp(point, "after-commit") == 0) return;
    RealmSnapshot now = ReadRealm(store);
    if (std::strcmp(point, "before-transaction") != 0) AddStep(turn_, point, lastStep_, now);
    lastStep_ = std::move(now);
}

MonthReport MonthReportRecorder::Finish(DataService& store) {
    RealmSnapshot end = ReadRealm(store);
    if (!ordersGiven_) OrdersGiven(store);
    MonthReport r = turn_;
    r.soldiersRaised = orders_.Soldiers() - start_.Soldiers();
    r.ordersMoney = orders_.Money() - start_.Money();
    r.battles = battles_;
    for (const auto& [id, c] : end.cities)
        if (!orders_.cities.count(id)) r.citiesTaken.push_back(Name(c));
    for (const auto& [id, c] : orders_.cities)
        if (!end.cities.count(id)) r.citiesLost.push_back(Name(c));
    for (const auto& [id, h] : end.captivesHeld)
        if (!orders_.captivesHeld.count(id)) r.heroesCaptured.push_back(Name(h));
    for (const auto& [id, h] : orders_.heroes) {
        auto now = end.heroes.find(id);
        bool ours = now != end.heroes.end();
        if (h.capture == 0 && (!ours || now->second.capture != 0)) r.heroesLost.push_back(Name(h));
        if (h.capture != 0 && ours && now->second.capture == 0) r.heroesFreed.push_back(Name(h));
    }
    r.money = end.Money();
    r.food = end.Food();
    r.soldiers = end.Soldiers();
    r.moneyChange = r.money - start_.Money();
    r.foodChange = r.food - start_.Food();
    r.soldiersChange = r.soldiers - start_.Soldiers();
    r.cities = static_cast<int>(end.cities.size());
    *this = MonthReportRecorder();
    return r;
}

void RecordWarsInChronicle(DataService& store, const MonthReport& r, int year, int month) {
    std::vector<std::string> entries;
    auto add = [&entries](const char* key, const std::vector<std::string>& names) {
        if (!names.empty()) entries.push_back(F(key, {Joined(names)}));
    };
    add("reportTaken", r.citiesTaken);
    add("reportLost", r.citiesLost);
    add("reportCaptured", r.heroesCaptured);
    add("reportHeroesLost", r.heroesLost);
    add("reportFreed", r.heroesFreed);
    if (entries.empty()) return;
    std::string date = F("yearMonth", {std::to_string(year), std::to_string(month)});
    db::Transaction tx(store.Db());
    for (const std::string& e : entries) {
        Message m;
        m.data = e;
        m.date = date;
        store.AddMessage(m);
    }
    tx.Commit();
}

std::vector<std::string> ReportLines(const MonthReport& r, int year, int month) {
    std::vector<std::string> lines;
    lines.push_back(F("reportTitle", {std::to_string(year), std::to_string(month)}));

    std::vector<std::string> orders;
    if (r.soldiersRaised != 0) orders.push_back(F("reportRaised", {Signed(r.soldiersRaised)}));
    if (r.ordersMoney != 0) orders.push_back(F("reportOrdersMoney", {Signed(r.ordersMoney)}));
    if (!orders.empty()) {
        lines.push_back(T("reportOrders"));
        lines.insert(lines.end(), orders.begin(), orders.end());
    }

    std::vector<std::string> turn;
    if (r.governedCities > 0)
        turn.push_back(F("reportGovernors",
                         {std::to_string(r.governedCities), std::to_string(r.farmingGained),
                          std::to_string(r.businessGained), std::to_string(r.loyaltyGained),
                          std::to_string(r.orderGained), std::to_string(r.governorsMoney)}));
    if (r.harvest != 0) turn.push_back(F("reportHarvest", {Signed(r.harvest)}));
    if (r.taxes != 0) turn.push_back(F("reportTaxes", {Signed(r.taxes)}));
    if (r.populationGained != 0)
        turn.push_back(F("reportPopulation", {Signed(r.populationGained)}));
    if (r.upkeep != 0) turn.push_back(F("reportUpkeep", {Signed(-r.upkeep)}));
    static const char* const kStatus[] = {"", "calamity1", "calamity2", "calamity3", "calamity4"};
    auto status = [](int s) { return s >= 1 && s <= 4 ? T(kStatus[s]) : std::string(); };
    for (const CityStatusChange& c : r.calamities) {
        if (c.Lost())
            turn.push_back(
                F("reportCalamityLosses", {c.city, status(c.after != 0 ? c.after : c.before),
                                           Signed(-c.soldiersLost), Signed(-c.populationLost)}));
        else if (c.after != 0)
            turn.push_back(F("reportCalamity", {c.city, status(c.after)}));
        else
            turn.push_back(F("reportRecovered", {c.city, status(c.before)}));
    }
    if (!turn.empty()) {
        lines.push_back(T("reportTurn"));
        lines.insert(lines.end(), turn.begin(), turn.end());
    }

    std::vector<std::string> wars;
    if (r.battles > 0) wars.push_back(F("reportBattles", {std::to_string(r.battles)}));
    auto list = [&wars](const char* key, const std::vector<std::string>& names) {
        if (!names.empty()) wars.push_back(F(key, {Joined(names)}));
    };
    list("reportTaken", r.citiesTaken);
    list("reportLost", r.citiesLost);
    list("reportCaptured", r.heroesCaptured);
    list("reportHeroesLost", r.heroesLost);
    list("reportFreed", r.heroesFreed);
    if (!wars.empty()) {
        lines.push_back(T("reportWars"));
        lines.insert(lines.end(), wars.begin(), wars.end());
    }

    lines.push_back(T("reportRealm"));
    lines.push_back(F("reportCities", {std::to_string(r.cities)}));
    lines.push_back(F("reportMoney", {std::to_string(r.money), Signed(r.moneyChange)}));
    lines.push_back(F("reportFood", {std::to_string(r.food), Signed(r.foodChange)}));
    lines.push_back(F("reportSoldiers", {std::to_string(r.soldiers), Signed(r.soldiersChange)}));
    return lines;
}

}  // namespace month_end
