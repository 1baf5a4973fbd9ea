#pragma once
// The figures an order dialog shows before the order is given, and the summary of an order given
// to every listed hero. Each is computed from the store and the rules' own functions; the dialogs
// only draw them. Nothing here writes to the store or draws from the random source.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_map.h"
#include "commands/rules/command_result.h"
#include "data/battle_data.h"
#include "data/records.h"

class DataService;

namespace commands {

// The heroes of `ids` still in the store, in that order, and the soldiers they bring.
std::vector<Hero> HeroesOf(DataService& store, const std::vector<int>& ids);
int SoldiersOf(const std::vector<Hero>& heroes);

// The heroes the computer sends out to defend `cityId` against a march: those who can still act,
// most soldiers first, at most ten.
std::vector<Hero> LikelyDefenders(DataService& store, int cityId);

// A march target as the player sees it before choosing it.
struct MarchOutlook {
    int cityId = 0;
    std::string name;
    int defenders = 0;
    int defenderSoldiers = 0;
    // The first day an attacker could stand next to the defenders (none: no battle map or no way
    // within the day limit; also none when the city falls without a battle).
    std::optional<int> reachDays;
    bool battle = true;  // false: nobody defends, the city is taken without a fight
};

// Battle maps by the two cities; an empty pointer when there is none.
using MapSource = std::function<std::shared_ptr<const BattleMap>(int cityA, int cityB)>;
// The battle's own maps from the resources (a missing or broken one gives none).
MapSource ResourceMaps();

MarchOutlook MarchOutlookFor(DataService& store, const std::vector<int>& attackers,
                             int sourceCityId, int targetCityId, const MapSource& maps);
// Every city the march of `battle` can be sent to from `sourceCityId`.
std::vector<MarchOutlook> MarchOutlooks(DataService& store, const BattleData& battle,
                                        int sourceCityId, const MapSource& maps);

// The march food dialog, for the slider's value.
struct FoodPlan {
    int soldiers = 0;
    int perDay = 0;  // eaten each new day
    int days = 0;    // days fed (battle::FoodDays)
    // The nearest and farthest of the reachable defenders, in days of marching.
    std::optional<int> nearest, farthest;
    bool shortOfFood = false;  // the food runs out before the nearest defenders can be fought
};
FoodPlan MarchFoodPlan(int soldiers, int food, const std::vector<MarchOutlook>& targets);

// A march is warned about when its food does not last until it has reached the defenders and
// fought them for kFightDays more.
constexpr int kFightDays = 3;
// The days of food a march to defenders `reachDays` away is asked to carry (never beyond the
// battle's day limit).
int FoodDaysNeeded(int reachDays);
bool FoodTooShort(int foodDays, std::optional<int> reachDays);

// What an order costs where it is chosen: the city's money and the hero's action points, and
// the least action points a hero must have left (an order needs more than kTiredAp).
struct OrderCost {
    int money = 0;
    int ap = 0;
    int minAp = 0;  // the hero needs at least this many
};
// By the menu item's identity ("kaiken", "zhengbing", ...); none for an order that costs nothing.
std::optional<OrderCost> OrderCostOf(const std::string& identity);
// By the hero action dialog's code; none for a code whose order costs nothing there.
std::optional<OrderCost> OrderCostOfCode(int code);
// Whether the city can pay and whether the hero can act.
bool CityAffords(const OrderCost& cost, const City& city);
bool HeroAffords(const OrderCost& cost, const Hero& hero);

// Why a command-menu order cannot be given in a city now, shown on its item before it is tapped.
enum class OrderShortage {
    None,
    NoHero,        // no hero of the city can still act this month (every order is refused)
    Money,         // the city cannot pay it
    ActionPoints,  // none of the heroes who can act has the action points it needs
    Soldiers,      // a march: none of the heroes who can act leads soldiers
};
// By the menu item's identity; `able` are the heroes of the city who can still act this month.
OrderShortage MenuOrderShortage(const std::string& identity, const City& city,
                                const std::vector<Hero>& able);

// One line of the summary of an all-heroes order.
struct HeroLine {
    std::string name;
    std::string text;  // his own share ("+12"), empty for an order that adds no figure
};
// The change of one city figure over the whole order.
struct CityDelta {
    std::string key;  // the text key of the figure's name
    int before = 0;
    int after = 0;
};
struct AllHeroesSummary {
    std::vector<HeroLine> heroes;  // those who carried it out, in order
    int refused = 0;               // heroes who were refused
    std::vector<CityDelta> city;   // what changed in the city
};
// The city figures an all-heroes order of `code` changes (0 reclaim, 1 commerce, 2 tour,
// 3 govern, 4 search, 8 plunder, 16 banquet), before and after.
std::vector<CityDelta> CityDeltas(int code, const City& before, const City& after);
// Adds one hero's result to the summary: a done order lists him with his gain, a refused one is
// counted.
void AddToSummary(AllHeroesSummary& summary, const CommandResult& result);

}  // namespace commands
