// Opening the campaign database, its upgrade steps, and the scenario copy of a new campaign.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>

#include "data/data_folder.h"
#include "data/data_service.h"
#include "data/save_slots.h"
#include "db/table.h"
#include "engine/core/file_io.h"
#include "framework/localization_manager.h"

namespace {

// Reads every row of `table` by column name, so a table of an older schema (fewer columns) can be
// read: a missing column leaves the field at its default. A missing table gives no rows.
template <class R>
std::vector<R> ReadByName(db::Database& db, const std::string& table, const std::string& where = "",
                          const std::vector<db::Value>& params = {}) {
    std::vector<R> out;
    // TableInfo gives no columns for a missing table; without this check the select below would
    // fail and throw.
    if (db::TableInfo(db, table).empty()) return out;
    const auto& fields = R::Fields().fields;
    std::string sql = "select * from " + db::Quote(table);
    if (!where.empty()) sql += " where " + where;
    // The where text goes into the SQL as it stands, so changing values belong in params, where
    // they are bound. Columns are matched by exact name: one the record does not know is skipped,
    // and the order in the table does not matter.
    db.Query(sql, params, [&](const db::Row& row) {
        R r{};
        for (int col = 0; col < row.ColumnCount(); ++col) {
            std::string name = row.ColumnName(col);
            for (const auto& f : fields) {
                if (name != f.name) continue;
                if (auto* im = std::get_if<typename db::Field<R>::IntMember>(&f.member)) {
                    // SQLite reads a NULL integer as 0, so a NULL column overwrites the field's
                    // default with 0, while a missing column keeps it.
                    r.*(*im) = static_cast<int>(row.GetInt(col));
                } else {
                    r.*(std::get<typename db::Field<R>::TextMember>(f.member)) = row.GetText(col);
                }
            }
        }
        out.push_back(std::move(r));
    });
    return out;
}

size_t ColumnCount(db::Database& db, const std::string& table) {
    return db::TableInfo(db, table).size();
}

// The columns of the record type R that `table` lacks (all of them for a missing table).
template <class R>
std::set<std::string> MissingColumns(db::Database& db, const std::string& table) {
    std::set<std::string> missing;
    for (const auto& f : R::Fields().fields) missing.insert(f.name);
    for (const auto& c : db::TableInfo(db, table)) missing.erase(c.name);
    return missing;
}

// The old shape a step knows: the table exists and lacks exactly the columns the step adds.
template <class R>
bool OldShape(db::Database& db, const std::string& table, const std::set<std::string>& added) {
    return !db::TableInfo(db, table).empty() && MissingColumns<R>(db, table) == added;
}

const std::set<std::string> kCityAdds{"chief"};
const std::set<std::string> kKingAdds{"kingname", "imgid"};
const std::set<std::string> kHeroAdds{"imgid"};
const std::set<std::string> kCityEquipAdds{"count"};

// One table as this version expects it: which columns an upgrade step may add, and whether a
// step creates (or the game ignores) the table when it is missing.
template <class R>
std::optional<std::string> TableFault(db::Database& db, const std::string& table,
                                      const std::set<std::string>& upgradable, bool mayBeMissing) {
    if (db::TableInfo(db, table).empty()) {
        if (mayBeMissing) return std::nullopt;
        return "the table " + table + " is missing";
    }
    auto missing = MissingColumns<R>(db, table);
    if (missing.empty() || (!upgradable.empty() && missing == upgradable)) return std::nullopt;
    std::string names;
    for (const auto& m : missing) names += (names.empty() ? "" : ", ") + m;
    return "the table " + table + " lacks the column" + (missing.size() > 1 ? "s " : " ") + names;
}

constexpr char kSqliteHeader[] = "SQLite format 3";  // and its terminating zero: 16 bytes

// Refuses, before the file is opened for writing, what cannot be this game's database.
void CheckDatabaseFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    auto status = fs::status(path, ec);
    if (ec) throw StoreError(path + ": cannot be examined (" + ec.message() + ")");
    if (!fs::is_regular_file(status))
        throw StoreError(path + ": not a file (a folder or something else stands in its place)");
    auto size = fs::file_size(path, ec);
    if (ec) throw StoreError(path + ": cannot be examined (" + ec.message() + ")");
    if (size == 0)
        throw StoreError(path +
                         ": the file is empty (0 bytes); move it away and the game starts anew");
    std::ifstream in(path, std::ios::binary);
    char header[sizeof kSqliteHeader] = {};
    if (!in) throw StoreError(path + ": cannot be read (permission denied)");
    in.read(header, sizeof header);
    if (in.gcount() != static_cast<std::streamsize>(sizeof header) ||
        std::memcmp(header, kSqliteHeader, sizeof header) != 0)
        throw StoreError(path + ": not a game database (not a SQLite file)");
}

