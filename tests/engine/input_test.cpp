// Pointer input: hit testing, clicks, let-through objects, canvas groups, drags, clipping.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/map_drag_area.h"
#include "engine/ui/scroll_view.h"
#include "support/ui_harness.h"

namespace {

using engine::GameObject;
using engine::Vec2;

// A button of the given canvas rectangle counting its clicks.
GameObject* MakeButton(GameObject* parent, const char* name, engine::Rect r, int* clicks) {
    GameObject* o = GameObject::Create(name, parent);
    auto& rt = o->Rect();
    // With both anchors and the pivot on the same corner, the position is the distance from the
    // parent's corner and the size delta is the full size. The rectangle passed in is therefore
    // relative to the parent, which matters for the row placed inside scrolled content.
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0, 0};
    rt.anchoredPosition = {r.x, r.y};
    rt.sizeDelta = {r.w, r.h};
    o->AddComponent<engine::Image>();
    // The listener keeps the pointer itself, so the counter must live for as long as the button
    // can be clicked.
    o->AddComponent<engine::Button>()->onClick.AddListener([clicks] { ++*clicks; });
    return o;
}

// Puts everything on layer 1 of a harness that is new for each test, so sibling order, and with it
// who is on top, depends only on the order in which a test creates its objects.
class Input : public ::testing::Test {
  protected:
    testing_support::UiHarness ui;
    GameObject* Layer() { return ui.Layer(1); }
};

TEST_F(Input, TheTopmostTargetTakesTheTouch) {
    int under = 0, over = 0;
    MakeButton(Layer(), "Under", {100, 100, 400, 400}, &under);
    MakeButton(Layer(), "Over", {300, 300, 400, 400}, &over);
    ui.Tap({350, 350});  // both cover it; the later sibling is drawn on top
    // Only the first button reaches this point: it spans 100 to 500, while the second starts at
    // 300.
    ui.Tap({150, 150});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 1);
    ui.Click("Over");
    EXPECT_EQ(over, 2);
}

TEST_F(Input, LetThroughObjectsAndGroupsPassTouchesOn) {
    int under = 0, cover = 0;
    MakeButton(Layer(), "Under", {0, 0, 500, 500}, &under);
    // Created after the button and stretched over the whole layer, so it is on top wherever the
    // test taps.
    GameObject* veil = GameObject::Create("Veil", Layer());
    veil->Rect().Stretch();
    auto* img = veil->AddComponent<engine::Image>();
    ui.Tap({100, 100});
    EXPECT_EQ(under, 0) << "a plain image blocks the touch";
    // Hit testing now skips this image and goes on to what lies beneath, although the object stays
    // active.
    img->raycastTarget = false;
    ui.Tap({100, 100});
    EXPECT_EQ(under, 1);

    GameObject* group = GameObject::Create("Group", Layer());
    group->Rect().Stretch();
    MakeButton(group, "Covering", {0, 0, 500, 500}, &cover);
    auto* cg = group->AddComponent<engine::CanvasGroup>();
    // The flag works on the whole subtree: the button inside the group is skipped too, and the
    // touch falls to the one below.
    cg->blocksRaycasts = false;
    ui.Tap({100, 100});
    EXPECT_EQ(under, 2);
    EXPECT_EQ(cover, 0);
    cg->blocksRaycasts = true;
    // Blocking and reacting are separate. The group's button is hit again and stops the touch, but
    // gives no click, so neither counter moves.
    cg->interactable = false;
    ui.Tap({100, 100});
    EXPECT_EQ(under, 2) << "a non-interactable group still takes the touch";
    EXPECT_EQ(cover, 0) << "but its buttons do not react";
}

TEST_F(Input, ClickNeedsPressAndReleaseOnTheSameButton) {
    int a = 0, b = 0;
    MakeButton(Layer(), "A", {0, 0, 300, 300}, &a);
    MakeButton(Layer(), "B", {400, 0, 300, 300}, &b);
    auto& backend = ui.Backend();
    // Both events arrive in the same frame. The press lands on the first button, and the release
    // at x 500 on the second, which spans 400 to 700, so neither has a complete click.
    backend.Push(engine::InputEvent::Down({100, 100}));
    backend.Push(engine::InputEvent::Up({500, 100}));
    ui.RunFrames(1);
    EXPECT_EQ(a + b, 0);
    GameObject* disabled = ui.Find("A");
    // A button that is switched off gives no click even when press and release both land on it.
    disabled->GetComponent<engine::Button>()->SetInteractable(false);
    ui.Tap({100, 100});
    EXPECT_EQ(a, 0);
}

