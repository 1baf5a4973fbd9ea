/*
 * Describes how the game's records are stored and converted. Each Fields() function returns a
 * table, built on the first call and then shared, that ties column names to struct members;
 * DataService reaches these tables through the db templates. The lower half turns combined
 * records, scenario files and snapshots to and from JSON, leaving the single records inside them
 * to the db conversions.
 */
#include "data/records.h"

#include <charconv>

using db::IntField;
using db::KeyField;
using db::TextField;

// The quoted names are the stored column names, and some appear again in DataService's query text,
// so even charcter has to stay as spelled. imgid is the twentieth field, the one UpdateHeroDb adds
// to a 19-column table.
const db::FieldTable<Hero>& Hero::Fields() {
    static const db::FieldTable<Hero> table{"Hero",
                                            {KeyField("id", &Hero::id, true),
                                             TextField("name", &Hero::name),
                                             IntField("country", &Hero::country),
                                             IntField("city", &Hero::city),
                                             IntField("strength", &Hero::strength),
                                             IntField("wit", &Hero::wit),
                                             IntField("lv", &Hero::lv),
                                             IntField("exp", &Hero::exp),
                                             IntField("arm", &Hero::arm),
                                             IntField("soldiers", &Hero::soldiers),
                                             IntField("equip1", &Hero::equip1),
                                             IntField("equip2", &Hero::equip2),
                                             IntField("action", &Hero::action),
                                             IntField("leader", &Hero::leader),
                                             IntField("loyal", &Hero::loyal),
                                             IntField("ap", &Hero::ap),
                                             IntField("capture", &Hero::capture),
                                             IntField("finder", &Hero::finder),
                                             IntField("charcter", &Hero::charcter),
                                             IntField("imgid", &Hero::imgid)}};
    return table;
}

// Takes Hero's field list under another table name. Calling Hero::Fields() also makes sure that
// list is built before this one.
const db::FieldTable<HeroBAK>& HeroBAK::Fields() {
    static const auto table = db::DerivedTable<HeroBAK>(Hero::Fields(), "HeroBAK");
    return table;
}

const db::FieldTable<HeroCustom>& HeroCustom::Fields() {
    static const auto table = db::DerivedTable<HeroCustom>(Hero::Fields(), "HeroCustom");
    return table;
}

// round holds neighbouring city ids as comma-separated text, read by RoundIds. chief is the
// seventeenth and last field, the one UpdateDb adds to a 16-column table.
const db::FieldTable<City>& City::Fields() {
    static const db::FieldTable<City> table{
        "City",
        {KeyField("id", &City::id, true), TextField("name", &City::name),
         IntField("country", &City::country), IntField("maxFarming", &City::maxFarming),
         IntField("farming", &City::farming), IntField("maxBusiness", &City::maxBusiness),
         IntField("business", &City::business), IntField("loyal", &City::loyal),
         IntField("safeguard", &City::safeguard), IntField("maxPopulation", &City::maxPopulation),
         IntField("population", &City::population), IntField("money", &City::money),
         IntField("food", &City::food), IntField("soldiers", &City::soldiers),
         IntField("status", &City::status), TextField("round", &City::round),
         IntField("chief", &City::chief)}};
    return table;
}

const db::FieldTable<CityBAK>& CityBAK::Fields() {
    static const auto table = db::DerivedTable<CityBAK>(City::Fields(), "CityBAK");
    return table;
}

bool City::IsNeighbour(int cityId) const {
    return RoundContains(round, cityId);
}

