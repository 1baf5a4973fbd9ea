/*
 * Prints warnings and collects them for later pickup, with one mutex over the list, the quiet flag
 * and the output so that threads can share them.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
std::mutex logMutex;
std::vector<std::string> kept;
bool quiet = false;
}  // namespace

void LogWarning(const std::string& message) {
    std::lock_guard lock(logMutex);
    if (!quiet) std::fprintf(stderr, "tavrosk: %s\n", message.c_str());
    // Past 1000 messages, warnings are still printed but not kept.
    if (kept.size() < 1000) kept.push_back(message);
}

std::vector<std::string> TakeWarnings() {
    std::lock_guard lock(logMutex);
    std::vector<std::string> out;
    out.swap(kept);
    return out;
}

void SetWarningsQuiet(bool q) {
    std::lock_guard lock(logMutex);
    quiet = q;
}

}  // namespace engine
