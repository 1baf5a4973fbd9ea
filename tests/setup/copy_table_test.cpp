// A new campaign's data from the scenario files, with the user-created rulers and followers.
#include "setup_fixture.h"
#include "support/scripted_rng.h"

namespace {

// Cities: 1 A (kingdom 1), 2 B, 3 C and 4 D empty. Heroes: the ruler of A, two wanderers in B,
// one in C, none in D.
const char* kHeroes = R"({"RECORDS":[
  {"id":"100","name":"Ruler A","country":"1","city":"1","leader":"1","strength":"90"},
  {"id":"101","name":"V1","country":0,"city":2},
  {"id":"102","name":"V2","country":0,"city":2},
  {"id":"103","name":"V3","country":0,"city":3},
  {"id":"104","name":"Held","country":0,"city":2,"capture":1}
]})";
const char* kCities = R"({"RECORDS":[
  {"id":"7","name":"A","country":"1","round":"2"},
  {"id":"8","name":"B","country":"0","round":"1,3"},
  {"id":"9","name":"C","country":"0","round":"2,4"},
  {"id":"10","name":"D","country":"0","round":"3"}
]})";
const char* kEquips =
    R"({"RECORDS":[{"name":"Sword","type":2,"add":5,"pecent":50},{"name":"Book","type":1,"add":3,"pecent":80}]})";

class CopyTableTest : public SetupTest {
  public:
    void SetUp() override {
        SetupTest::SetUp();
        WriteScenario("", kHeroes, kCities, kEquips);
        store = DataService::Open("c.db");
    }
    void WriteScenario(const std::string& variant, const std::string& heroes,
                       const std::string& cities, const std::string& equips) {
        std::string hk = variant == "HK" ? "_HK" : variant == "JP" ? "_JP" : "";
        WriteFile(DataFile("HeroBAK" + hk + "2.json"), heroes);
        WriteFile(DataFile("CityBAK" + hk + ".json"), cities);
        WriteFile(DataFile("Equip" + hk + ".json"), equips);
    }
    void Custom(const std::string& name, int leader) {
        HeroCustom h;
        h.name = name;
        h.leader = leader;
        h.lv = 1;
        h.strength = 80;
        store->AddCustomHero(h);
    }
    Hero Named(const std::string& name) {
        for (const auto& h : store->GetHeros())
            if (h.name == name) return h;
        ADD_FAILURE() << "no hero " << name;
        return {};
    }
    bool Has(const std::string& name) {
        for (const auto& h : store->GetHeros())
            if (h.name == name) return true;
        return false;
    }
    std::unique_ptr<DataService> store;
};

TEST_F(CopyTableTest, TheScenarioGetsFreshNumbersInFileOrder) {
    ScriptedRng rng;
    store->CopyTable(2, rng);
    auto heroes = store->GetHeros();
    ASSERT_EQ(heroes.size(), 5u);
    // The file's 100 to 104 become 1 to 5, in the order of the records.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(heroes[static_cast<size_t>(i)].id, i + 1);
    EXPECT_EQ(heroes[0].name, "Ruler A");
    EXPECT_EQ(heroes[0].strength, 90);  // decimal texts read as numbers
    auto cities = store->GetCity();
    ASSERT_EQ(cities.size(), 4u);
    // D is "10" in the file and the fourth record, hence 4.
    EXPECT_EQ(cities[3].id, 4);
    EXPECT_EQ(cities[3].name, "D");
    auto equips = store->GetEquips();
    ASSERT_EQ(equips.size(), 2u);
    EXPECT_EQ(equips[1].id, 2);
    // There are wanderers in B and C, but with no user-created ruler to join nobody is drawn.
    EXPECT_EQ(rng.Draws(), 0);
}

// One run of CopyTable: the level, the random picks fed to it in order, and where the heroes must
// end up. The number of picks is itself an expected result.
struct LevelCase {
    int level;
    std::vector<int> draws;
    // country of V1, V2, V3; country and city of F1, F2
    int v1, v2, v3, f1Country, f1City, f2Country, f2City;
};

