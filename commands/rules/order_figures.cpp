/*
 * Works out the numbers an order dialog puts in front of the player, and the tally afterwards. For
 * a march, MarchOutlooks asks MapReachable for the possible cities, MarchOutlookFor estimates the
 * defenders and marching days of each, and MarchFoodPlan sets the nearest of them against the
 * food. For other orders a menu identity becomes a dialog code and the code an OrderCost, which
 * MenuOrderShortage tests against the city and its able heroes. CityDeltas and AddToSummary supply
 * the parts of an AllHeroesSummary.
 */
#include "commands/rules/order_figures.h"

#include <algorithm>

#include "battle/battle_flow.h"
#include "battle/march_outlook.h"
#include "commands/rules/interior.h"
#include "commands/rules/military.h"
#include "commands/rules/transfer_rules.h"
#include "data/data_service.h"

namespace commands {

std::vector<Hero> HeroesOf(DataService& store, const std::vector<int>& ids) {
    std::vector<Hero> heroes;
    for (int id : ids)
        if (auto h = store.GetHero(id)) heroes.push_back(*h);
    return heroes;
}

int SoldiersOf(const std::vector<Hero>& heroes) {
    // Summed in 64 bits and capped at 2000000000 so the cast back to int cannot overflow; a
    // negative count adds 0.
    long long sum = 0;
    for (const Hero& h : heroes) sum += std::max(h.soldiers, 0);
    return static_cast<int>(std::min<long long>(sum, 2000000000));
}

std::vector<Hero> LikelyDefenders(DataService& store, int cityId) {
    std::vector<Hero> defenders = store.GetCityActionHero(cityId);
    // The stable sort leaves heroes with equal soldiers in the store's order, so the cut to ten
    // picks the same ones as long as the store lists them alike.
    std::stable_sort(defenders.begin(), defenders.end(), Hero::MoreSoldiersFirst);
    if (defenders.size() > static_cast<size_t>(kMaxBattleHeroes))
        defenders.resize(kMaxBattleHeroes);
    return defenders;
}

MapSource ResourceMaps() {
    return [](int a, int b) -> std::shared_ptr<const BattleMap> {
        try {
            return LoadBattleMapResource(a, b);
        } catch (const BattleMapError&) {
            return nullptr;
        }
    };
}

MarchOutlook MarchOutlookFor(DataService& store, const std::vector<int>& attackers,
                             int sourceCityId, int targetCityId, const MapSource& maps) {
    MarchOutlook o;
    o.cityId = targetCityId;
    auto target = store.GetCityDetial(targetCityId);
    if (!target) return o;
    o.name = target->name.value_or("");
    std::vector<Hero> defenders = LikelyDefenders(store, targetCityId);
    o.defenders = static_cast<int>(defenders.size());
    o.defenderSoldiers = SoldiersOf(defenders);
    // Country 0 means no battle even when heroes stand in the city; the defender figures above are
    // filled in all the same.
    o.battle = target->country != 0 && !defenders.empty();
    if (!o.battle || !maps) return o;
    std::shared_ptr<const BattleMap> map = maps(sourceCityId, targetCityId);
    if (!map) return o;
    o.reachDays = battle::MarchReachDays(*map, HeroesOf(store, attackers), sourceCityId,
                                         targetCityId, o.defenders);
    return o;
}

std::vector<MarchOutlook> MarchOutlooks(DataService& store, const BattleData& battle,
                                        int sourceCityId, const MapSource& maps) {
    MapRequest request;
    request.purpose = kMapMarch;
    request.cityId = sourceCityId;
    // The request points at this copy, so the food set below does not reach the caller's battle,
    // and the copy has to live until MapReachable returns.
    BattleData probe = battle;
    // The food is chosen in the same dialog: any amount lets the target checks run.
    probe.attFood = std::max(probe.attFood, 1);
    request.battle = &probe;
    std::vector<MarchOutlook> out;
    for (int id : MapReachable(store, request))
        out.push_back(MarchOutlookFor(store, battle.attHeroId, sourceCityId, id, maps));
    return out;
}

int FoodDaysNeeded(int reachDays) {
    // A march of 4 days asks for 4 + 3 = 7 days of food, or for the day limit if that is lower.
    return std::min(reachDays + kFightDays, BattleFlow::kDayLimit);
}

bool FoodTooShort(int foodDays, std::optional<int> reachDays) {
    if (!reachDays) return false;
    return foodDays < FoodDaysNeeded(*reachDays);
}

FoodPlan MarchFoodPlan(int soldiers, int food, const std::vector<MarchOutlook>& targets) {
    FoodPlan p;
    p.soldiers = soldiers;
    p.perDay = battle::FoodPerDay(soldiers);
    p.days = battle::FoodDays(soldiers, food);
    for (const MarchOutlook& t : targets) {
        // Targets with no known distance are passed over; when none has one, nearest stays empty
        // and FoodTooShort answers false.
        if (!t.reachDays) continue;
        if (!p.nearest || *t.reachDays < *p.nearest) p.nearest = t.reachDays;
        if (!p.farthest || *t.reachDays > *p.farthest) p.farthest = t.reachDays;
    }
    // The warning goes by the nearest target alone: with targets 2 and 6 days away, food for 5
    // days is enough here, though the farther one needs 9 (day limit aside).
    p.shortOfFood = FoodTooShort(p.days, p.nearest);
    return p;
}

std::optional<OrderCost> OrderCostOfCode(int code) {
    const int act = kTiredAp + 1;
    switch (code) {
        case 0:  // reclaim
        case 1:  // commerce
        case 2:  // tour
        case 3:  // govern
            return OrderCost{kOrderCost, kOrderAp, act};
        case 4:  // search
        case 8:  // plunder
            return OrderCost{0, kOrderAp, act};
        case 5:  // trade
        case 6:  // conscription
            // Cost and threshold are the same 12, so a hero with exactly 12 may act and ends at 0.
            return OrderCost{0, kOrderActionPoints, kOrderActionPoints};
        case 16:  // banquet: restores action points
            return OrderCost{kFeteCost, 0, 0};
        default:
            return std::nullopt;
    }
}

std::optional<OrderCost> OrderCostOf(const std::string& identity) {
    static const std::vector<std::pair<std::string, int>> codes = {
        {"kaiken", 0}, {"zhaoshang", 1}, {"chuxun", 2},    {"zhuli", 3},    {"sousuo", 4},
        {"lduo", 8},   {"jiaoyi", 5},    {"zhengbing", 6}, {"yanqing", 16},
    };
    // Going through the code keeps menu and dialog prices the same; an identity outside the table,
    // such as "chuzheng", has no cost.
    for (const auto& [name, code] : codes)
        if (name == identity) return OrderCostOfCode(code);
    return std::nullopt;
}

bool CityAffords(const OrderCost& cost, const City& city) {
    return city.money >= cost.money;
}

bool HeroAffords(const OrderCost& cost, const Hero& hero) {
    return hero.ap >= cost.minAp;
}

OrderShortage MenuOrderShortage(const std::string& identity, const City& city,
                                const std::vector<Hero>& able) {
    // The first reason found wins, in the order heroes, money, action points, soldiers; one able
    // hero with enough points is sufficient.
    if (able.empty()) return OrderShortage::NoHero;
    if (std::optional<OrderCost> cost = OrderCostOf(identity)) {
        if (!CityAffords(*cost, city)) return OrderShortage::Money;
        if (std::none_of(able.begin(), able.end(),
                         [&cost](const Hero& h) { return HeroAffords(*cost, h); }))
            return OrderShortage::ActionPoints;
    }
    if (identity == "chuzheng" &&
        std::none_of(able.begin(), able.end(), [](const Hero& h) { return h.soldiers > 0; }))
        return OrderShortage::Soldiers;
    return OrderShortage::None;
}

std::vector<CityDelta> CityDeltas(int code, const City& b, const City& a) {
    std::vector<CityDelta> d;
    switch (code) {
        case 0:
            d.push_back({"sumFarming", b.farming, a.farming});
            break;
        case 1:
            d.push_back({"sumBusiness", b.business, a.business});
            break;
        case 2:
            d.push_back({"sumLoyal", b.loyal, a.loyal});
            d.push_back({"sumPopulation", b.population, a.population});
            break;
        case 3:
            d.push_back({"sumSafeguard", b.safeguard, a.safeguard});
            break;
        default:
            break;
    }
    // Orders 0 to 3 and the banquet list money even when unchanged; another code lists it just
    // when it moved, so a search that leaves money alone gives an empty list.
    if (b.money != a.money || code == 16 || (code >= 0 && code <= 3))
        d.push_back({"sumMoney", b.money, a.money});
    return d;
}

void AddToSummary(AllHeroesSummary& summary, const CommandResult& result) {
    if (result.refused()) {
        ++summary.refused;
        return;
    }
    summary.heroes.push_back(
        {result.heroName, result.gain > 0 ? "+" + std::to_string(result.gain) : ""});
}

}  // namespace commands
