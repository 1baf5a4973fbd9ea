// The enemy hero lists and the four schemes, from the order to the month's outcome.
#include "commands/rules/enemy_hero.h"

#include "command_fixture.h"

using namespace commands;

namespace {

// Fills the command fixture's cities with rulers, subjects, a captive, a wanderer and a hero
// without a ruler, then checks who reaches the two enemy lists. The scheme test goes further:
// LeaveScheme stores a task, AIManager resolves it with scripted draws, and the case's check reads
// the resulting rows. SetUp stores the new hero ids in the members, so they hold good only until
// it runs again. The members are public because the checks are lambdas that reach them through an
// EnemyTest reference.
class EnemyTest : public CommandTest {
  public:
    void SetUp() override {
        CommandTest::SetUp();
        ours = AddHero("刘备", kPlayer, beiping, 70, [](Hero& h) {
            h.leader = 1;
            h.wit = 80;
        });
        // Kingdom 3 is listed first among the rulers, so its rows come first.
        sun = AddHero("孙坚", 3, julu, 80, [](Hero& h) { h.leader = 1; });
        cao = AddHero("曹操", 2, ji, 90, [](Hero& h) {
            h.leader = 1;
            h.arm = 3;
            h.lv = 9;
        });
        // Loyalty 10 is the figure the discord case counts down from: 10 - 4 = 6.
        zhang = AddHero("张辽", 2, ji, 85, [](Hero& h) {
            h.loyal = 10;
            h.wit = 30;
        });
        AddHero("夏侯惇", 2, ji, 88, [](Hero& h) { h.capture = 1; });  // held captive
        huang = AddHero("黄盖", 3, julu, 60);
        AddHero("流民", 0, nanpi, 30);
        AddHero("无主", 4, nanpi, 30);  // a kingdom without a ruler
    }
    int ours = 0, sun = 0, cao = 0, zhang = 0, huang = 0;
};

TEST_F(EnemyTest, EnemyHeroesAreGroupedByRuler) {
    std::vector<std::pair<int, std::string>> rows;
    for (const EnemyHero& e : EnemyHeroList(*store)) rows.push_back({e.id, e.monarch});
    EXPECT_EQ(rows, (std::vector<std::pair<int, std::string>>{
                        {sun, "孙坚"}, {huang, "孙坚"}, {cao, "曹操"}, {zhang, "曹操"}}));
    // Index 2 is the first row of the second group, after the two rows of kingdom 3.
    EnemyHero c = EnemyHeroList(*store)[2];
    EXPECT_EQ(c.name, "曹操");
    EXPECT_EQ(c.arm, 3);
    EXPECT_EQ(c.lv, 9);
    EXPECT_EQ(c.leader, 1);
    EXPECT_EQ(c.soldiers, 0) << "only the row's own fields are filled";
}

TEST_F(EnemyTest, TheRulerListTakesEveryOtherRulerCaptiveOrNot) {
    EditHero(cao, [](Hero& h) { h.capture = 1; });
    std::vector<int> ids;
    // The text passed in comes back as every row's monarch, in place of a ruler's name.
    for (const EnemyHero& e : EnemyLeaderHeroList(*store, "<129>")) {
        ids.push_back(e.id);
        EXPECT_EQ(e.monarch, "<129>");
    }
    EXPECT_EQ(ids, (std::vector<int>{sun, cao}));
    // A captive ruler leads no rows of heroes of his own.
    for (const EnemyHero& e : EnemyHeroList(*store)) EXPECT_NE(e.id, cao);
}

// One scheme: the order code given to LeaveScheme, the task type it must store, and what the store
// must show after the month.
struct SchemeCase {
    const char* name;
    int actionType;
    int taskType;
    std::vector<int> draws;  // the month's draws, all passing
    std::function<void(EnemyTest&)> check;
};

TEST_F(EnemyTest, SchemesLeaveTasksThatTheMonthResolves) {
    const std::vector<SchemeCase> cases = {
        {"discord",
         kDiscord,
         13,
         {0, 99, 0},
         [](EnemyTest& t) { EXPECT_EQ(t.HeroRow(t.zhang).loyal, 10 - 4); }},
        {"solicit",
         kSolicit,
         14,
         {0, 99, 0, 0},
         [](EnemyTest& t) {
             // Success changes both the kingdom and the place: 张辽 moves from 蓟 to the acting
             // hero's city.
             EXPECT_EQ(t.HeroRow(t.zhang).country, kPlayer);
             EXPECT_EQ(t.HeroRow(t.zhang).city, t.beiping);
         }},
        {"incite",
         kIncite,
         15,
         {0, 99, 0, 0},
         [](EnemyTest& t) {
             // 曹操 stands in 蓟: the rising fails after all.
             EXPECT_EQ(t.HeroRow(t.zhang).country, 2);
             // The failure is still reported, as a text waiting for the player.
             EXPECT_EQ(t.PendingTexts(), std::vector<std::string>{"<94>"});
         }},
        {"capitulate",
         kCapitulate,
         16,
         {0},
         [](EnemyTest& t) {
             // Kingdom 2: one city, two free heroes, a ruler of less wit.
             EXPECT_EQ(t.CityRow(t.ji).country, kPlayer);
             EXPECT_EQ(t.HeroRow(t.cao).country, kPlayer);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its heroes as they were before the last month changed them. The target
        // is picked after this call because SetUp assigns the ids anew.
        SetUp();
        // Capitulation is aimed at the ruler, the other three schemes at his subject.
        int target = c.actionType == kCapitulate ? cao : zhang;
        CommandResult r = LeaveScheme(*store, c.actionType, ours, target);
        EXPECT_TRUE(r.tip);
        // 刘备 rules his kingdom: he answers as the ruler, not with a general's "<103>".
        EXPECT_EQ(Said(r), LocalizationManager::GetInstance().Text("rulerSchemeTip"));
        EXPECT_EQ(HeroRow(ours).action, 0);
        ASSERT_EQ(Tasks().size(), 1u);
        EXPECT_EQ(Tasks()[0].type, c.taskType);
        EXPECT_EQ(Tasks()[0].sign, 0);
        EXPECT_EQ(*Tasks()[0].data, TaskMgr::ToJsonText(TaskMgr::EnemyData{ours, target}));
        EXPECT_EQ(HeroRow(zhang).country, 2) << "nothing changes before the month ends";

        ScriptedRng rng(c.draws);
        AIManager(*store, rng).DoActionTask();
        // Nothing left over means the month took every draw the case lists, so a scheme that
        // stopped at an earlier test would show here.
        EXPECT_EQ(rng.Left(), 0u);
        EXPECT_TRUE(Tasks().empty());
        c.check(*this);
    }
}

TEST_F(EnemyTest, TwoHeroesAgainstOneTargetLeaveTwoTasks) {
    int second = AddHero("孙乾", kPlayer, beiping);
    EXPECT_TRUE(LeaveScheme(*store, kSolicit, ours, zhang).done());
    EXPECT_TRUE(LeaveScheme(*store, kSolicit, second, zhang).done());
    EXPECT_EQ(Tasks().size(), 2u);
    // Code 5 is no scheme: the order is refused, and the count below stays at 2 because no task is
    // written.
    EXPECT_TRUE(LeaveScheme(*store, 5, ours, zhang).refused());
    EXPECT_EQ(SchemeTaskType(0), 0);
    EXPECT_EQ(Tasks().size(), 2u);
}

}  // namespace
