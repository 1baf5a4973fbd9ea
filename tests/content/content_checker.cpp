/*
 * Checks game data and returns the broken rules as text lines, an empty list meaning that none was
 * found. CheckScenario parses heroes, cities and equipment, and goes on to ranges and cross
 * references only if all three were read without a fault, because those checks use an id minus one
 * as an index. CompareVariants takes two parsed scenarios and reports where they differ in
 * anything but names. CheckPackagedDb compares table columns first, then reads the stratagems and
 * passes them to CheckPlans before matching them with the expected list. The helpers append to one
 * shared fault list, so its order is the order of the checks.
 */
#include "content_checker.h"

#include <charconv>
#include <map>
#include <queue>
#include <set>
#include <sstream>

#include "db/table.h"

namespace content {
namespace {

using Faults = std::vector<std::string>;

// "Hero 12 (刘备)" or "Hero [11]" when the record has no usable id.
template <class R>
std::string Name(const char* table, const R& r) {
    std::string s = std::string(table) + " " + std::to_string(r.id);
    if (r.name) s += " (" + *r.name + ")";
    return s;
}

void Add(Faults& out, const std::string& file, const std::string& record, const std::string& what) {
    out.push_back(file + ": " + record + ": " + what);
}

// Both ends are allowed values. The value is only reported, not clamped, so later code still sees
// it as it was read.
void Range(Faults& out, const std::string& file, const std::string& record, const char* field,
           int value, int lo, int hi) {
    if (value < lo || value > hi) {
        Add(out, file, record,
            std::string(field) + " " + std::to_string(value) + " is outside " + std::to_string(lo) +
                ".." + std::to_string(hi));
    }
}

// Reads {"RECORDS": [...]} record by record so that one bad record names itself and the rest
// are still checked. Ids must run 1, 2, 3, ... because the rows are renumbered in file order.
template <class R>
std::vector<R> ReadRecords(const std::string& file, const std::string& text, const char* table,
                           Faults& out) {
    std::vector<R> rows;
    db::Json doc;
    try {
        doc = db::Json::parse(text);
    } catch (const db::Json::parse_error& e) {
        Add(out, file, "document", std::string("not JSON: ") + e.what());
        return rows;
    }
    // The order matters: the key is looked up only once the document is known to be an object that
    // holds it.
    if (!doc.is_object() || !doc.contains("RECORDS") || !doc["RECORDS"].is_array()) {
        Add(out, file, "document", "expected an object with a RECORDS array");
        return rows;
    }
    const auto& records = doc["RECORDS"];
    for (size_t i = 0; i < records.size(); ++i) {
        std::string where = std::string(table) + " [" + std::to_string(i) + "]";
        R r{};
        // A record that fails to convert is left out, so later rows move up in the vector while
        // their ids still follow the file position. Index and id then disagree, which is why
        // CheckScenario stops after any reading fault.
        try {
            r = db::FromJson<R>(records[i]);
        } catch (const db::JsonError& e) {
            Add(out, file, where, e.what());
            continue;
        }
        // The id is compared with the position, not with the id before it. One repeated id
        // therefore marks all rows after it: 1, 2, 2, 3 gives faults at the third row (3 expected)
        // and at the fourth (4 expected).
        int expected = static_cast<int>(i) + 1;
        if (!records[i].contains("id")) {
            Add(out, file, where, "has no id (" + std::to_string(expected) + " expected)");
        } else if (r.id != expected) {
            Add(out, file, Name(table, r),
                "id out of order: " + std::to_string(expected) + " expected at position " +
                    std::to_string(i));
        }
        // This and the id fault above come before the id is overwritten, so they show the id as it
        // was read.
        if (!r.name || r.name->empty()) Add(out, file, Name(table, r), "has no name");
        r.id = expected;  // references are resolved by position, as the copy does
        rows.push_back(std::move(r));
    }
    return rows;
}

// Every entry of a round must be a plain decimal id; RoundIds would skip a bad entry silently.
std::vector<std::string> RoundEntries(const std::string& round) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(round);
    while (std::getline(in, part, ',')) parts.push_back(part);
    // getline drops an empty last field: "2,5," yields only "2" and "5". The empty entry is added
    // back so that the caller reports the stray comma. An empty round gives no entries at all.
    if (!round.empty() && round.back() == ',') parts.push_back("");
    return parts;
}

void CheckEquips(const ScenarioFiles& f, const std::vector<Equip>& equips, Faults& out) {
    std::set<std::string> names;
    for (const auto& e : equips) {
        std::string rec = Name("Equip", e);
        Range(out, f.equipFile, rec, "type", e.type, 1, 2);
        Range(out, f.equipFile, rec, "add", e.add, 1, 20);
        Range(out, f.equipFile, rec, "pecent", e.pecent, 0, 100);
        // insert fails when the name is already in the set, so the later bearer of the name is
        // reported and not the first.
        if (e.name && !names.insert(*e.name).second) Add(out, f.equipFile, rec, "name used twice");
    }
}

void CheckCities(const ScenarioFiles& f, const std::vector<City>& cities,
                 const std::vector<Hero>& heroes, Faults& out) {
    const int n = static_cast<int>(cities.size());
    // A wrong count does not end the checks; neighbours are tested against the actual number of
    // cities.
    if (n != kCityCount) {
        Add(out, f.cityFile, "document",
            std::to_string(n) + " cities where the map has " + std::to_string(kCityCount));
    }
    // Neighbours by city id. It is filled completely in the loop below before the symmetry and
    // reachability checks read it, since a city may name one that comes later in the file.
    std::map<int, std::set<int>> adjacency;
    std::set<std::string> names;
    for (const auto& c : cities) {
        std::string rec = Name("City", c);
        const std::string& file = f.cityFile;
        if (c.name && !names.insert(*c.name).second) Add(out, file, rec, "name used twice");
        Range(out, file, rec, "country", c.country, 0, kMaxScenarioKingdom);
        Range(out, file, rec, "maxFarming", c.maxFarming, 1, 1000000);
        // The upper limit is the city's own maximum, as it is for business and population below.
        Range(out, file, rec, "farming", c.farming, 0, c.maxFarming);
        Range(out, file, rec, "maxBusiness", c.maxBusiness, 1, 1000000);
        Range(out, file, rec, "business", c.business, 0, c.maxBusiness);
        Range(out, file, rec, "maxPopulation", c.maxPopulation, 1, 10000000);
        Range(out, file, rec, "population", c.population, 0, c.maxPopulation);
        Range(out, file, rec, "loyal", c.loyal, 0, 100);
        Range(out, file, rec, "safeguard", c.safeguard, 0, 100);
        Range(out, file, rec, "money", c.money, 0, 1000000);
        Range(out, file, rec, "food", c.food, 0, 1000000);
        Range(out, file, rec, "soldiers", c.soldiers, 0, 1000000);
        Range(out, file, rec, "status", c.status, 0, 4);

        // Indexing creates an entry even for a city without neighbours, so each city id from 1 to
        // n has a set when the lists are compared later.
        auto& mine = adjacency[c.id];
        for (const auto& entry : RoundEntries(c.round.value_or(""))) {
            int v = 0;
            auto [ptr, ec] = std::from_chars(entry.data(), entry.data() + entry.size(), v);
            // The whole entry must be used up: "7x" parses as 7 but stops at the x, and " 7" fails
            // at the space. A number too large for int sets ec. "-1" does parse and is caught by
            // the range test below.
            if (entry.empty() || ec != std::errc() || ptr != entry.data() + entry.size()) {
                Add(out, file, rec, "round entry \"" + entry + "\" is not a city id");
            } else if (v < 1 || v > n) {
                Add(out, file, rec,
                    "round names city " + std::to_string(v) + ", which does not exist");
            } else if (v == c.id) {
                Add(out, file, rec, "round names the city itself");
            } else if (!mine.insert(v).second) {
                Add(out, file, rec, "round names city " + std::to_string(v) + " twice");
            }
        }
        // Only valid entries were stored, so a city whose entries were all rejected gets this
        // fault as well.
        if (mine.empty()) Add(out, file, rec, "has no neighbours");

        // Chief 0 means the city has none.
        if (c.chief != 0) {
            if (c.chief < 1 || c.chief > static_cast<int>(heroes.size())) {
                Add(out, file, rec, "chief " + std::to_string(c.chief) + " names no hero");
            } else {
                // Ids equal position plus one once reading has passed, so the hero with id 1 is at
                // index 0.
                const Hero& h = heroes[static_cast<size_t>(c.chief - 1)];
                // A chief must belong to the city's kingdom, stand in this very city and not be a
                // captive. A city of country 0 can have no chief, even one whose country is also
                // 0.
                if (c.country == 0 || h.country != c.country || h.city != c.id || h.capture != 0) {
                    Add(out, file, rec,
                        "chief " + Name("Hero", h) + " does not serve this city's kingdom in it");
                }
            }
        }
    }
    // Each link is tested from the side that lists it. If city 3 names 7 and 7 does not name 3,
    // the one fault is put on city 3.
    for (const auto& [a, ns] : adjacency) {
        for (int b : ns) {
            if (!adjacency[b].count(a)) {
                Add(out, f.cityFile, Name("City", cities[static_cast<size_t>(a - 1)]),
                    "lists city " + std::to_string(b) + " as neighbour, but city " +
                        std::to_string(b) + " does not list it");
            }
        }
    }
    if (n > 0) {
        // Marches follow the neighbour lists, so every city must be reachable from city 1.
        std::set<int> seen{1};
        // Breadth-first search from city 1. The insert into seen both tests and marks a city, so
        // each is queued at most once and the loop ends even though the links form cycles.
        std::queue<int> todo;
        todo.push(1);
        while (!todo.empty()) {
            int a = todo.front();
            todo.pop();
            for (int b : adjacency[a])
                if (seen.insert(b).second) todo.push(b);
        }
        // Links are followed in the listed direction only, so a one-sided link can cause a fault
        // here besides the one above.
        for (const auto& c : cities) {
            if (!seen.count(c.id))
                Add(out, f.cityFile, Name("City", c), "cannot be reached from city 1");
        }
    }
}

void CheckHeroes(const ScenarioFiles& f, const std::vector<Hero>& heroes,
                 const std::vector<City>& cities, const std::vector<Equip>& equips, Faults& out) {
    const std::string& file = f.heroFile;
    const int heroCount = static_cast<int>(heroes.size());
    const int cityCount = static_cast<int>(cities.size());
    // Maps each portrait to the first hero who uses it, so a later duplicate can name him.
    std::map<int, int> imgids;
    std::set<std::string> names;
    // Rulers by kingdom in file order, as pointers into heroes. The list is complete only after
    // the loop, so the kingdom checks come last.
    std::map<int, std::vector<const Hero*>> rulers;
    // The soldiers limit depends on the hero himself: strength 80, level 3 and wit 60 allow (80 +
    // 30 + 60) * 10 = 1700.
    for (const auto& h : heroes) {
        std::string rec = Name("Hero", h);
        if (h.name && !names.insert(*h.name).second) Add(out, file, rec, "name used twice");
        Range(out, file, rec, "country", h.country, 0, kMaxScenarioKingdom);
        // City 0 is allowed and means the hero is in no city; the rules below decide who may be
        // there.
        Range(out, file, rec, "city", h.city, 0, cityCount);
        Range(out, file, rec, "strength", h.strength, 1, 120);
        Range(out, file, rec, "wit", h.wit, 1, 120);
        Range(out, file, rec, "lv", h.lv, 1, 20);
        Range(out, file, rec, "exp", h.exp, 0, 100);
        Range(out, file, rec, "arm", h.arm, 1, 6);
        // Allocation never gives a hero more than this, so neither may the scenario.
        Range(out, file, rec, "soldiers", h.soldiers, 0, (h.strength + 10 * h.lv + h.wit) * 10);
        Range(out, file, rec, "action", h.action, 0, 1);
        Range(out, file, rec, "leader", h.leader, 0, 1);
        Range(out, file, rec, "loyal", h.loyal, 0, 100);
        Range(out, file, rec, "ap", h.ap, 0, 100);
        Range(out, file, rec, "capture", h.capture, 0, 1);
        Range(out, file, rec, "charcter", h.charcter, 0, 4);
        Range(out, file, rec, "imgid", h.imgid, 1, heroCount);
        // Portraits have to be unique and lie in 1 to heroCount, so a cast that passes uses each
        // number in that range exactly once.
        if (auto [it, fresh] = imgids.emplace(h.imgid, h.id); !fresh) {
            Add(out, file, rec,
                "imgid " + std::to_string(h.imgid) + " is also Hero " + std::to_string(it->second) +
                    "'s portrait");
        }

        // The bounds are tested again because Range only reports, and a bad city would index
        // outside the vector. A hero of country 0 may stand in any city, whoever owns it.
        if (h.city >= 1 && h.city <= cityCount && h.country != 0) {
            const City& c = cities[static_cast<size_t>(h.city - 1)];
            if (c.country != h.country) {
                Add(out, file, rec,
                    "serves kingdom " + std::to_string(h.country) + " but stands in " +
                        Name("City", c) + " of kingdom " + std::to_string(c.country));
            }
        }
        if (h.country != 0 && h.city == 0)
            Add(out, file, rec, "serves a kingdom but is in no city");
        if (h.capture == 1 && h.city == 0) Add(out, file, rec, "is a captive held in no city");
        if (h.leader == 1) {
            if (h.country == 0)
                Add(out, file, rec, "is a ruler of no kingdom");
            else
                rulers[h.country].push_back(&h);
        }

        // Slot value 0 means nothing is worn. The id is tested before it is used as an index, and
        // an item of the wrong type is reported by name.
        auto wears = [&](int equipId, int slotType, const char* slot) {
            if (equipId == 0) return;
            if (equipId < 1 || equipId > static_cast<int>(equips.size())) {
                Add(out, file, rec,
                    std::string(slot) + " " + std::to_string(equipId) + " names no equipment");
            } else if (equips[static_cast<size_t>(equipId - 1)].type != slotType) {
                Add(out, file, rec,
                    std::string(slot) + " holds " +
                        Name("Equip", equips[static_cast<size_t>(equipId - 1)]) + " of type " +
                        std::to_string(equips[static_cast<size_t>(equipId - 1)].type));
            }
        };
        wears(h.equip1, 1, "equip1");
        wears(h.equip2, 2, "equip2");

        // Finder 0 means none. Otherwise it must be another hero, and the hero who has a finder
        // must not serve a kingdom yet.
        if (h.finder != 0) {
            if (h.finder < 1 || h.finder > heroCount) {
                Add(out, file, rec, "finder " + std::to_string(h.finder) + " names no hero");
            } else if (h.finder == h.id) {
                Add(out, file, rec, "is his own finder");
            } else if (h.country != 0) {
                Add(out, file, rec, "has a finder but already serves a kingdom");
            }
        }
    }

    // Kingdoms 1..K, each with one ruler standing in one of its own cities.
    std::set<int> owners;
    // Kingdoms are collected from cities and heroes alike, so one that has heroes but no city is
    // still examined. The set gives them in ascending order.
    for (const auto& c : cities)
        if (c.country != 0) owners.insert(c.country);
    for (const auto& h : heroes)
        if (h.country != 0) owners.insert(h.country);
    int expected = 1;
    for (int k : owners) {
        if (k != expected) {
            Add(out, f.cityFile, "kingdom " + std::to_string(expected),
                "kingdoms are not numbered 1, 2, 3, ... (next is " + std::to_string(k) + ")");
            // Jumping to the number found keeps one gap from marking all later kingdoms: for 1, 2,
            // 4 the only numbering fault is for kingdom 3, and 5 is expected next.
            expected = k;
        }
        ++expected;
        bool hasCity = false;
        for (const auto& c : cities) hasCity = hasCity || c.country == k;
        if (!hasCity) Add(out, f.cityFile, "kingdom " + std::to_string(k), "owns no city");
        auto it = rulers.find(k);
        if (it == rulers.end()) {
            Add(out, file, "kingdom " + std::to_string(k), "has no ruler");
        } else if (it->second.size() > 1) {
            // Only the second ruler in file order is named, however many there are. Whether a
            // ruler stands in his own kingdom's city was tested in the hero loop.
            Add(out, file, Name("Hero", *it->second[1]),
                "is a second ruler of kingdom " + std::to_string(k));
        }
    }
}

}  // namespace