TEST_F(CopyTableTest, RulersAndFollowersAtEachLevel) {
    const LevelCase cases[] = {
        // Level 1: three draws each. R1 in B draws V1, V2, V1 and F2, F2, F1; R2 in C draws V3
        // three times and F2 three times (F2 moves on to R2).
        {1, {0, 1, 0, 1, 1, 0, 0, 0, 0, 1, 1, 1}, 20, 20, 21, 20, 2, 21, 3},
        // Level 2: two draws each. R1 in B draws V2 twice and F1, F2; R2 in C draws V3 twice
        // and F2 twice (F2 moves on to R2).
        {2, {1, 1, 0, 1, 0, 0, 1, 1}, 0, 20, 21, 20, 2, 21, 3},
        // Level 3: one draw each. R1 takes V2 and F1; R2 takes V3 and F1 again.
        {3, {1, 0, 0, 0}, 0, 20, 21, 21, 3, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        SetUp();
        Custom("R1", 1);
        Custom("F1", 0);
        Custom("R2", 1);
        Custom("F2", 0);
        ScriptedRng rng(c.draws);
        store->CopyTable(c.level, rng);
        EXPECT_EQ(rng.Left(), 0u);
        EXPECT_EQ(rng.Draws(), static_cast<int>(c.draws.size()));

        Hero r1 = Named("R1"), r2 = Named("R2");
        EXPECT_EQ(r1.country, 20);
        EXPECT_EQ(r1.city, 2);
        EXPECT_EQ(r1.leader, 1);
        EXPECT_EQ(r2.country, 21);
        EXPECT_EQ(r2.city, 3);
        EXPECT_EQ(store->GetCityDetial(2)->country, 20);
        EXPECT_EQ(store->GetCityDetial(3)->country, 21);
        EXPECT_EQ(store->GetCityDetial(4)->country, 0);
        EXPECT_EQ(Named("V1").country, c.v1);
        EXPECT_EQ(Named("V2").country, c.v2);
        EXPECT_EQ(Named("V3").country, c.v3);
        EXPECT_EQ(Named("Held").country, 0);  // a prisoner is no wanderer
        EXPECT_EQ(Named("F1").country, c.f1Country);
        EXPECT_EQ(Named("F1").city, c.f1City);
        EXPECT_EQ(Named("F2").country, c.f2Country);
        EXPECT_EQ(Named("F2").city, c.f2City);
        // Followers are inserted before the rulers, after the scenario.
        EXPECT_LT(Named("F2").id, Named("R1").id);
        EXPECT_GT(Named("F1").id, 5);
    }
}

TEST_F(CopyTableTest, MoreRulersThanEmptyCities) {
    // Four rulers compete for B, C and D, so R4 finds no city and is left out of the campaign.
    for (int i = 1; i <= 4; ++i) Custom("R" + std::to_string(i), 1);
    ScriptedRng rng;  // no followers: only the wanderers of B and C are drawn
    store->CopyTable(3, rng);
    // Level 3 draws once for B and once for C; D has no wanderers to draw from, which makes two.
    EXPECT_EQ(rng.Draws(), 2);
    EXPECT_EQ(Named("R1").country, 20);
    EXPECT_EQ(Named("R2").country, 21);
    EXPECT_EQ(Named("R3").country, 22);
    EXPECT_EQ(Named("R3").city, 4);
    EXPECT_FALSE(Has("R4"));
    // Country 0 stands for unowned. A belongs to 1 and the other three cities to 20, 21 and 22, so
    // no city is left under 0.
    EXPECT_EQ(store->GetCity(0).size(), 0u);
    // 23 is the number R4 would have had.
    EXPECT_TRUE(store->GetCity(23).empty());
    EXPECT_EQ(store->GetCustomHero().size(), 4u);  // the user's heroes stay as they were
}

TEST_F(CopyTableTest, TheCampaignsOtherTablesAreEmptiedAndTheRestKept) {
    ScriptedRng rng;
    // This first copy sets up a campaign; the rows added below it are what the second copy has to
    // clear or keep.
    store->CopyTable(2, rng);
    King k;
    k.id = 1;
    k.year = 190;
    store->CreateKingDB(k);
    k.id = 2;
    store->CreateKingDB(k);
    CityEquip e;
    e.city = 1;
    e.equip = 1;
    store->AddCityEquip(e);
    ActionTask t;
    t.type = 4;
    store->AddTask(t);
    MessageTask mt;
    store->AddMessageTask(mt);
    Message m;
    for (int i = 0; i < 3; ++i) {
        // AddMessage puts the new row's number into the record it is given, so the next round
        // starts again from a blank one.
        m = Message{};
        store->AddMessage(m);
    }
    int lastMessage = m.id;

    store->CopyTable(2, rng);
    EXPECT_TRUE(store->GetCityEquips().empty());
    EXPECT_TRUE(store->GetActionTask().empty());
    EXPECT_FALSE(store->GetMessageTask());
    EXPECT_TRUE(store->GetMessages().empty());
    // The King table holds more than the running campaign's data, so a new set-up leaves both rows
    // in place.
    EXPECT_EQ(store->GetKings().size(), 2u);
    Message next;
    store->AddMessage(next);
    EXPECT_EQ(next.id, lastMessage + 1);  // entry numbers go on
}

TEST_F(CopyTableTest, TheLanguageChoosesTheFiles) {
    WriteScenario("HK", kHeroes, R"({"RECORDS":[{"name":"HK city"}]})", kEquips);
    WriteScenario("JP", kHeroes, R"({"RECORDS":[{"name":"JP city"}]})", kEquips);
    const std::pair<int, std::string> cases[] = {
        {0, "HK city"}, {1, "A"}, {2, "A"}, {3, "JP city"}};
    for (const auto& [code, first] : cases) {
        LocalizationManager::UseText(code, "");
        ScriptedRng rng;
        store->CopyTable(1, rng);
        EXPECT_EQ(store->GetCity()[0].name, first) << "language " << code;
    }
}

TEST_F(CopyTableTest, ABadScenarioFileStopsTheSetUpAndKeepsTheOldCampaign) {
    ScriptedRng rng;
    store->CopyTable(2, rng);
    King k;
    k.id = 1;
    k.year = 191;
    store->CreateKingDB(k);
    ActionTask t;
    t.type = 3;
    store->AddTask(t);
    // Taken once, after the campaign has rows in several tables. A bad file must leave this text
    // unchanged, so damage done in one round would also show in the rounds after it.
    std::string before = Digest(store->Db());
    // One way to spoil a single scenario file, with a piece of text the error message must contain
    // so that the user can tell which file or field is at fault.
    struct Case {
        const char* file;
        const char* content;  // nullptr: the file is missing
        const char* says;
    };
    const Case cases[] = {
        {"HeroBAK2.json", nullptr, "HeroBAK2.json"},
        {"CityBAK.json", nullptr, "CityBAK.json"},
        {"Equip.json", nullptr, "Equip.json"},
        {"CityBAK.json", "", "CityBAK.json"},
        {"CityBAK.json", "{\"RECORDS\":[{\"name\":", "CityBAK.json is not valid JSON"},
        {"Equip.json", "{\"records\":[]}", "Equip.json: equipment: no RECORDS array"},
        {"HeroBAK2.json", R"({"RECORDS":[{"name":"X","strength":"strong"}]})", "strength"},
        {"HeroBAK2.json", R"({"RECORDS":{"name":"X"}})", "HeroBAK2.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Restores the three files first, so that the error can come from no file but the one
        // spoiled in this round.
        WriteScenario("", kHeroes, kCities, kEquips);
        // The package folder is empty in this test, so a file removed here cannot be filled in
        // from there.
        std::filesystem::remove(DataFile(c.file));
        if (c.content) WriteFile(DataFile(c.file), c.content);
        try {
            store->CopyTable(2, rng);
            ADD_FAILURE() << "set-up went ahead";
        } catch (const ScenarioError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        EXPECT_EQ(Digest(store->Db()), before);
    }
    // A scenario file that is a folder cannot be read either.
    WriteScenario("", kHeroes, kCities, kEquips);
    // The file has to go first, because a directory cannot be created over it.
    std::filesystem::remove(DataFile("Equip.json"));
    std::filesystem::create_directory(DataFile("Equip.json"));
    EXPECT_THROW(store->CopyTable(2, rng), ScenarioError);
    EXPECT_EQ(Digest(store->Db()), before);
}

TEST_F(CopyTableTest, APackagedScenarioFileIsCopiedIntoTheDataFolderOnce) {
    // SetUp wrote this file into the data folder; while it is there the package is not consulted.
    std::filesystem::remove(DataFile("CityBAK.json"));
    WriteFile(PackageFile("CityBAK.json"), R"({"RECORDS":[{"name":"Packaged"}]})");
    ScriptedRng rng;
    store->CopyTable(1, rng);
    EXPECT_EQ(store->GetCity()[0].name, "Packaged");
    EXPECT_TRUE(std::filesystem::exists(DataFile("CityBAK.json")));
    // Once the copy exists in the data folder it wins, so a changed package has no effect on the
    // second set-up.
    WriteFile(PackageFile("CityBAK.json"), R"({"RECORDS":[{"name":"Newer package"}]})");
    store->CopyTable(1, rng);
    EXPECT_EQ(store->GetCity()[0].name, "Packaged");
}

}  // namespace

namespace {

TEST_F(CopyTableTest, AFailureHalfWayRollsTheWholeCopyBack) {
    ScriptedRng rng;
    store->CopyTable(2, rng);
    MessageTask pending;
    pending.data = "kept";
    store->AddMessageTask(pending);
    Custom("R1", 1);
    std::string before = Digest(store->Db());
    // The last step, emptying the pending messages, fails.
    store->Db().Execute(
        "CREATE TRIGGER stuck BEFORE DELETE ON \"MessageTask\" BEGIN SELECT RAISE(ABORT, 'stuck'); "
        "END");
    EXPECT_THROW(store->CopyTable(1, rng), db::Error);
    EXPECT_EQ(Digest(store->Db()), before);
    EXPECT_FALSE(store->Db().InTransaction());
}

TEST_F(CopyTableTest, TheProgramsStoreIsOpenedOnceInTheDataFolder) {
    // The data folder must outlive the test: the program's store stays open until exit.
    static testing_support::TempDir forever;
    DataFolder::SetPath(forever.Path());
    DataService& first = DataService::GetInstance();
    DataService& second = DataService::GetInstance();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.Db().Path(), forever.File(DataService::kDatabaseName));
    EXPECT_TRUE(std::filesystem::exists(forever.File("TavroskDB.db")));
}

}  // namespace
