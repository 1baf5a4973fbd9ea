// Numbers on screen: whole values as plain digits, others shortest, and the same on the desktop
// as in the browser, whose build replaces the library's floating-point to_chars by its own
// (web/compat), run here against the desktop library.
#include "engine/core/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <string>

#include "web/compat/shortest_to_chars.h"

namespace {

template <class F>
std::string Standard(F v) {
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

template <class F>
std::string StandIn(F v) {
    char buffer[64];
    auto r = tavrosk_compat::ShortestToChars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

template <class F>
std::to_chars_result StandInChars(char* first, char* last, F v) {
    return tavrosk_compat::ShortestToChars(first, last, v);
}

struct Shown {
    double value;
    const char* text;
};

// Amounts of the amount dialogs and the custom-hero sliders: a ruler's capital of 100,000
// people, 6,000 food, the sliders' 10 and 100, halves of a split.
const Shown kShown[] = {
    {0, "0"},
    {-0.0, "0"},
    {1, "1"},
    {10, "10"},
    {100, "100"},
    {250, "250"},
    {6000, "6000"},
    {100000, "100000"},
    {100500, "100500"},
    {1000000, "1000000"},
    {12000000, "12000000"},
    {12719.5, "12719.5"},
    {57.75, "57.75"},
    {2.5, "2.5"},
    {-0.5, "-0.5"},
    {-6000, "-6000"},
};

class NumberTextTable : public ::testing::TestWithParam<Shown> {};

TEST_P(NumberTextTable, TheDesktopAndTheBrowserShowTheSame) {
    const Shown& c = GetParam();
    EXPECT_EQ(engine::NumberText(c.value), c.text);
    EXPECT_EQ(engine::NumberText(static_cast<float>(c.value)), c.text);
    EXPECT_EQ(engine::NumberTextWith(c.value, StandInChars<double>), c.text);
    EXPECT_EQ(engine::NumberTextWith(static_cast<float>(c.value), StandInChars<float>), c.text);
}

std::string ShownName(const ::testing::TestParamInfo<Shown>& info) {
    std::string name;
    for (char ch : std::string(info.param.text))
        name += ch == '-'   ? std::string("minus")
                : ch == '.' ? std::string("point")
                            : std::string(1, ch);
    return "n" + std::to_string(info.index) + "_" + name;
}

INSTANTIATE_TEST_SUITE_P(Amounts, NumberTextTable, ::testing::ValuesIn(kShown), ShownName);

// The stand-in gives what the desktop library gives, exponent forms included, for single and
// double precision.
TEST(ShortestToChars, TheStandInWritesWhatTheLibraryWrites) {
    const double values[] = {1,       10,     100,     6000,      100000,   1000000, 100500,
                             12719.5, 0.5,    0.1,     0.0001,    0.00012,  1e-7,    1.5e-7,
                             3.14159, 1e21,   1.25e22, 123456789, 57.8,     -2.5,    -100000,
                             2e5,     4.2e10, 0.3,     1.0 / 3.0, 65536.125};
    for (double v : values) {
        SCOPED_TRACE(v);
        EXPECT_EQ(StandIn(v), Standard(v));
        EXPECT_EQ(StandIn(static_cast<float>(v)), Standard(static_cast<float>(v)));
    }
}

}  // namespace
