// What a new player sees at once on the map screen, in each language: a word under every icon
// button (the zoom's names what the next tap does), each within its box, and a tap on the word
// presses the icon.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/controls.h"
#include "engine/ui/text.h"
#include "framework/localization_manager.h"
#include "framework/localization_text.h"
#include "panels/layout_check.h"
#include "screens/map_fixture.h"

namespace {

class MapCaptionsTest : public screens_test::MapFixture, public testing::WithParamInterface<int> {
  protected:
    // Static because it runs to produce the argument of the base constructor, when the fixture
    // itself does not exist yet. The metrics are the ones the layout check below also uses, so
    // captions are measured alike in both places.
    static testing_support::UiHarness::Options Options() {
        auto o = panels_test::WithLanguage(GetParam());
        o.metrics = &panels_test::RealText(GetParam());
        return o;
    }
    MapCaptionsTest() : MapFixture(Options()) {}

    std::string CaptionOf(const std::string& icon) {
        engine::GameObject* caption = ui.Get("Mid/GamePanel/" + icon).FindDeep(kIconCaption);
        // A caption that is absent or hidden gives a text no language has, so the comparison fails
        // with a readable message instead of a null access.
        if (!caption || !caption->ActiveInHierarchy()) return "(no caption)";
        return caption->GetComponent<engine::Text>()->GetText();
    }
};

TEST_P(MapCaptionsTest, EveryIconCarriesItsWordWithinItsBox) {
    OpenMap();
    struct Row {
        const char* icon;
        const char* key;
    };
    // The zoom's row expects capZoomIn because the map opens unzoomed and the word names the next
    // tap.
    for (Row r :
         {Row{"BottomBar/MessageButton", "capChronicle"},
          Row{"BottomBar/RegisterButton", "capRegister"},
          Row{"BottomBar/StrategyButton", "capGuide"}, Row{"BottomBar/ZoomToggle", "capZoomIn"},
          Row{"BottomBar/FinishButton", "capEndMonth"}, Row{"TopBar/SettingButton", "capSettings"},
          Row{"TopBar/BackButton", "capLeave"}, Row{"TopBar/HeadBg", "capSave"}}) {
        auto text = LocalizationManager::GetInstance().GetValue(r.key);
        // Stops before the text is dereferenced, and refuses an empty translation, which an empty
        // caption would otherwise match.
        ASSERT_TRUE(text && !text->empty()) << r.key;
        EXPECT_EQ(CaptionOf(r.icon), *text) << r.icon;
    }

    // No control of the screen is left as a bare picture (the map's markers carry their
    // cities' names).
    engine::GameObject& map = ui.Get("Mid/GamePanel/MapView");
    // The table above lists known buttons; this sweep also catches a control added later without a
    // word. One non-empty text anywhere beneath the control is enough.
    for (engine::Selectable* s :
         ui.Get("Mid/GamePanel").GetComponentsInChildren<engine::Selectable>()) {
        if (s->Owner()->IsDescendantOf(&map)) continue;
        bool worded = false;
        for (engine::Text* t : s->Owner()->GetComponentsInChildren<engine::Text>())
            worded = worded || !t->GetText().empty();
        EXPECT_TRUE(worded) << s->Owner()->Path() << " shows no word";
    }
    // LayoutProblems reports on the whole screen; only entries that mention a caption count as
    // failures here.
    for (const std::string& p :
         panels_test::LayoutProblems(&ui.Get("Mid/GamePanel"), panels_test::RealText(GetParam())))
        if (p.find(kIconCaption) != std::string::npos) ADD_FAILURE() << p;
}

TEST_P(MapCaptionsTest, TheZoomNamesTheNextTapAndTheWordPressesItsIcon) {
    OpenMap();
    // The click is aimed at the word, a child of the toggle, yet the toggle must change: the word
    // may not swallow the tap. Afterwards it reads capZoomOut, since the next tap zooms back.
    ui.Click("Mid/GamePanel/BottomBar/ZoomToggle/Caption");
    EXPECT_TRUE(ui.Get<engine::Toggle>("Mid/GamePanel/BottomBar/ZoomToggle").IsOn());
    EXPECT_EQ(CaptionOf("BottomBar/ZoomToggle"), Text("capZoomOut"));
    ui.Click("Mid/GamePanel/BottomBar/ZoomToggle");
    EXPECT_EQ(CaptionOf("BottomBar/ZoomToggle"), Text("capZoomIn"));

    ui.Click("Mid/GamePanel/BottomBar/MessageButton/Caption");
    ui.RunFrames(2);
    EXPECT_TRUE(UI().IsRegistered("MessageDialog"));
}

INSTANTIATE_TEST_SUITE_P(Languages, MapCaptionsTest, testing::Values(1, 0, 3),
                         [](const testing::TestParamInfo<int>& info) {
                             // Becomes part of the test's name, where gtest accepts only letters,
                             // digits and underscores. Of the values listed, 0 is the one that
                             // falls through to "hk".
                             return std::string(info.param == 1   ? "zh"
                                                : info.param == 3 ? "jp"
                                                                  : "hk");
                         });

}  // namespace