// Pass null for parsed when only the faults matter. Otherwise it is filled even when there are
// faults, and after a reading fault it may lack records, so callers should look at the returned
// list before relying on it.
std::vector<std::string> CheckScenario(const ScenarioFiles& files, Scenario* parsed) {
    Faults out;
    Scenario s;
    // All three files are read before the result is judged, so one run shows the reading faults of
    // each.
    s.heroes = ReadRecords<Hero>(files.heroFile, files.heroText, "Hero", out);
    s.cities = ReadRecords<City>(files.cityFile, files.cityText, "City", out);
    s.equips = ReadRecords<Equip>(files.equipFile, files.equipText, "Equip", out);
    // References are positions; with a record missing they would point at the wrong rows.
    if (!out.empty()) {
        if (parsed) *parsed = std::move(s);
        return out;
    }
    CheckEquips(files, s.equips, out);
    CheckCities(files, s.cities, s.heroes, out);
    CheckHeroes(files, s.heroes, s.cities, s.equips, out);
    // The move comes last because the checks above work on references to these vectors.
    if (parsed) *parsed = std::move(s);
    return out;
}

namespace {

template <class R>
void CompareRecords(const std::string& otherFile, const char* table, const std::vector<R>& base,
                    const std::vector<R>& other, Faults& out) {
    // Different counts are reported once, and the records both sides have are still compared.
    if (base.size() != other.size()) {
        Add(out, otherFile, "document",
            std::to_string(other.size()) + " records where the base variant has " +
                std::to_string(base.size()));
    }
    for (size_t i = 0; i < std::min(base.size(), other.size()); ++i) {
        // Comparing the JSON forms covers the fields ToJson writes, so none has to be listed here.
        db::Json a = db::ToJson(base[i]);
        db::Json b = db::ToJson(other[i]);
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (it.key() == "name") continue;  // the only text that is translated
            if (b[it.key()] != it.value()) {
                Add(out, otherFile, Name(table, other[i]),
                    it.key() + " is " + b[it.key()].dump() + " where the base variant has " +
                        it.value().dump());
            }
        }
    }
}

}  // namespace

