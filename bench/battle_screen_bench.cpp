// The real battle screen through the SDL backend: a scenario campaign, ten heroes a side on a
// shipped map, the board's 1,500 cells and 20 pieces. Run it with a display, or under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/release/bench/bench_battle_screen_bench
// Figures, as shares of the 16.7 ms a frame has at 60 frames a second:
//   - main-thread CPU per frame at the player's phase (every piece of the player animated), and
//     the whole process's (a GL driver may rasterise on threads of its own);
//   - main-thread CPU per frame while AI phases play back (the player's side played by the AI,
//     then the computer's, day after day; every move, mark, effect and banner);
//   - the longest main-thread frame (wall time) while the AI decides on its worker, and the
//     longest single playback step (a move or an attack) on the main thread.
// Frames run back to back (no vsync); game time advances a fixed 1/60 s a frame. Never fails.

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/screen/playing_panel.h"
#include "bench/battle_screen_rig.h"
#include "data/data_folder.h"
#include "data/data_service.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/sdl/sdl_backend.h"
#include "framework/localization_manager.h"
#include "framework/random.h"
#include "framework/ui/ui_manager.h"
#include "framework/ui_root.h"
#include "screens/screen_components.h"
#include "screens/screen_store.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60;

double CpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_nsec) * 1e-6;
}
double ThreadCpuMs() {
    return CpuMs(CLOCK_THREAD_CPUTIME_ID);
}

struct Stats {
    std::vector<double> cpu;                  // main-thread CPU per frame, ms
    std::vector<double> wall;                 // wall time per frame, ms
    double processStart = 0, processEnd = 0;  // CPU of every thread of the process, ms
    std::size_t layersDrawn = 0;              // still layers (the terrain) drawn again
    std::size_t copies = 0;                   // rectangle copies (software renderer)
    std::size_t batches = 0;                  // geometry calls (the other renderers)
    void Print(const char* what) const {
        if (cpu.empty()) {
            std::printf("%-44s no frames\n", what);
            return;
        }
        std::vector<double> c = cpu;
        std::sort(c.begin(), c.end());
        double mean = 0;
        for (double v : c) mean += v;
        mean /= static_cast<double>(c.size());
        double p95 = c[c.size() * 95 / 100];
        std::printf("%-44s %6zu frames  mean %6.3f ms (%4.1f %%)  p95 %6.3f ms  max %6.3f ms\n",
                    what, c.size(), mean, 100 * mean / kBudgetMs, p95, c.back());
        // The GL driver may draw on threads of its own: the whole process's CPU shows them.
        double all = (processEnd - processStart) / static_cast<double>(c.size());
        std::printf("%-44s %6.3f ms a frame (every thread, AI included)\n", "  process CPU", all);
        std::printf("%-44s %6zu of %zu frames, %.0f copies and %.0f geometry calls a frame\n",
                    "  terrain drawn again", layersDrawn, c.size(),
                    static_cast<double>(copies) / static_cast<double>(c.size()),
                    static_cast<double>(batches) / static_cast<double>(c.size()));
    }
};

}  // namespace

int main() {
    auto rig = benchsupport::StartBattleScreenRig("tavrosk-battle-bench", true);
    if (!rig) return 0;
    std::string rendererName = rig->rendererName;
    engine::sdl::SdlBackend* sdl = rig->sdl;
    std::unique_ptr<DataService>& store = rig->store;
    engine::Engine& e = engine::Engine::Get();
    int ends = 0;
    SetBattleEndHandler([&ends](const BattleEndResult&) { ++ends; });

    std::string mapName;
    PlayingPanel* panel = benchsupport::OpenTenAgainstTen(*store, 10, &mapName);
    if (!panel) return 0;
    panel->SetSpeed(1);

    auto frame = [&](Stats& s) {
        auto w0 = std::chrono::steady_clock::now();
        double c0 = ThreadCpuMs();
        e.Frame();
        s.cpu.push_back(ThreadCpuMs() - c0);
        s.layersDrawn += sdl->LastStats().layersDrawn;
        s.copies += sdl->LastStats().copies;
        s.batches += sdl->LastStats().batches;
        s.wall.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - w0)
                .count());
    };

    Stats idle, playback;
    idle.processStart = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
    for (int i = 0; i < 600; ++i) frame(idle);
    idle.processEnd = playback.processStart = CpuMs(CLOCK_PROCESS_CPUTIME_ID);

    // Days of AI phases: the player's side automatic, then the computer's.
    double longestDeciding = 0;
    int days = 0;
    for (int day = 0; day < 4 && ends == 0 && panel->Flow() && !panel->Flow()->Ended(); ++day) {
        panel->DoMyAI();
        int guard = 0;
        while (ends == 0 && guard++ < 40000) {
            frame(playback);
            if (panel->Deciding())
                longestDeciding = std::max(longestDeciding, playback.wall.back());
            bool playerPhase = false;
            for (PieceScript* p : panel->myPieceList) playerPhase = playerPhase || p->ButtonOn();
            if (playerPhase && !panel->Busy()) break;
        }
        ++days;
    }
    playback.processEnd = CpuMs(CLOCK_PROCESS_CPUTIME_ID);

    std::printf("battle screen on %s, SDL renderer %s, %d days of AI phases\n", mapName.c_str(),
                rendererName.c_str(), days);
    idle.Print("player's phase (20 pieces on the board)");
    playback.Print("AI phases played back (moves, effects, days)");
    std::printf("%-44s %6.3f ms\n", "longest frame while the AI decides (wall)", longestDeciding);
    std::printf("%-44s %6.3f ms\n", "longest playback step (main thread)",
                panel->phaseLongestStepMs);
    // What one of the store writes every attack makes costs on this disk.
    double worstWrite = 0, sumWrite = 0;
    Hero h = store->GetHeros().front();
    for (int i = 0; i < 20; ++i) {
        auto w0 = std::chrono::steady_clock::now();
        h.exp = i;
        store->UpdateHero(h);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - w0)
                        .count();
        worstWrite = std::max(worstWrite, ms);
        sumWrite += ms;
    }
    std::printf("%-44s mean %6.3f ms  max %6.3f ms\n", "one hero written to the store",
                sumWrite / 20, worstWrite);
    std::vector<std::pair<double, std::size_t>> longest;
    for (std::size_t i = 0; i < playback.wall.size(); ++i) longest.push_back({playback.wall[i], i});
    std::sort(longest.rbegin(), longest.rend());
    std::printf("longest playback frames (wall ms @ frame):");
    for (std::size_t i = 0; i < 5 && i < longest.size(); ++i)
        std::printf(" %.1f@%zu", longest[i].first, longest[i].second);
    std::printf("\n");
    engine::Engine::Reset();
    std::filesystem::remove_all(rig->dir);
    return 0;
}