TEST_F(Input, DraggingAScrollViewPastTheThresholdCancelsTheClick) {
    GameObject* view = GameObject::Create("View", Layer());
    view->Rect().anchorMin = view->Rect().anchorMax = {0, 0};
    view->Rect().pivot = {0, 0};
    view->Rect().sizeDelta = {600, 600};
    auto* scroll = view->AddComponent<engine::ScrollView>();
    // Without inertia the content stops with the finger, so the offsets below equal the drag
    // distances exactly.
    scroll->inertia = false;
    GameObject* content = GameObject::Create("Content", view);
    content->Rect().anchorMin = {0, 0};
    content->Rect().anchorMax = {1, 0};
    content->Rect().pivot = {0.5f, 0};
    // The content is 2000 high in a view of 600, which leaves 1400 as the largest scroll offset.
    content->Rect().sizeDelta = {0, 2000};
    scroll->content = content;
    int clicks = 0;
    MakeButton(content, "Row", {0, 0, 600, 200}, &clicks);
    // Set explicitly because the drags below are chosen around it: 5 units stay a click, while 300
    // and 450 become scrolling.
    ui.Engine().Events().dragThreshold = 10;

    ui.Drag({300, 100}, {300, 105}, 1);  // below the threshold: still a click
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(scroll->ScrollOffset().y, 0);

    // The finger goes from 500 to 200, and the content follows it, so the offset grows from 0 to
    // 300.
    ui.Drag({300, 500}, {300, 200}, 3);
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(scroll->ScrollOffset().y, 300);

    // Pulling back by 450 from an offset of 300 would give -150; the offset is held at 0.
    ui.Drag({300, 100}, {300, 550}, 3);  // cannot be pulled past the top
    EXPECT_FLOAT_EQ(scroll->ScrollOffset().y, 0);
    // Normalized position 0 is the bottom end of the content, hence 2000 - 600 = 1400, and not the
    // offset 0.
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(scroll->ScrollOffset().y, 1400);

    // Rows scrolled out of the viewport cannot be touched through it, nor outside it.
    ui.Backend().Push(engine::InputEvent::Scroll({300, 300}, {0, 1}));
    // The wheel event is only queued until a frame runs. A positive step moves back towards the
    // top by one unit of sensitivity, which has room here because the offset is at its maximum.
    ui.RunFrames(1);
    EXPECT_FLOAT_EQ(scroll->ScrollOffset().y, 1400 - scroll->scrollSensitivity);
    scroll->SetScrollOffset({0, 100});
    ui.Tap({300, 50});  // the row's lower half shows at the top of the view
    EXPECT_EQ(clicks, 2);
    scroll->SetScrollOffset({0, 0});
    content->Rect().anchoredPosition.y = 0;
    GameObject* row = ui.Find("Row");
    row->Rect().anchoredPosition.y = 700;  // below the viewport's bottom edge
    // The tap is inside the row's own rectangle, 700 to 900, but outside the view, which ends at
    // 600. Only clipping to the view keeps the count at 2.
    ui.Tap({300, 750});
    EXPECT_EQ(clicks, 2);
}

TEST_F(Input, MapDragAreaMovesOnlyWhenEnabledAndKeepsItsEdgesOutOfView) {
    GameObject* view = GameObject::Create("View", Layer());
    view->Rect().Stretch();
    // The view's own image lets touches through, so the map is what the drags below act on.
    view->AddComponent<engine::Image>()->raycastTarget = false;
    GameObject* map = GameObject::Create("Map", view);
    map->Rect().sizeDelta = {1080, 1920};
    map->AddComponent<engine::Image>();
    auto* drag = map->AddComponent<engine::MapDragArea>();
    drag->enable = false;
    ui.Drag({500, 500}, {700, 700}, 4);
    EXPECT_EQ(map->Rect().anchoredPosition, (Vec2{0, 0}));
    drag->enable = true;
    // Scaling gives the map room to move: 1080 * 1.8 = 1944, so it extends 432 beyond the view on
    // each side. The next drag, 200 by 100, stays within that and is followed exactly.
    map->Rect().localScale = {1.8f, 1.8f};
    ui.Drag({500, 500}, {700, 600}, 4);
    EXPECT_NEAR(map->Rect().anchoredPosition.x, 200, 1e-3);
    EXPECT_NEAR(map->Rect().anchoredPosition.y, 100, 1e-3);
    // The map is already at 200 from the previous drag, so 2500 more would put it at 2700; it
    // stops at 432.
    ui.Drag({500, 500}, {3000, 500},
            4);  // as far as the map's left edge allows: (1.8 - 1) * 1080 / 2
    EXPECT_NEAR(map->Rect().anchoredPosition.x, 432, 1e-3);
}

}  // namespace
