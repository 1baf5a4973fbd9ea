// The main-thread dispatcher, worker tasks and the main-thread assertion.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/thread/main_thread.h"
#include "engine/thread/worker.h"
#include "engine/ui/text.h"
#include "support/ui_harness.h"

namespace {

using engine::MainThread;
using engine::Workers;

// Checks how work passes between the main thread and the worker pool, how a task's failure comes
// back, and what shutting down does to running and queued tasks. A worker hands its result over
// with MainThread::Post, and the posted function runs in a later frame; Wait covers only the task
// itself. The quit state is shared by the whole process, so the test that sets it also resets it.
TEST(Threads, WorkerResultsReachTheMainThreadThroughPost) {
    testing_support::UiHarness ui;
    std::atomic<bool> ranOnWorker{false};
    bool deliveredOnMain = false;
    int result = 0;
    auto task = Workers::Run([&] {
        ranOnWorker = Workers::OnWorker() && !MainThread::IsCurrent();
        int sum = 0;
        for (int i = 1; i <= 100; ++i) sum += i;
        // sum is copied because the task ends before the posted function runs. The names taken by
        // reference belong to the test, which is still running then.
        MainThread::Post([&, sum] {
            deliveredOnMain = MainThread::IsCurrent();
            result = sum;
        });
    });
    task.Wait();
    EXPECT_TRUE(ranOnWorker);
    EXPECT_EQ(result, 0) << "nothing reaches the main thread before a frame runs";
    ui.RunFrames(1);
    EXPECT_TRUE(deliveredOnMain);
    EXPECT_EQ(result, 5050);
}

TEST(Threads, TaskFailureIsKeptInItsHandle) {
    engine::SetWarningsQuiet(true);
    auto task = Workers::Run([] { throw std::runtime_error("boom"); });
    EXPECT_THROW(task.Wait(), std::runtime_error);
    engine::SetWarningsQuiet(false);
    // Wait has already thrown the exception on, yet the handle still reports the failure.
    EXPECT_TRUE(task.Failed());
    engine::TakeWarnings();
}

TEST(Threads, ShutdownDropsTasksNotYetStarted) {
    // Two tasks hold the pool's two threads until released; the third is still queued when
    // the pool shuts down, so it is dropped and never runs.
    std::atomic<bool> release{false};
    std::atomic<int> started{0}, ran{0};
    std::atomic<bool> thirdRan{false};
    auto hold = [&] {
        ++started;
        while (!release) std::this_thread::yield();
        ++ran;
    };
    auto a = Workers::Run(hold);
    auto b = Workers::Run(hold);
    while (started < 2) std::this_thread::yield();
    // Queued only after both holders have been seen running, so it cannot take one of the two
    // threads.
    auto c = Workers::Run([&] {
        thirdRan = true;
        ++ran;
    });
    // Shutdown waits for the running tasks, so the release must come from another thread or both
    // sides would wait for ever. The delay lets Shutdown drop the queued task before a pool thread
    // becomes free to take it.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release = true;
    });
    engine::Application::Quit();
    Workers::Shutdown();
    releaser.join();
    EXPECT_TRUE(engine::Application::IsShuttingDown());
    // A dropped task counts as done, and not as failed, although it never ran.
    EXPECT_TRUE(a.Done() && b.Done() && c.Done());
    EXPECT_FALSE(c.Failed());
    EXPECT_FALSE(thirdRan) << "a task not yet started ran after the shut-down";
    EXPECT_EQ(ran.load(), 2) << "the running tasks finish";
    engine::Application::ResetState();
}

#ifndef NDEBUG
TEST(ThreadsDeathTest, ControlOperationsOffTheMainThreadStopTheProgram) {
    testing_support::UiHarness ui;
    auto* label = engine::GameObject::Create("Label", ui.Root())->AddComponent<engine::Text>();
    // The death test runs this block in a child process and matches the message on its error
    // output. The thread is started inside the block so that it exists in that process.
    EXPECT_DEATH(
        {
            std::thread t([label] { label->SetText("from a worker"); });
            t.join();
        },
        "must run on the main thread");
}
#endif

}  // namespace