struct ScenarioFiles {
    const char* heroes;
    const char* cities;
    const char* equips;
};

// Codes other than 0 and 3 share the last set, so an unknown language code still gets three files.
ScenarioFiles FilesFor(int languageCode) {
    if (languageCode == 0) return {"HeroBAK_HK2.json", "CityBAK_HK.json", "Equip_HK.json"};
    if (languageCode == 3) return {"HeroBAK_JP2.json", "CityBAK_JP.json", "Equip_JP.json"};
    return {"HeroBAK2.json", "CityBAK.json", "Equip.json"};
}

// The data folder's copy of a scenario file as its records, or what is wrong with it.
template <class Wrapper>
std::optional<Wrapper> TryScenario(const std::string& file, Wrapper (*fromJson)(const db::Json&),
                                   std::string* fault) {
    std::string error;
    auto text = LoadJson::LoadJsonFromFile(file, LoadJson::kMaxScenarioBytes, &error);
    if (!text) {
        *fault = "scenario file " + file + " is missing, empty or cannot be read (" + error +
                 "; data folder " + DataFolder::Path() + ")";
        return std::nullopt;
    }
    db::Json j = db::Json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        *fault = "scenario file " + file + " is not valid JSON";
        return std::nullopt;
    }
    try {
        return fromJson(j);
    } catch (const db::JsonError& e) {
        *fault = "scenario file " + file + ": " + e.what();
        return std::nullopt;
    }
}

// A damaged copy in the data folder is set aside as "<file>.damaged" and the packaged one copied
// again, so one bad file does not block every new campaign.
template <class Wrapper>
Wrapper ReadScenario(const std::string& file, Wrapper (*fromJson)(const db::Json&)) {
    std::string fault;
    if (auto records = TryScenario(file, fromJson, &fault)) return *records;
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string path = DataFolder::File(file);
    if (PackagedAssets::Find(file) && fs::exists(fs::symlink_status(path, ec))) {
        fs::rename(path, path + ".damaged", ec);
        if (!ec) {
            std::cerr << "tavrosk: " << fault << "; set aside as " << file
                      << ".damaged and copied again from the package\n";
            if (auto records = TryScenario(file, fromJson, &fault)) return *records;
        }
    }
    throw ScenarioError(fault);
}

std::mutex instanceMutex;
std::unique_ptr<DataService> instance;

bool HoldsNoTable(const std::string& path) {
    db::Database db(path);
    bool any = false;
    db.Query("select 1 from sqlite_master limit 1", {}, [&](const db::Row&) { any = true; });
    return !any;
}

// The file's journal, log and shared-memory files, and with `itself` the file too.
void RemoveWithJournal(const std::string& file, bool itself = true) {
    std::error_code ec;
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        std::filesystem::remove(file + suffix, ec);
    if (itself) std::filesystem::remove(file, ec);
}

