// Captives won over (decided at the month's end), exiled and executed; the ruler's succession and
// a city's chief.
#include "commands/rules/captives.h"

#include "command_fixture.h"
#include "commands/rules/personnel.h"

using namespace commands;

namespace {

// Checks the rules for captives directly on the store, without any dialog: two keepers try to win
// a man over, the month's end decides, and captives are exiled or executed. The tests after it use
// the plain command fixture for the succession and for naming a chief. Persuasion only leaves a
// task behind, so its outcome can be read only after the task run with scripted draws.
class CaptiveTest : public CommandTest {
  public:
    void SetUp() override {
        // The base fixture is set up first so that the heroes are added to a store that is ready.
        CommandTest::SetUp();
        keeper = AddHero("诸葛亮", kPlayer, beiping, 40, [](Hero& h) { h.wit = 95; });
        second = AddHero("庞统", kPlayer, beiping, 30, [](Hero& h) { h.wit = 90; });
        captive = AddHero("于禁", 2, beiping, 20, [](Hero& h) {
            h.capture = 1;
            h.leader = 0;
            h.wit = 40;
        });
    }
    // Only ids are kept, because the records change under the commands and are read again for
    // every check.
    int keeper = 0, second = 0, captive = 0;
};

TEST_F(CaptiveTest, TwoPersuadersLeaveTwoTasksAndTheMonthDecides) {
    CommandResult r = ActionDrop(*store, keeper, captive);
    EXPECT_TRUE(r.tip);
    EXPECT_EQ(r.heroId, keeper);
    EXPECT_EQ(Said(r), "<55>");
    EXPECT_TRUE(ActionDrop(*store, second, captive).done());
    EXPECT_EQ(HeroRow(keeper).action, 0);
    EXPECT_EQ(HeroRow(second).action, 0);
    EXPECT_EQ(HeroRow(captive).capture, 1) << "nothing is decided yet";

    // Each attempt uses up its persuader at once and leaves a task holding the pair of persuader
    // and captive, in the order given.
    auto tasks = Tasks();
    ASSERT_EQ(tasks.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(tasks[i].type, 18);
        EXPECT_EQ(tasks[i].sign, 0);
        EXPECT_EQ(TaskMgr::EnemyDataFromText(*tasks[i].data),
                  (TaskMgr::EnemyData{i == 0 ? keeper : second, captive}));
    }

    // The first persuader wins him over (draw 0); the second finds him no longer captive.
    ScriptedRng rng({0});
    AIManager(*store, rng).DoActionTask();
    EXPECT_EQ(rng.Left(), 0u);
    Hero won = HeroRow(captive);
    EXPECT_EQ(won.capture, 0);
    EXPECT_EQ(won.country, kPlayer);
    EXPECT_TRUE(Tasks().empty());
}

TEST_F(CaptiveTest, ExileFreesHimInTheSameCityAndExecutionRemovesHim) {
    // A second captive lets exile and execution each have their own man in the same city.
    int other = AddHero("张郃", 2, beiping, 60, [](Hero& h) { h.capture = 1; });
    CommandResult exiled = Exile(*store, captive);
    EXPECT_EQ(Said(exiled), "<56>");
    EXPECT_EQ(exiled.heroId, captive);
    Hero free = HeroRow(captive);
    EXPECT_EQ(free.city, beiping);
    // An exiled man belongs to country 0 but stays in beiping, so only his country and captivity
    // change, not his place.
    EXPECT_EQ(free.country, 0);
    EXPECT_EQ(free.capture, 0);
    EXPECT_EQ(free.leader, 0);

    CommandResult killed = Kill(*store, other);
    EXPECT_EQ(Said(killed), "<57>");
    EXPECT_EQ(killed.heroName, "张郃") << "the tip keeps his face after the record is gone";
    EXPECT_FALSE(HeroExists(other));
    // One captive was freed and the other deleted, so the city holds none.
    EXPECT_TRUE(store->GetCityCaptureHero(beiping).empty());
    // Neither costs the keeper anything.
    EXPECT_EQ(HeroRow(keeper).action, 1);
    EXPECT_TRUE(Tasks().empty());
    // A freed man cannot be won over as a captive any more.
    EXPECT_TRUE(ActionDrop(*store, keeper, captive).refused());
    EXPECT_EQ(HeroRow(keeper).action, 1);
}

TEST_F(CommandTest, ANewRulerComesFromTheLostRulersKingdomAndTheTaskGoes) {
    int lost = AddHero("刘备", kPlayer, xiangping, 70, [](Hero& h) { h.capture = 1; });
    int heir = AddHero("刘禅", kPlayer, beiping, 10, [](Hero& h) { h.imgid = 77; });
    int general = AddHero("关羽", kPlayer, xiangping, 95);
    // 糜芳 is the strongest at 99 and belongs to the right kingdom, so only his captivity keeps him
    // off the list. That leaves 95 and then 10.
    int caught = AddHero("糜芳", kPlayer, xiangping, 99, [](Hero& h) { h.capture = 1; });
    int foe = AddHero("曹操", 2, ji, 90, [](Hero& h) { h.leader = 1; });
    Hero asTask = HeroRow(lost);
    asTask.leader = 0;
    ActionTask task;
    task.type = TaskType::kRulerLost;
    task.data = TaskMgr::ToJsonText(asTask);
    store->AddTask(task);
    // An unrelated search task stands beside the succession, to show that choosing a ruler removes
    // its own task and no other.
    ActionTask other;
    other.type = TaskType::kSearch;
    other.data = TaskMgr::ToJsonText(TaskMgr::Data{general, xiangping});
    store->AddTask(other);

    std::vector<int> offered;
    for (const Hero& h : SuccessorCandidates(*store, task)) offered.push_back(h.id);
    EXPECT_EQ(offered, (std::vector<int>{general, heir})) << "free heroes, strongest first";
    (void)caught;

    // 曹操 is a leader of another country, so he is refused and both tasks stay in place.
    EXPECT_TRUE(ChangeLeader(*store, foe, task).refused());
    EXPECT_EQ(Tasks().size(), 2u);

    // The weakest candidate is picked on purpose: the order by strength is only how they are
    // offered and does not bind the choice.
    CommandResult r = ChangeLeader(*store, heir, task);
    EXPECT_EQ(Said(r), "<66>");
    EXPECT_EQ(r.heroId, heir);
    EXPECT_EQ(HeroRow(heir).leader, 1);
    // The king's record holds its own copy of the name and the image id, so both must change along
    // with the id.
    King king = *store->GetKing();
    EXPECT_EQ(king.kingid, heir);
    EXPECT_EQ(king.kingname, "刘禅");
    EXPECT_EQ(king.imgid, 77);
    EXPECT_EQ(king.country, kPlayer);
    ASSERT_EQ(Tasks().size(), 1u);
    EXPECT_EQ(Tasks()[0].type, TaskType::kSearch);
}

TEST_F(CommandTest, AChiefIsNamed) {
    int hero = AddHero("荀彧", kPlayer, beiping);
    CommandResult r = Chief(*store, hero, beiping);
    EXPECT_EQ(Said(r), "<67>");
    EXPECT_FALSE(r.tip);
    // The result names the city whose chief changed and asks for no tip.
    EXPECT_EQ(r.refreshCity, beiping);
    EXPECT_EQ(CityRow(beiping).chief, hero);
}

}  // namespace
