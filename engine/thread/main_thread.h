#pragma once
// The main-thread dispatcher: any thread may post work; the frame loop runs it on the main
// thread, in posting order, once per frame. Work posted while the queue runs waits for the next
// frame. Posting wakes a main loop that sleeps because nothing is moving.

#include <functional>
#include <thread>

namespace engine {

class MainThread {
  public:
    // Queues `fn` for the main thread. Safe from any thread.
    static void Post(std::function<void()> fn);
    // Runs everything posted before this call; returns how many ran. Main thread only.
    static int RunPending();
    // Drops everything queued (for a fresh start in tests).
    static void Clear();
    static size_t PendingCount();

    // Blocks the calling thread until something is posted or `seconds` pass; true when work is
    // waiting. For a loop without a window system to wait on.
    static bool WaitForPost(double seconds);
    // Called after every Post, from the posting thread (a window backend wakes its event wait).
    // Must be safe from any thread; null removes it.
    static void SetWakeHook(std::function<void()> hook);

    // The calling thread becomes the main thread.
    static void Adopt();
    static bool IsCurrent();
    static std::thread::id Id();
};

// Reports (and stops the program) when called outside the main thread. Debug builds only.
void AssertMainThreadFailed(const char* where);

}  // namespace engine

#ifdef NDEBUG
#define TAVROSK_ASSERT_MAIN_THREAD() ((void)0)
#else
#define TAVROSK_ASSERT_MAIN_THREAD() \
    (::engine::MainThread::IsCurrent() ? (void)0 : ::engine::AssertMainThreadFailed(__func__))
#endif
