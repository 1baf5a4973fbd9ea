#pragma once
// The game's records. Each stored record's properties are the columns of its table, in order;
// a new record has every integer 0 and every text absent.

#include <optional>
#include <string>
#include <vector>

#include "db/field_table.h"
#include "db/json_form.h"

using OptText = std::optional<std::string>;

struct Hero {
    int id = 0;
    OptText name;
    int country = 0;
    int city = 0;
    int strength = 0;
    int wit = 0;
    int lv = 0;
    int exp = 0;
    int arm = 0;
    int soldiers = 0;
    int equip1 = 0;
    int equip2 = 0;
    int action = 0;
    int leader = 0;
    int loyal = 0;
    int ap = 0;
    int capture = 0;
    int finder = 0;
    int charcter = 0;
    int imgid = 0;

    static const db::FieldTable<Hero>& Fields();

    // Three-way on soldiers: 1 when this hero has more, -1 when fewer, 0 when equal.
    int CompareTo(const Hero& other) const {
        return soldiers > other.soldiers ? 1 : (soldiers < other.soldiers ? -1 : 0);
    }
    // Sort order of the heroes sent into battle: the best-manned first.
    static bool MoreSoldiersFirst(const Hero& a, const Hero& b) { return a.CompareTo(b) > 0; }
};

struct HeroBAK : Hero {
    static const db::FieldTable<HeroBAK>& Fields();
};

struct HeroCustom : Hero {
    static const db::FieldTable<HeroCustom>& Fields();
};

struct City {
    int id = 0;
    OptText name;
    int country = 0;
    int maxFarming = 0;
    int farming = 0;
    int maxBusiness = 0;
    int business = 0;
    int loyal = 0;
    int safeguard = 0;
    int maxPopulation = 0;
    int population = 0;
    int money = 0;
    int food = 0;
    int soldiers = 0;
    int status = 0;
    OptText round;
    int chief = 0;

    static const db::FieldTable<City>& Fields();
    // True when `cityId` is one of the whole entries of `round`.
    bool IsNeighbour(int cityId) const;
};

struct CityBAK : City {
    static const db::FieldTable<CityBAK>& Fields();
};

// True when the comma-separated id list holds `cityId` as a whole entry ("3,7,12" holds 12, not 1).
bool RoundContains(const OptText& round, int cityId);
// The ids of a comma-separated list, in order; entries that are not numbers are skipped.
std::vector<int> RoundIds(const OptText& round);

struct King {
    int id = 0;
    int kingid = 0;
    int country = 0;
    int year = 0;
    int month = 0;
    int action = 0;
    int model = 0;
    int over = 0;
    OptText path;
    OptText kingname;
    int imgid = 0;

    static const db::FieldTable<King>& Fields();
};

struct Equip {
    int id = 0;
    OptText name;
    int type = 0;
    int add = 0;
    int pecent = 0;

    static const db::FieldTable<Equip>& Fields();
};

struct CityEquip {
    int id = 0;
    int city = 0;
    int equip = 0;
    int count = 0;

    static const db::FieldTable<CityEquip>& Fields();
};

struct Plan {
    int id = 0;
    int herotype = 0;
    OptText name;
    int goodweather = 0;
    int badweather = 0;
    int lv = 0;
    int hurt = 0;
    int celltype = 0;
    int move = 0;

    static const db::FieldTable<Plan>& Fields();
};

struct Message {
    int id = 0;
    int heroid = 0;
    OptText data;
    OptText date;
    OptText name;

    static const db::FieldTable<Message>& Fields();
};

struct MessageTask {
    int id = 0;
    int heroid = 0;
    int type = 0;
    OptText data;

    static const db::FieldTable<MessageTask>& Fields();
};

struct ActionTask {
    int id = 0;
    int type = 0;
    OptText data;
    int sign = 0;

    static const db::FieldTable<ActionTask>& Fields();
};

// A hero with the two pieces of equipment he wears: the item of hero lists.
struct HeroDetial {
    Hero hero;
    std::optional<Equip> equip1;
    std::optional<Equip> equip2;
};

// Wrappers of the scenario files: {"RECORDS": [...]}.
struct HeroJson {
    std::vector<Hero> RECORDS;
};
struct CityJson {
    std::vector<City> RECORDS;
};
struct EquipJson {
    std::vector<Equip> RECORDS;
};

// A save slot's snapshot.
struct History {
    std::vector<Hero> heroes;
    std::vector<City> cities;
    std::vector<CityEquip> cityEquips;
    std::vector<ActionTask> actionTasks;
    std::vector<Equip> equips;
    std::vector<Message> messages;
};

db::Json ToJson(const HeroDetial& d);
HeroDetial HeroDetialFromJson(const db::Json& j);

// Scenario files; a malformed document throws db::JsonError naming the record.
HeroJson HeroJsonFromJson(const db::Json& j);
CityJson CityJsonFromJson(const db::Json& j);
EquipJson EquipJsonFromJson(const db::Json& j);
db::Json ToJson(const HeroJson& h);
db::Json ToJson(const CityJson& c);
db::Json ToJson(const EquipJson& e);

db::Json ToJson(const History& h);
History HistoryFromJson(const db::Json& j);
