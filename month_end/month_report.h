#pragma once
// The month's report: what changed in the player's realm from the start of his month to the end
// of its month-end chain. Nothing here is stored: the figures come from snapshots of the realm
// taken in memory at fixed points (the month's start, the end-of-month confirmation, after each
// step of the monthly turn, the chain's end), and the upkeep from the turn's own rule applied to
// the snapshot taken just before it.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/data_service.h"
#include "data/records.h"

namespace month_end {

// The player's realm at one moment: his cities, the heroes of his kingdom (free or captive
// anywhere), and whom his cities hold captive.
struct RealmSnapshot {
    int country = 0;
    std::map<int, City> cities;
    std::map<int, Hero> heroes;
    std::map<int, Hero> captivesHeld;
    // Carried between cities by his convoys under way: still his, in no city.
    long long carriedSoldiers = 0, carriedMoney = 0, carriedFood = 0;
    long long Soldiers() const;  // in the cities, led by his free heroes and in his convoys
    long long Money() const;
    long long Food() const;
};
RealmSnapshot ReadRealm(DataService& store);

// A city struck by a calamity, come out of one, or suffering one during the turn, and the people
// the calamity took: soldiers (the garrison and the heroes' troops in the city) and population.
struct CityStatusChange {
    std::string city;
    int before = 0;  // city status: 0 none, 1 famine, 2 plague, 3 flood, 4 riot
    int after = 0;
    long long soldiersLost = 0;
    long long populationLost = 0;
    bool Lost() const { return soldiersLost > 0 || populationLost > 0; }
};

struct MonthReport {
    // The player's own orders, from the month's start to the confirmation.
    long long soldiersRaised = 0;  // soldiers gained (negative: dismissed)
    long long ordersMoney = 0;     // money gained (negative: spent)
    // The monthly turn, step by step.
    int governedCities = 0;  // cities whose governor worked
    long long governorsMoney = 0;
    int farmingGained = 0, businessGained = 0, loyaltyGained = 0, orderGained = 0;
    long long harvest = 0;  // food from the fields (months 6 and 10)
    long long taxes = 0;    // money from trade (every third month)
    long long populationGained = 0;
    long long upkeep = 0;  // food the troops ate
    std::vector<CityStatusChange> calamities;
    // The whole chain: the month's battles and what they took and gave.
    int battles = 0;
    std::vector<std::string> citiesTaken, citiesLost;
    std::vector<std::string> heroesCaptured;  // enemy heroes now held in his cities
    std::vector<std::string> heroesLost;      // his heroes now captive or serving another
    std::vector<std::string> heroesFreed;     // his heroes held before and free again
    // At the end: the realm's totals and their change over the whole month.
    long long money = 0, food = 0, soldiers = 0;
    long long moneyChange = 0, foodChange = 0, soldiersChange = 0;
    int cities = 0;
};

// The food the monthly turn's upkeep takes from `city` with `heroSoldiers` led by heroes in it:
// a 50th of every soldier, or the whole granary when it cannot feed them.
long long UpkeepOf(const City& city, long long heroSoldiers);

// Gathers the snapshots of one month and makes the report. Each call reads the store as it is.
class MonthReportRecorder {
  public:
    void MonthStarted(DataService& store);  // the map shows a new month (or a loaded campaign)
    void OrdersGiven(DataService& store);   // the player confirmed the end of the month
    // The monthly turn's probe points ("before-transaction", then each step's name).
    void TurnProbe(DataService& store, const char* point);
    void BattleFought() { ++battles_; }
    bool InProgress() const { return ordersGiven_; }
    // The report from the snapshots gathered, up to the store as it is now; ends the month
    // (the next MonthStarted begins another).
    MonthReport Finish(DataService& store);

  private:
    bool started_ = false, ordersGiven_ = false;
    RealmSnapshot start_, orders_, lastStep_;
    MonthReport turn_;  // the turn's part, filled step by step
    int battles_ = 0;
};

// The player's own wars of the month into the chronicle, one entry each (cities taken and lost,
// heroes captured, lost and freed), dated with the month they were fought in (the calendar has
// moved on by the time the report is made); one transaction.
void RecordWarsInChronicle(DataService& store, const MonthReport& report, int year, int month);

// The report as the lines the screen shows: section headings in 【】, then one line a figure;
// a section with nothing to tell is left out. Texts from the language files.
std::vector<std::string> ReportLines(const MonthReport& report, int year, int month);

}  // namespace month_end
