#pragma once
// Checks of the shipped data files: the scenario variants and the packaged database. Every
// function takes what the files hold (text or an open database) and returns one line per fault,
// each naming the file and the record, so a test can feed a deliberately broken copy.

#include <string>
#include <vector>

#include "data/records.h"
#include "db/database.h"

namespace content {

// One scenario variant: the three files' names and their contents.
struct ScenarioFiles {
    std::string heroFile, heroText;
    std::string cityFile, cityText;
    std::string equipFile, equipText;
};

// The records of a variant as read (records that could not be read are left out).
struct Scenario {
    std::vector<Hero> heroes;
    std::vector<City> cities;
    std::vector<Equip> equips;
};

// Kingdom numbers the scenario may use: user-created rulers are numbered from 20.
inline constexpr int kMaxScenarioKingdom = 19;
// The map screens have one marker per city.
inline constexpr int kCityCount = 39;

// Ids, references, ranges, the neighbour graph and the kingdoms of one variant.
std::vector<std::string> CheckScenario(const ScenarioFiles& files, Scenario* parsed = nullptr);

// A variant must agree with the base variant on everything but its texts (`name`).
std::vector<std::string> CompareVariants(const ScenarioFiles& baseFiles, const Scenario& base,
                                         const ScenarioFiles& otherFiles, const Scenario& other);

// The stratagem catalogue: ids, arms, weather and terrain codes, levels, damage and range.
std::vector<std::string> CheckPlans(const std::vector<Plan>& plans, const std::string& where);

// The packaged database: the five tables with the current columns, MessageTask empty, and a
// Plan table that holds exactly `expectedPlans` (the committed catalogue).
std::vector<std::string> CheckPackagedDb(db::Database& database, const std::string& where,
                                         const std::vector<Plan>& expectedPlans);

}  // namespace content
