// Opening the campaign database in the data folder and bringing an old one to the current schema.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <sstream>

#include "setup_fixture.h"

namespace {

// Each test builds a file in the data folder inside an inner block, so that its connection is
// closed at the brace, and then hands the bare name to DataService::Open and looks at the
// resulting tables and rows.
class OpenTest : public SetupTest {
  public:
    // Opens the file directly through db::Database, so none of the checks and upgrade steps of
    // DataService::Open run while a test lays out its tables. The name is the one later given to
    // Open.
    std::unique_ptr<db::Database> Raw(const std::string& name) {
        return std::make_unique<db::Database>(DataFile(name));
    }
    std::vector<std::string> ColumnNames(DataService& store, const std::string& table) {
        std::vector<std::string> out;
        for (const auto& c : db::TableInfo(store.Db(), table)) out.push_back(c.name);
        return out;
    }
};

// A database of the oldest kind: every upgrade step has work to do.
TEST_F(OpenTest, AnOldDatabaseIsBroughtUpToDate) {
    {
        // The column lists leave out id, which OldTable adds: 15 names make the 16 columns of
        // City, 18 the 19 of Hero, 8 the 9 of King.
        auto db = Raw("old.db");
        OldTable(*db, "City", CityColumns16());
        OldTable(*db, "Hero", HeroColumns19());
        OldTable(*db, "HeroBAK", HeroColumns19());
        OldTable(*db, "King", KingColumns9(), false);
        OldTable(*db, "CityEquip", {"city", "equip"});
        // Message and HeroCustom are not made here or above, so Open has to create both.
        OtherTables(*db);
        db->Execute(R"(insert into "City"("name","country") values ('A',1),('B',2))");
        // No ids are given, so the heroes are numbered 1, 2 and 3 in this order. The kingid values
        // below refer to these numbers.
        db->Execute(
            R"(insert into "Hero"("name","country") values ('Cao Cao',1),('Liu Bei',2),('Sun Jian',3))");
        db->Execute(R"(insert into "HeroBAK"("name") values ('x'),('y'))");
        // kingid 2 finds Liu Bei and 99 finds nobody. The gap between ids 1 and 3 shows whether
        // the rebuild keeps ids or numbers the rows afresh.
        db->Execute(
            R"(insert into "King"("id","kingid","year","month") values (1,2,190,5),(3,99,185,1))");
        db->Execute(R"(insert into "CityEquip"("city","equip") values (1,4),(2,5))");
    }
    auto store = DataService::Open("old.db");

    // City: chief added, 0 in every row.
    EXPECT_EQ(db::TableInfo(store->Db(), "City").size(), 17u);
    for (const auto& c : store->GetCity()) EXPECT_EQ(c.chief, 0);
    // Hero and HeroBAK: imgid = id.
    for (const auto& h : store->GetHeros()) EXPECT_EQ(h.imgid, h.id);
    for (const auto& h : db::Query<HeroBAK>(store->Db()).ToList()) EXPECT_EQ(h.imgid, h.id);
    // King: rebuilt with its rows and ids; the ruler's name copied, imgid 0 because the King step
    // ran before the Hero table had imgid.
    EXPECT_EQ(db::TableInfo(store->Db(), "King").size(), 11u);
    auto kings = store->GetKings();
    // An assertion rather than an expectation, because the lines below index into the list. They
    // also count on the rows coming in id order.
    ASSERT_EQ(kings.size(), 2u);
    EXPECT_EQ(kings[0].id, 1);
    EXPECT_EQ(kings[0].year, 190);
    EXPECT_EQ(kings[0].kingname, "Liu Bei");
    EXPECT_EQ(kings[0].imgid, 0);
    EXPECT_EQ(kings[1].id, 3);
    // The name is an optional without a value here, not an empty text.
    EXPECT_FALSE(kings[1].kingname);  // no such hero
    // CityEquip: count 1 for every old row.
    auto stock = store->GetCityEquips();
    ASSERT_EQ(stock.size(), 2u);
    for (const auto& e : stock) EXPECT_EQ(e.count, 1);
    // The tables that did not exist yet.
    EXPECT_EQ(ColumnNames(*store, "Message").size(), 5u);
    EXPECT_EQ(ColumnNames(*store, "HeroCustom").size(), 20u);
}

// The counterpart of the test above: Hero has its imgid column before the King step runs, so the
// portrait can be copied along with the name instead of falling back to 0.
TEST_F(OpenTest, TheKingStepCopiesThePortraitWhenHeroesHaveOne) {
    {
        auto db = Raw("k.db");
        OldTable(*db, "King", KingColumns9(), false);
        db->Execute(R"(insert into "King"("id","kingid") values (1,1))");
        db->Execute(db::CreateTableSql<Hero>());
        db->Execute(db::CreateTableSql<City>());
        db->Execute(db::CreateTableSql<CityEquip>());
        OtherTables(*db);
        // This hero gets id 1, which is the kingid of the row above. That the king was inserted
        // first does not matter, since the two are matched only when Open runs.
        db->Execute(R"(insert into "Hero"("name","imgid") values ('Dong Zhuo',42))");
    }
    auto store = DataService::Open("k.db");
    auto king = store->GetKing();
    ASSERT_TRUE(king);
    EXPECT_EQ(king->kingname, "Dong Zhuo");
    EXPECT_EQ(king->imgid, 42);
    // The Hero step sets imgid to the row's id, so a run by mistake would leave 1 here instead of
    // 42.
    EXPECT_EQ(store->GetHero(1)->imgid, 42);  // a current Hero table is not touched
}

// The stored values differ from what the upgrade steps would write, so a step that ran by mistake
// would show: chief 5 against 0, imgid 77 against the id 1, count 3 against 1.
TEST_F(OpenTest, OnlyTheExactOldShapesAreChanged) {
    {
        auto db = Raw("shapes.db");
        // 17 columns with chief, a Hero with imgid, CityEquip with count: all current.
        db->Execute(db::CreateTableSql<City>());
        db->Execute(db::CreateTableSql<Hero>());
        db->Execute(db::CreateTableSql<CityEquip>());
        db->Execute(db::CreateTableSql<King>());
        OtherTables(*db);
        db->Execute(R"(insert into "City"("name","chief") values ('A',5))");
        db->Execute(R"(insert into "Hero"("name","imgid") values ('H',77))");
        db->Execute(R"(insert into "CityEquip"("city","equip","count") values (1,1,3))");
        // A HeroBAK with one column more than the game's: extra columns are left alone.
        db->Execute(db::CreateTableSql<HeroBAK>());
        db->Execute(R"(alter table "HeroBAK" add column "note" varchar)");
        db->Execute(R"(insert into "HeroBAK"("name","imgid") values ('B',9))");
    }
    auto store = DataService::Open("shapes.db");
    EXPECT_EQ(store->GetCityDetial(1)->chief, 5);
    EXPECT_EQ(store->GetHero(1)->imgid, 77);
    EXPECT_EQ(store->GetCityEquips()[0].count, 3);
    EXPECT_EQ(db::Query<HeroBAK>(store->Db()).ToList()[0].imgid, 9);
    // The 20 columns of the current table and the added note: the table was neither rebuilt nor
    // trimmed.
    EXPECT_EQ(db::TableInfo(store->Db(), "HeroBAK").size(), 21u);
}

// A database that is not in a shape this version knows is refused, naming the file and what is
// wrong, and the file is left exactly as it was (it also holds the save slots).
TEST_F(OpenTest, ADamagedDatabaseIsRefusedAndLeftUntouched) {
    // make writes the file at the given path, and says is a piece of text that the error message
    // must contain.
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        const char* says;
    };
    // Builds a full database with one King row and one hero, then takes away the table named in
    // drop or the column named in without as "Table.column". An empty string takes nothing away,
    // so with both empty the database stays whole.
    auto campaign = [](const std::string& path, const std::string& drop,
                       const std::string& without) {
        {
            DataService full(path);
            // The King row is what makes this a campaign. With an empty King table a missing Hero
            // table is accepted, as WithoutACampaignTheScenarioTablesMayBeMissing shows.
            King k;
            k.id = 1;
            full.CreateKingDB(k);
            Hero h = testing_support::MakeHero("H", 1, 1);
            db::Insert(full.Db(), h);
        }
        db::Database db(path);
        if (!drop.empty()) db.Execute("drop table " + db::Quote(drop));
        if (!without.empty()) {
            // "Hero.strength" is split at the dot into the table Hero and the column strength.
            auto [table, column] = std::pair{without.substr(0, without.find('.')),
                                             without.substr(without.find('.') + 1)};
            db.Execute("alter table " + db::Quote(table) + " drop column " + db::Quote(column));
        }
    };
    const Case cases[] = {
        {"empty file", [](const std::string& p) { WriteFile(p, ""); }, "empty"},
        {"not SQLite", [](const std::string& p) { WriteFile(p, "{\"RECORDS\":[]}\n"); },
         "not a game database"},
        {"truncated",
         [&](const std::string& p) {
             campaign(p, "", "");
             std::string bytes;
             {
                 std::ifstream in(p, std::ios::binary);
                 bytes.assign(std::istreambuf_iterator<char>(in), {});
             }
             // The start of the file is kept, so it still looks like SQLite, but pages are lost
             // and the end falls inside a page. With 4096-byte pages, a file of 20 pages (81920
             // bytes) is cut to 41060 bytes, ten pages and 100 bytes.
             WriteFile(p, bytes.substr(0, bytes.size() / 2 + 100));
         },
         "damaged"},
        {"no Hero table in a campaign", [&](const std::string& p) { campaign(p, "Hero", ""); },
         "the table Hero is missing"},
        {"no King table", [&](const std::string& p) { campaign(p, "King", ""); },
         "the table King is missing"},
        {"no Plan table", [&](const std::string& p) { campaign(p, "Plan", ""); },
         "the table Plan is missing"},
        {"Hero without strength", [&](const std::string& p) { campaign(p, "", "Hero.strength"); },
         "the table Hero lacks the column strength"},
        {"King without month", [&](const std::string& p) { campaign(p, "", "King.month"); },
         "the table King lacks the column month"},
        {"City without round", [&](const std::string& p) { campaign(p, "", "City.round"); },
         "the table City lacks the column round"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = DataFile("TavroskDB.db");
        // All cases use the same path, so the file of the case before has to go first.
        std::filesystem::remove(path);
        c.make(path);
        // SQLite keeps its write-ahead log and shared memory in files beside the database. They
        // are removed so that Open meets the main file alone and no log left from another case is
        // read with it.
        for (const char* side : {"-wal", "-shm"}) std::filesystem::remove(path + side);
        std::string before;
        {
            std::ifstream in(path, std::ios::binary);
            before.assign(std::istreambuf_iterator<char>(in), {});
        }
        // Open must throw, and the message must hold both the full path and the cause. Any
        // std::exception will do here; the folder case below insists on StoreError.
        try {
            DataService::Open("TavroskDB.db");
            ADD_FAILURE() << "opened";
        } catch (const std::exception& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(path), std::string::npos) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
        std::string after;
        {
            std::ifstream in(path, std::ios::binary);
            after.assign(std::istreambuf_iterator<char>(in), {});
        }
        // Comparing inside EXPECT_TRUE keeps the binary contents out of the failure message, which
        // EXPECT_EQ would print.
        EXPECT_TRUE(after == before) << "the file was changed";
    }

    // A folder in the database's place.
    std::string path = DataFile("TavroskDB.db");
    // The file of the last case still has this name, and a folder cannot be created until it is
    // gone.
    std::filesystem::remove(path);
    std::filesystem::create_directories(path);
    try {
        DataService::Open("TavroskDB.db");
        ADD_FAILURE() << "opened";
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find(path + ": not a file"), std::string::npos) << e.what();
    }
}