// A new database for `path`, made whole under another name and moved into place: the package's
// copy (or, without one, an empty database) with every table made and brought up to date. A
// failure (a full disk) leaves no file behind and throws StoreError saying why.
void MakeFresh(const std::string& name, const std::string& path) {
    const std::string part = path + ".part";
    RemoveWithJournal(part);  // what an earlier start cut short left
    try {
        std::string error;
        if (PackagedAssets::CopyTo(name, part, &error)) {
            std::clog << "Database written\n";
        } else if (!error.empty()) {
            throw StoreError(error);
        } else {
            std::cerr << "tavrosk: the packaged " << name
                      << " was not found; starting with an empty database\n";
        }
        {
            auto connection = std::make_shared<db::Database>(part);
            connection->Execute("PRAGMA journal_mode=DELETE");
            connection->Execute("PRAGMA synchronous=FULL");
            DataService made(std::move(connection), DataService::RunUpgrades{});
        }
        // A log left beside the file being replaced would be read into the new one.
        RemoveWithJournal(path, false);
        std::string why;  // every commit above flushed the file: it only moves into place
        if (!engine::RenameDurably(part, path, &why)) throw StoreError(why);
        RemoveWithJournal(part);
    } catch (const std::exception& e) {
        RemoveWithJournal(part);
        throw StoreError(path + ": a new game database cannot be made (" + e.what() + ")");
    }
}

}  // namespace

DataService& DataService::GetInstance() {
    std::lock_guard lock(instanceMutex);
    if (!instance) {
        instance = Open(kDatabaseName);
        save_slots::Tidy(*instance);  // what a save cut short left behind
    }
    return *instance;
}

DataService* DataService::OpenInstance() {
    std::lock_guard lock(instanceMutex);
    return instance.get();
}

std::optional<std::string> DataService::SchemaFault(db::Database& db) {
    std::optional<std::string> fault;
    auto first = [&](std::optional<std::string> f) {
        if (!fault) fault = std::move(f);
    };
    first(TableFault<King>(db, "King", kKingAdds, false));
    if (fault) return fault;
    // The scenario copy makes Hero, City and Equip: the packaged database has none of them, and
    // a database without a running campaign needs none. With a campaign they must be there.
    bool campaign = false;
    db.Query("select 1 from \"King\" where \"id\" = 1", {},
             [&](const db::Row&) { campaign = true; });
    first(TableFault<City>(db, "City", kCityAdds, !campaign));
    first(TableFault<Hero>(db, "Hero", kHeroAdds, !campaign));
    first(TableFault<Equip>(db, "Equip", {}, !campaign));
    first(TableFault<HeroBAK>(db, "HeroBAK", kHeroAdds, true));
    first(TableFault<Message>(db, "Message", {}, true));
    first(TableFault<HeroCustom>(db, "HeroCustom", {}, true));
    first(TableFault<CityEquip>(db, "CityEquip", kCityEquipAdds, false));
    first(TableFault<Plan>(db, "Plan", {}, false));
    first(TableFault<MessageTask>(db, "MessageTask", {}, false));
    first(TableFault<ActionTask>(db, "ActionTask", {}, false));
    return fault;
}

std::unique_ptr<DataService> DataService::Open(const std::string& DatabaseName) {
    std::string path = DataFolder::File(DatabaseName);
    std::error_code ec;
    // Made here and now (the package's copy, or a new empty file): it holds nothing of the
    // player's. A file without a single table is what a first start cut short left behind in
    // earlier versions; it holds nothing either and is made anew.
    bool fresh = !std::filesystem::exists(std::filesystem::symlink_status(path, ec));
    if (!fresh) {
        CheckDatabaseFile(path);
        fresh = HoldsNoTable(path);
    }
    if (fresh) {
        std::clog << "Database not in Persistent path\n";
        MakeFresh(DatabaseName, path);
    }
    auto connection = std::make_shared<db::Database>(path);
    if (!fresh) {
        // Read-only checks: a refused file is left exactly as it was (it also holds the
        // player's save slots).
        std::string verdict;
        connection->Query("PRAGMA quick_check(1)", {},
                          [&](const db::Row& r) { verdict = r.GetText(0).value_or(""); });
        if (verdict != "ok") throw StoreError(path + ": the file is damaged (" + verdict + ")");
        if (auto fault = SchemaFault(*connection)) throw StoreError(path + ": " + *fault);
    }
    // One sync of the log per commit: a finished month survives a power cut, and a reader never
    // sees half of a month.
#ifdef __EMSCRIPTEN__
    // The browser's file system has no shared memory for a write-ahead log: a rollback journal.
    connection->Execute("PRAGMA journal_mode=DELETE");
#else
    connection->Execute("PRAGMA journal_mode=WAL");
#endif
    connection->Execute("PRAGMA synchronous=FULL");
    // A small disk must not fill with log: checkpoint every 100 pages (not 1000) and cut the log
    // file back to 512 KB after each checkpoint; the month checkpoints it to nothing anyway.
    connection->Execute("PRAGMA wal_autocheckpoint=100");
    connection->Execute("PRAGMA journal_size_limit=524288");
    return std::make_unique<DataService>(std::move(connection), RunUpgrades{});
}

