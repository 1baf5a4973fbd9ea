// tavrosk: the game's entry point.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/title_scene.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/res/preferences.h"
#include "engine/res/resources.h"
#include "engine/sdl/canvas_fit.h"
#include "engine/sdl/sdl_backend.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitCannotStart = 1;
constexpr int kExitUsage = 2;

void PrintHelp() {
    std::printf(
        "Usage: tavrosk [options]\n"
        "  --windowed          open in a window\n"
        "  --fullscreen        open in desktop full screen (Alt+Enter switches at any time)\n"
        "  --screenshot FILE   write the canvas as a PNG after the last frame and exit\n"
        "  --frames N          run N frames and exit (with --screenshot: 60 unless given)\n"
        "  --lang zh|hk|jp     display language (default: from LANG)\n"
        "  --data-dir DIR      data folder (default: $XDG_DATA_HOME/tavrosk)\n"
        "  --version           print the version and exit\n"
        "  --help              print this help and exit\n"
        "Without a window system the program cannot start (exit status 1); a bad command line\n"
        "gives exit status 2.\n");
}

int Usage(const std::string& message) {
    std::fprintf(stderr, "tavrosk: %s (see --help)\n", message.c_str());
    return kExitUsage;
}

// The display language from the environment: traditional Chinese for Taiwan, Hong Kong and
// Macao, Japanese for Japanese, simplified Chinese otherwise.
std::string LanguageFromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string s = v;
        if (s.rfind("ja", 0) == 0) return "jp";
        if (s.rfind("zh_TW", 0) == 0 || s.rfind("zh_HK", 0) == 0 || s.rfind("zh_MO", 0) == 0) return "hk";
        return "zh";
    }
    return "zh";
}

bool ParseCount(const char* text, int& out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || v <= 0 || v > 10'000'000) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    engine::sdl::SdlOptions options;
    options.language = LanguageFromEnvironment();
    bool windowed = false, fullscreen = false;
    std::string dataDir;
    int frames = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--version") {
            std::printf("tavrosk %s\n", TAVROSK_VERSION);
            return kExitOk;
        }
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return kExitOk;
        }
        if (arg == "--windowed") {
            windowed = true;
        } else if (arg == "--fullscreen") {
            fullscreen = true;
        } else if (arg == "--screenshot") {
            const char* v = value();
            if (!v || !*v) return Usage("--screenshot needs a file name");
            options.screenshot = v;
        } else if (arg == "--frames") {
            const char* v = value();
            if (!v || !ParseCount(v, frames)) return Usage("--frames needs a whole number above 0");
        } else if (arg == "--lang") {
            const char* v = value();
            std::string lang = v ? v : "";
            if (lang != "zh" && lang != "hk" && lang != "jp") return Usage("--lang is zh, hk or jp");
            options.language = lang;
        } else if (arg == "--data-dir") {
            const char* v = value();
            if (!v || !*v) return Usage("--data-dir needs a folder");
            dataDir = v;
        } else if (!arg.empty() && arg[0] != '-') {
            return Usage("unknown command '" + arg + "'");
        } else {
            return Usage("unknown option '" + arg + "'");
        }
    }
    if (windowed && fullscreen) return Usage("--windowed and --fullscreen exclude each other");
    options.mode = windowed     ? engine::sdl::WindowMode::Windowed
                   : fullscreen ? engine::sdl::WindowMode::Fullscreen
                                : engine::sdl::WindowMode::Remembered;

    if (!options.screenshot.empty()) {
        // A picture is the same on every run: fixed time steps, and the user's window is left alone.
        options.frames = frames > 0 ? frames : 60;
        options.fixedStep = true;
        options.rememberWindow = false;
    } else {
        options.frames = frames;
    }

    if (!dataDir.empty()) engine::Application::SetDataPath(dataDir);
    std::string why;
    if (!engine::Application::EnsureDataPath(&why)) {
        std::fprintf(stderr, "tavrosk: cannot start: no data folder: %s\n", why.c_str());
        return kExitCannotStart;
    }
    engine::Preferences::Reload();

    // Start scene: 60 frames a second.
    engine::Application::SetTargetFrameRate(60);

    if (auto icon = engine::Resources::ResolveFile("Images/icon_64")) options.iconFile = icon->string();
    if (!engine::Resources::Exists("Images/campaign_map")) {
        std::string roots;
        for (const auto& r : engine::Resources::Roots()) roots += (roots.empty() ? "" : ", ") + r.string();
        std::fprintf(stderr, "tavrosk: cannot start: no assets (looked in %s; set TAVROSK_ASSETS)\n",
                     roots.empty() ? "no folder" : roots.c_str());
        return kExitCannotStart;
    }

    engine::sdl::StartFailure failure = engine::sdl::StartFailure::None;
    auto backend = engine::sdl::SdlBackend::Create(options, &failure, &why);
    if (!backend) {
        const char* what = failure == engine::sdl::StartFailure::NoDisplay ? "no display"
                           : failure == engine::sdl::StartFailure::NoFont  ? "no font"
                                                                           : "no window";
        std::fprintf(stderr, "tavrosk: cannot start: %s: %s\n", what, why.c_str());
        return kExitCannotStart;
    }
    engine::sdl::SdlBackend* sdl = backend.get();
    engine::Engine::Reset(std::move(backend));
    engine::Engine& eng = engine::Engine::Get();

    // Start scene: the drag threshold from the screen density, and the canvas for the screen's shape.
    engine::ScreenInfo screen = eng.Screen();
    eng.Events().dragThreshold = static_cast<float>(engine::sdl::DragThresholdPixels(screen.dpi));
    eng.SetCanvasSize(engine::sdl::CanvasForScreen({1080, 1920}, screen.width, screen.height));

    std::string missing;
    if (!app::BuildTitleScene(&missing)) {
        engine::Engine::Reset();
        std::fprintf(stderr, "tavrosk: cannot start: no assets (%s is missing)\n", missing.c_str());
        return kExitCannotStart;
    }

    eng.Run();

    bool shotFailed = !options.screenshot.empty() && !sdl->ScreenshotDone();
    std::string shotError = sdl->ScreenshotError();
    engine::Engine::Reset();  // closes the window and stores its place
    if (shotFailed) {
        std::fprintf(stderr, "tavrosk: %s\n", shotError.empty() ? "no screenshot was taken" : shotError.c_str());
        return kExitCannotStart;
    }
    return kExitOk;
}
