// Multi-row inserts built from records, the campaign row, and the data folder's text files.
#include <sys/stat.h>
#include <unistd.h>

#include "data/sql_builder_helper.h"
#include "setup_fixture.h"

namespace {

// Both lists must name the fields in the same order, since a statement pairs them by position.
TEST(SqlBuilderHelper, ColumnsAndValues) {
    Equip e;
    e.id = 4;
    e.name = "O'Brien's \"axe\"";
    e.type = 2;
    e.add = -3;
    e.pecent = 100;
    EXPECT_EQ(SqlBuilderHelper::GetColmons(&e), "id,name,type,add,pecent");
    // Each single quote inside the text is doubled, as SQL literals need; double quotes stay as
    // they are.
    EXPECT_EQ(SqlBuilderHelper::GetValues(&e), "4,'O''Brien''s \"axe\"',2,-3,100");
    const Equip* none = nullptr;
    EXPECT_EQ(SqlBuilderHelper::GetColmons(none), "");
    EXPECT_EQ(SqlBuilderHelper::GetValues(none), "");
    // The name has no value and becomes the keyword NULL without quotes, while the numbers are
    // written as 0.
    Equip unnamed;
    EXPECT_EQ(SqlBuilderHelper::GetValues(&unnamed), "0,NULL,0,0,0");
}

// An empty list, an empty table name, a null list and a null record each give an empty text, which
// InsertAll accepts as nothing to do.
TEST(SqlBuilderHelper, EmptyCasesGiveNoStatement) {
    std::vector<Equip> empty;
    Equip e;
    EXPECT_EQ(SqlBuilderHelper::BulkInsertSql(empty, "Equip"), "");
    EXPECT_EQ(SqlBuilderHelper::BulkInsertSql(std::vector<Equip>{e}, ""), "");
    // The cast gives the null pointer a type, from which the record type can be deduced.
    EXPECT_EQ(
        SqlBuilderHelper::BulkInsertSql(static_cast<const std::vector<Equip>*>(nullptr), "Equip"),
        "");
    EXPECT_EQ(SqlBuilderHelper::InsertSql(static_cast<const Equip*>(nullptr), "Equip"), "");
    EXPECT_EQ(SqlBuilderHelper::InsertSql(e, "Equip"),
              "INSERT INTO \"Equip\" (\"id\",\"name\",\"type\",\"add\",\"pecent\") VALUES "
              "(0,NULL,0,0,0)");
}

// Texts that would break or change a statement if they were not written as proper literals.
TEST(SqlBuilderHelper, AwkwardTextsComeBackUnchanged) {
    // The elements are optional so that the text "NULL", an empty text and a missing value can be
    // told apart after reading. The lengths given with the byte strings take their bytes exactly
    // as listed.
    const std::vector<std::optional<std::string>> names = {
        "it's",
        "''",
        "'",
        "back\\slash\\",
        "'); DROP TABLE \"Hero\"; --",
        "x' || (select count(*) from \"Hero\") || '",
        "line\nbreak\r\n\ttab",
        std::string("\x01\x02\x1b\x7f", 4),
        std::string("\xff\xfe\xc3(\x80", 5),  // not UTF-8
        "曹操 孟德 😀",
        "NULL",
        "",
        std::nullopt,
        std::string(5000, '\''),
    };
    auto store = testing_support::MemoryStore();
    std::vector<Hero> heroes;
    // Starting at 10 shows that the given ids are stored; rows numbered by the database in an
    // empty table would start at 1.
    int id = 10;
    for (const auto& n : names) {
        Hero h = testing_support::MakeHero("", 1, 1);
        h.id = id++;
        h.name = n;
        heroes.push_back(h);
    }
    // All rows travel in one statement, so a single badly quoted text would spoil the whole insert
    // or alter its rows.
    store->InsertAll(SqlBuilderHelper::BulkInsertSql(heroes, "Hero"));
    auto back = store->GetHeros();
    ASSERT_EQ(back.size(), heroes.size());
    // Compares by position, which relies on GetHeros returning the rows in id order.
    for (size_t i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back[i].id, heroes[i].id);  // rows keep their numbers
        EXPECT_EQ(back[i].name, heroes[i].name) << "row " << i;
        EXPECT_EQ(back[i].strength, heroes[i].strength);
    }
    // One record at a time, too.
    Hero one = testing_support::MakeHero("O'Neil", 2, 3);
    one.id = 99;
    store->InsertAll(SqlBuilderHelper::InsertSql(one, "Hero"));
    EXPECT_EQ(store->GetHero(99)->name, "O'Neil");
}

