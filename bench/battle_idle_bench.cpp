// What the battle screen costs while it waits for the player, through the SDL backend with real
// frame pacing and idle waits (as the program runs): the share of one core the whole process
// uses over a few seconds at the player's phase in clear weather, in rain and in snow, then with
// the pause dialog open in each weather. Run it with a display, or under Xvfb at a phone's size:
//   xvfb-run -a -s "-screen 0 1200x2100x24" build/release/bench/bench_battle_idle_bench
// (the window takes 90 % of the screen's height: 1063 x 1890). TAVROSK_RENDERER=gpu measures the
// GL renderer. MEASURE (seconds, default 5) sets each measurement's length. Never fails.

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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
#include "framework/ui/base_panel.h"
#include "framework/ui/ui_manager.h"
#include "framework/ui_root.h"
#include "screens/screen_components.h"
#include "screens/screen_store.h"

namespace {

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs the program's own loop (frames when something moves, waits otherwise) for `seconds` and
// returns the process's CPU as a share of one core, and the frames drawn.
std::pair<double, std::uint64_t> Idle(engine::Engine& e, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::uint64_t frames0 = e.FrameCount();
    double c0 = ProcessCpuSeconds();
    auto w0 = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < until) e.Step();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    return {100 * (ProcessCpuSeconds() - c0) / wall, e.FrameCount() - frames0};
}

}  // namespace

int main() {
    double measure = std::getenv("MEASURE") ? std::atof(std::getenv("MEASURE")) : 5.0;
    if (measure <= 0) measure = 5.0;
    auto rig = benchsupport::StartBattleScreenRig("tavrosk-battle-idle", false);
    if (!rig) return 0;
    std::string rendererName = rig->rendererName;
    engine::sdl::SdlBackend* sdl = rig->sdl;
    std::unique_ptr<DataService>& store = rig->store;
    engine::Engine& e = engine::Engine::Get();
    SetBattleEndHandler([](const BattleEndResult&) {});

    std::string mapName;
    PlayingPanel* panel = benchsupport::OpenTenAgainstTen(*store, 30, &mapName);
    if (!panel) return 0;
    std::printf("battle idle on %s, SDL renderer %s, window %d x %d, %.0f s each\n",
                mapName.c_str(), rendererName.c_str(), sdl->OutputWidth(), sdl->OutputHeight(),
                measure);
    const char* names[] = {"clear", "rain", "", "snow"};
    for (bool paused : {false, true}) {
        if (paused) {
            panel->SettingOnClick();  // the pause dialog
            e.RunFrames(30);
        }
        for (int weather : {0, 1, 3}) {
            panel->Flow()->Weather = weather;
            panel->ShowWeather();
            Idle(e, 1.0);  // settle: the dialog's opening, the first frames of the weather
            auto [cpu, frames] = Idle(e, measure);
            std::printf("%-10s %-6s CPU %5.1f %% of one core, %5.1f frames a second\n",
                        paused ? "paused" : "player", names[weather], cpu,
                        static_cast<double>(frames) / measure);
        }
    }
    engine::Engine::Reset();
    std::filesystem::remove_all(rig->dir);
    return 0;
}
