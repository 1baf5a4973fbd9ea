#pragma once
// Process-wide application state: shutting down or not, the data folder, the frame rate asked for.

#include <string>

namespace engine {

class Application {
  public:
    // True once Quit() was called: the frame loop ends and long worker tasks should stop early.
    static bool IsShuttingDown();
    static void Quit();
    // Back to running (for a fresh start in tests).
    static void ResetState();

    // The data folder: campaign database, copied scenario files, save slots, preferences.
    // Defaults to $XDG_DATA_HOME/tavrosk, else ~/.local/share/tavrosk.
    static std::string DataPath();
    static void SetDataPath(const std::string& path);
    static std::string DefaultDataPath();
    // Creates the data folder when missing; false (with a reason) when it cannot be made.
    static bool EnsureDataPath(std::string* error = nullptr);

    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace engine