TEST(SqlBuilderHelper, ANulByteIsRefusedNamingTheColumn) {
    Hero h;
    // The length is needed: built from the literal alone, the string would end at the zero byte
    // and hold just "a".
    h.name = std::string("a\0b", 3);
    try {
        SqlBuilderHelper::InsertSql(h, "Hero");
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("name"), std::string::npos);
    }
}

TEST(InsertAll, RunsExactlyOneStatement) {
    auto store = testing_support::MemoryStore();
    // Taken before the inserts, so that the check below sees whether one of them added to the
    // cache.
    auto prepared = store->Db().PreparedCount();
    store->InsertAll("");
    // One closing semicolon is allowed; it does not count as a second statement.
    store->InsertAll(R"(INSERT INTO "Equip" ("id","name") VALUES (1,'a'),(2,'b');)");
    // A second statement is refused and nothing of the text runs.
    EXPECT_THROW(store->InsertAll(R"(INSERT INTO "Equip" ("id") VALUES (3); DELETE FROM "Equip")"),
                 db::Error);
    // One-off texts stay out of the statement cache.
    EXPECT_EQ(store->Db().PreparedCount(), prepared);
    // Two rows prove both halves of the refusal: the insert of id 3 did not run, and neither did
    // the delete.
    EXPECT_EQ(store->GetEquips().size(), 2u);
}

TEST(CreateKingDB, ReplacesOnlyTheRowWithItsId) {
    auto store = testing_support::MemoryStore();
    King slot;
    // A second row standing for a save slot, which the writes to id 1 below must not touch.
    slot.id = 2;
    slot.path = "history_2.json";
    store->CreateKingDB(slot);
    King k;
    k.id = 1;
    k.year = 180;
    store->CreateKingDB(k);
    k.year = 200;
    k.kingname = "Sun Quan";
    store->CreateKingDB(k);
    auto kings = store->GetKings();
    // Three calls leave two rows, because the second write with id 1 took the place of the first.
    ASSERT_EQ(kings.size(), 2u);
    EXPECT_EQ(kings[0].year, 200);
    EXPECT_EQ(kings[0].kingname, "Sun Quan");
    EXPECT_EQ(kings[1].path, "history_2.json");
}

// Adds nothing to the fixture; it only gives these tests their own suite name.
class FilesTest : public SetupTest {};

TEST_F(FilesTest, LoadJsonCopiesFromThePackageOnce) {
    WriteFile(PackageFile("history_3.json"), "{\"a\":1}");
    std::ostringstream log;
    auto* old = std::clog.rdbuf(log.rdbuf());
    EXPECT_EQ(LoadJson::LoadJsonFromFile("history_3.json"), "{\"a\":1}");
    std::clog.rdbuf(old);
    EXPECT_EQ(log.str(), "Database written\n");
    // The package now differs from the copy made by the first load, so the next line shows which
    // of the two is read.
    WriteFile(PackageFile("history_3.json"), "{\"a\":2}");
    EXPECT_EQ(LoadJson::LoadJsonFromFile("history_3.json"), "{\"a\":1}");
}

TEST_F(FilesTest, LoadJsonGivesNothingForMissingEmptyOrForeignNames) {
    EXPECT_FALSE(LoadJson::LoadJsonFromFile("nowhere.json"));
    // An existing but empty file counts as no text at all: the result has no value, rather than an
    // empty string.
    WriteFile(DataFile("empty.json"), "");
    EXPECT_FALSE(LoadJson::LoadJsonFromFile("empty.json"));
    // The file really exists one level above the package folder, so the name is what gets it
    // refused, not its absence. It lies outside the temporary folder and is therefore removed by
    // hand below.
    WriteFile(package->Path() + "/../escape.json", "x");
    EXPECT_FALSE(LoadJson::LoadJsonFromFile("../escape.json"));
    EXPECT_FALSE(LoadJson::LoadJsonFromFile(""));
    std::filesystem::remove(package->Path() + "/../escape.json");
}

