// One headless frame over a tree of 2,000 objects shaped like the battle screen: a 30 x 50 board
// of cells (image and button each), 20 animated pieces with their soldier bars, 40 labels and
// the panel around them. Prints the time per frame; never fails.

#include <benchmark/benchmark.h>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/headless/headless_backend.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

using engine::GameObject;

// Counts the object itself before its children, so a leaf gives 1 and the canvas is part of the
// total. The pointer must not be null.
int CountObjects(const GameObject* o) {
    int n = 1;
    for (size_t i = 0; i < o->ChildCount(); ++i) n += CountObjects(o->Child(i));
    return n;
}

// With both anchors and the pivot at zero, x and y are a plain offset in the parent and w and h
// the plain size. Returns its argument so that a component can be added in the same expression.
GameObject* Place(GameObject* o, float x, float y, float w, float h) {
    auto& r = o->Rect();
    r.anchorMin = r.anchorMax = {0, 0};
    r.pivot = {0, 0};
    r.anchoredPosition = {x, y};
    r.sizeDelta = {w, h};
    return o;
}

// The first and last keys both hold scale 1, so the loop joins without a jump; the peak of 1.1 is
// halfway, at 0.25 s.
engine::AnimState PieceIdle() {
    engine::AnimState s;
    s.name = "Piece_1_1";
    s.duration = 0.5f;
    s.loop = true;
    engine::AnimTrack scale;
    scale.property = engine::AnimTrack::Property::Scale;
    scale.keys = {{0, {1, 1}, "", engine::Ease::Linear},
                  {0.25f, {1.1f, 1.1f}, "", engine::Ease::OutQuad},
                  {0.5f, {1, 1}, "", engine::Ease::InQuad}};
    s.tracks.push_back(scale);
    return s;
}

// Returns the number of objects made (2,000).
int BuildBattleScreen() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->Rect().Stretch();
    // Only layers[1] gets children; the other three stay empty but count as objects.
    GameObject* layers[4];
    const char* names[] = {"Bot", "Mid", "Top", "System"};
    for (int i = 0; i < 4; ++i) {
        layers[i] = GameObject::Create(names[i], canvas);
        layers[i]->Rect().Stretch();
    }
    GameObject* panel = GameObject::Create("PlayingPanel", layers[1]);
    panel->Rect().Stretch();
    // 3000 x 5000 is exactly 30 columns and 50 rows of 100-unit cells.
    GameObject* board = Place(GameObject::Create("Board", panel), -960, 0, 3000, 5000);
    int clicks = 0;
    for (int row = 0; row < 50; ++row)
        for (int col = 0; col < 30; ++col) {
            GameObject* cell =
                Place(GameObject::Create("Cell", board), col * 100.0f, row * 100.0f, 100, 100);
            cell->AddTag("Cell");
            cell->AddComponent<engine::Image>()->color = {0.6f, 0.55f, 0.4f, 1};
            cell->AddComponent<engine::Button>()->onClick.AddListener([&clicks] { ++clicks; });
        }
    for (int i = 0; i < 20; ++i) {
        // Two rows of ten: piece 13 lands at x 300, y 400.
        GameObject* piece = Place(GameObject::Create("Piece", board), 100.0f * (i % 10),
                                  100.0f * (i / 10) + 300, 100, 100);
        piece->AddComponent<engine::Image>();
        auto* anim = piece->AddComponent<engine::Animator>();
        anim->AddState(PieceIdle());
        // The name has to match the one PieceIdle sets, and the state has to be added before it is
        // played.
        anim->Play("Piece_1_1");
        auto* bar =
            Place(GameObject::Create("Bar", piece), 5, 85, 90, 10)->AddComponent<engine::Image>();
        bar->type = engine::ImageType::Filled;
        bar->fillAmount = 0.7f;
    }
    for (int i = 0; i < 40; ++i) {
        auto* label = Place(GameObject::Create("Label", panel), 20, 20.0f + 40 * i, 400, 40)
                          ->AddComponent<engine::Text>();
        // The number makes all 40 strings different, so no two labels show the same text.
        label->SetText("第" + std::to_string(i + 1) + "日 晴");
        label->fontSize = 30;
    }
    // The frame, buttons and decorations around the board, up to 2,000 objects in all.
    GameObject* chrome = GameObject::Create("Chrome", panel);
    chrome->Rect().Stretch();
    // Canvas, 4 layers, panel, board, 1,500 cells, 20 pieces, 20 bars, 40 labels and the chrome
    // come to 1,588, which leaves 412 for the loop below. Adding objects above shrinks that filler
    // and keeps the total, as long as they stay under 2,000.
    int made = CountObjects(canvas);
    for (int i = 0; made < 2000; ++i, ++made)
        Place(GameObject::Create("Deco", chrome), 10.0f * (i % 100), 1800 + (i / 100) * 10.0f, 8, 8)
            ->AddComponent<engine::Image>();
    return CountObjects(canvas);
}

// The library may call this several times while it settles on an iteration count, so each call
// sets up its own engine and scene and drops them at the end.
void BM_HeadlessFrame2000Objects(benchmark::State& state) {
    auto backend = std::make_unique<engine::HeadlessBackend>();
    // Taken before the move hands the backend to the engine; use it only until the closing Reset.
    engine::HeadlessBackend* b = backend.get();
    engine::Engine::Reset(std::move(backend));
    int objects = BuildBattleScreen();
    engine::Engine& e = engine::Engine::Get();
    // Two untimed frames keep first-frame work out of the figure.
    e.RunFrames(2);
    for (auto _ : state) e.Frame();
    state.counters["objects"] = objects;
    // The commands of the last frame alone, not a sum over the iterations.
    state.counters["draw_commands"] = static_cast<double>(b->LastCommandCount());
    engine::Engine::Reset();
}
BENCHMARK(BM_HeadlessFrame2000Objects)->Unit(benchmark::kMicrosecond);

// The same frame with a tap on a cell in it: input, hit testing over the whole tree, a click.
void BM_HeadlessFrame2000ObjectsWithTap(benchmark::State& state) {
    auto backend = std::make_unique<engine::HeadlessBackend>();
    engine::HeadlessBackend* b = backend.get();
    engine::Engine::Reset(std::move(backend));
    BuildBattleScreen();
    engine::Engine& e = engine::Engine::Get();
    e.RunFrames(2);
    for (auto _ : state) {
        // Both events are queued inside the timed loop, so queueing them is part of the figure.
        b->Push(engine::InputEvent::Down({550, 950}));
        b->Push(engine::InputEvent::Up({550, 950}));
        e.Frame();
    }
    engine::Engine::Reset();
}
BENCHMARK(BM_HeadlessFrame2000ObjectsWithTap)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
