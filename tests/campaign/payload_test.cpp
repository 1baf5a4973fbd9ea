// The JSON payloads of action tasks and the battle record they carry.
#include <gtest/gtest.h>

#include "campaign/task_mgr.h"

namespace {

// Turns task payloads and battle records into JSON text and back without a database. Written texts
// are compared exactly, while reading is tested for what it accepts, what it fills in, and what it
// refuses with db::JsonError. The battle record tests then follow its three piece lists, where a
// list that is absent and one that is empty must stay distinct through a save and load.
TEST(Payloads, WrittenInFieldOrderAndReadBack) {
    EXPECT_EQ(TaskMgr::ToJsonText(TaskMgr::Data{12, 3}), R"({"heroId":12,"cityId":3})");
    EXPECT_EQ(TaskMgr::ToJsonText(TaskMgr::EnemyData{5, 9}), R"({"heroId":5,"enemyHeroId":9})");
    TaskMgr::Transport t{100, 200, 300, 4, 5, 6};
    // The text is compared letter for letter, so the field order and the spelling of
    // transportSolders are both part of the format.
    EXPECT_EQ(
        TaskMgr::ToJsonText(t),
        R"({"transportFood":100,"transportSolders":200,"transportMoney":300,"startCityId":4,"endCityId":5,"heroId":6})");
    EXPECT_EQ(TaskMgr::TransportFromText(TaskMgr::ToJsonText(t)), t);
    // The extra parentheses around the expected value keep the macro from splitting it at the
    // comma inside the braces.
    EXPECT_EQ(TaskMgr::DataFromText(TaskMgr::ToJsonText(TaskMgr::Data{12, 3})),
              (TaskMgr::Data{12, 3}));
    EXPECT_EQ(TaskMgr::EnemyDataFromText(TaskMgr::ToJsonText(TaskMgr::EnemyData{5, 9})),
              (TaskMgr::EnemyData{5, 9}));
}

TEST(Payloads, LenientWhereTheFormatAllowsIt) {
    // Decimal texts, unknown keys, missing keys (0), spacing.
    EXPECT_EQ(TaskMgr::DataFromText(R"( { "cityId" : "7", "heroId": 2, "extra": [1] } )"),
              (TaskMgr::Data{2, 7}));
    // A missing key and an explicit null give the same result, 0, so neither counts as an error.
    EXPECT_EQ(TaskMgr::EnemyDataFromText(R"({"heroId":4})"), (TaskMgr::EnemyData{4, 0}));
    EXPECT_EQ(TaskMgr::EnemyDataFromText(R"({"heroId":4,"enemyHeroId":null})"),
              (TaskMgr::EnemyData{4, 0}));
}

TEST(Payloads, RefusedWithAClearError) {
    struct Case {
        const char* text;
        const char* says;
    };
    // says is a fragment the error must contain: broken syntax and a wrong outermost type have
    // their own wording, while a bad value must name its key. 99999999999 is a whole number but
    // does not fit a 32-bit int, so it is refused rather than cut.
    const Case cases[] = {
        {"", "not valid JSON"},
        {"{\"heroId\":1", "not valid JSON"},
        {"[1,2]", "expected an object"},
        {"\"heroId\"", "expected an object"},
        {R"({"heroId":"twelve"})", "heroId"},
        {R"({"heroId":1.5})", "heroId"},
        {R"({"heroId":99999999999})", "heroId"},
        {R"({"heroId":1e24})", "heroId"},
        {R"({"heroId":-1000004099276460824344773})", "heroId"},
        {R"({"heroId":{"a":1}})", "heroId"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            TaskMgr::DataFromText(c.text);
            // Reached only when nothing was thrown; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "accepted";
        } catch (const db::JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(TaskMgr::TransportFromText(R"({"transportFood":true,"heroId":[]})"),
                 db::JsonError);
    EXPECT_THROW(TaskMgr::HeroFromText(R"({"name":{"x":1}})"), db::JsonError);
}

TEST(Payloads, TheCapturedRulerTravelsAsAWholeHero) {
    Hero h;
    h.id = 7;
    h.name = "刘备";
    h.country = 3;
    h.capture = 1;
    Hero back = TaskMgr::HeroFromText(TaskMgr::ToJsonText(h));
    // Comparing the JSON also covers the fields left at their defaults, and the name shows that
    // non-ASCII text survives.
    EXPECT_EQ(db::ToJson(back), db::ToJson(h));
}

TEST(BattleRecord, FreshRecordHasNoPieceLists) {
    // This record is shared by the whole process, so the checks hold only while no earlier test
    // has changed it.
    const BattleData& current = TaskMgr::GetInstance().battleData;
    EXPECT_EQ(current.DayNum, 1);
    EXPECT_TRUE(current.attHeroId.empty());
    EXPECT_TRUE(current.deffHeroId.empty());

    BattleData fresh;
    std::string text = ToJsonText(fresh);
    // Lists that are not set are left out of the text altogether, not written as null.
    EXPECT_EQ(text.find("Pieces"), std::string::npos);
    BattleData back = BattleDataFromText(text);
    EXPECT_EQ(back.DayNum, 1);
    EXPECT_FALSE(back.myPieces || back.oppPieces || back.diePieces);
}

TEST(BattleRecord, NullAbsentAndEmptyPieceLists) {
    BattleData nulls =
        BattleDataFromText(R"({"DayNum":3,"myPieces":null,"oppPieces":null,"diePieces":null})");
    EXPECT_FALSE(nulls.myPieces || nulls.oppPieces || nulls.diePieces);
    EXPECT_EQ(nulls.DayNum, 3);

    // Empty arrays are a battle saved without pieces, not a battle not yet begun.
    BattleData saved = BattleDataFromText(R"({"myPieces":[],"oppPieces":[],"diePieces":[]})");
    // The lists must be present before the next line dereferences one, hence ASSERT and not
    // EXPECT.
    ASSERT_TRUE(saved.myPieces && saved.oppPieces && saved.diePieces);
    EXPECT_TRUE(saved.myPieces->empty());
}

TEST(BattleRecord, PiecesRoundTrip) {
    BattleData b;
    b.deffBattle = true;
    b.attHeroId = {1, 2, 3};
    b.deffHeroId = {9};
    b.attFood = 5000;
    b.attCityId = 4;
    b.deffCityId = 8;
    // Filled by position, so reordering the fields of Piece would silently change what this piece
    // means.
    Piece p{3, 49, 2, 6, 1, 800, 1000, 90, 12, 70, true};
    b.myPieces = std::vector<Piece>{p};
    b.oppPieces = std::vector<Piece>{};
    b.diePieces = std::vector<Piece>{p, p.Clone()};
    BattleData back = BattleDataFromText(ToJsonText(b));
    EXPECT_EQ(back.attHeroId, b.attHeroId);
    EXPECT_EQ(back.deffHeroId, b.deffHeroId);
    EXPECT_TRUE(back.deffBattle);
    ASSERT_TRUE(back.myPieces && back.oppPieces && back.diePieces);
    EXPECT_EQ(*back.myPieces, *b.myPieces);
    EXPECT_TRUE(back.oppPieces->empty());
    EXPECT_EQ(back.diePieces->size(), 2u);
    // A wrong type deep inside a list element is refused with the same exception as one at the top
    // level.
    EXPECT_THROW(BattleDataFromText(R"({"myPieces":[{"x":"left"}]})"), db::JsonError);
    EXPECT_THROW(BattleDataFromText(R"({"attHeroId":{"a":1}})"), db::JsonError);
}

}  // namespace
