// A still layer: its subtree is listed apart, with a fingerprint that changes exactly when what
// the subtree shows changes, and what lies above it stays in the main list.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "support/ui_harness.h"

namespace {

using engine::DrawCommand;
using engine::GameObject;

// Builds a board with a still terrain and a separate piece, then checks how a frame's draw list
// keeps them apart. Tile places 100 by 100 images at an offset from the parent's corner, and
// StaticLayer on the terrain moves the commands of its subtree into a layer of their own, leaving
// one Layer command in the main list. The test then applies one change after another, runs a frame
// for each and expects both the layer's and the whole list's fingerprint to differ from the frame
// before.
engine::Image* Tile(GameObject* parent, const char* name, float x, float y) {
    GameObject* o = GameObject::Create(name, parent);
    engine::RectTransform& r = o->Rect();
    r.anchorMin = r.anchorMax = {0, 0};
    r.pivot = {0, 0};
    r.anchoredPosition = {x, y};
    r.sizeDelta = {100, 100};
    return o->AddComponent<engine::Image>();
}

TEST(StaticLayer, ListsItsSubtreeApartAndItsFingerprintFollowsEveryChange) {
    testing_support::UiHarness ui;
    GameObject* board = GameObject::Create("Board", ui.Root());
    GameObject* terrain = GameObject::Create("Terrain", board);
    terrain->AddComponent<engine::StaticLayer>()->opaque = true;
    engine::Image* a = Tile(terrain, "A", 0, 0);
    engine::Image* b = Tile(terrain, "B", 100, 0);
    GameObject* mark = Tile(b->Owner(), "Mark", 0, 0)->Owner();
    // Hidden at first, so the layer begins with two commands, A and B. As a child of B it will
    // move along with it.
    mark->SetActive(false);
    Tile(board, "Piece", 0, 0);

    auto layer = [&]() -> const engine::DrawLayer& {
        ui.RunFrames(1);
        const engine::DrawList& l = engine::Engine::Get().LastDrawList();
        EXPECT_EQ(l.layers.size(), 1u);
        // EXPECT_EQ does not stop the test, so an empty list still needs something to return. It
        // is static because the lambda returns a reference.
        static const engine::DrawLayer none;
        return l.layers.empty() ? none : l.layers.front();
    };
    // Taken once and read after later frames: the test relies on the engine refilling the same
    // list object.
    const engine::DrawList& list = engine::Engine::Get().LastDrawList();
    const engine::DrawLayer& first = layer();
    ASSERT_EQ(first.commands.size(), 2u);
    EXPECT_EQ(first.commands[0].source, a->Owner());
    EXPECT_EQ(first.commands[1].source, b->Owner());
    EXPECT_TRUE(first.opaque);
    // The main list shows the layer in its place, the piece after it.
    std::vector<const GameObject*> shown;
    // Other kinds of command are passed over. Piece lies on the same spot as A, so its place after
    // the layer is what puts it on top.
    for (const DrawCommand& c : list.commands)
        if (c.kind == DrawCommand::Layer || c.kind == DrawCommand::Image) shown.push_back(c.source);
    EXPECT_EQ(shown, (std::vector<const GameObject*>{terrain, board->Find("Piece")}));
    EXPECT_EQ(list.commands.front().kind, DrawCommand::Layer);

    // Copied before the next layer() call, which runs a frame and may replace the commands that
    // first refers to.
    engine::Rect bAt = first.commands[1].transform.Bounds(first.commands[1].rect);
    std::uint64_t still = first.fingerprint;
    std::uint64_t whole = list.fingerprint;
    EXPECT_EQ(layer().fingerprint, still) << "an unchanged frame keeps the picture";
    EXPECT_EQ(list.fingerprint, whole);

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // The changes add up and are not undone, so their order fixes the final state checked after
    // the loop.
    const Change changes[] = {
        {"a child moves",
         [&] {
             b->Owner()->Rect().anchoredPosition = {100, 100};
         }},
        {"a child is tinted",
         [&] {
             a->color = {1, 0, 0, 1};
         }},
        {"a grandchild shows", [&] { mark->SetActive(true); }},
        {"a child hides", [&] { a->Owner()->SetActive(false); }},
        {"the board scrolls",
         [&] {
             board->Rect().anchoredPosition = {-40, 0};
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.make();
        // layer() runs the frame, so it must come before list.fingerprint is read; otherwise that
        // would still be the previous frame's value.
        std::uint64_t now = layer().fingerprint;
        EXPECT_NE(now, still);
        EXPECT_NE(list.fingerprint, whole) << "the frame is drawn again";
        still = now;
        whole = list.fingerprint;
    }
    // After the moves above: B at (100, 100) with its mark, A hidden, all scrolled by -40.
    const engine::DrawLayer& last = layer();
    // A is hidden and gives no command, so B moves up from index 1 to 0 and its mark follows.
    ASSERT_EQ(last.commands.size(), 2u);
    engine::Rect at = last.commands[0].transform.Bounds(last.commands[0].rect);
    EXPECT_EQ(last.commands[0].source, b->Owner());
    EXPECT_EQ(last.commands[1].source, mark);
    // Compared with B's first place, so the test need not know where the board lies on the canvas.
    // x stayed at 100 and scrolled by -40; y went from 0 to 100.
    EXPECT_FLOAT_EQ(at.x - bAt.x, -40);
    EXPECT_FLOAT_EQ(at.y - bAt.y, 100);
}

}  // namespace
