/*
 * Checks how a BattleData record is turned into JSON text and read back, which is how a battle is
 * handed on. The piece lists are optional, and the tests keep two states apart: an absent or null
 * list means no saved pieces, while an empty array is a saved list with nothing in it. Round trips
 * alone would not notice a key renamed on both sides, so one test compares with hand-written JSON.
 * Input of the wrong shape must throw db::JsonError.
 */
#include "data/battle_data.h"

#include <gtest/gtest.h>

namespace {

TEST(BattleDataJson, FreshRecordHasNoPieceLists) {
    BattleData fresh;
    std::string text = ToJsonText(fresh);
    // One search covers all three lists, as their keys all end in "Pieces".
    EXPECT_EQ(text.find("Pieces"), std::string::npos) << text;
    BattleData back = BattleDataFromText(text);
    EXPECT_EQ(back.DayNum, 1);
    EXPECT_TRUE(back.attHeroId.empty());
    EXPECT_TRUE(back.deffHeroId.empty());
    EXPECT_FALSE(back.myPieces);
    EXPECT_FALSE(back.oppPieces);
    EXPECT_FALSE(back.diePieces);
    // The defence rewrite writes the lists as null: still no pieces.
    EXPECT_FALSE(BattleDataFromText(R"({"myPieces":null,"DayNum":2})").myPieces);
}

TEST(BattleDataJson, EmptyListsAreASavedBattleWithoutPieces) {
    auto b = BattleDataFromText(R"({"myPieces":[],"oppPieces":[],"diePieces":[]})");
    // Asserted before the list is dereferenced on the next line.
    ASSERT_TRUE(b.myPieces);
    EXPECT_TRUE(b.myPieces->empty());
}

TEST(BattleDataJson, SavedBattleRoundTrips) {
    BattleData b;
    b.DayNum = 7;
    b.deffBattle = true;
    b.attHeroId = {3, 9};
    b.deffHeroId = {12};
    b.attFood = 500;
    b.attCityId = 4;
    b.deffCityId = 5;
    // Fields not set here keep their defaults and take part in the comparison of the whole piece
    // below.
    Piece p;
    p.x = 2;
    p.y = 40;
    p.heroId = 3;
    p.arm = 6;
    p.type = 2;
    p.soldiers = 800;
    p.maxSoldiers = 1000;
    p.moveAble = true;
    b.myPieces = std::vector<Piece>{p};
    // Set but empty, while oppPieces is left unset; the checks at the end show that both states
    // survive.
    b.diePieces = std::vector<Piece>{};
    BattleData back = BattleDataFromText(ToJsonText(b));
    EXPECT_EQ(back.DayNum, 7);
    EXPECT_TRUE(back.deffBattle);
    EXPECT_EQ(back.attHeroId, (std::vector<int>{3, 9}));
    ASSERT_TRUE(back.myPieces);
    EXPECT_EQ(back.myPieces->at(0), p);
    EXPECT_FALSE(back.oppPieces);
    ASSERT_TRUE(back.diePieces);
}

// Wrong kinds are refused at each depth: the whole text, a field, a list element and a field of a
// piece. One bad element, as in [1,"a"], rejects the whole record.
TEST(BattleDataJson, MalformedRecordsAreRefused) {
    for (const char* bad :
         {"", "[1]", R"({"attHeroId":"x"})", R"({"attHeroId":[1,"a"]})", R"({"myPieces":{}})",
          R"({"myPieces":[{"x":"left"}]})", R"({"deffBattle":[]})"}) {
        EXPECT_THROW(BattleDataFromText(bad), db::JsonError) << bad;
    }
}

}  // namespace

namespace {

// The hand-off record's key names and value kinds, written out from the rules: a battle saved by
// one version is read by the next, so a renamed key must fail here and not only in a round trip.
TEST(BattleDataJson, KeysAndValueKindsAreTheRecordsOwn) {
    BattleData b;
    b.DayNum = 3;
    b.deffBattle = true;
    b.attHeroId = {11};
    b.deffHeroId = {12, 13};
    b.attFood = 400;
    b.attCityId = 5;
    b.deffFood = 300;
    b.deffCityId = 6;
    // The values are positional, so this line depends on the field order of Piece; the expected
    // JSON below names each of them.
    Piece p{1, 2, 11, 3, 1, 700, 900, 80, 4, 60, true};
    b.myPieces = std::vector<Piece>{p};
    b.oppPieces = std::vector<Piece>{};
    b.diePieces = std::vector<Piece>{};
    // Parsed again so that the layout of the text plays no part in the comparison.
    db::Json j = db::Json::parse(ToJsonText(b));
    const db::Json expected = db::Json::parse(R"({
        "DayNum": 3, "deffBattle": true, "attHeroId": [11], "deffHeroId": [12, 13],
        "attFood": 400, "attCityId": 5, "deffFood": 300, "deffCityId": 6,
        "myPieces": [{"x": 1, "y": 2, "heroId": 11, "arm": 3, "type": 1, "soldiers": 700,
                      "maxSoldiers": 900, "strength": 80, "lv": 4, "wit": 60, "moveAble": true}],
        "oppPieces": [], "diePieces": []})");
    EXPECT_EQ(j, expected) << j.dump();
    // The flags must be written as true or false and not as 0 or 1.
    EXPECT_TRUE(j["deffBattle"].is_boolean());
    EXPECT_TRUE(j["myPieces"][0]["moveAble"].is_boolean());

    // And the same text, written by hand, reads back into the record.
    BattleData read = BattleDataFromJson(expected);
    EXPECT_EQ(read.DayNum, 3);
    EXPECT_EQ(read.deffHeroId, (std::vector<int>{12, 13}));
    EXPECT_EQ(read.deffFood, 300);
    ASSERT_TRUE(read.myPieces);
    EXPECT_EQ(read.myPieces->at(0), p);
}

}  // namespace
