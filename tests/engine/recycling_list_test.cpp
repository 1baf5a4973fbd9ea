// The recycling list: only rows in view exist, rows are reused, redraw from an index.

#include "engine/ui/recycling_list.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "support/ui_harness.h"

namespace {

using engine::GameObject;

// The scroll view and the list sit on the same object: the view holds the offset, and the list
// decides from it which rows of Content must exist.
const char* kList =
    R"({"root": {"name": "ListDialog", "rect": {"anchors": "topLeft", "pivot": [0, 0], "size": [800, 1000]},
  "components": [{"type": "ScrollView", "content": "Content", "inertia": false},
                 {"type": "RecyclingList", "itemPrefab": "Prefabs/HeroItem"}],
  "children": [{"name": "Content", "rect": {"anchors": "topStretch", "pivot": [0.5, 0]}}]}})";

// The row takes its width from the content and has a fixed height of 180, the same number the
// tests return as row height.
const char* kRow =
    R"({"root": {"name": "HeroItem", "rect": {"anchors": "topStretch", "size": [0, 180]},
  "children": [{"name": "Name", "components": [{"type": "Text"}]}]}})";

// Loads the list panel before each test but leaves it empty; a test fills it itself, since the
// number and height of rows are what varies.
class RecyclingLists : public ::testing::Test {
  protected:
    RecyclingLists() : ui(Options()) {}
    testing_support::UiHarness::Options Options() {
        assets.Write("Panels/ListDialog.json", kList);
        assets.Write("Prefabs/HeroItem.json", kRow);
        testing_support::UiHarness::Options o;
        o.assetRoots = {assets.Path()};
        return o;
    }
    void SetUp() override {
        panel = ui.Load("Panels/ListDialog", 1);
        // Pins the panel to the canvas corner, so a row's canvas position equals its distance from
        // the top of the list while nothing is scrolled.
        panel->Rect().anchorMin = panel->Rect().anchorMax = {0, 0};
        panel->Rect().pivot = {0, 0};
        panel->Rect().sizeDelta = {800, 1000};
        list = panel->GetComponent<engine::RecyclingList>();
        scroll = panel->GetComponent<engine::ScrollView>();
    }
    void Fill(int count) {
        names.clear();
        for (int i = 0; i < count; ++i) names.push_back("hero" + std::to_string(i));
        // The list keeps both callbacks and draws rows later on, as they scroll into view. The
        // first one reads the names at that moment, so a test changes the names and then asks for
        // a redraw.
        list->Init(
            count,
            [this](int i, GameObject* row) {
                row->Find("Name")->GetComponent<engine::Text>()->SetText(names[i]);
            },
            [](int) { return 180.0f; });
    }
    std::string RowText(int index) {
        GameObject* row = list->RowAt(index);
        // A row outside the view has no object, so this gives a readable marker instead of
        // following a null pointer.
        return row ? row->Find("Name")->GetComponent<engine::Text>()->GetText() : "<none>";
    }
    int ActiveRows() {
        int n = 0;
        GameObject* content = panel->Find("Content");
        // Rows kept for reuse stay children of the content but inactive, so the child count alone
        // would be too high.
        for (GameObject* c : content->Children()) n += c->ActiveSelf() ? 1 : 0;
        return n;
    }

    // Declared before the harness because building the harness options writes the layout files
    // into it.
    testing_support::AssetDir assets;
    testing_support::UiHarness ui;
    GameObject* panel = nullptr;
    engine::RecyclingList* list = nullptr;
    engine::ScrollView* scroll = nullptr;
    std::vector<std::string> names;
};

TEST_F(RecyclingLists, OnlyVisibleRowsExist) {
    Fill(100);
    // 1000 units of view over rows of 180: rows 0 to 5 show.
    EXPECT_EQ(list->VisibleIndexes(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(ActiveRows(), 6);
    EXPECT_EQ(list->RowsCreated(), 6);
    EXPECT_FLOAT_EQ(scroll->ContentSize().y, 100 * 180);
    EXPECT_EQ(RowText(5), "hero5");
    ui.RunFrames(1);
    EXPECT_FLOAT_EQ(list->RowAt(3)->CanvasRect().y, 3 * 180);
}

TEST_F(RecyclingLists, ScrollingReusesRows) {
    Fill(100);
    // An offset of 9000 shows 9000 to 10000: row 50 starts right at the top, and row 55, from 9900
    // to 10080, is cut off at the bottom.
    scroll->SetScrollOffset({0, 50 * 180});
    ui.RunFrames(1);
    EXPECT_EQ(list->VisibleIndexes(), (std::vector<int>{50, 51, 52, 53, 54, 55}));
    EXPECT_EQ(RowText(50), "hero50");
    EXPECT_EQ(list->RowsCreated(), 6) << "rows that left the view were reused";
    // Half a row further, the view ends at 10090 and row 56 begins at 10080. Rows 50 and 56 both
    // show in part, so seven are needed instead of six.
    scroll->SetScrollOffset({0, 50 * 180 + 90});
    ui.RunFrames(1);
    EXPECT_EQ(list->VisibleIndexes(), (std::vector<int>{50, 51, 52, 53, 54, 55, 56}));
    EXPECT_EQ(ActiveRows(), 7);
}

TEST_F(RecyclingLists, RedrawFromAnIndexAfterARowWasRemoved) {
    Fill(3);
    EXPECT_EQ(ActiveRows(), 3);
    // The data must change before the redraw, which reads the names through the callback.
    names.erase(names.begin() + 1);
    // The arguments are the first index to redraw and the new row count. Row 0 is left as it is,
    // row 1 now shows "hero2", and the third row is put away.
    list->RedrawFrom(1, 2);
    EXPECT_EQ(list->VisibleIndexes(), (std::vector<int>{0, 1}));
    EXPECT_EQ(RowText(0), "hero0");
    EXPECT_EQ(RowText(1), "hero2");
    EXPECT_EQ(ActiveRows(), 2);
    EXPECT_FLOAT_EQ(scroll->ContentSize().y, 2 * 180);
}

TEST_F(RecyclingLists, RedrawKeepsTheScrollPositionWithinTheNewBounds) {
    Fill(100);
    scroll->SetScrollOffset({0, 90 * 180});
    ui.RunFrames(1);
    names.resize(10);
    // Ten rows are 1800 high, so the offset can be at most 800 and the old 16200 is pulled back to
    // it. The rows now in view are drawn even though the redraw starts at index 10, past the last
    // row.
    list->RedrawFrom(10, 10);
    EXPECT_FLOAT_EQ(scroll->ScrollOffset().y, 10 * 180 - 1000);
    EXPECT_EQ(list->VisibleIndexes().back(), 9);
    EXPECT_EQ(RowText(9), "hero9");
}

TEST_F(RecyclingLists, RowHeightsMayDiffer) {
    // Heights are 100, 200, 300 and 400. The last row starts at 600, and together they fill the
    // view of 1000 exactly, so all four show.
    list->Init(
        4, [](int, GameObject*) {}, [](int i) { return 100.0f * (i + 1); });
    EXPECT_FLOAT_EQ(list->RowTop(3), 100 + 200 + 300);
    EXPECT_FLOAT_EQ(scroll->ContentSize().y, 1000);
    EXPECT_EQ(list->VisibleIndexes(), (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
