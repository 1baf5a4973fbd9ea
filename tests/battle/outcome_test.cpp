// The four outcomes of a decided battle, over a small campaign: the player (kingdom 1) holds
// 襄平 (1) and 北平 (2); kingdom 2 holds 蓟 (3) and 南皮 (4); kingdom 3 holds only 巨鹿 (5).

#include "battle/outcome.h"

#include <gtest/gtest.h>

#include <map>

#include "campaign/task_mgr.h"
#include "db/table.h"
#include "framework/localization_manager.h"
#include "support/scripted_rng.h"
#include "support/test_db.h"

namespace {

using testing_support::MakeCity;
using testing_support::MakeHero;

// A test starts from a fresh store in memory and asks for heroes by name and cities by number. `H`
// and `C` read the row again on every call, so an expectation after `ApplyBattleOutcome` sees what
// was stored, not an object kept from before.
class OutcomeTest : public ::testing::Test {
  protected:
    // Some tests call this again inside a loop: it replaces the store, so the next case has the
    // same five cities and no heroes or tasks. `ids` is not emptied, so a name must be added again
    // before `H` or `P` uses it, or it gives an id from the old store.
    void SetUp() override {
        testing_support::UseShippedTexts(1);  // the outcome lines' Simplified forms
        store = testing_support::MemoryStore();
        // The store numbers the cities in the order they are inserted and the tests use those
        // numbers directly, so a city put in front would shift all of them.
        for (City c : {MakeCity("襄平", 1), MakeCity("北平", 1), MakeCity("蓟", 2),
                       MakeCity("南皮", 2), MakeCity("巨鹿", 3)}) {
            c.food = 1000;
            db::Insert(store->Db(), c);
        }
        King king;
        king.id = 1;
        king.country = 1;
        king.model = 1;
        king.year = 190;
        king.month = 4;
        db::Insert(store->Db(), king);
    }
    void SetModel(int model) {
        King k = *store->GetKing();
        k.model = model;
        store->UpdateKing(k);
    }
    // The insert fills in `h.id`, so the name can only be noted after it. Adding a name again
    // points `ids` at the newer row.
    int Add(const std::string& name, int country, int city, int strength, int leader = 0) {
        Hero h = MakeHero(name, country, city, strength);
        h.leader = leader;
        db::Insert(store->Db(), h);
        ids[name] = h.id;
        return h.id;
    }
    Hero H(const std::string& name) { return *store->GetHero(ids.at(name)); }
    City C(int id) { return *store->GetCityDetial(id); }
    // Only the hero and his side are set. In these battles the player's pieces are on side 1 and
    // the enemy's on side 2.
    Piece P(const std::string& name, int side) {
        Piece p;
        p.heroId = ids.at(name);
        p.type = side;
        return p;
    }
    // The march has to be in the store, because the tests check whether the outcome removed it.
    // Type 114 is used when the player defends, 3 when he attacks.
    ActionTask Task(const BattleData& b) {
        ActionTask t;
        t.type = b.deffBattle ? 114 : 3;
        t.data = ToJsonText(b);
        store->AddTask(t);
        return t;
    }
    static BattleData Battle(bool deff, int att, int deff_) {
        BattleData b;
        b.deffBattle = deff;
        b.attCityId = att;
        b.deffCityId = deff_;
        return b;
    }