DataService::DataService(std::shared_ptr<db::Database> connection, RunUpgrades)
    : db_(std::move(connection)) {
    // All upgrade steps commit together, and the transaction UpdateKing opens itself becomes a
    // savepoint in this one. If a step throws, the file keeps its old schema and the next start
    // begins again from there.
    db::Transaction tx(*db_);
    UpdateDb("City");
    UpdateKing("King");
    UpdateHeroDb("Hero");
    UpdateHeroDb("HeroBAK");
    MessageDb("Message");
    AddCustomHeroTable();
    UpdateCityEquipDb();
    tx.Commit();
    // Tables an older or empty database lacks altogether (the scenario copy re-creates the
    // campaign's own tables anyway).
    EnsureTables();
    // This has to follow EnsureTables: CREATE INDEX fails when Hero does not exist, even with IF
    // NOT EXISTS.
    EnsureIndexes();
}

void DataService::EnsureIndexes() {
    db_->Execute("CREATE INDEX IF NOT EXISTS \"HeroByCity\" ON \"Hero\"(\"city\")");
    db_->Execute("CREATE INDEX IF NOT EXISTS \"HeroByCountry\" ON \"Hero\"(\"country\")");
}

void DataService::UpdateDb(const std::string& tableName) {
    if (!OldShape<City>(*db_, tableName, kCityAdds)) return;
    db_->Execute("ALTER TABLE " + db::Quote(tableName) + " ADD COLUMN chief integer DEFAULT 0");
}

void DataService::UpdateKing(const std::string& tableName) {
    if (!OldShape<King>(*db_, tableName, kKingAdds)) return;
    db::Transaction tx(*db_);
    auto kings = ReadByName<King>(*db_, tableName, "\"id\" > 0");
    for (auto& king : kings) {
        auto heroes = ReadByName<Hero>(*db_, "Hero", "\"id\" = ?", {db::Int(king.kingid)});
        if (heroes.empty()) continue;
        king.kingname = heroes.front().name;
        king.imgid = heroes.front().imgid;
    }
    db_->Execute("drop table if exists " + db::Quote(tableName));
    db_->Execute(db::CreateTableSql<King>());
    for (auto& king : kings) db::Insert(*db_, king);
    tx.Commit();
}

void DataService::UpdateHeroDb(const std::string& tableName) {
    if (!OldShape<Hero>(*db_, tableName, kHeroAdds)) return;
    db_->Execute("ALTER TABLE " + db::Quote(tableName) + " ADD COLUMN imgid integer DEFAULT 0");
    db_->Execute("UPDATE " + db::Quote(tableName) + " SET imgid=id");
}

void DataService::MessageDb(const std::string& tableName) {
    if (ColumnCount(*db_, tableName) != 0) return;
    db::CreateTable<Message>(*db_);
}

void DataService::AddCustomHeroTable() {
    if (ColumnCount(*db_, "HeroCustom") != 0) return;
    db::CreateTable<HeroCustom>(*db_);
}

void DataService::UpdateCityEquipDb() {
    if (!OldShape<CityEquip>(*db_, "CityEquip", kCityEquipAdds)) return;
    db_->Execute("ALTER TABLE \"CityEquip\" ADD COLUMN count integer DEFAULT 1");
}

