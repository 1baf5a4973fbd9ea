/*
 * Checks how records turn into JSON and back, singly through db::FromJson and db::ToJson and in
 * bulk through the scenario and History functions built around them. Integers may arrive as
 * numbers or as text, and missing or null values fall back to defaults, while a value that is no
 * whole integer raises db::JsonError. Errors about a field or a record are expected to name it, so
 * that bad data can be found from the message alone.
 */
#include "db/json_form.h"

#include <gtest/gtest.h>

#include "data/records.h"

namespace {

TEST(JsonForm, IntegersAsTextsUnknownKeysAndMissingKeys) {
    auto j = db::Json::parse(R"({"id":"7","name":"关羽","strength":" 97","wit":75,
                                "horse":"red hare","arm":null})");
    Hero h = db::FromJson<Hero>(j);
    EXPECT_EQ(h.id, 7);
    EXPECT_EQ(h.name, "关羽");
    EXPECT_EQ(h.strength, 97);
    EXPECT_EQ(h.wit, 75);
    EXPECT_EQ(h.arm, 0);
    EXPECT_EQ(h.soldiers, 0);
    // An optional field tells absent from zero: an empty object leaves round without a value,
    // where a plain integer such as soldiers becomes 0.
    EXPECT_FALSE(db::FromJson<City>(db::Json::object()).round.has_value());
}

TEST(JsonForm, BadIntegersAreRefusedWithTheKey) {
    struct Case {
        const char* doc;
        const char* key;
    };
    // Trailing letters are refused though a leading space is not; 1.5 is not cut down to 1, and
    // 99999999999 does not fit a 32-bit integer.
    for (Case c : {Case{R"({"strength":"ninety"})", "strength"}, Case{R"({"wit":"12x"})", "wit"},
                   Case{R"({"lv":1.5})", "lv"}, Case{R"({"ap":"99999999999"})", "ap"},
                   Case{R"({"arm":[1]})", "arm"}}) {
        try {
            (void)db::FromJson<Hero>(db::Json::parse(c.doc));
            ADD_FAILURE() << c.doc << " was accepted";
        } catch (const db::JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.key), std::string::npos) << e.what();
        }
    }
}

TEST(JsonForm, AbsentTextIsNullAndRoundTrips) {
    King k;
    k.id = 1;
    k.kingname = "曹操";
    db::Json j = db::ToJson(k);
    EXPECT_TRUE(j["path"].is_null());
    King back = db::FromJson<King>(j);
    EXPECT_EQ(back.kingname, "曹操");
    EXPECT_FALSE(back.path.has_value());
}

TEST(JsonForm, ScenarioWrapperNamesTheBadRecord) {
    auto doc = db::Json::parse(R"({"RECORDS":[{"id":1},{"id":"two"}]})");
    try {
        (void)HeroJsonFromJson(doc);
        FAIL();
    } catch (const db::JsonError& e) {
        EXPECT_NE(std::string(e.what()).find("RECORDS[1]"), std::string::npos) << e.what();
    }
    EXPECT_THROW(CityJsonFromJson(db::Json::parse(R"({"rows":[]})")), db::JsonError);
}

TEST(JsonForm, HistoryRoundTrip) {
    History h;
    Hero hero;
    hero.id = 3;
    // Quotes and a backslash must survive being escaped by dump() and read again by parse().
    hero.name = "O'Brien \"the\" \\ bold";
    h.heroes.push_back(hero);
    Message m;
    m.id = 9;
    m.data = "x";
    h.messages.push_back(m);
    History back = HistoryFromJson(db::Json::parse(ToJson(h).dump()));
    ASSERT_EQ(back.heroes.size(), 1u);
    EXPECT_EQ(back.heroes[0].name, hero.name);
    ASSERT_EQ(back.messages.size(), 1u);
    EXPECT_EQ(back.messages[0].id, 9);
    EXPECT_TRUE(back.cities.empty());
}

}  // namespace
