// The month-end chain and the battle outcome over the store, row by row: a dropped march gives
// its food back, a battle left at its tip or part-way resumes with the defenders and food it had,
// and a realm that has fallen stays fallen when the game is closed at the tip that says so.
// "Restart" is the chain run again over what the store holds.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "battle/battle_flow.h"
#include "battle/outcome.h"
#include "campaign/campaign_fixture.h"
#include "campaign/task_mgr.h"
#include "month_end/month_end_rules.h"
#include "support/scripted_rng.h"
#include "tests/battle/flow_fixture.h"

namespace {

class MonthEndStore;

struct Case {
    const char* name;
    // Plays the steps up to the moment the game is left (closed, or killed).
    std::function<void(MonthEndStore&)> play;
    // What the store must hold after the chain has run again.
    std::function<void(MonthEndStore&)> check;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class MonthEndStore : public CampaignTest, public ::testing::WithParamInterface<Case> {
  public:
    void SetUp() override {
        CampaignTest::SetUp();
        beiping = AddCity("北平", kPlayer, "2", [](City& c) { c.food = 4700; });
        ji = AddCity("蓟", 2, "1", [](City& c) { c.food = 13566; });
        zhang = AddHero("张飞", kPlayer, beiping, 80, [](Hero& h) {
            h.soldiers = 900;
            h.action = 0;  // used up by the march
        });
        zhangLiao = AddHero("张辽", 2, ji, 85, [](Hero& h) { h.soldiers = 700; });
        xuHuang = AddHero("徐晃", 2, ji, 75, [](Hero& h) { h.soldiers = 1100; });
        AddHero("曹操", 2, ji, 60, [](Hero& h) {
            h.leader = 1;
            h.action = 0;  // has acted: not among the defenders
        });
    }

    // The player's march from 北平 on 蓟 with 300 food, taken from 北平's 5000.
    void March() {
        BattleData b;
        b.attCityId = beiping;
        b.deffCityId = ji;
        b.attHeroId = {zhang};
        b.attFood = 300;
        ActionTask t;
        t.type = TaskType::kAttack;
        t.data = ToJsonText(b);
        store->AddTask(t);
    }
    // Kingdom 2's attack from 蓟 on 北平, carrying all of 蓟's food, defenders not yet chosen.
    void Attack() {
        BattleData b;
        b.deffBattle = true;
        b.attCityId = ji;
        b.deffCityId = beiping;
        b.attHeroId = {zhangLiao, xuHuang};
        b.attFood = 13566;
        EditCity(ji, [](City& c) { c.food = 0; });
        ActionTask t;
        t.type = TaskType::kDefence;
        t.data = ToJsonText(b);
        store->AddTask(t);
    }
    std::vector<ActionTask> Stored(int type) { return store->GetActionTasks(type); }
    BattleData StoredBattle(int type) {
        auto tasks = Stored(type);
        return tasks.empty() ? BattleData{} : BattleDataFromText(tasks[0].data.value_or("{}"));
    }
    // The first day of the march's battle, both sides played by the battle AI, then (when
    // `saved`) the day change that saves it into the task.
    void FirstDay(const month_end::March& march, bool saved) {
        Rng rng(11);
        BattleFlow flow(*store, rng);
        flow.InitData(march.battle, march.task, flowtest::OpenField(8));
        for (bool myAI : {true, false}) {
            PhaseOrder order = flow.BeginPhase(myAI);
            for (const Move& m : order.Decide()) flow.PlayMove(m);
            if (myAI) flow.Turn();
        }
        ASSERT_FALSE(flow.AfterComputerPhase().has_value()) << "the battle ended on day one";
        if (!saved) return;
        flow.NextDay();
        ASSERT_FALSE(flow.RefreshFood().end.has_value());
    }
    static std::vector<int> Ids(const std::vector<Hero>& heroes) {
        std::vector<int> ids;
        for (const Hero& h : heroes) ids.push_back(h.id);
        return ids;
    }

    int beiping = 0, ji = 0, zhang = 0, zhangLiao = 0, xuHuang = 0;
    std::optional<month_end::March> first;  // the march as its tip first showed it
    std::string firstTask;                  // and its task's text then
};

// The march's battle as the tip showed it: 蓟's two free heroes, the better-manned first, and
// all of 蓟's food; 蓟's granary emptied into it once.
void ExpectPreparedMarch(MonthEndStore& t, const BattleData& b) {
    EXPECT_EQ(b.deffHeroId, (std::vector<int>{t.xuHuang, t.zhangLiao}));
    EXPECT_EQ(b.deffFood, 13566);
    EXPECT_EQ(b.attFood, 300);
    EXPECT_EQ(b.attHeroId, std::vector<int>{t.zhang});
    EXPECT_EQ(t.CityRow(t.ji).food, 0);
    EXPECT_EQ(t.CityRow(t.beiping).food, 4700);
}

void LeftAtTheTip(MonthEndStore& t) {
    t.March();
    t.first = month_end::NextMarch(*t.store);
    ASSERT_TRUE(t.first && t.first->kind == month_end::March::Battle);
    t.firstTask = t.Stored(TaskType::kAttack).at(0).data.value_or("");
}

void ResumesAsFirstShown(MonthEndStore& t) {
    ASSERT_TRUE(t.first);
    std::optional<month_end::March> again = month_end::NextMarch(*t.store);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->kind, month_end::March::Battle);
    EXPECT_EQ(again->task.id, t.first->task.id);
    ExpectPreparedMarch(t, again->battle);
    ASSERT_EQ(t.Stored(TaskType::kAttack).size(), 1u);
    EXPECT_EQ(t.Stored(TaskType::kAttack)[0].data, t.firstTask) << "the task is not rewritten";
}

const Case kCases[] = {
    {"a march on a city already the player's gives its food back",
     [](MonthEndStore& t) {
         t.March();
         t.EditCity(t.ji, [&](City& c) { c.country = MonthEndStore::kPlayer; });
     },
     [](MonthEndStore& t) {
         EXPECT_FALSE(month_end::NextMarch(*t.store).has_value());
         EXPECT_EQ(t.CityRow(t.beiping).food, 5000) << "4700 left + the 300 it carried";
         EXPECT_EQ(t.CityRow(t.ji).food, 13566);
         EXPECT_TRUE(t.Stored(TaskType::kAttack).empty());
         EXPECT_EQ(t.HeroRow(t.zhang).city, t.beiping);
     }},
    {"an attack on a city the player lost gives its food back to its source",
     [](MonthEndStore& t) {
         t.Attack();
         t.EditCity(t.ji, [](City& c) { c.food = 250; });  // a harvest meanwhile
         t.EditCity(t.beiping, [](City& c) { c.country = 3; });
     },
     [](MonthEndStore& t) {
         EXPECT_FALSE(month_end::NextDefence(*t.store).has_value());
         EXPECT_EQ(t.CityRow(t.ji).food, 250 + 13566);
         EXPECT_EQ(t.CityRow(t.beiping).food, 4700);
         EXPECT_TRUE(t.Stored(TaskType::kDefence).empty());
     }},
    {"a march's battle left at its tip", LeftAtTheTip, ResumesAsFirstShown},
    {"a march's battle left on its first day, before the day was saved",
     [](MonthEndStore& t) {
         LeftAtTheTip(t);
         if (t.first) t.FirstDay(*t.first, false);
     },
     ResumesAsFirstShown},
    {"a march's battle left after its first day was saved",
     [](MonthEndStore& t) {
         LeftAtTheTip(t);
         if (t.first) t.FirstDay(*t.first, true);
     },
     [](MonthEndStore& t) {
         BattleData saved = t.StoredBattle(TaskType::kAttack);
         std::optional<month_end::March> again = month_end::NextMarch(*t.store);
         ASSERT_TRUE(again.has_value());
         EXPECT_EQ(again->battle.DayNum, 2);
         EXPECT_TRUE(again->battle.myPieces.has_value());
         EXPECT_EQ(again->battle.myPieces, saved.myPieces);
         EXPECT_EQ(again->battle.oppPieces, saved.oppPieces);
         EXPECT_EQ(again->battle.deffHeroId, (std::vector<int>{t.xuHuang, t.zhangLiao}));
         EXPECT_EQ(again->battle.deffFood, saved.deffFood);
         EXPECT_GT(again->battle.deffFood, 13000) << "one day eaten of 13566";
         EXPECT_EQ(t.CityRow(t.ji).food, 0);
         EXPECT_EQ(t.CityRow(t.beiping).food, 4700);
     }},
    {"a defence with its defenders chosen, left before the battle opened",
     [](MonthEndStore& t) {
         t.Attack();
         std::optional<month_end::Defence> d = month_end::NextDefence(*t.store);
         ASSERT_TRUE(d && d->NeedsDefenders());
         ASSERT_TRUE(month_end::ChooseFirstDefenders(*t.store, *d));
     },
     [](MonthEndStore& t) {
         std::optional<month_end::Defence> d = month_end::NextDefence(*t.store);
         ASSERT_TRUE(d.has_value());
         EXPECT_FALSE(d->NeedsDefenders());
         EXPECT_EQ(d->battle.deffHeroId, std::vector<int>{t.zhang});
         EXPECT_EQ(d->battle.deffFood, 4700);
         EXPECT_EQ(d->battle.attFood, 13566);
         EXPECT_EQ(t.CityRow(t.beiping).food, 0);
         EXPECT_EQ(t.CityRow(t.ji).food, 0);
     }},
    {"the realm-fallen tip left open",
     [](MonthEndStore& t) {
         t.Attack();
         std::optional<month_end::Defence> d = month_end::NextDefence(*t.store);
         ASSERT_TRUE(d.has_value());
         ASSERT_TRUE(month_end::ChooseFirstDefenders(*t.store, *d));
         ActionTask task = t.Stored(TaskType::kDefence).at(0);
         BattleEndState lost;  // 北平, the player's last city, falls
         lost.playerWon = false;
         lost.myType = 1;
         lost.oppFood = 9000;
         ScriptedRng rng;
         BattleOutcome out = ApplyBattleOutcome(*t.store, rng, task,
                                                BattleDataFromText(task.data.value_or("{}")), lost);
         ASSERT_TRUE(out.realmFallen);
         // The game is closed here, with the tip on the screen.
     },
     [](MonthEndStore& t) {
         EXPECT_FALSE(t.store->GetKing().has_value()) << "no campaign to continue";
         EXPECT_TRUE(t.Stored(TaskType::kDefence).empty());
         EXPECT_FALSE(month_end::NextDefence(*t.store).has_value());
         EXPECT_FALSE(month_end::NextMarch(*t.store).has_value());
     }},
};

TEST_P(MonthEndStore, AfterTheGameIsLeftTheChainFindsTheStoreAsItShould) {
    GetParam().play(*this);
    if (HasFatalFailure()) return;
    GetParam().check(*this);
}

INSTANTIATE_TEST_SUITE_P(Chain, MonthEndStore, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             bool up = true;
                             for (char ch : std::string(info.param.name)) {
                                 if (ch == ' ' || ch == '\'' || ch == ',' || ch == '-') {
                                     up = true;
                                     continue;
                                 }
                                 name += up ? static_cast<char>(std::toupper(ch)) : ch;
                                 up = false;
                             }
                             return name;
                         });

}  // namespace