TEST_F(OpenTest, ACurrentDatabaseIsLeftAlone) {
    std::string schema, digest;
    {
        // Built through the constructor on a full path, not through Open, so that the snapshots
        // show the state before Open has touched the file.
        DataService current(DataFile("now.db"));
        City c = testing_support::MakeCity("A", 1);
        c.chief = 3;
        db::Insert(current.Db(), c);
        Hero h = testing_support::MakeHero("H", 1, 1);
        h.imgid = 12;
        db::Insert(current.Db(), h);
        King k;
        k.id = 1;
        k.kingid = 1;
        k.kingname = "H";
        k.imgid = 12;
        current.CreateKingDB(k);
        CityEquip e;
        e.city = 1;
        e.equip = 2;
        current.AddCityEquip(e);
        // Schema reads table definitions only and Digest table rows only, so the indexes that Open
        // adds do not disturb the comparison. The chief of 3 and the imgid of 12 would become 0
        // and 1 if an upgrade step ran.
        schema = Schema(current.Db());
        digest = Digest(current.Db());
    }
    auto store = DataService::Open("now.db");
    EXPECT_EQ(Schema(store->Db()), schema);
    EXPECT_EQ(Digest(store->Db()), digest);
    // Only the lookup indexes are new.
    auto indexes = store->Db().ScalarInt(
        "select count(*) from sqlite_master where type = 'index' and tbl_name = 'Hero'");
    EXPECT_EQ(indexes, 2);
}

