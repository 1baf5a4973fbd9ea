/*
 * Keeps a locked list of reset callbacks and runs them in reverse order of registration.
 */
#include "framework/base_manager.h"

#include <vector>

namespace {
std::mutex registryMutex;
std::vector<std::function<void()>>& Resets() {
    static auto* list = new std::vector<std::function<void()>>();
    return *list;
}
}  // namespace

void ManagerRegistry::Add(std::function<void()> reset) {
    std::lock_guard lock(registryMutex);
    Resets().push_back(std::move(reset));
}

void ManagerRegistry::ResetAll() {
    std::vector<std::function<void()>> resets;
    {
        std::lock_guard lock(registryMutex);
        resets.swap(Resets());
    }
    // Runs after the lock is released, so a callback that leads to Add does not deadlock.
    for (auto it = resets.rbegin(); it != resets.rend(); ++it) (*it)();
}