// Splits the text at commas, trims spaces and keeps the pieces that are whole numbers, dropping
// the rest without an error. For example "3, 12,,7a" gives 3 and 12: the third piece is empty and
// parsing 7a stops before its end. Order and duplicates are kept, and an absent text gives an
// empty list.
std::vector<int> RoundIds(const OptText& round) {
    std::vector<int> ids;
    if (!round) return ids;
    const std::string& s = *round;
    size_t start = 0;
    // With <= an empty last piece is still visited; after the last piece start is size + 1, which
    // ends the loop.
    while (start <= s.size()) {
        size_t end = s.find(',', start);
        if (end == std::string::npos) end = s.size();
        const char* b = s.data() + start;
        const char* e = s.data() + end;
        while (b < e && *b == ' ') ++b;
        while (e > b && e[-1] == ' ') --e;
        int v = 0;
        auto [ptr, ec] = std::from_chars(b, e, v);
        // from_chars also succeeds on a leading number, so ptr must have reached the end as well.
        // A number too large for int sets ec and is dropped.
        if (b != e && ec == std::errc() && ptr == e) ids.push_back(v);
        start = end + 1;
    }
    return ids;
}

// Compares whole ids rather than searching the text, so 1 is not found in "12,21".
bool RoundContains(const OptText& round, int cityId) {
    for (int id : RoundIds(round))
        if (id == cityId) return true;
    return false;
}

// The key is declared with false here, unlike the other keys in these tables. kingname and imgid
// close the list of eleven; UpdateKing(tableName) rebuilds an older, shorter table to include
// them.
const db::FieldTable<King>& King::Fields() {
    static const db::FieldTable<King> table{
        "King",
        {KeyField("id", &King::id, false), IntField("kingid", &King::kingid),
         IntField("country", &King::country), IntField("year", &King::year),
         IntField("month", &King::month), IntField("action", &King::action),
         IntField("model", &King::model), IntField("over", &King::over),
         TextField("path", &King::path), TextField("kingname", &King::kingname),
         IntField("imgid", &King::imgid)}};
    return table;
}

const db::FieldTable<Equip>& Equip::Fields() {
    static const db::FieldTable<Equip> table{
        "Equip",
        {KeyField("id", &Equip::id, true), TextField("name", &Equip::name),
         IntField("type", &Equip::type), IntField("add", &Equip::add),
         IntField("pecent", &Equip::pecent)}};
    return table;
}

// A row is one kind of equipment in one city, with count for the number of pieces; AddCityEquip
// looks for the pair before it inserts one.
const db::FieldTable<CityEquip>& CityEquip::Fields() {
    static const db::FieldTable<CityEquip> table{
        "CityEquip",
        {KeyField("id", &CityEquip::id, true), IntField("city", &CityEquip::city),
         IntField("equip", &CityEquip::equip), IntField("count", &CityEquip::count)}};
    return table;
}

const db::FieldTable<Plan>& Plan::Fields() {
    static const db::FieldTable<Plan> table{
        "Plan",
        {KeyField("id", &Plan::id, true), IntField("herotype", &Plan::herotype),
         TextField("name", &Plan::name), IntField("goodweather", &Plan::goodweather),
         IntField("badweather", &Plan::badweather), IntField("lv", &Plan::lv),
         IntField("hurt", &Plan::hurt), IntField("celltype", &Plan::celltype),
         IntField("move", &Plan::move)}};
    return table;
}

const db::FieldTable<Message>& Message::Fields() {
    static const db::FieldTable<Message> table{
        "Message",
        {KeyField("id", &Message::id, true), IntField("heroid", &Message::heroid),
         TextField("data", &Message::data), TextField("date", &Message::date),
         TextField("name", &Message::name)}};
    return table;
}

const db::FieldTable<MessageTask>& MessageTask::Fields() {
    static const db::FieldTable<MessageTask> table{
        "MessageTask",
        {KeyField("id", &MessageTask::id, true), IntField("heroid", &MessageTask::heroid),
         IntField("type", &MessageTask::type), TextField("data", &MessageTask::data)}};
    return table;
}

// data is text whose meaning depends on the task; for a battle it holds the JSON of a BattleData.
// DataService looks tasks up by type or by sign.
const db::FieldTable<ActionTask>& ActionTask::Fields() {
    static const db::FieldTable<ActionTask> table{
        "ActionTask",
        {KeyField("id", &ActionTask::id, true), IntField("type", &ActionTask::type),
         TextField("data", &ActionTask::data), IntField("sign", &ActionTask::sign)}};
    return table;
}

