/*
 * Carries out the campaign's reads and writes as short queries over one shared database
 * connection. Single-row lookups return an empty optional when no row matches; lists come from a
 * condition, often with an order. Operations that read and then write, or touch several tables,
 * run in a transaction that must reach Commit for its changes to stay. The hero queries share
 * three conventions: country 0 is a wanderer, capture 1 a prisoner and leader 1 a ruler.
 */
#include "data/data_service.h"

#include "db/table.h"

using db::Int;
using db::Order;
using db::Query;

namespace {
// How many of the newest chronicle messages are kept; AddMessage and GetMessages must use the same
// number.
constexpr int kChronicleSize = 100;
}

DataService::DataService(const std::string& path)
    : DataService(std::make_shared<db::Database>(path)) {}

DataService::DataService(std::shared_ptr<db::Database> connection) : db_(std::move(connection)) {
    EnsureTables();
}

void DataService::EnsureTables() {
    db::Transaction tx(*db_);
    db::CreateTable<Hero>(*db_);
    db::CreateTable<HeroBAK>(*db_);
    db::CreateTable<HeroCustom>(*db_);
    db::CreateTable<City>(*db_);
    db::CreateTable<King>(*db_);
    db::CreateTable<Equip>(*db_);
    db::CreateTable<CityEquip>(*db_);
    db::CreateTable<Plan>(*db_);
    db::CreateTable<Message>(*db_);
    db::CreateTable<MessageTask>(*db_);
    db::CreateTable<ActionTask>(*db_);
    tx.Commit();
}

// Campaign rows.
std::vector<King> DataService::GetKings() {
    return Query<King>(*db_).Where("\"id\" > 0").OrderBy("id").ToList();
}
std::optional<King> DataService::GetKing() {
    // The campaign's own row has the fixed id 1.
    return GetKing(1);
}
std::optional<King> DataService::GetKing(int id) {
    return db::FindByKey<King>(*db_, id);
}
void DataService::UpdateKing(const King& king) {
    db::Update(*db_, king);
}
void DataService::DeleteKing(const King& king) {
    db::Delete(*db_, king);
}

// Cities.
std::vector<City> DataService::GetCity() {
    return Query<City>(*db_).Where("\"id\" > 0").ToList();
}
std::vector<City> DataService::GetCity(int country) {
    return Query<City>(*db_).Where("\"country\" = ?", {Int(country)}).ToList();
}
std::vector<City> DataService::GetCityByCountry(int country) {
    return GetCity(country);
}
std::optional<City> DataService::GetCityDetial(int city) {
    return db::FindByKey<City>(*db_, city);
}
void DataService::UpdateCity(const City& city) {
    db::Update(*db_, city);
}
void DataService::UpdateCitys(const std::vector<City>& citys) {
    db::UpdateAll(*db_, citys);
}

// Heroes.
std::optional<Hero> DataService::GetHero(int heroId) {
    return db::FindByKey<Hero>(*db_, heroId);
}
std::vector<Hero> DataService::GetHeros() {
    return Query<Hero>(*db_).Where("\"id\" > 0").ToList();
}
std::vector<Hero> DataService::GetLeader() {
    return Query<Hero>(*db_).Where("\"leader\" = 1").ToList();
}
std::optional<Hero> DataService::GetCountryKing(int country) {
    // A captured ruler does not count: a kingdom whose only leader is a prisoner gets no result,
    // which is what lets EndKingdomIfRulerless end it.
    return Query<Hero>(*db_)
        .Where("\"country\" = ? and \"capture\" = 0 and \"leader\" = 1", {Int(country)})
        .First();
}
std::vector<Hero> DataService::GetCountryHero(int country) {
    return Query<Hero>(*db_)
        .Where("\"country\" = ? and \"capture\" = 0", {Int(country)})
        .OrderBy("strength", Order::Desc)
        .ToList();
}
std::vector<Hero> DataService::GetCityHero(int city) {
    // This list, GetCityVagrancyHero and GetCityCaptureHero never share a hero: they hold free
    // heroes of a kingdom, free heroes of none, and prisoners.
    return Query<Hero>(*db_)
        .Where("\"city\" = ? and \"country\" <> 0 and \"capture\" = 0", {Int(city)})
        .OrderBy("strength", Order::Desc)
        .ToList();
}
std::vector<Hero> DataService::GetCityActionHero(int city) {
    return Query<Hero>(*db_)
        .Where("\"city\" = ? and \"country\" <> 0 and \"action\" = 1 and \"capture\" = 0",
               {Int(city)})
        .OrderBy("strength", Order::Desc)
        .ToList();
}
std::vector<Hero> DataService::GetCityVagrancyHero(int city) {
    return Query<Hero>(*db_)
        .Where("\"city\" = ? and \"country\" = 0 and \"capture\" = 0", {Int(city)})
        .ToList();
}
std::vector<Hero> DataService::GetCityCaptureHero(int city) {
    return Query<Hero>(*db_).Where("\"city\" = ? and \"capture\" = 1", {Int(city)}).ToList();
}
std::vector<Hero> DataService::GetEnemyHero(int county) {
    return Query<Hero>(*db_)
        .Where("\"country\" <> 0 and \"country\" <> ? and \"capture\" = 0", {Int(county)})
        .OrderBy("country")
        .ToList();
}
void DataService::UpdateHero(const Hero& hero) {
    db::Update(*db_, hero);
}
void DataService::UpDateHeros(const std::vector<Hero>& heroes) {
    db::UpdateAll(*db_, heroes);
}
void DataService::DeleteHero(const Hero& hero) {
    db::Delete(*db_, hero);
}

