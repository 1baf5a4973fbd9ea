// Resident memory of the program's window on the map screen: after 300 frames, and after
// opening and closing every dialog of the map screen 30 times. Needs a display (or Xvfb):
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/release/bench/bench_memory_bench
// The renderer is the backend's choice (on Xvfb SDL's software renderer, since the GL driver
// there is Mesa's llvmpipe, which by itself holds about 100 MB); TAVROSK_RENDERER=gpu measures it
// with the GL driver. Prints figures; never fails.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/data_folder.h"
#include "data/data_service.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/sdl/sdl_backend.h"
#include "framework/call_native.h"
#include "framework/ui/ui_manager.h"
#include "host/desktop_host.h"
#include "screens/game_panel.h"
#include "screens/screen_store.h"
#include "screens/showcase.h"

namespace {

struct TempFolder {
    std::string path;
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tavrosk-mem-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : std::string("/tmp");
    }
    ~TempFolder() {
        std::error_code ec;
        if (path != "/tmp") std::filesystem::remove_all(path, ec);
    }
};

// VmRSS and RssAnon of this process, in MB.
std::pair<double, double> Resident() {
    std::ifstream in("/proc/self/status");
    std::string key;
    double rss = 0, anon = 0, kb = 0;
    std::string unit;
    while (in >> key) {
        if (key == "VmRSS:" && in >> kb >> unit) rss = kb / 1024;
        if (key == "RssAnon:" && in >> kb >> unit) anon = kb / 1024;
    }
    return {rss, anon};
}

void Report(const char* what, const engine::sdl::SdlBackend& sdl) {
    auto [rss, anon] = Resident();
    std::printf("%-44s resident %6.1f MB (own memory %6.1f MB)  text textures %zu, images %zu\n",
                what, rss, anon, const_cast<engine::sdl::SdlBackend&>(sdl).Text().CachedTextures(),
                const_cast<engine::sdl::SdlBackend&>(sdl).Images().CachedTextures());
}

}  // namespace

int main() {
    TempFolder data;
    engine::Application::SetDataPath(data.path);
    DataFolder::SetPath(data.path);
    CallNative::SetHost(std::make_shared<DesktopHost>(DesktopHost::Settings{}));
    {
        DataService& store = ScreenStore();
        store.CopyTable(2);
        King k;
        k.id = 1;
        k.year = 180;
        k.month = 1;
        k.model = 2;
        store.CreateKingDB(k);
    }
    engine::sdl::SdlOptions options;
    options.mode = engine::sdl::WindowMode::Windowed;
    options.rememberWindow = false;
    options.audio = false;
    options.vsync = false;
    options.fixedStep = true;
    engine::sdl::StartFailure failure;
    std::string error;
    auto backend = engine::sdl::SdlBackend::Create(options, &failure, &error);
    if (!backend) {
        std::printf("no window: %s\n", error.c_str());
        return 0;
    }
    engine::sdl::SdlBackend* sdl = backend.get();
    engine::Engine::Reset(std::move(backend));
    engine::Engine& eng = engine::Engine::Get();
    if (!BuildShowcase("map", &error)) {
        std::printf("no map screen: %s\n", error.c_str());
        return 0;
    }
    Report("start", *sdl);
    eng.RunFrames(300);
    sdl->Idle();
    Report("map screen after 300 frames", *sdl);

    UIManager& ui = UIManager::GetInstance();
    GamePanel* map = ui.GetPanel<GamePanel>("GamePanel");
    if (!map) {
        std::printf("the map screen did not open\n");
        return 0;
    }
    struct Dialog {
        const char* name;
        void (*open)(GamePanel*);
    };
    const Dialog dialogs[] = {
        {"MessageDialog", [](GamePanel* m) { m->MessageOnClick(); }},
        {"StrategyDialog", [](GamePanel* m) { m->StrategyOnClick(); }},
        {"MusicDialog", [](GamePanel* m) { m->SettingOnClick(); }},
        {"HistoryDialog", [](GamePanel* m) { m->SaveHistoryOnClick(); }},
        {"CheckingDialog", [](GamePanel* m) { m->BackOnClick(); }},
        {"CheckingDialog", [](GamePanel* m) { m->FinishOnClick(); }},
    };
    for (int round = 1; round <= 30; ++round) {
        for (const Dialog& d : dialogs) {
            d.open(map);
            eng.RunFrames(40);  // opened, filled, drawn
            ui.HidePanel(d.name);
            eng.RunFrames(5);
            sdl->Idle();  // what the loop does when it falls asleep on the map again
        }
        if (round == 1 || round % 10 == 0) {
            std::string what = "after " + std::to_string(round) + " rounds of every dialog";
            Report(what.c_str(), *sdl);
        }
    }
    engine::Engine::Reset();
    return 0;
}
