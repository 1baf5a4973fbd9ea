/*
 * Holds the process-wide state in atomics and, for the data folder, a string under a mutex, so
 * threads can read and change it concurrently. The folder is worked out on first use unless a path
 * was set before.
 */
#include "engine/core/application.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace engine {

namespace {
std::atomic<bool> shuttingDown{false};
std::atomic<int> targetFps{60};
std::mutex pathMutex;
std::string dataPath;
}  // namespace

bool Application::IsShuttingDown() {
    return shuttingDown.load();
}
void Application::Quit() {
    shuttingDown = true;
}
void Application::ResetState() {
    shuttingDown = false;
}

std::string Application::DefaultDataPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty or relative value is ignored, and the home folder is used instead.
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return (std::filesystem::path(xdg) / "tavrosk").string();
    const char* home = std::getenv("HOME");
    std::filesystem::path base =
        (home && *home) ? std::filesystem::path(home) : std::filesystem::current_path();
    return (base / ".local" / "share" / "tavrosk").string();
}

std::string Application::DataPath() {
    std::lock_guard lock(pathMutex);
    // Setting an empty path therefore brings the default back at the next call.
    if (dataPath.empty()) dataPath = DefaultDataPath();
    return dataPath;
}

void Application::SetDataPath(const std::string& path) {
    std::lock_guard lock(pathMutex);
    dataPath = path;
}

bool Application::EnsureDataPath(std::string* error) {
    std::error_code ec;
    // Works on a copy, so the mutex is not held during file system calls.
    std::string path = DataPath();
    std::filesystem::create_directories(path, ec);
    if (ec || !std::filesystem::is_directory(path)) {
        if (error)
            *error = "cannot create the data folder " + path + (ec ? ": " + ec.message() : "");
        return false;
    }
    return true;
}

int Application::TargetFrameRate() {
    return targetFps.load();
}
void Application::SetTargetFrameRate(int fps) {
    targetFps = fps;
}

}  // namespace engine
