// CPU time of one frame through the SDL backend, for a scene the size of the battle board:
// 1,500 image cells (30 x 50, frames of one atlas), 20 moving pieces with their soldier bars and
// 40 labels, all on screen. Run it with a display, or under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/release/bench/bench_sdl_frame_bench
// Frames run back to back (no vsync, no sleeping), so the figure is the work of a frame; it is
// printed as a share of the 16.7 ms a frame has at 60 frames a second. Never fails.

#include <benchmark/benchmark.h>
#include <time.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/headless/headless_backend.h"
#include "engine/sdl/sdl_backend.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

using engine::GameObject;

constexpr double kBudgetMs = 1000.0 / 60;

double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double ProcessCpuSeconds() {
    return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
}
double ThreadCpuSeconds() {
    return CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
}

GameObject* Place(GameObject* o, float x, float y, float w, float h) {
    auto& r = o->Rect();
    r.anchorMin = r.anchorMax = {0, 0};
    r.pivot = {0.5f, 0.5f};
    r.anchoredPosition = {x + w / 2, y + h / 2};
    r.sizeDelta = {w, h};
    return o;
}

struct Scene {
    std::vector<GameObject*> pieces;
    std::vector<engine::Text*> labels;
};

Scene BuildBoard() {
    Scene s;
    GameObject* root = GameObject::Create("Board");
    root->Rect().Stretch();
    const float cell = 36;  // 30 x 36 = 1080 wide, 50 x 36 = 1800 high
    for (int row = 0; row < 50; ++row)
        for (int col = 0; col < 30; ++col) {
            auto* img =
                Place(GameObject::Create("Cell", root), col * cell, 60 + row * cell, cell, cell)
                    ->AddComponent<engine::Image>();
            img->SetSprite("Images/colored#" + std::to_string((row * 7 + col * 3) % 40));
        }
    for (int i = 0; i < 20; ++i) {
        GameObject* piece = Place(GameObject::Create("Piece", root), 36.0f * (i % 10) * 3,
                                  300 + 120.0f * (i / 10), 72, 72);
        int arm = 1 + i % 6, side = 1 + (i / 6) % 2;
        piece->AddComponent<engine::Image>()->SetSprite(
            "Images/Pieces/piece_" + std::to_string(arm) + "_" + std::to_string(side) + "_idle");
        auto* bar =
            Place(GameObject::Create("Bar", piece), -36, 30, 72, 8)->AddComponent<engine::Image>();
        bar->type = engine::ImageType::Filled;
        bar->fillAmount = 0.3f + 0.03f * i;
        bar->color = {0.8f, 0.1f, 0.1f, 1};
        s.pieces.push_back(piece);
    }
    for (int i = 0; i < 40; ++i) {
        auto* label = Place(GameObject::Create("Label", root), 20.0f + 540 * (i % 2),
                            1860.0f - 46 * (i / 2), 500, 44)
                          ->AddComponent<engine::Text>();
        label->SetText("第" + std::to_string(i + 1) + "队 兵力" + std::to_string(1000 + 37 * i));
        label->fontSize = 30;
        label->color = {1, 0.95f, 0.8f, 1};
        s.labels.push_back(label);
    }
    return s;
}

// The pieces walk across the board and turn a little; `changing` labels get a new text.
void Animate(Scene& s, int frame, int changing) {
    for (size_t i = 0; i < s.pieces.size(); ++i) {
        auto& r = s.pieces[i]->Rect();
        r.anchoredPosition.x = std::fmod(36.0f * (i % 10) * 3 + frame * 2.0f, 1080.0f);
        r.rotation = 5 * std::sin(frame * 0.1f + static_cast<float>(i));
    }
    for (int i = 0; i < changing; ++i)
        s.labels[static_cast<size_t>(i)]->SetText("第" + std::to_string(frame) + "日 兵粮" +
                                                  std::to_string(frame * 3 + i));
}

void RunFrames(benchmark::State& state, int changing) {
    engine::sdl::SdlOptions o;
    o.mode = engine::sdl::WindowMode::Windowed;
    o.fixedStep = true;
    o.vsync = false;
    o.audio = false;
    o.rememberWindow = false;
    engine::sdl::StartFailure failure;
    std::string error;
    auto backend = engine::sdl::SdlBackend::Create(o, &failure, &error);
    if (!backend) {
        state.SkipWithError(("no window (run under xvfb-run): " + error).c_str());
        return;
    }
    engine::sdl::SdlBackend* sdl = backend.get();
    engine::Engine::Reset(std::move(backend));
    Scene scene = BuildBoard();
    engine::Engine& e = engine::Engine::Get();
    e.RunFrames(3);  // textures and labels made
    int frame = 0;
    double cpu0 = ProcessCpuSeconds(), main0 = ThreadCpuSeconds();
    double draw = 0, present = 0;
    for (auto _ : state) {
        Animate(scene, ++frame, changing);
        e.Frame();
        draw += sdl->LastDrawSeconds();
        present += sdl->LastPresentSeconds();
    }
    double n = static_cast<double>(state.iterations());
    double cpuMs = (ProcessCpuSeconds() - cpu0) * 1000 / n;
    double mainMs = (ThreadCpuSeconds() - main0) * 1000 / n;
    // The whole process (with a software GL driver that includes its rasteriser threads, the
    // work a graphics card does elsewhere) and the main thread (the game, SDL and the driver's
    // command submission).
    state.counters["cpu_ms_per_frame"] = cpuMs;
    state.counters["budget_pct"] = 100 * cpuMs / kBudgetMs;
    state.counters["main_thread_ms"] = mainMs;
    state.counters["main_thread_budget_pct"] = 100 * mainMs / kBudgetMs;
    state.counters["backend_draw_ms"] = draw * 1000 / n;  // draw list to SDL geometry
    state.counters["present_ms"] = present * 1000 / n;    // the driver drawing it
    state.counters["draw_commands"] = static_cast<double>(sdl->LastStats().commands);
    state.counters["batches"] = static_cast<double>(sdl->LastStats().batches);
    state.counters["text_textures_made"] = static_cast<double>(sdl->Text().TexturesCreated());
    state.counters["window_px"] = sdl->OutputWidth() * sdl->OutputHeight();
    state.SetLabel("renderer " + sdl->RendererName());
    engine::Engine::Reset();
}

void BM_SdlFrameBattleBoard(benchmark::State& state) {
    RunFrames(state, 0);
}
BENCHMARK(BM_SdlFrameBattleBoard)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The same with four of the labels changing every frame (a clock, food, soldiers).
void BM_SdlFrameBattleBoardChangingLabels(benchmark::State& state) {
    RunFrames(state, 4);
}
BENCHMARK(BM_SdlFrameBattleBoardChangingLabels)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The engine's share of it: the same scene and frames with the headless backend.
void BM_EngineOnlyBattleBoard(benchmark::State& state) {
    engine::Engine::Reset(std::make_unique<engine::HeadlessBackend>());
    Scene scene = BuildBoard();
    engine::Engine& e = engine::Engine::Get();
    e.RunFrames(3);
    int frame = 0;
    double cpu0 = ProcessCpuSeconds();
    for (auto _ : state) {
        Animate(scene, ++frame, 0);
        e.Frame();
    }
    double cpuMs = (ProcessCpuSeconds() - cpu0) * 1000 / static_cast<double>(state.iterations());
    state.counters["cpu_ms_per_frame"] = cpuMs;
    state.counters["budget_pct"] = 100 * cpuMs / kBudgetMs;
    engine::Engine::Reset();
}
BENCHMARK(BM_EngineOnlyBattleBoard)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
