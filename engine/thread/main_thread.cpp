/*
 * Keeps one mutex-guarded queue of callables that other threads fill and the main loop drains in
 * batches. Post appends under queueMutex, then signals both kinds of sleeper: the condition
 * variable behind WaitForPost and the optional hook. The hook has its own mutex, so a slow hook
 * does not hold up the queue.
 */
#include "engine/thread/main_thread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>

namespace engine {

namespace {
std::mutex queueMutex;
std::deque<std::function<void()>> queue;
std::condition_variable posted;
std::mutex hookMutex;
std::function<void()> wakeHook;
std::atomic<std::thread::id> mainId{std::this_thread::get_id()};
}  // namespace

void MainThread::Post(std::function<void()> fn) {
    if (!fn) return;
    {
        std::lock_guard lock(queueMutex);
        queue.push_back(std::move(fn));
    }
    posted.notify_all();
    // The hook runs with hookMutex held, so it must not call Post or SetWakeHook, which lock it
    // again.
    std::lock_guard lock(hookMutex);
    if (wakeHook) wakeHook();
}

bool MainThread::WaitForPost(double seconds) {
    std::unique_lock lock(queueMutex);
    // Zero or negative seconds only polls. The predicate covers work queued before the wait and
    // spurious wake-ups.
    if (seconds > 0)
        posted.wait_for(lock, std::chrono::duration<double>(seconds),
                        [] { return !queue.empty(); });
    return !queue.empty();
}

void MainThread::SetWakeHook(std::function<void()> hook) {
    std::lock_guard lock(hookMutex);
    wakeHook = std::move(hook);
}

int MainThread::RunPending() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(queueMutex);
        // Swapping lets the callables run unlocked, so they can call Post themselves without a
        // deadlock.
        batch.swap(queue);
    }
    int ran = 0;
    while (!batch.empty()) {
        auto fn = std::move(batch.front());
        batch.pop_front();
        try {
            fn();
        } catch (...) {
            // Keep what is left of this frame's work queued ahead of newer work, then report.
            std::lock_guard lock(queueMutex);
            // Going backwards keeps the order: with B, C left and D newly posted, pushing C then B
            // gives B, C, D. The callable that threw is not put back.
            for (auto it = batch.rbegin(); it != batch.rend(); ++it)
                queue.push_front(std::move(*it));
            throw;
        }
        ++ran;
    }
    return ran;
}

void MainThread::Clear() {
    std::lock_guard lock(queueMutex);
    queue.clear();
}

size_t MainThread::PendingCount() {
    std::lock_guard lock(queueMutex);
    return queue.size();
}

void MainThread::Adopt() {
    mainId = std::this_thread::get_id();
}
bool MainThread::IsCurrent() {
    return std::this_thread::get_id() == mainId.load();
}
std::thread::id MainThread::Id() {
    return mainId.load();
}

void AssertMainThreadFailed(const char* where) {
    std::fprintf(stderr, "tavrosk: %s must run on the main thread\n", where);
    std::abort();
}

}  // namespace engine
