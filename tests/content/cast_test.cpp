// The shipped cast against what a reader of the novel expects, and the cast checker against
// copies of it with each kind of fault put back in.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>

#include "cast_checker.h"

namespace {

// Loads the three files afresh on each call, so a test may change its scenario without affecting
// another.
content::Scenario ShippedCast() {
    const std::string dir = std::string(TAVROSK_TEST_ASSETS) + "/";
    // A file that cannot be opened yields empty text, which CheckScenario then reports as not
    // being JSON.
    auto read = [&](const char* name) {
        std::ifstream in(dir + name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    };
    content::ScenarioFiles files{"HeroBAK2.json",      read("HeroBAK2.json"), "CityBAK.json",
                                 read("CityBAK.json"), "Equip.json",          read("Equip.json")};
    content::Scenario s;
    auto faults = content::CheckScenario(files, &s);
    // The streamed front() is evaluated only when the expectation fails, and then there is at
    // least one fault to show.
    EXPECT_TRUE(faults.empty()) << faults.front();
    return s;
}

// The reference points into s.heroes, so it holds only while that vector is neither resized nor
// destroyed.
Hero& Named(content::Scenario& s, const std::string& name) {
    for (auto& h : s.heroes)
        if (h.name == name) return h;
    ADD_FAILURE() << name << " is not in the cast";
    // The failure above does not stop the test, so callers still need a hero they can write to.
    // The static one outlives the call.
    static Hero none;
    return none;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

TEST(ShippedCast, IsAsTheNovelRemembersIt) {
    content::Scenario s = ShippedCast();
    ASSERT_FALSE(s.heroes.empty());
    auto faults = content::CheckCast("HeroBAK2.json", s);
    EXPECT_TRUE(faults.empty()) << Join(faults);
}

TEST(ShippedCast, TheGreatestWarriorHasTheHighestLevel) {
    content::Scenario s = ShippedCast();
    const Hero& lvBu = Named(s, "吕布");
    for (const auto& h : s.heroes) {
        if (h.id == lvBu.id) continue;
        // Another hero may equal his level but not exceed it.
        EXPECT_LE(h.lv, lvBu.lv) << h.name.value_or("");
    }
}

struct CastFault {
    const char* label;
    // Changes the scenario in place, after the unspoiled cast has been found free of faults.
    std::function<void(content::Scenario&)> spoil;
    std::vector<std::string> expected;  // each must appear in one fault line
};

// A failing row is named in the output.
void PrintTo(const CastFault& c, std::ostream* os) {
    *os << c.label;
}

class CastChecker : public ::testing::TestWithParam<CastFault> {};

TEST_P(CastChecker, NamesTheHeroAndTheFault) {
    content::Scenario s = ShippedCast();
    // Without this baseline a fault already in the shipped cast could pass for the one the row
    // puts in.
    ASSERT_TRUE(content::CheckCast("HeroBAK2.json", s).empty());
    GetParam().spoil(s);
    auto faults = content::CheckCast("HeroBAK2.json", s);
    ASSERT_FALSE(faults.empty());
    std::string all = Join(faults);
    // Extra faults are allowed, since one change can break several rules. A part holds no line
    // break, so a match lies within a single line.
    for (const auto& part : GetParam().expected) {
        EXPECT_NE(all.find(part), std::string::npos) << "no fault mentions \"" << part << "\" in\n"
                                                     << all;
    }
}

// Each row pushes values past a limit of the checker: strength 70 is under 88 and wit 75 under 90.
// The renamed hero is expected without an id, because the checker then has only the listed name to
// print.
const CastFault kCastFaults[] = {
    {"WuLandGeneralsAtSea",
     [](content::Scenario& s) {
         // None of these seven is listed under arm 3, so each must give its own line.
         for (const char* n : {"周瑜", "吕蒙", "甘宁", "周泰", "凌统", "徐盛", "丁奉"})
             Named(s, n).arm = 3;
     },
     {"(周瑜): arm 3", "(吕蒙): arm 3", "(甘宁): arm 3", "(周泰): arm 3", "(凌统): arm 3",
      "(徐盛): arm 3", "(丁奉): arm 3"}},
    {"RulerRankedByTitle",
     [](content::Scenario& s) {
         // Each level adds 20 to the battle figure. The expected text leaves out the rank numbers,
         // so it does not depend on the rest of the cast.
         Named(s, "刘表").lv = 10;
         Named(s, "陶谦").lv = 9;
     },
     {"(刘表): ranks", "(陶谦): ranks", "lower half"}},
    {"RulerJustInTheUpperHalf",
     [](content::Scenario& s) { Named(s, "张鲁").lv = 7; },
     {"(张鲁): ranks", "lower half"}},
    {"WarriorTooWeak",
     [](content::Scenario& s) { Named(s, "许褚").strength = 70; },
     {"(许褚): strength 70"}},
    {"StrategistTooDull",
     [](content::Scenario& s) { Named(s, "庞统").wit = 75; },
     {"(庞统): wit 75"}},
    {"NamedHeroMissing",
     [](content::Scenario& s) { Named(s, "丁奉").name = "丁封"; },
     {"Hero 丁奉: is missing"}},
};

// GoogleTest makes the label part of the test name, so labels must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Faults, CastChecker, ::testing::ValuesIn(kCastFaults),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
