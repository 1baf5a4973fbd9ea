#include "data/battle_data.h"

#include <gtest/gtest.h>

namespace {

TEST(BattleDataJson, FreshRecordHasNoPieceLists) {
    BattleData fresh;
    std::string text = ToJsonText(fresh);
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

TEST(BattleDataJson, MalformedRecordsAreRefused) {
    for (const char* bad :
         {"", "[1]", R"({"attHeroId":"x"})", R"({"attHeroId":[1,"a"]})", R"({"myPieces":{}})",
          R"({"myPieces":[{"x":"left"}]})", R"({"deffBattle":[]})"}) {
        EXPECT_THROW(BattleDataFromText(bad), db::JsonError) << bad;
    }
}

}  // namespace
