// tavrosk: the game's entry point.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "data/data_folder.h"
#include "data/data_service.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/res/preferences.h"
#include "engine/res/resources.h"
#include "engine/sdl/sdl_backend.h"
#include "framework/call_native.h"
#include "framework/localization_manager.h"
#include "framework/random.h"
#include "framework/ui/checking_dialog.h"
#include "framework/ui/dialog_keys.h"
#include "framework/ui/fault_dialog.h"
#include "framework/ui/ui_manager.h"
#include "host/command_line.h"
#include "host/desktop_host.h"
#include "screens/screen_components.h"
#include "screens/showcase.h"
#include "screens/start/start_components.h"
#include "screens/start/start_scene.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitCannotStart = 1;
constexpr int kExitUsage = 2;

struct Subcommand {
    const char* name;
    int (*run)(int, char**);
    const char* help;
};

// Both the dispatch in main and PrintHelp walk this table, so a new row is run and listed without
// further changes.
const Subcommand kSubcommands[] = {
    {"sim", RunSimCommand, "run campaigns without a window (see tavrosk sim --help)"},
};

// What the window takes from the command line.
struct WindowOptions {
    bool windowed = false;
    bool fullscreen = false;
    std::string screenshot;
    int frames = 0;
    std::string scene;          // a screen opened directly instead of the start panel
    int width = 0, height = 0;  // the first window's size in points; 0: the usual
};

void AddWindowOptions(OptionParser& p, WindowOptions& w) {
    p.Flag("--windowed", "open in a window", [&w] { w.windowed = true; });
    p.Flag("--fullscreen", "open in desktop full screen (Alt+Enter or F11 switch at any time)",
           [&w] { w.fullscreen = true; });
    p.Value("--screenshot", "FILE", "write the canvas as a PNG after the last frame, then exit",
            [&w](const std::string& v, std::string& error) {
                if (v.empty()) error = "expected a file name";
                w.screenshot = v;
                return !v.empty();
            });
    p.Value("--window-size", "WxH",
            "open the window this many points wide and high (the canvas takes its shape)",
            [&w](const std::string& v, std::string& error) {
                int width = 0, height = 0;
                char x = 0, extra = 0;
                if (std::sscanf(v.c_str(), "%d%c%d%c", &width, &x, &height, &extra) != 3 ||
                    x != 'x' || width < 180 || height < 180 || width > 16384 || height > 16384) {
                    error = "expected WIDTHxHEIGHT, each 180 to 16384, not '" + v + "'";
                    return false;
                }
                w.width = width;
                w.height = height;
                return true;
            });
    std::string scenes;
    for (const auto& s : ShowcaseScenes()) scenes += (scenes.empty() ? "" : ", ") + s;
    p.Value("--scene", "NAME",
            "open the map screen of the campaign in the data folder with a scene on top (" +
                scenes + ")",
            [&w](const std::string& v, std::string& error) {
                const auto& names = ShowcaseScenes();
                if (std::find(names.begin(), names.end(), v) == names.end()) {
                    error = "unknown scene '" + v + "' (one of:";
                    for (const auto& n : names) error += " " + n;
                    error += ")";
                    return false;
                }
                w.scene = v;
                return true;
            });
    p.Value("--frames", "N", "run N frames, then exit (with --screenshot: 60 unless given)",
            [&w](const std::string& v, std::string& error) {
                errno = 0;
                char* end = nullptr;
                long n = std::strtol(v.c_str(), &end, 10);
                if (v.empty() || *end != '\0' || errno == ERANGE || n <= 0 || n > 10'000'000) {
                    error = "expected a whole number above 0, not '" + v + "'";
                    return false;
                }
                w.frames = static_cast<int>(n);
                return true;
            });
}

void PrintHelp(const OptionParser& parser) {
    std::printf("Usage: tavrosk [options]\n");
    for (const auto& s : kSubcommands)
        std::printf("       tavrosk %s [options]   %s\n", s.name, s.help);
    std::printf("\nOptions:\n%s", parser.Help().c_str());
    std::printf(
        "\nExit status: 0 when the game ends normally, 1 when it cannot start (no display, no "
        "font,\n"
        "no assets), 2 for a bad command line.\n");
}

// The host's language code as the text renderer names it.
std::string LanguageName(int code) {
    // Codes other than 0 and 3 end as zh, so an unknown code still gives a name. The sim command
    // maps the same names to 0, 1 and 3 in LanguageCode.
    return code == 0 ? "hk" : code == 3 ? "jp" : "zh";
}

// The host's pages (privacy, about) in the game's confirmation dialog.
void ShowDocument(const std::string& title, const std::string& body) {
    UIManager::GetInstance().ShowPanel<CheckingDialogScript>(
        "CheckingDialog", E_UI_Layer::Top, [title, body](CheckingDialogScript* dialog) {
            engine::Ref<CheckingDialogScript> d(dialog);
            dialog->SetTitle(title);
            dialog->SetContent(body);
            // One handler serves both buttons, as a document leaves nothing to decide. It asks the
            // Ref for the dialog at click time and does nothing when Get gives null.
            auto close = [d] {
                if (auto* c = d.Get()) c->Close();
            };
            dialog->SetOKOnClickListener(close);
            dialog->SetCancelOnClickListener(close);
        });
}

