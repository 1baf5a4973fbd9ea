#pragma once
// The store: every read and write of the campaign's records goes through here. Each operation is
// one query or write; nothing is cached between calls. Safe to call from any thread.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/records.h"
#include "db/database.h"
#include "framework/random.h"

// A scenario file that is missing, unreadable or malformed; the message names the file.
class ScenarioError : public std::runtime_error {
  public:
    explicit ScenarioError(const std::string& what) : std::runtime_error(what) {}
};

// A campaign database that is refused at opening (empty, not a database, damaged, or with a table
// or column missing that no upgrade step adds). The message names the file and what is wrong;
// the file has not been touched.
class StoreError : public std::runtime_error {
  public:
    explicit StoreError(const std::string& what) : std::runtime_error(what) {}
};

class DataService {
  public:
    // Opens the database file (":memory:" for a private in-memory one) and makes sure every
    // table of the game exists with all its columns.
    explicit DataService(const std::string& path);
    // Uses an already open connection.
    explicit DataService(std::shared_ptr<db::Database> connection);

    // Opening the campaign database and scenario set-up (store_setup.cpp).
    static constexpr const char* kDatabaseName = "TavroskDB.db";
    // The program's one store: on first call, Open(kDatabaseName).
    static DataService& GetInstance();
    // The program's store if GetInstance has opened it, else null (opens nothing).
    static DataService* OpenInstance();
    // Opens data folder + "/" + DatabaseName, copying the packaged database there first when the
    // folder has none (without a packaged one, a new database with every table is made). An
    // existing file is checked before anything is written to it: a folder in its place, an empty
    // file, one that is not a SQLite database or fails its quick check, and any table or column
    // missing other than in the old shapes the upgrade steps know throw StoreError (or db::Error)
    // naming the file. Then switches it to WAL with a full sync at every commit, bounds the log,
    // and runs the upgrade steps in one transaction.
    static std::unique_ptr<DataService> Open(const std::string& DatabaseName);
    // What is wrong with the tables of `db` for this game, or nothing when every table is current
    // or in an old shape an upgrade step brings up to date.
    static std::optional<std::string> SchemaFault(db::Database& db);
    struct RunUpgrades {};
    DataService(std::shared_ptr<db::Database> connection, RunUpgrades);

    // The upgrade steps, in the order Open runs them. Each changes its table only in one exact
    // state of its column list.
    void UpdateDb(const std::string& tableName);      // 16 columns: adds chief
    void UpdateKing(const std::string& tableName);    // 10 or fewer: rebuilt with kingname, imgid
    void UpdateHeroDb(const std::string& tableName);  // 19 columns: adds imgid = id
    void MessageDb(const std::string& tableName);     // missing: created
    void AddCustomHeroTable();                        // missing: created
    void UpdateCityEquipDb();                         // 3 columns: adds count = 1

    // A new campaign's data from the scenario files of the display language, with the user-created
    // rulers placed in empty cities. One transaction; every file is read and checked first, so a
    // missing or broken file throws ScenarioError naming it and leaves the store as it was.
    void CopyTable(int level, Rng& rng = Rng::ThisThread());
    // Runs `sql` as one statement; nothing for the empty text.
    void InsertAll(const std::string& sql);
    // Replaces the King row with king.id by `king`.
    void CreateKingDB(const King& king);
    // Lookup indexes for the hero queries by city and by kingdom (the monthly turn asks them
    // hundreds of times). They change no result and no table definition; a re-created Hero table
    // needs them again.
    void EnsureIndexes();

    // Moves what the write-ahead log holds into the database and empties the log file (nothing
    // inside a transaction, or without a log). The monthly turn calls it after each month, so the
    // log never grows past one month's changes. False when it could not move all of it (a
    // reader held it back; inside a transaction; no log).
    bool Checkpoint();

    db::Database& Db() { return *db_; }
    std::shared_ptr<db::Database> Connection() { return db_; }