// Records are paired by position, and faults name the other variant's file, so the base files are
// not needed. Values are compared but not range-checked; that is the work of CheckScenario.
std::vector<std::string> CompareVariants(const ScenarioFiles&, const Scenario& base,
                                         const ScenarioFiles& otherFiles, const Scenario& other) {
    Faults out;
    CompareRecords(otherFiles.heroFile, "Hero", base.heroes, other.heroes, out);
    CompareRecords(otherFiles.cityFile, "City", base.cities, other.cities, out);
    CompareRecords(otherFiles.equipFile, "Equip", base.equips, other.equips, out);
    return out;
}

// Checks each stratagem by itself, then the number per arm. An empty list therefore gives six
// faults, one for each arm.
std::vector<std::string> CheckPlans(const std::vector<Plan>& plans, const std::string& where) {
    Faults out;
    std::map<int, int> perArm;
    for (size_t i = 0; i < plans.size(); ++i) {
        const Plan& p = plans[i];
        std::string rec = Name("Plan", p);
        if (p.id != static_cast<int>(i) + 1) {
            Add(out, where, rec, "id out of order: " + std::to_string(i + 1) + " expected");
        }
        if (!p.name || p.name->empty()) Add(out, where, rec, "has no name");
        Range(out, where, rec, "herotype", p.herotype, 1, 6);
        // Weather codes are 0 to 3; -1 marks "no such weather".
        Range(out, where, rec, "goodweather", p.goodweather, -1, 3);
        Range(out, where, rec, "badweather", p.badweather, -1, 3);
        // Both fields may be -1 at once, as that names no weather and so is no conflict.
        if (p.goodweather != -1 && p.goodweather == p.badweather) {
            Add(out, where, rec, "the same weather doubles it and forbids it");
        }
        Range(out, where, rec, "lv", p.lv, 1, 20);
        Range(out, where, rec, "move", p.move, 1, 8);
        if (p.celltype != 0 && p.celltype != 2 && p.celltype != 3 && p.celltype != 4) {
            Add(out, where, rec,
                "celltype " + std::to_string(p.celltype) + " is no terrain a unit stands on");
        }
        if (p.celltype == 2 && p.herotype != 3) {
            Add(out, where, rec, "needs a river cell, which only arm 3 can enter");
        }
        // A success at the stratagem's own level must beat the defence of an average hero of
        // that level (strength and wit 70 on open ground), or it never hurts anyone.
        int defence = 10 * p.lv + 70;
        // The hurt must exceed the defence, not just equal it: at level 5 the defence is 50 + 70 =
        // 120, so 121 is the least allowed, and at level 20 it is 271.
        if (p.hurt <= defence || p.hurt > 2000) {
            Add(out, where, rec,
                "hurt " + std::to_string(p.hurt) + " is not within " + std::to_string(defence + 1) +
                    "..2000");
        }
        ++perArm[p.herotype];
    }
    for (int arm = 1; arm <= 6; ++arm) {
        // Indexing yields 0 for an arm that has no stratagem, so such an arm is reported too.
        // Counts stored under an arm outside 1 to 6 are not read here.
        if (perArm[arm] < 2) {
            Add(out, where, "arm " + std::to_string(arm),
                "has " + std::to_string(perArm[arm]) + " stratagems, at least 2 expected");
        }
    }
    return out;
}