int CannotStart(const std::string& what, const std::string& why) {
    std::fprintf(stderr, "tavrosk: cannot start: %s: %s\n", what.c_str(), why.c_str());
    return kExitCannotStart;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2)
        for (const auto& s : kSubcommands)
            if (std::strcmp(argv[1], s.name) == 0) return s.run(argc - 1, argv + 1);

    GameOptions options;
    WindowOptions window;
    OptionParser parser;
    AddGameOptions(parser, options);
    AddWindowOptions(parser, window);
    std::string error;
    if (!parser.Parse(std::vector<std::string>(argv + 1, argv + argc), error)) {
        std::fprintf(stderr, "tavrosk: %s (see --help)\n", error.c_str());
        return kExitUsage;
    }
    if (options.help) {
        PrintHelp(parser);
        return kExitOk;
    }
    if (options.version) {
        std::printf("tavrosk %s\n", TAVROSK_VERSION);
        return kExitOk;
    }
    if (window.windowed && window.fullscreen) {
        std::fprintf(stderr,
                     "tavrosk: --windowed and --fullscreen exclude each other (see --help)\n");
        return kExitUsage;
    }

    if (options.seed) Rng::SetMasterSeed(*options.seed);
    if (options.dataDir) {
        std::error_code ec;
        auto dir = std::filesystem::absolute(*options.dataDir, ec);
        engine::Application::SetDataPath(ec ? *options.dataDir : dir.string());
    }
    // The folder is made only once the window is known to open; its preferences (the window's
    // place) are read already.
    engine::Preferences::Reload();
    CallNative::SetHost(
        std::make_shared<DesktopHost>(DesktopHost::Settings{options.language, options.noRewards}));

    engine::sdl::SdlOptions sdlOptions;
    sdlOptions.language = LanguageName(CallNative::GetLanguage());
    sdlOptions.mode = window.windowed     ? engine::sdl::WindowMode::Windowed
                      : window.fullscreen ? engine::sdl::WindowMode::Fullscreen
                                          : engine::sdl::WindowMode::Remembered;
    sdlOptions.frames = window.frames;
    sdlOptions.windowW = window.width;
    sdlOptions.windowH = window.height;
    if (!window.screenshot.empty()) {
        // A picture comes out the same on every run: fixed time steps, and the player's window
        // preferences are left alone.
        sdlOptions.screenshot = window.screenshot;
        sdlOptions.frames = window.frames > 0 ? window.frames : 60;
        sdlOptions.fixedStep = true;
        sdlOptions.rememberWindow = false;
    }

    if (!engine::Resources::Exists("Images/campaign_map")) {
        std::string roots;
        for (const auto& r : engine::Resources::Roots())
            roots += (roots.empty() ? "" : ", ") + r.string();
        return CannotStart("no assets", "looked in " +
                                            (roots.empty() ? std::string("no folder") : roots) +
                                            "; set TAVROSK_ASSETS to the game's assets folder");
    }
    if (auto fault = LocalizationManager::ResourceFault(CallNative::GetLanguage()))
        return CannotStart("no texts", *fault);
    // A lost display ends the process at once: what the log holds goes into the database first
    // (a month still being written is rolled back by the database when it is next opened).
    sdlOptions.onDisplayLost = [] {
        if (DataService* store = DataService::OpenInstance()) store->Checkpoint();
    };
    if (auto icon = engine::Resources::ResolveFile("Images/icon_64"))
        sdlOptions.iconFile = icon->string();

    engine::sdl::StartFailure failure = engine::sdl::StartFailure::None;
    auto backend = engine::sdl::SdlBackend::Create(sdlOptions, &failure, &error);
    if (!backend) {
        const char* what = failure == engine::sdl::StartFailure::NoDisplay ? "no display"
                           : failure == engine::sdl::StartFailure::NoFont  ? "no font"
                                                                           : "no window";
        return CannotStart(what, error);
    }
    if (!engine::Application::EnsureDataPath(&error)) return CannotStart("no data folder", error);
    engine::sdl::SdlBackend* sdl = backend.get();
    engine::Engine::Reset(std::move(backend));
    engine::Engine& eng = engine::Engine::Get();

    // Building the first screen opens the campaign database and reads the language's texts: a
    // file that cannot be used ends the program here with one line naming it and the cause.
    try {
        if (!window.scene.empty()) {
            if (!BuildShowcase(window.scene, &error)) {
                engine::Engine::Reset();
                return CannotStart("no scene", error);
            }
        } else {
            // The start scene sets the screen up itself (frame rate, drag threshold, canvas) and
            // creates the store in the data folder.
            DataFolder::SetPath(engine::Application::DataPath());
            RegisterScreenComponents();
            RegisterStartFlowComponents();
            if (auto* desktop = dynamic_cast<DesktopHost*>(CallNative::Host()))
                desktop->SetDocumentViewer(ShowDocument);
            BuildStartScene();
            if (!UIManager::GetInstance().IsRegistered("StartPanel")) {
                engine::Engine::Reset();
                return CannotStart("no assets", "Panels/StartPanel is missing");
            }
        }
    } catch (const std::exception& e) {
        engine::Engine::Reset();
        std::fprintf(stderr, "tavrosk: cannot start: %s\n", e.what());
        return kExitCannotStart;
    }

    dialog_keys::Install(eng.Events());
    // From here a failure (a database that cannot be read or written, a full disk) is shown to
    // the player and the game goes on from the screen below.
    eng.SetFaultHandler(fault_dialog::Show);
    eng.Run();

    bool shotFailed = !sdlOptions.screenshot.empty() && !sdl->ScreenshotDone();
    std::string shotError = sdl->ScreenshotError();
    engine::Engine::Reset();  // closes the window and stores its place
    if (shotFailed) {
        std::fprintf(stderr, "tavrosk: %s\n",
                     shotError.empty() ? "no screenshot was taken" : shotError.c_str());
        return kExitCannotStart;
    }
    return kExitOk;
}