    // Creates every table that is missing and adds missing columns to the others.
    void EnsureTables();

    // Campaign rows.
    std::vector<King> GetKings();
    std::optional<King> GetKing();
    std::optional<King> GetKing(int id);
    void UpdateKing(const King& king);
    void DeleteKing(const King& king);

    // Cities.
    std::vector<City> GetCity();
    std::vector<City> GetCity(int country);
    std::vector<City> GetCityByCountry(int country);
    std::optional<City> GetCityDetial(int city);
    void UpdateCity(const City& city);
    void UpdateCitys(const std::vector<City>& citys);

    // Heroes.
    std::optional<Hero> GetHero(int heroId);
    std::vector<Hero> GetHeros();
    std::vector<Hero> GetLeader();
    std::optional<Hero> GetCountryKing(int country);
    std::vector<Hero> GetCountryHero(int country);
    std::vector<Hero> GetCityHero(int city);
    std::vector<Hero> GetCityActionHero(int city);
    std::vector<Hero> GetCityVagrancyHero(int city);
    std::vector<Hero> GetCityCaptureHero(int city);
    std::vector<Hero> GetEnemyHero(int county);
    // How many heroes GetEnemyHero(county) lists, and the one at `index` of that list (ascending
    // country, then id), without reading all the others.
    int CountEnemyHero(int county);
    std::optional<Hero> GetEnemyHeroAt(int county, int index);
    // The soldiers led by the heroes GetCityHero(city) lists, summed by the database.
    long long CityHeroSoldiers(int city);
    void UpdateHero(const Hero& hero);
    void UpDateHeros(const std::vector<Hero>& heroes);
    void DeleteHero(const Hero& hero);

    // A kingdom ends when it has no free ruler any more: its cities are released and its free
    // heroes become wanderers where they stand (kingdom 0, not ruler), in one transaction. Its
    // prisoners stay prisoners. Kingdom 0 and `spared` (the player's, whose succession the
    // screens handle) are never ended. Returns the kingdoms that ended.
    std::vector<int> EndRulerlessKingdoms(int spared);
    // The same for one kingdom; true when it ended.
    bool EndKingdomIfRulerless(int country, int spared);

    // User-created heroes.
    std::vector<HeroCustom> GetCustomHero();
    std::vector<HeroCustom> GetCustomHero(int leader);
    std::vector<HeroCustom> GetCustomLeader();
    void AddCustomHero(HeroCustom& heroCustom);
    void DeleteCustomHero(const HeroCustom& heroCustom);

    // Equipment.
    std::vector<Equip> GetEquips();
    std::optional<Equip> GetEquip(int equipId);
    std::vector<CityEquip> GetCityEquips(int city);
    std::vector<CityEquip> GetCityEquips();
    void AddCityEquip(CityEquip& cityEquip);
    void DeleteCityEquip(CityEquip cityEquip);

    // Deferred actions.
    void AddTask(ActionTask& task);
    std::optional<ActionTask> GetActionBySign(int sign);
    std::optional<ActionTask> GetActionTask(int type);
    std::vector<ActionTask> GetActionTasks(int type);
    std::vector<ActionTask> GetActionTask();
    void UpdateActionTask(const ActionTask& task);
    void DeleteActionTask(const ActionTask& task);

    // Pending notices.
    void AddMessageTask(MessageTask& task);
    std::optional<MessageTask> GetMessageTask(int heroid, int type);
    std::optional<MessageTask> GetMessageTask();
    void DeleteMessageTask(const MessageTask& task);

    // Stratagems and chronicle.
    std::vector<Plan> GetPlan(int herotype);
    void AddMessage(Message& message);
    std::vector<Message> GetMessages();

    // A hero with the equipment he wears.
    HeroDetial GetHeroDetial(const Hero& hero);

  private:
    std::shared_ptr<db::Database> db_;
};