db::Json ToJson(const HeroDetial& d) {
    return db::Json{{"hero", db::ToJson(d.hero)},
                    {"equip1", d.equip1 ? db::ToJson(*d.equip1) : db::Json(nullptr)},
                    {"equip2", d.equip2 ? db::ToJson(*d.equip2) : db::Json(nullptr)}};
}

// A missing key and a null are treated alike: an equipment slot stays empty, and hero keeps its
// default values.
HeroDetial HeroDetialFromJson(const db::Json& j) {
    if (!j.is_object()) throw db::JsonError("HeroDetial: expected an object");
    HeroDetial d;
    if (auto it = j.find("hero"); it != j.end() && !it->is_null()) d.hero = db::FromJson<Hero>(*it);
    if (auto it = j.find("equip1"); it != j.end() && !it->is_null())
        d.equip1 = db::FromJson<Equip>(*it);
    if (auto it = j.find("equip2"); it != j.end() && !it->is_null())
        d.equip2 = db::FromJson<Equip>(*it);
    return d;
}

namespace {
// Strict reading for scenario files: without a RECORDS key there is nothing to load, so it throws.
// The file argument only labels the error message and is not looked up in the JSON.
template <class R>
std::vector<R> Records(const db::Json& j, const char* file) {
    if (!j.is_object()) throw db::JsonError(std::string(file) + ": expected an object");
    auto it = j.find("RECORDS");
    if (it == j.end()) throw db::JsonError(std::string(file) + ": no RECORDS array");
    return db::ListFromJson<R>(*it, "RECORDS");
}

// Lenient reading for snapshots: an absent key gives an empty list, so a snapshot without messages
// still loads. A key that is present goes through ListFromJson.
template <class R>
std::vector<R> Member(const db::Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end()) return {};
    return db::ListFromJson<R>(*it, key);
}
}  // namespace

HeroJson HeroJsonFromJson(const db::Json& j) {
    return {Records<Hero>(j, "heroes")};
}
CityJson CityJsonFromJson(const db::Json& j) {
    return {Records<City>(j, "cities")};
}
EquipJson EquipJsonFromJson(const db::Json& j) {
    return {Records<Equip>(j, "equipment")};
}
db::Json ToJson(const HeroJson& h) {
    return {{"RECORDS", db::ListToJson(h.RECORDS)}};
}
db::Json ToJson(const CityJson& c) {
    return {{"RECORDS", db::ListToJson(c.RECORDS)}};
}
db::Json ToJson(const EquipJson& e) {
    return {{"RECORDS", db::ListToJson(e.RECORDS)}};
}

// These six keys must stay the same as those in HistoryFromJson. A key renamed on one side would
// raise no error on reading; its list would come back empty.
db::Json ToJson(const History& h) {
    return db::Json{{"heroes", db::ListToJson(h.heroes)},
                    {"cities", db::ListToJson(h.cities)},
                    {"cityEquips", db::ListToJson(h.cityEquips)},
                    {"actionTasks", db::ListToJson(h.actionTasks)},
                    {"equips", db::ListToJson(h.equips)},
                    {"messages", db::ListToJson(h.messages)}};
}

// An array or a bare value throws, while an empty object gives a History with six empty lists.
History HistoryFromJson(const db::Json& j) {
    if (!j.is_object()) throw db::JsonError("snapshot: expected an object");
    History h;
    h.heroes = Member<Hero>(j, "heroes");
    h.cities = Member<City>(j, "cities");
    h.cityEquips = Member<CityEquip>(j, "cityEquips");
    h.actionTasks = Member<ActionTask>(j, "actionTasks");
    h.equips = Member<Equip>(j, "equips");
    h.messages = Member<Message>(j, "messages");
    return h;
}