TEST_F(OpenTest, WithoutACampaignTheScenarioTablesMayBeMissing) {
    {
        // What the packaged database holds: no Hero, City or Equip until a campaign is set up.
        auto db = Raw("nocampaign.db");
        db->Execute(db::CreateTableSql<King>());
        db->Execute(db::CreateTableSql<CityEquip>());
        db->Execute(db::CreateTableSql<Plan>());
        db->Execute(db::CreateTableSql<MessageTask>());
        db->Execute(db::CreateTableSql<ActionTask>());
    }
    auto store = DataService::Open("nocampaign.db");
    // No King row means no campaign, which is why the missing Hero, City and Equip were accepted
    // instead of refused.
    EXPECT_TRUE(store->GetKings().empty());
    EXPECT_TRUE(store->GetHeros().empty());
    EXPECT_EQ(db::TableInfo(store->Db(), "Hero").size(), 20u);
}

TEST_F(OpenTest, WriteAheadLogWithAFullSyncAtEveryCommit) {
    auto store = DataService::Open("wal.db");
    std::string mode;
    store->Db().Query("PRAGMA journal_mode", {},
                      [&](const db::Row& r) { mode = r.GetText(0).value_or(""); });
    EXPECT_EQ(mode, "wal");
    // SQLite stores WAL mode in the file but keeps synchronous per connection, so it has to be
    // asked on the store's own connection. In WAL mode the lower setting NORMAL does not sync at
    // each commit, and a power cut could lose the latest ones.
    EXPECT_EQ(store->Db().ScalarInt("PRAGMA synchronous"), 2);  // FULL
}

