// Loads every shipped scenario file and the packaged database and checks them; feeds broken
// copies to the checker to see that each fault names its file and record.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "content_checker.h"
#include "framework/localization_manager.h"
#include "support/test_db.h"
#include "tools/packaged_db/packaged_db.h"

namespace {

using content::ScenarioFiles;

// A file that cannot be opened gives an empty string instead of an error, so callers test for
// emptiness to report a missing file. Binary mode keeps the bytes as they are on disk.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Puts each fault on its own line, so that a failed expectation prints them all at once.
std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

struct VariantNames {
    const char* heroes;
    const char* cities;
    const char* equips;
};
// The order matters: index 0 is the base that the others are compared with and that the broken
// copies are made from, and index 2 is picked by number in a later test.
const VariantNames kVariants[] = {
    {"HeroBAK2.json", "CityBAK.json", "Equip.json"},
    {"HeroBAK_HK2.json", "CityBAK_HK.json", "Equip_HK.json"},
    {"HeroBAK_JP2.json", "CityBAK_JP.json", "Equip_JP.json"},
};

// The bare file names are stored without the directory, since they are what the fault texts show.
// The initializer is positional and must follow the member order of ScenarioFiles: name, then
// text, for heroes, cities and equipment.
ScenarioFiles Load(const VariantNames& v) {
    const std::string dir = std::string(TAVROSK_TEST_ASSETS) + "/";
    return ScenarioFiles{v.heroes, ReadFile(dir + v.heroes), v.cities, ReadFile(dir + v.cities),
                         v.equips, ReadFile(dir + v.equips)};
}

const std::string kPackagedDb = std::string(TAVROSK_GENERATED_ASSETS) + "/TavroskDB.db";

// Reads the catalogue source afresh on each call. ReadPlans throws on bad JSON or on ids out of
// order, which fails the calling test.
std::vector<Plan> CommittedPlans() {
    return packaged_db::ReadPlans(ReadFile(TAVROSK_PLAN_SOURCE));
}

TEST(ShippedScenario, EveryVariantIsSound) {
    for (const auto& v : kVariants) {
        auto files = Load(v);
        ASSERT_FALSE(files.heroText.empty()) << v.heroes << " is missing";
        ASSERT_FALSE(files.cityText.empty()) << v.cities << " is missing";
        ASSERT_FALSE(files.equipText.empty()) << v.equips << " is missing";
        // CheckScenario leaves records it cannot read out of `parsed`. Equal counts below
        // therefore show that the checker and the game's readers took the same number of records
        // from each file.
        content::Scenario parsed;
        auto faults = content::CheckScenario(files, &parsed);
        EXPECT_TRUE(faults.empty()) << Join(faults);
        // The game's own readers of the scenario files take them as they are.
        EXPECT_EQ(HeroJsonFromJson(db::Json::parse(files.heroText)).RECORDS.size(),
                  parsed.heroes.size());
        EXPECT_EQ(CityJsonFromJson(db::Json::parse(files.cityText)).RECORDS.size(),
                  parsed.cities.size());
        EXPECT_EQ(EquipJsonFromJson(db::Json::parse(files.equipText)).RECORDS.size(),
                  parsed.equips.size());
    }
}

TEST(ShippedScenario, VariantsAgreeOnEverythingButTheirTexts) {
    content::Scenario base;
    auto baseFiles = Load(kVariants[0]);
    // Asserted because a faulty base would make every comparison below meaningless.
    ASSERT_TRUE(content::CheckScenario(baseFiles, &base).empty());
    for (size_t i = 1; i < std::size(kVariants); ++i) {
        content::Scenario other;
        auto files = Load(kVariants[i]);
        // The returned faults are ignored here: the test above reports them for each variant, and
        // this one needs just the parsed records.
        content::CheckScenario(files, &other);
        auto faults = content::CompareVariants(baseFiles, base, files, other);
        EXPECT_TRUE(faults.empty()) << Join(faults);
        // A variant that is a plain copy of the base would show untranslated names.
        size_t translated = 0;
        // Heroes are paired by position, and the smaller size bounds the loop so that a variant
        // with fewer heroes is not read past its end. Each differing name adds 1.
        for (size_t k = 0; k < std::min(base.heroes.size(), other.heroes.size()); ++k)
            translated += base.heroes[k].name != other.heroes[k].name;
        // More than half must differ, which leaves room for names written alike in both languages.
        // With 5 heroes, 5 / 2 is 2, so at least 3 names have to change.
        EXPECT_GT(translated, base.heroes.size() / 2) << files.heroFile << " looks untranslated";
    }
}

TEST(ShippedScenario, LeavesRoomForUserRulersAndFollowers) {
    content::Scenario s;
    ASSERT_TRUE(content::CheckScenario(Load(kVariants[0]), &s).empty());
    // Up to 13 user-created rulers are placed, one per empty city; each draws followers from
    // the vagrant heroes of his city.
    int empty = 0;
    for (const auto& c : s.cities) {
        // Country 0 marks a city without a ruler; owned cities need no vagrant.
        if (c.country != 0) continue;
        ++empty;
        // A hero counts if he stands in this city, serves no kingdom and is not held captive. A
        // prisoner of no kingdom is not enough.
        bool vagrant = std::any_of(s.heroes.begin(), s.heroes.end(), [&](const Hero& h) {
            return h.city == c.id && h.country == 0 && h.capture == 0;
        });
        EXPECT_TRUE(vagrant) << "City " << c.id << " (" << c.name.value_or("")
                             << ") is empty and has no vagrant";
    }
    EXPECT_GE(empty, 13);
    int finders = 0, wanderers = 0;
    for (const auto& h : s.heroes) {
        finders += h.finder != 0;
        // City 0 means that the hero is in no city at all, so these are not among the vagrants
        // counted per city above.
        wanderers += h.country == 0 && h.city == 0;
    }
    EXPECT_GT(finders, 0);
    EXPECT_GT(wanderers, 0);
}

TEST(PackagedDatabase, HoldsTheFiveTablesAndTheCommittedCatalogue) {
    ASSERT_TRUE(std::filesystem::exists(kPackagedDb)) << kPackagedDb << " was not built";
    db::Database database(kPackagedDb);
    auto plans = CommittedPlans();
    // The second CheckPlans call runs only if the expectation fails, to print the faults.
    EXPECT_TRUE(content::CheckPlans(plans, TAVROSK_PLAN_SOURCE).empty())
        << Join(content::CheckPlans(plans, TAVROSK_PLAN_SOURCE));
    auto faults = content::CheckPackagedDb(database, "TavroskDB.db", plans);
    EXPECT_TRUE(faults.empty()) << Join(faults);
}

// Each stratagem shows by its id from the language files: the Simplified text is the
// catalogue's own name, and the other two languages have their own forms.
TEST(PackagedDatabase, EveryStratagemHasItsNameInTheThreeLanguages) {
    // The arguments 1, 0 and 3 select the language files. The first must stay the Simplified one,
    // as its texts are compared with the catalogue's names below.
    const auto zh = LocalizationManager::Parse(testing_support::ShippedTexts(1));
    const auto hk = LocalizationManager::Parse(testing_support::ShippedTexts(0));
    const auto jp = LocalizationManager::Parse(testing_support::ShippedTexts(3));
    auto plans = CommittedPlans();
    // Without this an empty catalogue would skip the loop and pass it unchecked.
    ASSERT_FALSE(plans.empty());
    for (const Plan& p : plans) {
        const std::string key = "plan" + std::to_string(p.id);
        SCOPED_TRACE(key);
        // Stops the test at a missing key, because the at() calls that follow would throw on it.
        ASSERT_TRUE(zh.count(key) && hk.count(key) && jp.count(key));
        EXPECT_EQ(zh.at(key), p.name.value_or(""));
    }
    // Simplified-only forms the other languages must not show.
    for (const char* key : {"plan3", "plan4", "plan9", "plan10", "plan13", "plan14", "plan16",
                            "plan17", "plan23", "plan24", "plan25", "plan26"}) {
        EXPECT_NE(hk.at(key), zh.at(key)) << key;
        EXPECT_NE(jp.at(key), zh.at(key)) << key;
    }
    // Ids count up from 1, so size() + 1 is the first number not in use: a catalogue of 30 would
    // look for plan31.
    EXPECT_FALSE(zh.count("plan" + std::to_string(plans.size() + 1)))
        << "a name for a stratagem the catalogue does not hold";
}

// A broken copy of the plain variant: the change, which file it touches, and the words that
// the fault must contain (the file and the record).
struct Breakage {
    // Printed with a failure to tell which case it was.
    const char* what;
    char file;  // 'h' heroes, 'c' cities, 'e' equipment
    // Edits the parsed document in place; the test then writes it back to text.
    std::function<void(db::Json&)> change;
    // All of these must occur in one and the same fault.
    std::vector<std::string> expected;
};

// Ids start at 1 and follow the record order, so the record is found by position without a search:
// id 12 is RECORDS[11]. The result refers into `doc`, so assigning to its fields changes the
// document.
db::Json& Rec(db::Json& doc, int id) {
    return doc["RECORDS"][static_cast<size_t>(id - 1)];
}

TEST(ContentChecker, NamesTheFileAndRecordOfEachFault) {
    const ScenarioFiles good = Load(kVariants[0]);
    // The untouched files must be free of faults, or an existing fault could be taken for the one
    // a case provokes.
    ASSERT_TRUE(content::CheckScenario(good).empty());
    // Some expected words follow from positions. Rec(d, 5) is index 4, and as its strength cannot
    // be read, the fault names it "Hero [4]" by index and not by id. Erasing index 6 removes Hero
    // 7, so Hero 8 is the one that breaks the order. The loyalty is given as the text "101" and
    // must still be read as a number and fail its range.
    const Breakage cases[] = {
        {"unknown equipment",
         'h',
         [](db::Json& d) { Rec(d, 12)["equip2"] = 999; },
         {"HeroBAK2.json", "Hero 12", "equip2 999"}},
        {"book in the weapon slot",
         'h',
         [](db::Json& d) { Rec(d, 12)["equip2"] = 23; },
         {"HeroBAK2.json", "Hero 12", "equip2 holds"}},
        {"finder out of range",
         'h',
         [](db::Json& d) { Rec(d, 250)["finder"] = 400; },
         {"HeroBAK2.json", "Hero 250", "finder 400"}},
        {"arm 7", 'h', [](db::Json& d) { Rec(d, 3)["arm"] = 7; }, {"Hero 3", "arm 7"}},
        {"loyalty 101",
         'h',
         [](db::Json& d) { Rec(d, 3)["loyal"] = "101"; },
         {"Hero 3", "loyal 101"}},
        {"text that is no number",
         'h',
         [](db::Json& d) { Rec(d, 5)["strength"] = "strong"; },
         {"HeroBAK2.json", "Hero [4]", "strength"}},
        {"officer in a foreign city",
         'h',
         [](db::Json& d) { Rec(d, 2)["city"] = 12; },
         {"Hero 2", "stands in City 12"}},
        {"second ruler",
         'h',
         [](db::Json& d) { Rec(d, 2)["leader"] = 1; },
         {"Hero 2", "second ruler of kingdom 1"}},
        {"shared portrait",
         'h',
         [](db::Json& d) { Rec(d, 9)["imgid"] = 8; },
         {"Hero 9", "imgid 8"}},
        {"gap in the ids",
         'h',
         [](db::Json& d) { d["RECORDS"].erase(6); },
         {"HeroBAK2.json", "Hero 8", "id out of order"}},
        {"one-way neighbour",
         'c',
         [](db::Json& d) { Rec(d, 1)["round"] = "2,3"; },
         {"CityBAK.json", "City 1", "city 3"}},
        {"neighbour that does not exist",
         'c',
         [](db::Json& d) { Rec(d, 15)["round"] = "14,40"; },
         {"CityBAK.json", "City 15", "city 40"}},
        {"broken neighbour entry",
         'c',
         [](db::Json& d) { Rec(d, 15)["round"] = "14,x"; },
         {"City 15", "\"x\""}},
        {"unreachable city",
         'c',
         [](db::Json& d) {
             // The link between cities 14 and 15 is cut at both ends. Cutting one end would leave
             // a one-way neighbour, which is a different fault.
             Rec(d, 15)["round"] = "";
             Rec(d, 14)["round"] = "13,24";
         },
         {"City 15", "cannot be reached"}},
        {"chief of another kingdom",
         'c',
         [](db::Json& d) { Rec(d, 13)["chief"] = 2; },
         {"CityBAK.json", "City 13", "chief Hero 2"}},
        {"farming above its cap",
         'c',
         [](db::Json& d) { Rec(d, 4)["farming"] = 999999; },
         {"City 4", "farming 999999"}},
        {"equipment of type 3",
         'e',
         [](db::Json& d) { Rec(d, 2)["type"] = 3; },
         {"Equip.json", "Equip 2", "type 3"}},
    };
    for (const auto& b : cases) {
        // Each case starts from a new copy, so the breakages do not add up.
        ScenarioFiles broken = good;
        // A reference into `broken`, so that the dump below lands in the file the case names.
        // Letters other than 'h' and 'c' select the equipment.
        std::string& text = b.file == 'h'   ? broken.heroText
                            : b.file == 'c' ? broken.cityText
                                            : broken.equipText;
        db::Json doc = db::Json::parse(text);
        b.change(doc);
        text = doc.dump();
        auto faults = content::CheckScenario(broken);
        ASSERT_FALSE(faults.empty()) << b.what << ": no fault reported";
        // One change may raise several faults. It is enough that one of them holds every expected
        // word, but words spread over different faults do not count.
        bool named = std::any_of(faults.begin(), faults.end(), [&](const std::string& f) {
            return std::all_of(b.expected.begin(), b.expected.end(), [&](const std::string& w) {
                return f.find(w) != std::string::npos;
            });
        });
        EXPECT_TRUE(named) << b.what << ": no fault names it; got\n" << Join(faults);
    }
}

TEST(ContentChecker, NamesTheRecordWhereAVariantDisagrees) {
    const ScenarioFiles baseFiles = Load(kVariants[0]);
    ScenarioFiles jp = Load(kVariants[2]);
    db::Json doc = db::Json::parse(jp.cityText);
    // Only the number of soldiers in City 7 is changed, and only in the Japanese copy.
    Rec(doc, 7)["soldiers"] = 1;
    jp.cityText = doc.dump();
    content::Scenario base, other;
    content::CheckScenario(baseFiles, &base);
    content::CheckScenario(jp, &other);
    auto faults = content::CompareVariants(baseFiles, base, jp, other);
    // Exactly one fault: the change is reported once and the translated names are not reported at
    // all. It is asserted because faults[0] is read next.
    ASSERT_EQ(faults.size(), 1u) << Join(faults);
    EXPECT_NE(faults[0].find("CityBAK_JP.json: City 7"), std::string::npos) << faults[0];
    EXPECT_NE(faults[0].find("soldiers"), std::string::npos) << faults[0];
}

TEST(ContentChecker, NamesTheFaultsOfABrokenPackagedDatabase) {
    testing_support::TempDir dir;
    const std::string path = dir.File("TavroskDB.db");
    auto plans = CommittedPlans();
    // Each pair is a statement that damages the database and the text its fault must contain.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"drop table \"MessageTask\"", "table MessageTask: is missing"},
        {"insert into \"MessageTask\"(heroid,type,data) values (1,0,'x')",
         "table MessageTask: 1 rows"},
        {"update \"Plan\" set celltype = 2 where id = 1", "Plan 1"},
        {"delete from \"Plan\" where id = 3", "table Plan"},
    };
    for (const auto& c : cases) {
        const std::string sql = c.first, expected = c.second;
        // Every round rebuilds the database at the same path, after the previous round's
        // `database` has gone out of scope. The check before the damage passes only if nothing of
        // the last round's change remains.
        packaged_db::Build(plans, path);
        db::Database database(path);
        ASSERT_TRUE(content::CheckPackagedDb(database, "copy.db", plans).empty());
        database.Execute(sql);
        auto faults = content::CheckPackagedDb(database, "copy.db", plans);
        bool named = std::any_of(faults.begin(), faults.end(), [&](const std::string& f) {
            // The expected text may follow the file name directly, or come later in a fault that
            // begins with the file name.
            return f.find(std::string("copy.db: ") + expected) != std::string::npos ||
                   (f.find("copy.db: ") == 0 && f.find(expected) != std::string::npos);
        });
        EXPECT_TRUE(named) << sql << ": got\n" << Join(faults);
    }
}

// A first record with id 2 is refused, and so is text that is not JSON. A record without an id is
// accepted, and a herotype given as the text "3" is read as the number 3.
TEST(PackagedDbBuilder, RejectsACatalogueOutOfOrder) {
    EXPECT_THROW(packaged_db::ReadPlans(R"({"RECORDS":[{"id":2,"herotype":1,"name":"x"}]})"),
                 db::JsonError);
    EXPECT_THROW(packaged_db::ReadPlans("not json"), db::JsonError);
    EXPECT_EQ(packaged_db::ReadPlans(R"({"RECORDS":[{"herotype":"3","name":"x"}]})").at(0).herotype,
              3);
}

}  // namespace