    std::unique_ptr<DataService> store;
    std::map<std::string, int> ids;
};

// The beaten kingdom still has city 4, which becomes the refuge for its ruler, for heroes who
// escape the draw and for those who never fought.
TEST_F(OutcomeTest, TakingACityOfAKingdomWithOtherCitiesLetsItsRulerEscape) {
    Add("刘备", 1, 1, 80, 1);
    Add("关羽", 1, 1, 90);
    Add("张飞", 1, 1, 90);
    Add("曹操", 2, 3, 10, 1);
    Add("张辽", 2, 3, 50);
    Add("许褚", 2, 3, 50);
    Add("荀彧", 2, 3, 30);  // never on the field: moves to the refuge
    BattleData b = Battle(false, 1, 3);
    ActionTask task = Task(b);
    BattleEndState end;
    end.playerWon = true;
    end.myType = 1;
    end.myFood = 300;
    end.oppFood = 200;
    end.myLiving = {P("关羽", 1)};
    end.dead = {P("曹操", 2), P("张辽", 2), P("张飞", 1), P("许褚", 2)};
    // 张辽 50 < 51: captured; 许褚 50 < 50 fails. The ruler draws nothing.
    ScriptedRng rng({51, 50});
    BattleOutcome out = ApplyBattleOutcome(*store, rng, task, b, end);

    EXPECT_EQ(out.kind, OutcomeKind::AttGameWin);
    EXPECT_EQ(out.message, "我军占领蓟，“张辽”被俘虏～");
    // Four heroes are in `dead` but only two draw: the enemy ruler goes free without one, and 张飞
    // is on the winning side. The draws are used in the order of `dead`, 51 for 张辽 and 50 for 许褚.
    EXPECT_EQ(rng.Draws(), 2);
    EXPECT_EQ(C(3).country, 1);
    EXPECT_EQ(C(3).food, 1000 + 300 + 200);
    EXPECT_EQ(C(1).food, 1000) << "the source keeps what it has";
    EXPECT_EQ(H("曹操").city, 4);
    EXPECT_EQ(H("曹操").capture, 0);
    EXPECT_EQ(H("曹操").leader, 1);
    EXPECT_EQ(H("张辽").capture, 1);
    EXPECT_EQ(H("张辽").city, 3) << "held prisoner in the conquered city";
    EXPECT_EQ(H("许褚").city, 4);
    EXPECT_EQ(H("荀彧").city, 4);
    EXPECT_EQ(H("关羽").city, 3) << "the living attackers move in";
    EXPECT_EQ(H("张飞").city, 1) << "a destroyed attacker stays home";
    EXPECT_TRUE(store->GetActionTask().empty());
    EXPECT_EQ(out.captured, std::vector<int>{ids["张辽"]});
}

// With no city left to flee to, the heroes of the fallen city are drawn for although `dead` is
// empty, and here the ruler draws like the others. The message names no prisoners. The king's
// `model` sets the bound of the draw.
TEST_F(OutcomeTest, TakingAKingdomsLastCityCapturesOrFreesEveryHeroThere) {
    struct Case {
        int model;
        int bound;
    };
    for (Case c : {Case{1, 160}, Case{2, 200}, Case{3, 1000}}) {
        SCOPED_TRACE(c.model);
        SetUp();
        // `SetUp` writes a king of model 1, so the model has to be set after it.
        SetModel(c.model);
        Add("关羽", 1, 2, 90);
        Add("袁绍", 3, 5, 60, 1);
        Add("颜良", 3, 5, 99);
        BattleData b = Battle(false, 2, 5);
        ActionTask task = Task(b);
        BattleEndState end;
        end.playerWon = true;
        end.myType = 1;
        end.myLiving = {P("关羽", 1)};
        // The city's heroes strongest first. 颜良: bound - 1 is the highest draw, 99 < bound - 1;
        // the ruler: 60 < 61.
        ScriptedRng rng({c.bound - 1, 61});
        BattleOutcome out = ApplyBattleOutcome(*store, rng, task, b, end);
        EXPECT_EQ(out.message, "我军攻占巨鹿～");
        EXPECT_EQ(H("袁绍").leader, 0);
        EXPECT_EQ(H("袁绍").capture, 1);
        // A prisoner keeps his old country; `capture` alone marks him as held.
        EXPECT_EQ(H("袁绍").country, 3);
        EXPECT_EQ(H("颜良").capture, 1);
        EXPECT_EQ(C(5).country, 1);
        EXPECT_EQ(H("关羽").city, 5);
    }
    // A strong hero that escapes the draw goes free in the city.
    SetUp();
    // Capture needs a strength below the draw, and 150 < 150 is false. He stays in city 5 but gets
    // country 0, so he belongs to none of the kingdoms.
    Add("颜良", 3, 5, 150);
    BattleData b = Battle(false, 2, 5);
    ActionTask task = Task(b);
    BattleEndState end;
    end.playerWon = true;
    ScriptedRng rng({150});
    ApplyBattleOutcome(*store, rng, task, b, end);
    EXPECT_EQ(H("颜良").capture, 0);
    EXPECT_EQ(H("颜良").country, 0);
    EXPECT_EQ(H("颜良").city, 5);
}

// Here the player's own fallen heroes are drawn for, and his ruler has no exemption: 70 < 71 takes
// him to city 3. Each side's remaining food goes back to its own city, 1000 + 120 and 1000 + 80.
TEST_F(OutcomeTest, ALostAttackCanCostTheRulerAndReturnsTheFood) {
    Add("刘备", 1, 1, 70, 1);
    Add("关羽", 1, 1, 159);
    Add("曹操", 2, 3, 70, 1);
    BattleData b = Battle(false, 1, 3);
    ActionTask task = Task(b);
    BattleEndState end;
    end.playerWon = false;
    end.myType = 1;
    end.myFood = 120;
    end.oppFood = 80;
    end.dead = {P("关羽", 1), P("刘备", 1)};
    // 关羽 at 159 escapes even the highest draw against 160; the ruler is taken.
    ScriptedRng rng({159, 71});
    BattleOutcome out = ApplyBattleOutcome(*store, rng, task, b, end);
    EXPECT_EQ(out.kind, OutcomeKind::AttGameOver);
    EXPECT_EQ(out.message, "我军战败，“刘备”被俘虏～");
    EXPECT_TRUE(out.rulerCaptured);
    EXPECT_EQ(H("关羽").capture, 0);
    EXPECT_EQ(H("关羽").city, 1);
    Hero ruler = H("刘备");
    EXPECT_EQ(ruler.capture, 1);
    EXPECT_EQ(ruler.leader, 0);
    EXPECT_EQ(ruler.city, 3);
    EXPECT_EQ(C(1).food, 1120);
    EXPECT_EQ(C(3).food, 1080);
    auto tasks = store->GetActionTask();
    ASSERT_EQ(tasks.size(), 1u) << "the march is gone, the ruler's loss is pending";
    EXPECT_EQ(tasks[0].type, 115);
    // The pending task carries the hero as text. That copy already has `leader` 0 and `capture` 1,
    // so it must be made after those fields change.
    Hero carried = TaskMgr::HeroFromText(tasks[0].data.value_or(""));
    EXPECT_EQ(carried.id, ruler.id);
    EXPECT_EQ(carried.leader, 0);
    EXPECT_EQ(carried.capture, 1);
}

// The draws 150 and 151 sit on either side of the limit. The limit is the same at models 1 and 3,
// so the model changes the range of the draw, not the comparison.
TEST_F(OutcomeTest, AHeldDefenceCapturesByLevelAndNeverTheRuler) {
    struct Case {
        int model;
        int draw;
        bool captured;
    };
    // Strength 150: taken when the draw is above 150; at level 3 that is 849 draws in 1000.
    for (Case c : {Case{1, 151, true}, Case{1, 150, false}, Case{3, 999, true}, Case{3, 150, false},
                   Case{2, 199, true}}) {
        SCOPED_TRACE(std::to_string(c.model) + "/" + std::to_string(c.draw));
        SetUp();
        SetModel(c.model);
        Add("刘备", 1, 1, 70, 1);
        Add("曹操", 2, 3, 10, 1);
        Add("张辽", 2, 3, 150);
        BattleData b = Battle(true, 3, 1);
        ActionTask task = Task(b);
        BattleEndState end;
        end.playerWon = true;
        end.myType = 1;
        end.myFood = 500;
        end.oppFood = 40;
        end.myLiving = {P("刘备", 1)};
        end.dead = {P("曹操", 2), P("张辽", 2)};
        // One draw serves two fallen enemies. 曹操 has a strength of only 10 and would lose almost
        // any draw, so his `capture` staying 0 shows the exemption and not luck.
        ScriptedRng rng({c.draw});
        BattleOutcome out = ApplyBattleOutcome(*store, rng, task, b, end);
        EXPECT_EQ(rng.Draws(), 1) << "the ruler draws nothing";
        EXPECT_EQ(out.message, c.captured ? "我军战胜，“张辽”被俘虏～" : "我军战胜");
        EXPECT_EQ(H("张辽").capture, c.captured ? 1 : 0);
        // A prisoner is brought to the defended city 1; one who escapes is still at home in city
        // 3.
        EXPECT_EQ(H("张辽").city, c.captured ? 1 : 3);
        EXPECT_EQ(H("曹操").capture, 0);
        EXPECT_EQ(C(1).food, 1500);
        EXPECT_EQ(C(3).food, 1040);
        EXPECT_TRUE(store->GetActionTask().empty());
    }
}

TEST_F(OutcomeTest, ALostDefenceFallsBackToTheFirstOtherCity) {
    Add("刘备", 1, 2, 70, 1);
    Add("关羽", 1, 2, 90);
    Add("简雍", 1, 2, 20);  // stayed behind: goes with the others
    Add("曹操", 2, 3, 10, 1);
    Add("张辽", 2, 3, 80);
    BattleData b = Battle(true, 3, 2);
    ActionTask task = Task(b);
    BattleEndState end;
    end.playerWon = false;
    end.myType = 1;
    end.myFood = 70;
    end.oppFood = 30;
    end.oppLiving = {P("张辽", 2)};
    end.dead = {P("关羽", 1), P("刘备", 1)};
    // 90 < 91 takes 关羽, who is then held in the lost city; 70 < 0 is false, so the ruler reaches
    // city 1.
    ScriptedRng rng({91, 0});  // 关羽 taken, the ruler escapes
    BattleOutcome out = ApplyBattleOutcome(*store, rng, task, b, end);
    EXPECT_EQ(out.kind, OutcomeKind::DeffGameOver);
    EXPECT_FALSE(out.realmFallen);
    EXPECT_EQ(out.message, "北平失守，我军败走襄平，“关羽”被俘虏～");
    EXPECT_EQ(out.refreshCityId, 1);
    EXPECT_EQ(H("关羽").capture, 1);
    EXPECT_EQ(H("关羽").city, 2);
    EXPECT_EQ(H("刘备").city, 1);
    EXPECT_EQ(H("简雍").city, 1);
    EXPECT_EQ(H("张辽").city, 2) << "the victors move in";
    EXPECT_EQ(C(2).country, 2);
    // The loser's remaining 70 stays in the fallen city and the victor's 30 goes home to city 3. A
    // city taken by the player receives both remainders instead.
    EXPECT_EQ(C(2).food, 1070);
    EXPECT_EQ(C(3).food, 1030);
    EXPECT_FALSE(out.rulerCaptured);
    EXPECT_TRUE(store->GetActionTask().empty());
}

// Handing city 2 to kingdom 2 makes city 1 the player's last. The fall is settled without a draw:
// the 70 food and 刘备 in `dead` leave no trace, and the task and the king are removed.
TEST_F(OutcomeTest, LosingTheLastCityEndsTheRealmAndWritesNothingElse) {
    City two = C(2);
    two.country = 2;
    store->UpdateCity(two);
    Add("刘备", 1, 1, 70, 1);
    Add("曹操", 2, 3, 10, 1);
    BattleData b = Battle(true, 3, 1);
    ActionTask task = Task(b);
    BattleEndState end;
    end.playerWon = false;
    end.myType = 1;
    end.myFood = 70;
    end.oppLiving = {P("曹操", 2)};
    end.dead = {P("刘备", 1)};
    ScriptedRng rng;
    BattleOutcome out = ApplyBattleOutcome(*store, rng, task, b, end);
    EXPECT_TRUE(out.realmFallen);
    EXPECT_EQ(out.message, "襄平失守，我方势力灭亡，请重新来过～");
    EXPECT_EQ(rng.Draws(), 0);
    EXPECT_EQ(C(1).country, 1);
    EXPECT_EQ(C(1).food, 1000);
    EXPECT_EQ(H("刘备").capture, 0);
    EXPECT_TRUE(store->GetActionTask().empty());
    EXPECT_FALSE(store->GetKing().has_value()) << "the campaign ends with the outcome's commit";
    EndLostCampaign(*store);  // the tip dismissed: nothing left to end
    EXPECT_FALSE(store->GetKing().has_value());
}

TEST_F(OutcomeTest, AnOutcomeThatFailsWritesNothing) {
    Add("关羽", 1, 1, 10);
    BattleData b = Battle(false, 1, 99);  // a city that does not exist
    ActionTask task = Task(b);
    BattleEndState end;
    end.dead = {P("关羽", 1)};
    // 100 is above 关羽's strength of 10, so this draw would capture him. `capture` still 0 and the
    // task still stored show that a failure leaves no part of the outcome behind.
    ScriptedRng rng({100});
    EXPECT_THROW(ApplyBattleOutcome(*store, rng, task, b, end), std::runtime_error);
    EXPECT_EQ(H("关羽").capture, 0);
    EXPECT_EQ(store->GetActionTask().size(), 1u);
}

// An empty list gives an empty text without the leading comma, so the victory line can stand
// alone. The language is a shared setting that lasts until the next switch, so it is set before
// each group of checks.
TEST(CapturedPart, QuotesEachNameInTheDisplayLanguagesOwnWords) {
    testing_support::UseShippedTexts(1);
    EXPECT_EQ(battle_outcome::CapturedPart({}), "");
    EXPECT_EQ(battle_outcome::CapturedPart({"甲", "乙"}), "，“甲”“乙”被俘虏～");
    testing_support::UseShippedTexts(0);
    EXPECT_EQ(battle_outcome::CapturedPart({"甲"}), "，「甲」被俘虜～");
    testing_support::UseShippedTexts(3);
    EXPECT_EQ(battle_outcome::CapturedPart({"甲", "乙"}), "「甲」「乙」が捕らえられた。");
    testing_support::UseShippedTexts(1);
    // Draws run from 0 to one below the bound, so 159 is the highest at model 1.
    EXPECT_EQ(battle_outcome::ConquestBound(1), 160);
    EXPECT_EQ(battle_outcome::ConquestBound(2), 200);
    EXPECT_EQ(battle_outcome::ConquestBound(3), 1000);
}

}  // namespace
