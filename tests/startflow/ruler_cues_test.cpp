// The ruler choice shows about half of the rulers at a time, so it says that the strip scrolls:
// the arrows beside it show where more rulers lie, and the line under it shows while some lie
// beyond the right edge. Played in each display language with a real drag and real taps.

#include <gtest/gtest.h>

#include "engine/ui/scroll_view.h"
#include "framework/localization_manager.h"
#include "ui_fixture.h"

namespace {

class RulerChoiceCues : public StartFlowUi, public ::testing::WithParamInterface<int> {
  public:
    RulerChoiceCues() { language = GetParam(); }

  protected:
    struct Cues {
        bool left, right, line;
    };
    Cues Shown() const {
        return {ui->IsShown("Mid/SelectKingPanel/MoreLeft"),
                ui->IsShown("Mid/SelectKingPanel/MoreRight"),
                ui->IsShown("Mid/SelectKingPanel/ScrollHint")};
    }
    float Offset() const {
        return ui->Get<engine::ScrollView>("Mid/SelectKingPanel/KingScroll").ScrollOffset().x;
    }
};

TEST_P(RulerChoiceCues, TheStripSaysItScrollsUntilItsEnd) {
    store->CopyTable(1);
    BuildScene();
    UIManager::GetInstance().ShowPanel<BasePanel>("SelectKingPanel", E_UI_Layer::Mid);
    ASSERT_TRUE(WaitFor("SelectKingPanel"));
    ui->RunFrames(2);
    const std::string last = "Mid/SelectKingPanel/KingScroll/Content/KingButton" +
                             std::to_string(store->GetLeader().size() - 1);

    // At the start: more to the right, nothing to the left.
    Cues c = Shown();
    EXPECT_FALSE(c.left);
    EXPECT_TRUE(c.right);
    ASSERT_TRUE(c.line);
    auto hint = LocalizationManager::GetInstance().GetValue("kingScrollHint");
    ASSERT_TRUE(hint && !hint->empty());
    EXPECT_EQ(ui->TextOf("Mid/SelectKingPanel/ScrollHint"), *hint);

    // A drag to the left moves the strip; both ways are open in the middle.
    ui->Drag({700, 1325}, {400, 1325}, 6);
    ui->RunFrames(2);
    EXPECT_GT(Offset(), 0);
    c = Shown();
    EXPECT_TRUE(c.left);
    EXPECT_TRUE(c.right);

    // The right arrow pages on to the end, where the arrow and the line go.
    for (int i = 0; i < 10 && Shown().right; ++i) ui->Click("Mid/SelectKingPanel/MoreRight");
    c = Shown();
    EXPECT_TRUE(c.left);
    EXPECT_FALSE(c.right);
    EXPECT_FALSE(c.line);
    auto& strip = ui->Get("Mid/SelectKingPanel/KingScroll");
    EXPECT_LE(ui->Get(last).CanvasRect().x + ui->Get(last).CanvasRect().w,
              strip.CanvasRect().x + strip.CanvasRect().w + 0.5f)
        << "the last ruler is in sight";

    // Back by the left arrow: at the start again, the line says so again.
    for (int i = 0; i < 10 && Shown().left; ++i) ui->Click("Mid/SelectKingPanel/MoreLeft");
    EXPECT_FLOAT_EQ(Offset(), 0);
    c = Shown();
    EXPECT_FALSE(c.left);
    EXPECT_TRUE(c.right);
    EXPECT_TRUE(c.line);
}

INSTANTIATE_TEST_SUITE_P(Languages, RulerChoiceCues, ::testing::Values(1, 0, 3));

}  // namespace
