// tavrosk: the game's entry point.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/commands.h"

namespace {
void PrintHelp() {
    std::printf(
        "Usage: tavrosk [options]\n"
        "  --version   print the version and exit\n"
        "  --help      print this help and exit\n");
}
}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "sim") return RunSimCommand(argc - 1, argv + 1);
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--version") {
            std::printf("tavrosk %s\n", TAVROSK_VERSION);
            return 0;
        }
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return 0;
        }
        std::fprintf(stderr, "tavrosk: unknown option '%s' (see --help)\n", argv[i]);
        return 2;
    }
    std::printf("tavrosk %s: the game window is not built yet; this build only answers --version.\n",
                TAVROSK_VERSION);
    return 0;
}
