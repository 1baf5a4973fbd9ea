// tavrosk: the game's entry point.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "engine/core/application.h"
#include "framework/call_native.h"
#include "framework/random.h"
#include "host/command_line.h"
#include "host/desktop_host.h"

namespace {

struct Subcommand {
    const char* name;
    int (*run)(int, char**);
    const char* help;
};

const Subcommand kSubcommands[] = {
    {"sim", RunSimCommand, "run campaigns without a window (see tavrosk sim --help)"},
};

void PrintHelp(const OptionParser& parser) {
    std::printf("Usage: tavrosk [options]\n");
    for (const auto& s : kSubcommands)
        std::printf("       tavrosk %s [options]   %s\n", s.name, s.help);
    std::printf("\nOptions:\n%s", parser.Help().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2)
        for (const auto& s : kSubcommands)
            if (std::strcmp(argv[1], s.name) == 0) return s.run(argc - 1, argv + 1);

    GameOptions options;
    OptionParser parser;
    AddGameOptions(parser, options);
    std::string error;
    if (!parser.Parse(std::vector<std::string>(argv + 1, argv + argc), error)) {
        std::fprintf(stderr, "tavrosk: %s (see --help)\n", error.c_str());
        return 2;
    }
    if (options.help) {
        PrintHelp(parser);
        return 0;
    }
    if (options.version) {
        std::printf("tavrosk %s\n", TAVROSK_VERSION);
        return 0;
    }

    if (options.seed) Rng::SetMasterSeed(*options.seed);
    if (options.dataDir) {
        std::error_code ec;
        auto dir = std::filesystem::absolute(*options.dataDir, ec);
        engine::Application::SetDataPath(ec ? *options.dataDir : dir.string());
    }
    if (!engine::Application::EnsureDataPath(&error)) {
        std::fprintf(stderr, "tavrosk: %s\n", error.c_str());
        return 1;
    }
    CallNative::SetHost(
        std::make_shared<DesktopHost>(DesktopHost::Settings{options.language, options.noRewards}));

    std::printf(
        "tavrosk %s: the game window is not built yet; this build only answers --help and "
        "--version.\n",
        TAVROSK_VERSION);
    return 0;
}
