// A hero's experience and level: one rule for the orders, the monthly turn and the battles. At
// the top level the experience still starts again, but the hero does not rise and is not told
// he did.
#include <gtest/gtest.h>

#include <ostream>

#include "battle/battle_flow.h"
#include "data/hero_level.h"
#include "support/scripted_rng.h"
#include "tests/battle/flow_fixture.h"

namespace {

struct GainCase {
    const char* name;
    int lv, exp, gain;
    int wantLv, wantExp;
    bool rose;
};

void PrintTo(const GainCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelRule : public ::testing::TestWithParam<GainCase> {};

TEST_P(LevelRule, ExperienceAndLevelAfterOneGain) {
    const GainCase& c = GetParam();
    int lv = c.lv, exp = c.exp;
    EXPECT_EQ(hero_level::GainExp(exp, lv, c.gain), c.rose);
    EXPECT_EQ(lv, c.wantLv);
    EXPECT_EQ(exp, c.wantExp);
}

INSTANTIATE_TEST_SUITE_P(
    Gains, LevelRule,
    ::testing::Values(GainCase{"below_the_threshold", 3, 40, 9, 3, 49, false},
                      GainCase{"exactly_100_is_not_past_it", 3, 95, 5, 3, 100, false},
                      GainCase{"past_100_rises_and_starts_again", 3, 99, 2, 4, 0, true},
                      GainCase{"nineteen_rises_to_the_top", 19, 100, 1, 20, 0, true},
                      GainCase{"at_the_top_only_starts_again", 20, 99, 9, 20, 0, false},
                      GainCase{"a_large_gain_rises_one_level", 5, 0, 160, 6, 0, true},
                      GainCase{"nothing_gained", 20, 100, 0, 20, 100, false}),
    [](const ::testing::TestParamInfo<GainCase>& info) { return std::string(info.param.name); });

// The battle: an attack by a hero past his experience threshold. Only a hero below the top level
// is reported as rising, and his piece shows the level he has.
struct BattleCase {
    const char* name;
    int lv;
    bool levelUp;
    int wantLv;
};

void PrintTo(const BattleCase& c, std::ostream* os) {
    *os << c.name;
}

class BattleLevel : public ::testing::TestWithParam<BattleCase> {};

TEST_P(BattleLevel, AnAttackPastTheThresholdReportsARiseOnlyBelowTheTop) {
    const BattleCase& c = GetParam();
    flowtest::Campaign camp;
    camp.AddCity(1, 1);
    camp.AddCity(2, 2);
    int mine = camp.AddHero(1, 1, 1200, 1, 70, 60, c.lv);
    int theirs = camp.AddHero(2, 2, 1200);
    Hero h = camp.HeroRow(mine);
    h.exp = 99;
    camp.store->UpdateHero(h);
    BattleData d;
    d.attCityId = 1;
    d.deffCityId = 2;
    d.attHeroId = {mine};
    d.deffHeroId = {theirs};
    d.attFood = d.deffFood = 1000;
    ScriptedRng rng;
    BattleFlow flow(*camp.store, rng);
    flow.InitData(d, camp.StoreTask(d), flowtest::OpenField(1));
    rng.Push(5);  // the experience drawn for the attack
    const Piece target = flow.oppPieceList.at(0);
    AttackOutcome a = flow.Attack(mine, target.x, target.y, 30, std::nullopt, true);
    EXPECT_EQ(a.result, 2);
    EXPECT_EQ(a.levelUp, c.levelUp);
    EXPECT_EQ(camp.HeroRow(mine).lv, c.wantLv);
    EXPECT_EQ(camp.HeroRow(mine).exp, 0);
    ASSERT_NE(flow.FindPiece(mine), nullptr);
    EXPECT_EQ(flow.FindPiece(mine)->lv, c.wantLv);
}

INSTANTIATE_TEST_SUITE_P(
    Attacks, BattleLevel,
    ::testing::Values(BattleCase{"level_3_rises", 3, true, 4},
                      BattleCase{"level_19_rises", 19, true, 20},
                      BattleCase{"level_20_stays_and_is_not_told", 20, false, 20}),
    [](const ::testing::TestParamInfo<BattleCase>& info) { return std::string(info.param.name); });

}  // namespace
