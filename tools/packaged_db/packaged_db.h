#pragma once
// The database that ships with the program: the tables a first start needs before any scenario
// is copied, with the stratagem catalogue as its only rows.

#include <string>
#include <vector>

#include "data/records.h"

namespace packaged_db {

// Reads the catalogue document {"RECORDS": [Plan, ...]}. Throws db::JsonError naming the
// record when a value is malformed or an id breaks the order 1, 2, 3, ...
std::vector<Plan> ReadPlans(const std::string& jsonText);

// Writes the packaged database to `path` (replacing any file there): King, CityEquip,
// ActionTask and MessageTask empty, Plan holding `plans` with ids 1, 2, 3, ... in order.
// The file is built beside the target and renamed over it, so a failed build leaves no half file.
void Build(const std::vector<Plan>& plans, const std::string& path);

}  // namespace packaged_db
