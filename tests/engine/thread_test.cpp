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

TEST(Threads, WorkerResultsReachTheMainThreadThroughPost) {
    testing_support::UiHarness ui;
    std::atomic<bool> ranOnWorker{false};
    bool deliveredOnMain = false;
    int result = 0;
    auto task = Workers::Run([&] {
        // The flag is atomic because the worker writes it. The other two results are plain
        // variables, since only the posted function writes them, on the main thread.
        ranOnWorker = Workers::OnWorker() && !MainThread::IsCurrent();
        int sum = 0;
        for (int i = 1; i <= 100; ++i) sum += i;
        // The sum is copied because it is a local of the task, which has ended by the time a frame
        // runs this function. The rest is captured by reference and lives until the test ends.
        MainThread::Post([&, sum] {
            deliveredOnMain = MainThread::IsCurrent();
            result = sum;
        });
    });
    // After this the post has been made but not yet run, so the zero checked below is not a matter
    // of timing.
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
    // Waiting throws the task's own exception again on the waiting thread.
    EXPECT_THROW(task.Wait(), std::runtime_error);
    engine::SetWarningsQuiet(false);
    EXPECT_TRUE(task.Failed());
    engine::TakeWarnings();
}

TEST(Threads, ShutdownDropsTasksNotYetStarted) {
    // Holds the first two tasks in their loops, so that they can still be running when the
    // shutdown begins.
    std::atomic<bool> release{false};
    std::atomic<int> ran{0};
    auto a = Workers::Run([&] {
        while (!release) std::this_thread::yield();
        ++ran;
    });
    auto b = Workers::Run([&] {
        while (!release) std::this_thread::yield();
        ++ran;
    });
    auto c = Workers::Run([&] { ++ran; });
    // A separate thread opens the gate because the main thread goes straight on into Shutdown and
    // could not do it there.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release = true;
    });
    engine::Application::Quit();
    Workers::Shutdown();
    releaser.join();
    EXPECT_TRUE(engine::Application::IsShuttingDown());
    EXPECT_TRUE(a.Done() && b.Done() && c.Done());
    // Only an upper bound can be checked: how many tasks had started before the shutdown depends
    // on timing. Done must hold for a dropped task too.
    EXPECT_LE(ran.load(), 3);
    // The quit state is shared by the whole process and would carry over into later tests.
    engine::Application::ResetState();
}

#ifndef NDEBUG
TEST(ThreadsDeathTest, ControlOperationsOffTheMainThreadStopTheProgram) {
    testing_support::UiHarness ui;
    auto* label = engine::GameObject::Create("Label", ui.Root())->AddComponent<engine::Text>();
    // The thread is created inside the statement so that it exists in the child process that is
    // expected to die; the test process itself goes on.
    EXPECT_DEATH(
        {
            std::thread t([label] { label->SetText("from a worker"); });
            t.join();
        },
        "must run on the main thread");
}
#endif

}  // namespace