TEST_F(FilesTest, WriteJsonReplacesTheFileWhole) {
    LoadJson::WriteJsonFromFile("history_2.json", std::string(100000, 'x'));
    // Five characters over 100000: if the old file were merely overwritten from its start, the
    // rest of the long text would still follow.
    LoadJson::WriteJsonFromFile("history_2.json", "short");
    EXPECT_EQ(LoadJson::LoadJsonFromFile("history_2.json"), "short");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data->Path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);  // no temporary left behind
    EXPECT_THROW(LoadJson::WriteJsonFromFile("a/b.json", "x"), std::invalid_argument);
    // Without write permission on the folder no file can be created or renamed in it, so the write
    // must fail and leave the old text readable.
    chmod(data->Path().c_str(), 0500);
    // Root is not bound by permission bits, so the write would succeed and the check would say
    // nothing.
    if (geteuid() != 0) {
        EXPECT_THROW(LoadJson::WriteJsonFromFile("history_2.json", "other"), std::runtime_error);
        EXPECT_EQ(LoadJson::LoadJsonFromFile("history_2.json"), "short");
    }
    // Gives the write permission back, without which the folder's contents could not be deleted.
    chmod(data->Path().c_str(), 0700);
}

TEST_F(FilesTest, TheDefaultDataFolder) {
    testing_support::TempDir home;
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer from getenv. Afterwards oldXdg only tells
    // whether the variable was set, so an unset one is not restored as an empty one.
    std::string keepXdg = oldXdg ? oldXdg : "";
    // An empty path drops the folder chosen in SetUp, so Path falls back to the environment.
    DataFolder::SetPath("");
    setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
    EXPECT_EQ(DataFolder::Path(), home.Path() + "/tavrosk");
    EXPECT_TRUE(std::filesystem::is_directory(home.Path() + "/tavrosk"));
    if (oldXdg) {
        setenv("XDG_DATA_HOME", keepXdg.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

}  // namespace

namespace {

TEST(StoreTotals, CountsPositionsAndSumsAgreeWithTheLists) {
    auto store = testing_support::MemoryStore();
    // A query that goes by an index may return rows in another order, so lists and positions are
    // compared with the indexes in place.
    store->EnsureIndexes();
    int countries[] = {3, 1, 2, 3, 0, 2, 1, 3, 5, 2};
    for (int i = 0; i < 10; ++i) {
        Hero h = testing_support::MakeHero("H" + std::to_string(i), countries[i], 1);
        h.capture = i == 7 ? 1 : 0;
        db::Insert(store->Db(), h);
    }
    for (int county : {1, 2, 9}) {
        auto list = store->GetEnemyHero(county);
        ASSERT_EQ(store->CountEnemyHero(county), static_cast<int>(list.size()));
        for (size_t i = 0; i < list.size(); ++i)
            EXPECT_EQ(store->GetEnemyHeroAt(county, static_cast<int>(i))->id, list[i].id);
        // The position just past the end gives no hero.
        EXPECT_FALSE(store->GetEnemyHeroAt(county, static_cast<int>(list.size())));
    }
    // Totals of a city's heroes: serving and free ones only.
    for (int city : {1, 2}) {
        long long sum = 0;
        for (const auto& h : store->GetCityHero(city)) sum += h.soldiers;
        EXPECT_EQ(store->CityHeroSoldiers(city), sum);
    }
    // Hero 4 has country 0 and hero 7 is a captive, which leaves eight with 1000 soldiers each.
    EXPECT_EQ(store->CityHeroSoldiers(1), 8 * 1000);  // ten heroes, less a vagrant and a captive
}

}  // namespace

TEST_F(FilesTest, TheScenarioCopyKeepsTheLookupIndexes) {
    WriteFile(DataFile("HeroBAK2.json"), R"({"RECORDS":[{"name":"A"}]})");
    WriteFile(DataFile("CityBAK.json"), R"({"RECORDS":[{"name":"B"}]})");
    WriteFile(DataFile("Equip.json"), R"({"RECORDS":[]})");
    auto store = DataService::Open("i.db");
    Rng rng(1);
    store->CopyTable(1, rng);
    // SQLite drops a table's indexes along with the table, so a copy that rebuilds Hero must also
    // create them again. Two is the number found after a plain Open.
    EXPECT_EQ(store->Db().ScalarInt(
                  "select count(*) from sqlite_master where type = 'index' and tbl_name = 'Hero'"),
              2);
}