void DataService::CopyTable(int level, Rng& rng) {
    ScenarioFiles files = FilesFor(LocalizationManager::lang());
    // Everything is read and checked before anything is changed.
    HeroJson heroFile = ReadScenario<HeroJson>(files.heroes, HeroJsonFromJson);
    CityJson cityFile = ReadScenario<CityJson>(files.cities, CityJsonFromJson);
    EquipJson equipFile = ReadScenario<EquipJson>(files.equips, EquipJsonFromJson);

    db::Transaction tx(*db_);

    db::DropTable<Hero>(*db_);
    db::CreateTable<Hero>(*db_);
    db::InsertAll(*db_, heroFile.RECORDS);

    db::DropTable<City>(*db_);
    db::CreateTable<City>(*db_);
    db::InsertAll(*db_, cityFile.RECORDS);

    std::vector<Hero> followers;
    for (const HeroCustom& c : GetCustomHero(0)) followers.push_back(static_cast<const Hero&>(c));
    std::vector<Hero> rulers;
    for (const HeroCustom& c : GetCustomHero(1)) rulers.push_back(static_cast<const Hero&>(c));
    db::InsertAll(*db_, followers);

    std::vector<City> empty = GetCity(0);
    int draws = 4 - level;
    for (size_t i = 0; i < rulers.size(); ++i) {
        Hero& ruler = rulers[i];
        ruler.country = static_cast<int>(i) + 20;
        if (i >= empty.size()) continue;  // no city left: this ruler sits the campaign out
        City& city = empty[i];
        ruler.city = city.id;
        city.country = ruler.country;

        std::vector<Hero> vagrants = GetCityVagrancyHero(city.id);
        if (!vagrants.empty() && draws > 0) {
            for (int d = 0; d < draws; ++d) {
                Hero& h =
                    vagrants[static_cast<size_t>(rng.Next(static_cast<int>(vagrants.size())))];
                h.country = ruler.country;
                UpdateHero(h);
            }
        }
        if (!followers.empty() && draws > 0) {
            for (int d = 0; d < draws; ++d) {
                Hero& h =
                    followers[static_cast<size_t>(rng.Next(static_cast<int>(followers.size())))];
                h.country = ruler.country;
                h.city = ruler.city;
                UpdateHero(h);
            }
        }
        UpdateCity(city);
        db::Insert(*db_, ruler);
    }

    db::DropTable<Equip>(*db_);
    db::CreateTable<Equip>(*db_);
    db::InsertAll(*db_, equipFile.RECORDS);

    db::DeleteAll<CityEquip>(*db_);
    db::DeleteAll<ActionTask>(*db_);
    db::DeleteAll<MessageTask>(*db_);
    db::DeleteAll<Message>(*db_);
    EnsureIndexes();
    tx.Commit();
}

bool DataService::Checkpoint() {
    if (db_->InTransaction()) return false;
    // One row: busy (a reader kept the checkpoint from finishing), frames in the log, frames
    // copied into the database (both -1 without a log).
    bool whole = true;
    db_->Query("PRAGMA wal_checkpoint(TRUNCATE)", {}, [&whole](const db::Row& r) {
        whole = r.GetInt(0) == 0 && r.GetInt(1) >= 0 && r.GetInt(1) == r.GetInt(2);
    });
    return whole;
}

void DataService::InsertAll(const std::string& sql) {
    // BulkInsertSql returns "" when there is nothing to insert, and ExecuteOnce would throw on an
    // empty statement.
    if (sql.empty()) return;
    db_->ExecuteOnce(sql);
}

void DataService::CreateKingDB(const King& king) {
    // Delete and insert form one unit: if the insert fails, the old king with this id comes back.
    db::Transaction tx(*db_);
    db_->Run("delete from \"King\" where \"id\" = ?", {db::Int(king.id)});
    King row = king;
    db::Insert(*db_, row);
    tx.Commit();
}