TEST_F(OpenTest, ThePackagedDatabaseIsCopiedOnFirstStartOnly) {
    {
        // The package file bears the same name that Open is given; the data folder is still empty.
        db::Database packaged(PackageFile("TavroskDB.db"));
        db::CreateTable<Plan>(packaged);
        db::CreateTable<King>(packaged);
        packaged.Execute(R"(insert into "Plan"("name","herotype") values ('Fire',1))");
    }
    std::ostringstream log;
    // Catches what Open logs. The old buffer has to be put back before log goes out of scope, or
    // std::clog would go on writing to a destroyed buffer.
    auto* old = std::clog.rdbuf(log.rdbuf());
    {
        auto store = DataService::Open("TavroskDB.db");
        EXPECT_EQ(store->GetPlan(1).size(), 1u);
        // This row goes only into the data folder's copy, so the next start tells the two apart: 2
        // plans from the copy, 1 if the package were copied again.
        store->Db().Execute(R"(insert into "Plan"("name","herotype") values ('Ice',1))");
    }
    EXPECT_EQ(log.str(), "Database not in Persistent path\nDatabase written\n");
    log.str("");
    {
        auto store = DataService::Open("TavroskDB.db");
        EXPECT_EQ(store->GetPlan(1).size(), 2u);  // the data folder's copy, not the package
    }
    std::clog.rdbuf(old);
    EXPECT_EQ(log.str(), "");
}

TEST_F(OpenTest, WithoutAPackagedDatabaseAnEmptyOneWithEveryTable) {
    // Neither folder holds this file. The reads below must give empty lists instead of failing on
    // a missing table.
    auto store = DataService::Open("NowhereDB.db");
    EXPECT_TRUE(store->GetKings().empty());
    EXPECT_TRUE(store->GetHeros().empty());
    EXPECT_TRUE(store->GetPlan(1).empty());
}

}  // namespace