namespace {

// R supplies the expected table name and fields, so the check follows the record type. Only column
// names are compared, not their types.
template <class R>
void CheckTable(db::Database& database, const std::string& where, Faults& out) {
    const auto& t = R::Fields();
    auto columns = db::TableInfo(database, t.tableName);
    // A table for which no columns come back is taken as missing.
    if (columns.empty()) {
        Add(out, where, "table " + t.tableName, "is missing");
        return;
    }
    std::vector<std::string> have, want;
    for (const auto& c : columns) have.push_back(c.name);
    for (const auto& f : t.fields) want.push_back(f.name);
    // Comparing the vectors covers number and order as well as names, so the same columns in
    // another order are a fault.
    if (have != want) {
        std::string h, w;
        for (const auto& s : have) h += (h.empty() ? "" : ",") + s;
        for (const auto& s : want) w += (w.empty() ? "" : ",") + s;
        Add(out, where, "table " + t.tableName,
            "has columns " + h + " where " + w + " are expected");
    }
}

}  // namespace

std::vector<std::string> CheckPackagedDb(db::Database& database, const std::string& where,
                                         const std::vector<Plan>& expectedPlans) {
    Faults out;
    CheckTable<King>(database, where, out);
    CheckTable<CityEquip>(database, where, out);
    CheckTable<ActionTask>(database, where, out);
    CheckTable<MessageTask>(database, where, out);
    CheckTable<Plan>(database, where, out);
    // The queries below read MessageTask and Plan, so they run only once the tables are known to
    // have the expected columns.
    if (!out.empty()) return out;

    // A query that gives no value counts as zero rows.
    auto pending = database.ScalarInt("select count(*) from \"MessageTask\"").value_or(0);
    if (pending != 0) {
        Add(out, where, "table MessageTask",
            std::to_string(pending) + " rows where it must be empty");
    }
    // The order by id matters: rows are matched with the expected list by position, and CheckPlans
    // expects ids 1, 2, 3 in that order.
    auto plans = db::Query<Plan>(database).OrderBy("id").ToList();
    for (auto& fault : CheckPlans(plans, where)) out.push_back(std::move(fault));
    if (plans.size() != expectedPlans.size()) {
        Add(out, where, "table Plan",
            std::to_string(plans.size()) + " rows where the catalogue has " +
                std::to_string(expectedPlans.size()));
    }
    for (size_t i = 0; i < std::min(plans.size(), expectedPlans.size()); ++i) {
        Plan want = expectedPlans[i];
        // The id is set on a copy from the position, so the ids in expectedPlans play no part in
        // the comparison and the caller's list stays unchanged.
        want.id = static_cast<int>(i) + 1;
        if (db::ToJson(plans[i]) != db::ToJson(want)) {
            Add(out, where, Name("Plan", plans[i]),
                "differs from the catalogue: " + db::ToJson(plans[i]).dump() + " where " +
                    db::ToJson(want).dump() + " is expected");
        }
    }
    return out;
}

}  // namespace content
