// The four factor tables pinned against the values of the battle rules, written out here a
// second time: the battle reference in these tests reads the production tables, so a changed
// factor would otherwise pass every other test.
#include <gtest/gtest.h>

#include <string>

#include "battle/rule.h"

namespace {

using Table = float[6][8];

// clang-format off
const Table kAttack = {
    {1.0f, 0.0f, 0.2f, 1.2f, 1.3f, 1.0f, 1.0f, 1.0f},
    {1.0f, 0.0f, 1.0f, 0.8f, 1.2f, 1.3f, 1.3f, 1.1f},
    {0.6f, 0.0f, 1.5f, 0.6f, 0.4f, 1.0f, 1.0f, 1.0f},
    {1.6f, 0.0f, 0.2f, 1.5f, 1.5f, 1.5f, 1.6f, 1.5f},
    {1.0f, 1.0f, 0.2f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
    {1.5f, 0.0f, 0.2f, 0.8f, 0.6f, 1.0f, 1.0f, 1.0f}};
// Rows are arms 1 to 6 and columns terrain types 0 to 7, as in the other tables.
const Table kDefence = {
    {1.0f, 0.0f, 0.2f, 1.15f, 1.3f, 1.5f, 1.5f, 1.3f},
    {1.0f, 0.0f, 0.2f, 0.8f, 1.3f, 1.5f, 1.5f, 1.3f},
    {0.8f, 0.0f, 1.5f, 0.8f, 0.8f, 1.5f, 1.5f, 1.3f},
    {1.2f, 0.0f, 0.2f, 1.2f, 1.2f, 1.5f, 1.5f, 1.3f},
    {1.0f, 0.0f, 0.2f, 1.0f, 1.0f, 1.5f, 1.5f, 1.3f},
    {1.5f, 0.0f, 0.2f, 0.8f, 0.5f, 1.5f, 1.5f, 1.3f}};
// Column 2 is zero except for arm 3, which has 1.5 there.
const Table kMove = {
    {1.0f, 0.0f, 0.0f, 1.4f, 1.4f, 1.0f, 1.0f, 1.0f},
    {1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
    {0.6f, 0.0f, 1.5f, 0.4f, 0.4f, 0.6f, 0.6f, 0.6f},
    {1.4f, 0.0f, 0.0f, 1.4f, 1.4f, 1.4f, 1.4f, 1.4f},
    {1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
    {1.5f, 0.0f, 0.0f, 0.8f, 0.5f, 1.0f, 1.0f, 1.0f}};
// Unlike in kMove, arm 2 also has a nonzero factor in column 2.
const Table kReach = {
    {1.0f, 0.0f, 0.0f, 1.2f, 1.2f, 1.0f, 1.0f, 1.0f},
    {2.0f, 0.0f, 2.0f, 2.0f, 1.5f, 2.0f, 2.0f, 2.0f},
    {0.5f, 0.0f, 2.0f, 0.4f, 0.4f, 1.2f, 1.2f, 1.1f},
    {1.4f, 0.0f, 0.0f, 1.4f, 1.4f, 1.6f, 1.6f, 1.4f},
    {1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
    {1.5f, 0.0f, 0.0f, 0.8f, 0.5f, 1.3f, 1.3f, 1.2f}};
// clang-format on

struct Pinned {
    const char* name;
    // References to whole arrays, so a game table of another size or element type would not
    // compile here.
    const Table& rules;
    const Table& game;
};

TEST(FactorTables, EveryValueIsTheRulesValue) {
    const Pinned tables[] = {{"atfact", kAttack, Rule::atfact},
                             {"dffact", kDefence, Rule::dffact},
                             {"movecaculate", kMove, Rule::movecaculate},
                             {"SubduModu", kReach, Rule::SubduModu}};
    for (const Pinned& t : tables)
        for (int arm = 1; arm <= 6; ++arm)
            for (int terrain = 0; terrain < 8; ++terrain) {
                // Names the table, arm and terrain of a failing value, which the two bare numbers
                // would not reveal.
                SCOPED_TRACE(std::string(t.name) + " arm " + std::to_string(arm) + " terrain " +
                             std::to_string(terrain));
                // Exact comparison works because both sides are plain floats; a tolerance could
                // hide a small change to a factor.
                EXPECT_EQ(t.game[arm - 1][terrain], t.rules[arm - 1][terrain]);
                // Checks the lookup as well as the data: Factor takes the arm counted from 1, so
                // arm 3 on terrain 2 in movecaculate must read row index 2 and give 1.5.
                EXPECT_EQ(Rule::Factor(t.game, arm, terrain), t.rules[arm - 1][terrain]);
            }
}

}  // namespace
