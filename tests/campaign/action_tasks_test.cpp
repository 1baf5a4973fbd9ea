// Deferred actions resolved by the monthly turn, the search, and messages.
#include "campaign/task_mgr.h"
#include "campaign_fixture.h"

namespace {

// The defaulted comparison goes field by field, so whole message lists can be compared with one
// EXPECT_EQ, order included.
struct Msg {
    int heroid, type;
    std::string text;
    bool operator==(const Msg&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Msg; without it a failed comparison would print raw bytes.
void PrintTo(const Msg& m, std::ostream* os) {
    *os << "(" << m.heroid << ", " << m.type << ", " << m.text << ")";
}

// Members are public because the case tables hold lambdas that take a TaskTest& and reach the
// fixture through it, which protected members would not allow.
class TaskTest : public CampaignTest {
  public:
    // The draws in the tables below are measured against these numbers: ours has wit 60 and
    // strength 70, the target loyalty 50 and character 0. Changing one of them shifts the pass and
    // fail limits of many cases. Tests that loop over cases call this again by hand, which gives
    // new ids to all four members.
    void SetUp() override {
        CampaignTest::SetUp();
        mine = AddCity("Mine", kPlayer);
        foe = AddCity("Foe", 2);
        ours = AddHero("Ours", kPlayer, mine, 70, [](Hero& h) { h.wit = 60; });
        target = AddHero("Target", 2, foe, 40, [](Hero& h) {
            h.loyal = 50;
            h.charcter = 0;
        });
    }
    int Task(int type, const std::string& data) {
        ActionTask t;
        t.type = type;
        t.data = data;
        store->AddTask(t);
        return t.id;
    }
    // Types 13 to 18 share one payload, the acting hero first and the hero acted upon second.
    int Scheme(int type) {
        return Task(type, TaskMgr::ToJsonText(TaskMgr::EnemyData{ours, target}));
    }
    // Runs one monthly pass over all stored tasks with a fixed list of draws. A leftover draw
    // means that a branch ended earlier than the test expects. The count is kept in drawsMade
    // because the generator is gone when this returns.
    void Resolve(std::vector<int> draws) {
        ScriptedRng rng(std::move(draws));
        AIManager(*store, rng).DoActionTask();
        EXPECT_EQ(rng.Left(), 0u) << "draws left unused";
        drawsMade = rng.Draws();
    }
    // Reads the whole queue in stored order and does not clear it, so a second call in the same
    // test also returns the earlier messages. A message without text reads as an empty string.
    std::vector<Msg> Messages() {
        std::vector<Msg> out;
        for (const auto& m : Pending()) out.push_back({m.heroid, m.type, m.data.value_or("")});
        return out;
    }
    int mine = 0, foe = 0, ours = 0, target = 0, drawsMade = 0;
};

// One row of the scheme table: setup changes the fresh campaign before the task is stored, draws
// are consumed in order, and check looks at the rows afterwards.
struct SchemeCase {
    const char* name;
    int type;
    std::function<void(TaskTest&)> setup;
    std::vector<int> draws;
    std::function<void(TaskTest&)> check;
    std::vector<Msg> messages;  // hero ids: -1 ours, -2 target
};

TEST_F(TaskTest, SchemesSucceedOrFail) {
    // Makes a check that the target's loyalty ended at v; the value is captured by copy because
    // the inner lambda outlives this call.
    auto loyal = [](int v) {
        return [v](TaskTest& t) { EXPECT_EQ(t.HeroRow(t.target).loyal, v); };
    };
    auto none = [](TaskTest&) {};
    // Draws sit on the limits, so a < turned into <= shows up. For discord, 60, 50 and 50 just
    // pass, while 61 fails at once and asks for no second draw. Success takes 4 loyalty: 50
    // becomes 46, and 7 would become 3, which is stored as 0. The third limit depends on capture:
    // 50 for a free hero, 30 for a captive, and for the value 9 the first test's 60, so a draw of
    // 61 fails.
    const SchemeCase cases[] = {
        // Discord: draw <= ours.wit - target.wit + 50 (60); draw >= loyalty; draw <= 50 (free).
        {"discord succeeds", 13, none, {60, 50, 50}, loyal(46), {{-1, 131, "离间Target成功～"}}},
        {"discord fails the first test",
         13,
         none,
         {61},
         loyal(50),
         {{-1, 130, "离间Target失败～"}}},
        {"discord fails on loyalty", 13, none, {0, 49}, loyal(50), {{-1, 130, "离间Target失败～"}}},
        {"discord on a captive uses 30",
         13,
         [](TaskTest& t) { t.EditHero(t.target, [](Hero& h) { h.capture = 1; }); },
         {0, 50, 31},
         loyal(50),
         {{-1, 130, "离间Target失败～"}}},
        {"discord on a captive at 30",
         13,
         [](TaskTest& t) { t.EditHero(t.target, [](Hero& h) { h.capture = 1; }); },
         {0, 50, 30},
         loyal(46),
         {{-1, 131, "离间Target成功～"}}},
        {"discord leaves 3 or less as 0",
         13,
         [](TaskTest& t) { t.EditHero(t.target, [](Hero& h) { h.loyal = 7; }); },
         {0, 7, 0},
         loyal(0),
         {{-1, 131, "离间Target成功～"}}},
        {"discord, odd capture value: first test's number",
         13,
         [](TaskTest& t) { t.EditHero(t.target, [](Hero& h) { h.capture = 9; }); },
         {0, 50, 61},
         loyal(50),
         {{-1, 130, "离间Target失败～"}}},
        // Solicit: 60, loyalty, 15 for character 0, then 20.
        {"solicit succeeds",
         14,
         none,
         {0, 50, 15, 20},
         [](TaskTest& t) {
             // He changes kingdom and also moves from Foe to the city where ours stands. The last
             // limit is 20: the same draws ending in 21 leave him in kingdom 2.
             Hero h = t.HeroRow(t.target);
             EXPECT_EQ(h.country, kPlayer);
             EXPECT_EQ(h.city, t.mine);
         },
         {{-2, 141, "<93>"}}},
        {"solicited ruler is a ruler no more",
         14,
         [](TaskTest& t) { t.EditHero(t.target, [](Hero& h) { h.leader = 1; }); },
         {0, 50, 15, 20},
         [](TaskTest& t) { EXPECT_EQ(t.HeroRow(t.target).leader, 0); },
         {{-2, 141, "<93>"}}},
        {"solicit fails the last test",
         14,
         none,
         {0, 50, 15, 21},
         [](TaskTest& t) { EXPECT_EQ(t.HeroRow(t.target).country, 2); },
         {{-2, 140, "<92>"}}},
        {"solicit within one kingdom does nothing",
         14,
         [](TaskTest& t) { t.EditHero(t.target, [](Hero& h) { h.country = kPlayer; }); },
         {},
         none,
         {}},
        // Incite: draw <= 70, loyalty, 30 for character 0, then 80.
        {"incite founds a kingdom",
         15,
         [](TaskTest& t) { t.AddHero("Comrade", 2, t.foe, 30); },
         {0, 50, 30, 80},
         [](TaskTest& t) {
             // Kingdoms 1 and 2 exist, so the new one is number 3. The inciting hero gains nothing
             // himself: the target becomes its ruler with full loyalty and takes the city along.
             Hero h = t.HeroRow(t.target);
             EXPECT_EQ(h.country, 3);
             EXPECT_EQ(h.leader, 1);
             EXPECT_EQ(h.loyal, 100);
             EXPECT_EQ(t.CityRow(t.foe).country, 3);
             // The comrade is in this list too, so heroes who merely share the city change kingdom
             // with it.
             for (const auto& x : t.store->GetCityHero(t.foe)) EXPECT_EQ(x.country, 3);
         },
         {{0, 0, "Target<95>"}}},
        {"incite fails where a ruler stands",
         15,
         [](TaskTest& t) { t.AddHero("Ruler2", 2, t.foe, 30, [](Hero& h) { h.leader = 1; }); },
         {0, 50, 30, 80},
         [](TaskTest& t) {
             // All four draws are made and would pass, yet the second hero, already a ruler in the
             // city, keeps both the target and the city in kingdom 2.
             EXPECT_EQ(t.HeroRow(t.target).country, 2);
             EXPECT_EQ(t.CityRow(t.foe).country, 2);
         },
         {{-1, 150, "<94>"}}},
        {"incite fails the last test",
         15,
         none,
         {0, 50, 30, 81},
         [](TaskTest& t) { EXPECT_EQ(t.HeroRow(t.target).leader, 0); },
         {{-1, 150, "<94>"}}},
        // Capitulate: one city, draw < 10, at most two heroes, ours cleverer.
        {"capitulation",
         16,
         [](TaskTest& t) { t.EditHero(t.target, [](Hero& h) { h.leader = 1; }); },
         {9},
         [](TaskTest& t) {
             // The kingdom's only city and its ruler go over together, and he loses his rank. The
             // draw of 9 is the highest that works. Ours must be strictly cleverer: further down,
             // a target raised to the same wit of 60 refuses.
             EXPECT_EQ(t.CityRow(t.foe).country, kPlayer);
             EXPECT_EQ(t.HeroRow(t.target).country, kPlayer);
             EXPECT_EQ(t.HeroRow(t.target).leader, 0);
         },
         {{-2, 161, "<96>"}}},
        {"capitulation refused on the draw",
         16,
         none,
         {10},
         [](TaskTest& t) { EXPECT_EQ(t.CityRow(t.foe).country, 2); },
         {{-2, 160, "<97>"}}},
        {"a kingdom of two cities never capitulates",
         16,
         [](TaskTest& t) { t.AddCity("Foe2", 2); },
         {},
         [](TaskTest& t) { EXPECT_EQ(t.CityRow(t.foe).country, 2); },
         {{-2, 160, "<97>"}}},
        {"nor one of three heroes",
         16,
         [](TaskTest& t) {
             // With the target these make three heroes, one above the limit. The scripted 0 is
             // still consumed, so heroes are counted whatever the draw says, whereas a second city
             // ends the attempt before any draw.
             t.AddHero("A", 2, t.foe);
             t.AddHero("B", 2, t.foe);
         },
         {0},
         [](TaskTest& t) { EXPECT_EQ(t.CityRow(t.foe).country, 2); },
         {{-2, 160, "<97>"}}},
        {"nor to a less clever hero",
         16,
         [](TaskTest& t) { t.EditHero(t.target, [](Hero& h) { h.wit = 60; }); },
         {0},
         [](TaskTest& t) { EXPECT_EQ(t.CityRow(t.foe).country, 2); },
         {{-2, 160, "<97>"}}},
        {"capitulation within one kingdom does nothing",
         16,
         [](TaskTest& t) { t.EditHero(t.target, [](Hero& h) { h.country = kPlayer; }); },
         {},
         none,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest calls SetUp once per test, not per row, so each row rebuilds the campaign
        // itself; otherwise changes and messages of the previous row would carry over.
        SetUp();
        // This must come before the task is resolved, and after SetUp, since the setups use the
        // ids that SetUp has just assigned.
        c.setup(*this);
        Scheme(c.type);
        Resolve(c.draws);
        // Together with the leftover check in Resolve this fixes the number of draws exactly, so a
        // test added to a scheme or dropped from it is noticed even if the outcome stays the same.
        EXPECT_EQ(drawsMade, static_cast<int>(c.draws.size()));
        c.check(*this);
        std::vector<Msg> expected;
        for (auto m : c.messages) {
            // Real ids are not known when the table is written, so the placeholders are replaced
            // here. Other values pass through: the 0 in the founding message is expected as it
            // stands.
            m.heroid = m.heroid == -1 ? ours : m.heroid == -2 ? target : m.heroid;
            expected.push_back(m);
        }
        EXPECT_EQ(Messages(), expected);
        // A task is used up by one pass whether it succeeds, fails or does nothing.
        EXPECT_TRUE(store->GetActionTask().empty());
    }
}

// The captive is won by a first draw below 5, or by any draw once his loyalty is 0. If he refuses,
// a second draw above 50 costs him loyalty and a third sets the loss.
TEST_F(TaskTest, PersuadingACaptive) {
    struct Case {
        const char* name;
        int wit, strength, loyal;
        std::vector<int> draws;
        bool joins;
        int loyal2;
    };
    // With loyalty 50, draw 4 wins and 5 does not. After a refusal 51 leads to a third draw, whose
    // 4 takes 50 down to 46 and 2 down to 0, while 50 ends the matter. The captive with wit 60 and
    // strength 70 only equals ours in both, and that is enough to refuse a draw of 0.
    const Case cases[] = {
        {"a low draw wins him", 50, 40, 50, {4}, true, 50},
        {"no loyalty left", 50, 40, 0, {80}, true, 0},
        {"refuses, loses loyalty", 50, 40, 50, {5, 51, 4}, false, 46},
        {"refuses, keeps loyalty", 50, 40, 50, {5, 50}, false, 50},
        {"a stronger, cleverer captive refuses", 60, 70, 20, {0, 0}, false, 20},
        {"loses loyalty, never below 0", 50, 40, 2, {90, 99, 4}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // He sits in the player's city but still belongs to kingdom 2. He is made a ruler so that
        // the checks can see the rank dropped when he joins and kept when he refuses.
        EditHero(target, [&](Hero& h) {
            h.capture = 1;
            h.city = mine;
            h.leader = 1;
            h.wit = c.wit;
            h.strength = c.strength;
            h.loyal = c.loyal;
        });
        Scheme(18);
        Resolve(c.draws);
        Hero h = HeroRow(target);
        EXPECT_EQ(h.capture, c.joins ? 0 : 1);
        EXPECT_EQ(h.country, c.joins ? kPlayer : 2);
        EXPECT_EQ(h.leader, c.joins ? 0 : 1);
        EXPECT_EQ(h.loyal, c.loyal2);
        // The message carries the captive's id, not that of the hero who talked to him.
        EXPECT_EQ(Messages(),
                  (std::vector<Msg>{{target, c.joins ? 181 : 180, c.joins ? "<98>" : "<99>"}}));
    }
    // A captive who is free again is left alone.
    SetUp();
    Scheme(18);
    Resolve({});
    EXPECT_TRUE(Messages().empty());
}

TEST_F(TaskTest, TransportArrivesOrIsLost) {
    // The two draws lie on either side of the limit: 69 delivers the goods, 70 loses them.
    for (int draw : {69, 70}) {
        SetUp();
        // Food, soldiers and money come first, then the two cities, of which the second receives
        // the goods, and the hero last. Three different amounts make swapped fields visible.
        TaskMgr::Transport t{300, 200, 100, foe, mine, ours};
        Task(19, TaskMgr::ToJsonText(t));
        // Compared with the row after the pass, so the test does not depend on the starting stocks
        // of a new city. A lost transport must leave all three unchanged.
        City before = CityRow(mine);
        Resolve({draw});
        City after = CityRow(mine);
        bool arrives = draw < 70;
        EXPECT_EQ(after.food, before.food + (arrives ? 300 : 0));
        EXPECT_EQ(after.soldiers, before.soldiers + (arrives ? 200 : 0));
        EXPECT_EQ(after.money, before.money + (arrives ? 100 : 0));
        EXPECT_EQ(Messages(),
                  (std::vector<Msg>{{ours, arrives ? 191 : 190, arrives ? "<100>" : "<101>"}}));
    }
}

TEST_F(TaskTest, PlunderAndSearchTasks) {
    // The odd values show that halves are rounded down: 1001 gives 500 and 61 gives 30.
    EditCity(mine, [](City& c) {
        c.business = 1001;
        c.loyal = 61;
        c.farming = 500;
    });
    Task(4, TaskMgr::ToJsonText(TaskMgr::Data{ours, mine}));
    Task(11, TaskMgr::ToJsonText(TaskMgr::Data{ours, mine}));
    City before = CityRow(mine);
    // Both draws belong to the search; plunder takes none. The first, 2, chooses money.
    Resolve({2, 9});  // the search finds 9 + 10 money
    City c = CityRow(mine);
    EXPECT_EQ(c.business, 500);
    EXPECT_EQ(c.loyal, 30);
    EXPECT_EQ(c.farming, 250);
    // The yield is built from the hero's wit 60 and strength 70, not from the city's values.
    EXPECT_EQ(c.food, before.food + 65);         // (60 + 70) / 2
    EXPECT_EQ(c.money, before.money + 43 + 19);  // (60 + 70) / 3, then the search
    EXPECT_EQ(Messages(), (std::vector<Msg>{{ours, 41, "<90>65   <91>43"}, {ours, 111, "<88>19"}}));
    EXPECT_TRUE(store->GetActionTask().empty());
}

// A message is dropped if the hero already has one of the same type waiting. Two plunders by ours
// therefore report once, while the other hero's plunder is reported as well.
TEST_F(TaskTest, MessagesOfOneTypeAreNotRepeatedForAHero) {
    Task(4, TaskMgr::ToJsonText(TaskMgr::Data{ours, mine}));
    Task(4, TaskMgr::ToJsonText(TaskMgr::Data{ours, mine}));
    int other = AddHero("Other", kPlayer, mine);
    Task(4, TaskMgr::ToJsonText(TaskMgr::Data{other, mine}));
    Resolve({});
    auto m = Messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].heroid, ours);
    EXPECT_EQ(m[1].heroid, other);

    // Untyped messages are never dropped.
    ScriptedRng rng;
    AIManager ai(*store, rng);
    ai.AddMessage(0, 0, "a");
    ai.AddMessage(0, 0, "a");
    // Two messages from the plunders and the two identical untyped ones.
    EXPECT_EQ(Messages().size(), 4u);
}

// Each task here names a hero or city that does not exist or carries a payload that cannot be
// read. Such a task must be removed without an exception and without stopping the ones after it.
TEST_F(TaskTest, TasksNamingMissingHeroesOrCitiesAreDroppedWithoutEffect) {
    const int missing = 999;
    const std::pair<int, std::string> tasks[] = {
        {4, TaskMgr::ToJsonText(TaskMgr::Data{missing, mine})},
        {4, TaskMgr::ToJsonText(TaskMgr::Data{ours, missing})},
        {11, TaskMgr::ToJsonText(TaskMgr::Data{missing, mine})},
        {11, TaskMgr::ToJsonText(TaskMgr::Data{ours, missing})},
        {13, TaskMgr::ToJsonText(TaskMgr::EnemyData{missing, target})},
        {14, TaskMgr::ToJsonText(TaskMgr::EnemyData{ours, missing})},
        {15, TaskMgr::ToJsonText(TaskMgr::EnemyData{missing, target})},
        {16, TaskMgr::ToJsonText(TaskMgr::EnemyData{ours, missing})},
        {18, TaskMgr::ToJsonText(TaskMgr::EnemyData{missing, target})},
        {19, TaskMgr::ToJsonText(TaskMgr::Transport{100, 100, 100, foe, mine, missing})},
        {19, TaskMgr::ToJsonText(TaskMgr::Transport{100, 100, 100, foe, missing, ours})},
        // Payloads nobody can read.
        {13, "not json"},
        {14, "[1,2]"},
        {19, R"({"transportFood":"lots"})"},
        {4, ""},
    };
    for (const auto& [type, data] : tasks) Task(type, data);
    // Both tables are kept as JSON, so a change in any column of any row is caught, not only in
    // those a task is known to touch.
    auto heroes = db::ListToJson(store->GetHeros());
    auto cities = db::ListToJson(store->GetCity());
    Resolve({});
    // The names are looked up before the first draw. A draw made for a dead task would shift the
    // random sequence of the tasks behind it.
    EXPECT_EQ(drawsMade, 0);
    EXPECT_TRUE(store->GetActionTask().empty());
    EXPECT_EQ(db::ListToJson(store->GetHeros()), heroes);
    EXPECT_EQ(db::ListToJson(store->GetCity()), cities);
    // Neither the waiting messages nor the chronicle may mention a dropped task.
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(store->GetMessages().empty());
}

TEST_F(TaskTest, BattlesAndOtherTypesWaitForTheMapScreen) {
    for (int type : {3, 114, 115, 77}) Task(type, "{}");
    Resolve({});
    // The pass leaves these types stored, in the order they were added, so the last one is still
    // 77.
    auto left = store->GetActionTask();
    ASSERT_EQ(left.size(), 4u);
    EXPECT_EQ(left[3].type, 77);
}

// Adds a catalogue of two pieces and calls the search directly, without a stored task. The book is
// inserted first, so a draw of 0 picks it and 1 picks the blade.
class SearchTest : public TaskTest {
  public:
    void SetUp() override {
        TaskTest::SetUp();
        Equip e1;
        e1.name = "Book";
        e1.type = 1;
        e1.add = 5;
        e1.pecent = 50;
        Equip e2;
        e2.name = "Blade";
        e2.type = 2;
        e2.add = 7;
        e2.pecent = 100;
        db::Insert(store->Db(), e1);
        db::Insert(store->Db(), e2);
        // Insert fills in the id, so it can be read only after the insertion.
        book = e1.id;
        blade = e2.id;
    }
    // City and hero are read afresh for each run, so edits made by a test beforehand count. The
    // flag is true for the player's search and false for a computer hero's.
    void Run(std::vector<int> draws, bool addMessage) {
        ScriptedRng rng(std::move(draws));
        City c = CityRow(mine);
        Hero h = HeroRow(ours);
        AIManager(*store, rng).Search(c, h, addMessage);
        EXPECT_EQ(rng.Left(), 0u);
    }
    // Joins text, date and hero name with bars so that one string comparison covers all three.
    // This is the lasting record, separate from the waiting messages that Pending reads.
    std::vector<std::string> Chronicle() {
        std::vector<std::string> out;
        for (const auto& m : store->GetMessages()) {
            out.push_back(m.data.value_or("") + "|" + m.date.value_or("") + "|" +
                          m.name.value_or(""));
        }
        return out;
    }
    // A piece with no row in the city's store counts as 0.
    int Stock(int equip) {
        for (const auto& row : store->GetCityEquips(mine))
            if (row.equip == equip) return row.count;
        return 0;
    }
    int book = 0, blade = 0;
};

// The first draw chooses the kind of find: 0 nothing, 2 money, 3 food, and 1 leads on to a second
// draw against the hero's wit.
TEST_F(SearchTest, ThePlayersSearch) {
    const std::string failed = "<87>|180年1月|Ours";
    struct Case {
        const char* name;
        std::function<void(SearchTest&)> setup;
        std::vector<int> draws;
        std::vector<Msg> pending;
        std::vector<std::string> chronicle;
        std::function<void(SearchTest&)> check;
    };
    auto none = [](SearchTest&) {};
    // Here -1 stands for the hero or city of the fixture, whose ids exist only once SetUp has run,
    // and 0 for anyone or nowhere. The wanderer starts as a leader so that the cases can tell who
    // keeps the rank.
    auto vagrant = [](int finder, int city) {
        return [finder, city](SearchTest& t) {
            t.AddHero("Wanderer", 0, city == -1 ? t.mine : city, 30, [&](Hero& h) {
                h.finder = finder == -1 ? t.ours : finder;
                h.leader = 1;
            });
        };
    };
    // Money and food are the draw plus 10: 9 gives 19, 0 gives 10. After a first draw of 1, a
    // second of 0 leads to the wanderers, 1 or 59 to equipment, and 60, equal to the wit, to
    // nothing. The book's pecent of 50 lets 49 find it and 50 miss it.
    const Case cases[] = {
        {"nothing found", none, {0}, {}, {failed}, none},
        {"money",
         none,
         {2, 9},
         {{0, 111, "<88>19"}},
         {},
         [](SearchTest& t) { EXPECT_EQ(t.CityRow(t.mine).money, 1019); }},
        {"food",
         none,
         {3, 0},
         {{0, 111, "<89>10"}},
         {},
         [](SearchTest& t) { EXPECT_EQ(t.CityRow(t.mine).food, 5010); }},
        {"a draw of wit or more", none, {1, 60}, {}, {failed}, none},
        {"equipment found",
         none,
         {1, 59, 0, 49},
         {{0, 111, "找到“Book”"}},
         {},
         [](SearchTest& t) { EXPECT_EQ(t.Stock(t.book), 1); }},
        {"equipment missed",
         none,
         {1, 59, 0, 50},
         {},
         {failed},
         [](SearchTest& t) { EXPECT_EQ(t.Stock(t.book), 0); }},
        {"the hero he was meant to find",
         vagrant(-1, -1),
         {1, 0, 0, 10},
         {{0, 111, "<85>Wanderer"}},
         {},
         [](SearchTest& t) {
             // He was inserted last, hence back(). Loyalty is 70 plus the last draw, here 10, and
             // a hero meant for this finder needs no persuading and keeps his leader flag.
             Hero w = t.store->GetHeros().back();
             EXPECT_EQ(w.country, kPlayer);
             EXPECT_EQ(w.city, t.mine);
             EXPECT_EQ(w.loyal, 80);
             EXPECT_EQ(w.leader, 1);
         }},
        {"someone else's find", vagrant(12345, -1), {1, 0, 0}, {}, {failed}, none},
        {"anyone's find, won over",
         vagrant(0, 0),
         {1, 0, 0, 59, 29},
         {{0, 111, "<86>Wanderer"}},
         {},
         [](SearchTest& t) {
             // Without a set finder an extra draw decides, 59 winning and 60 not. The next draw,
             // 29, makes loyalty 99, and this time the leader flag is cleared.
             Hero w = t.store->GetHeros().back();
             EXPECT_EQ(w.country, kPlayer);
             EXPECT_EQ(w.city, t.mine);
             EXPECT_EQ(w.loyal, 99);
             EXPECT_EQ(w.leader, 0);
         }},
        {"anyone's find, not won", vagrant(0, -1), {1, 0, 0, 60}, {}, {failed}, none},
        {"nobody wandering", none, {1, 0}, {}, {failed}, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.setup(*this);
        Run(c.draws, true);
        std::vector<Msg> expected;
        // The id in the table is ignored: what the player's search reports belongs to the
        // searching hero.
        for (auto m : c.pending) expected.push_back({ours, m.type, m.text});
        EXPECT_EQ(Messages(), expected);
        EXPECT_EQ(Chronicle(), c.chronicle);
        c.check(*this);
    }
}

TEST_F(SearchTest, WanderersOfTheCityComeBeforeThoseOfNowhere) {
    AddHero("Here", 0, mine, 30);
    AddHero("Nowhere", 0, 0, 30, [&](Hero& h) { h.finder = ours; });
    // Here is at index 0 and Nowhere at 1, so the third draw picks the latter. Since ours is his
    // finder, only the loyalty draw follows.
    Run({1, 0, 1, 0}, true);
    EXPECT_EQ(PendingTexts(), std::vector<std::string>{"<85>Nowhere"});
}

TEST_F(SearchTest, AComputerHeroWearsWhatHeFindsIfTheSlotIsFree) {
    Run({1, 1, 1, 0}, false);  // the blade (type 2, +7)
    Hero h = HeroRow(ours);
    EXPECT_EQ(h.equip2, blade);
    // The blade's 7 is added to strength 70 at once, and the piece does not pass into the city's
    // store.
    EXPECT_EQ(h.strength, 77);
    EXPECT_EQ(Stock(blade), 0);
    EXPECT_TRUE(Pending().empty());

    // With the slot taken the piece stays in the city's store.
    SetUp();
    // Any value other than 0 marks the slot as taken; 99 need not exist in the catalogue.
    EditHero(ours, [](Hero& h) { h.equip2 = 99; });
    Run({1, 1, 1, 0}, false);
    EXPECT_EQ(HeroRow(ours).strength, 70);
    EXPECT_EQ(Stock(blade), 1);

    // A failed computer search leaves no trace.
    SetUp();
    Run({0}, false);
    EXPECT_TRUE(store->GetMessages().empty());
}

TEST_F(SearchTest, AnEmptyCatalogueEndsTheSearchSilently) {
    db::DeleteAll<Equip>(store->Db());
    // There is no third draw, as there is nothing to pick from, and even the usual entry for a
    // failed search is left out.
    Run({1, 1}, true);
    EXPECT_TRUE(Pending().empty());
    EXPECT_TRUE(store->GetMessages().empty());
}

}  // namespace