// The two updates are kept together by one transaction. If kingdom 3 has only a captured leader,
// its cities and free heroes go to country 0, while that leader keeps country 3.
bool DataService::EndKingdomIfRulerless(int country, int spared) {
    if (country == 0 || country == spared) return false;
    db::Transaction tx(*db_);
    if (GetCountryKing(country)) return false;
    db_->Run("update \"City\" set \"country\" = 0 where \"country\" = ?", {Int(country)});
    // Prisoners are skipped and keep their old country, so they do not become wanderers while
    // held.
    db_->Run(
        "update \"Hero\" set \"country\" = 0, \"leader\" = 0 where \"country\" = ? and "
        "\"capture\" = 0",
        {Int(country)});
    tx.Commit();
    return true;
}

std::vector<int> DataService::EndRulerlessKingdoms(int spared) {
    // This transaction spans the ones opened by EndKingdomIfRulerless, so the kingdoms of one call
    // end together.
    db::Transaction tx(*db_);
    std::vector<int> kingdoms;
    // Cities and free heroes are both searched, because a kingdom may have heroes left but no
    // city, or the reverse. The list is complete before any row is changed; country values 2, 0, 5
    // and 2 give 2 and 5.
    db_->Query(
        "select distinct \"country\" from (select \"country\" from \"City\" union all "
        "select \"country\" from \"Hero\" where \"capture\" = 0) where \"country\" <> 0 "
        "order by \"country\"",
        {}, [&](const db::Row& r) { kingdoms.push_back(static_cast<int>(r.GetInt(0))); });
    std::vector<int> ended;
    for (int k : kingdoms)
        if (EndKingdomIfRulerless(k, spared)) ended.push_back(k);
    tx.Commit();
    return ended;
}

// User-created heroes.
std::vector<HeroCustom> DataService::GetCustomHero() {
    return Query<HeroCustom>(*db_).Where("\"id\" > 0").ToList();
}
std::vector<HeroCustom> DataService::GetCustomHero(int leader) {
    return Query<HeroCustom>(*db_).Where("\"leader\" = ?", {Int(leader)}).ToList();
}
std::vector<HeroCustom> DataService::GetCustomLeader() {
    return GetCustomHero(1);
}
void DataService::AddCustomHero(HeroCustom& heroCustom) {
    db::Insert(*db_, heroCustom);
}
void DataService::DeleteCustomHero(const HeroCustom& heroCustom) {
    db::Delete(*db_, heroCustom);
}

