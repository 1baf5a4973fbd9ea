// What stands still while the battle is paused: the weather and the pieces that may still move
// stop under the pause dialog (and ask for no frames, so the loop sleeps) and go on from where
// they stood when it closes; the weather moves in steps a few times a second.
#include <limits>

#include "engine/anim/animator.h"
#include "framework/ui/dialog_keys.h"
#include "tests/battlescreen/battle_screen_fixture.h"

namespace {

using battlescreen_test::BattleScreenTest;

TEST_F(BattleScreenTest, WeatherAndPiecesStandStillUnderThePauseDialog) {
    const int keys = dialog_keys::Install(engine::Engine::Get().Events());
    PlayingPanel* p = OpenBattle(Battle(2, 2));
    ASSERT_TRUE(RunToPlayerPhase(p));
    p->Flow()->Weather = 3;  // snow
    p->ShowWeather();
    engine::GameObject* snow = p->Owner()->FindDeep("SnowNode");
    ASSERT_NE(snow, nullptr);
    engine::GameObject* sheet = snow->FindDeep("Texture");
    ASSERT_NE(sheet, nullptr);
    auto* weather = snow->GetComponent<engine::Animator>();
    ASSERT_NE(weather, nullptr);
    ui.RunSeconds(0.5);
    EXPECT_FALSE(weather->WantsFrames()) << "the weather steps on a timer, not every frame";
    engine::Vec2 at = sheet->Rect().anchoredPosition;
    ui.RunSeconds(1.0);
    EXPECT_NE(sheet->Rect().anchoredPosition.y, at.y) << "the snow falls";

    // A piece that may move plays its loop.
    engine::Animator* piece = nullptr;
    for (PieceScript* v : p->myPieceList)
        if (auto* a = v->Owner()->GetComponentInChildren<engine::Animator>(true))
            if (a->Looping()) piece = a;
    ASSERT_NE(piece, nullptr);

    ui.Click("SettingBtn");
    ui.RunSeconds(0.6);
    ASSERT_TRUE(UI().IsRegistered("BackDialog"));
    at = sheet->Rect().anchoredPosition;
    float pieceAt = piece->StateTime();
    ui.RunSeconds(1.0);
    EXPECT_EQ(sheet->Rect().anchoredPosition.y, at.y) << "no snow falls under the pause dialog";
    EXPECT_EQ(piece->StateTime(), pieceAt);
    EXPECT_FALSE(piece->WantsFrames());
    EXPECT_EQ(piece->NextChangeIn(), std::numeric_limits<double>::infinity())
        << "nor a frame at its next key";

    ui.PressKey(engine::Key::Escape);
    ui.RunSeconds(0.6);
    ASSERT_FALSE(UI().IsRegistered("BackDialog"));
    EXPECT_NE(sheet->Rect().anchoredPosition.y, at.y) << "the snow falls again";
    EXPECT_NE(piece->StateTime(), pieceAt);
    EXPECT_LE(piece->NextChangeIn(), 0.15) << "it asks for a frame at its next picture again";
    engine::Engine::Get().Events().RemoveKeyListener(keys);
}

}  // namespace