// Equipment.
std::vector<Equip> DataService::GetEquips() {
    return Query<Equip>(*db_).ToList();
}
std::optional<Equip> DataService::GetEquip(int equipId) {
    return db::FindByKey<Equip>(*db_, equipId);
}
std::vector<CityEquip> DataService::GetCityEquips(int city) {
    return Query<CityEquip>(*db_).Where("\"city\" = ?", {Int(city)}).ToList();
}
std::vector<CityEquip> DataService::GetCityEquips() {
    return Query<CityEquip>(*db_).Where("\"id\" > 0").ToList();
}
void DataService::AddCityEquip(CityEquip& cityEquip) {
    db::Transaction tx(*db_);
    // One row stands for all pieces of an equipment in a city. When it exists it grows by 1,
    // whatever count the caller's record has.
    auto row =
        Query<CityEquip>(*db_)
            .Where("\"equip\" = ? and \"city\" = ?", {Int(cityEquip.equip), Int(cityEquip.city)})
            .First();
    if (row) {
        row->count += 1;
        db::Update(*db_, *row);
    } else {
        // The new piece is added to the count passed in, so a record meant as a first single piece
        // comes with count 0 and is stored with 1.
        cityEquip.count += 1;
        db::Insert(*db_, cityEquip);
    }
    tx.Commit();
}
// The decision rests on the count in the record passed in, not on a fresh read, so pass the row as
// just loaded. A count of 3 becomes 2; a count of 1 or less removes the row.
void DataService::DeleteCityEquip(CityEquip cityEquip) {
    if (cityEquip.count > 1) {
        cityEquip.count -= 1;
        db::Update(*db_, cityEquip);
    } else {
        db::Delete(*db_, cityEquip);
    }
}

// Deferred actions.
void DataService::AddTask(ActionTask& task) {
    db::Insert(*db_, task);
}
std::optional<ActionTask> DataService::GetActionBySign(int sign) {
    return Query<ActionTask>(*db_).Where("\"sign\" = ?", {Int(sign)}).First();
}
std::optional<ActionTask> DataService::GetActionTask(int type) {
    return Query<ActionTask>(*db_).Where("\"type\" = ?", {Int(type)}).First();
}
std::vector<ActionTask> DataService::GetActionTasks(int type) {
    return Query<ActionTask>(*db_).Where("\"type\" = ?", {Int(type)}).ToList();
}
// Despite the singular name, this overload lists the tasks with a positive id, while
// GetActionTask(type) returns at most one.
std::vector<ActionTask> DataService::GetActionTask() {
    return Query<ActionTask>(*db_).Where("\"id\" > 0").ToList();
}
void DataService::UpdateActionTask(const ActionTask& task) {
    db::Update(*db_, task);
}
void DataService::DeleteActionTask(const ActionTask& task) {
    db::Delete(*db_, task);
}

// Pending notices.
void DataService::AddMessageTask(MessageTask& task) {
    db::Insert(*db_, task);
}
std::optional<MessageTask> DataService::GetMessageTask(int heroid, int type) {
    return Query<MessageTask>(*db_)
        .Where("\"heroid\" = ? and \"type\" = ?", {Int(heroid), Int(type)})
        .First();
}
std::optional<MessageTask> DataService::GetMessageTask() {
    // The lowest id comes first, and the same notice is returned until DeleteMessageTask removes
    // it.
    return Query<MessageTask>(*db_).OrderBy("id").First();
}
void DataService::DeleteMessageTask(const MessageTask& task) {
    db::Delete(*db_, task);
}

// Stratagems and chronicle.
std::vector<Plan> DataService::GetPlan(int herotype) {
    return Query<Plan>(*db_).Where("\"herotype\" = ?", {Int(herotype)}).ToList();
}

void DataService::AddMessage(Message& message) {
    db::Transaction tx(*db_);
    db::Insert(*db_, message);
    auto last = Query<Message>(*db_).OrderBy("id", Order::Desc).First();
    if (last) {
        // Removing one row per insert is enough as long as ids rise by one. Id 101 gives cut 1 and
        // leaves 2 to 101; id 100 gives cut 0 and deletes nothing.
        int cut = last->id - kChronicleSize;
        if (cut >= 1) db_->Run("delete from \"Message\" where \"id\" = ?", {Int(cut)});
    }
    tx.Commit();
}

std::vector<Message> DataService::GetMessages() {
    auto last = Query<Message>(*db_).OrderBy("id", Order::Desc).First();
    // The same cut as in AddMessage bounds the reading: a last id of 250 shows 151 to 250, newest
    // first. An empty table gives cut 0 and an empty list.
    int cut = last ? std::max(0, last->id - kChronicleSize) : 0;
    return Query<Message>(*db_).Where("\"id\" > ?", {Int(cut)}).OrderBy("id", Order::Desc).ToList();
}

HeroDetial DataService::GetHeroDetial(const Hero& hero) {
    HeroDetial d{hero, std::nullopt, std::nullopt};
    // Equipment id 0 means a bare slot, so it is not looked up; an id with no row also leaves the
    // slot empty.
    if (hero.equip1 != 0) d.equip1 = GetEquip(hero.equip1);
    if (hero.equip2 != 0) d.equip2 = GetEquip(hero.equip2);
    return d;
}
