// Waiting routines: frames, seconds, nesting, stopping, and owners that go away.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "support/ui_harness.h"

namespace {

using engine::Component;
using engine::Engine;
using engine::GameObject;

// Starts coroutines on a component and checks on which frame they resume or that they stay
// stopped. The Waiter routines note engine frame numbers in resumedAt, or count through an int
// that belongs to the test and must outlive the routine. The tests read the frame count as f0,
// call StartCoroutine, advance with RunFrames and compare the notes with f0 plus the expected
// wait.
struct Waiter : Component {
    std::vector<std::uint64_t> resumedAt;  // frame numbers
    int* afterDeath = nullptr;

    engine::Routine WaitFrames() {
        // Runs inside StartCoroutine, before a frame has passed.
        resumedAt.push_back(Engine::Get().FrameCount());
        co_await engine::NextFrame();
        resumedAt.push_back(Engine::Get().FrameCount());
        co_await engine::Frames{3};
        resumedAt.push_back(Engine::Get().FrameCount());
    }
    engine::Routine WaitSeconds(double s) {
        co_await engine::Seconds(s);
        resumedAt.push_back(Engine::Get().FrameCount());
    }
    engine::Routine Child() {
        co_await engine::NextFrame();
        // The 100 here and the 200 in Parent mark who wrote the entry. With a frame count of 7,
        // Child notes 107 and Parent 207.
        resumedAt.push_back(100 + Engine::Get().FrameCount());
    }
    engine::Routine Parent() {
        co_await Child();
        resumedAt.push_back(200 + Engine::Get().FrameCount());
    }
    engine::Routine Forever(int* counter) {
        for (;;) {
            co_await engine::NextFrame();
            ++*counter;
        }
    }
};

class Routines : public ::testing::Test {
  protected:
    testing_support::UiHarness ui;
    Waiter* NewWaiter() { return GameObject::Create("W", ui.Root())->AddComponent<Waiter>(); }
};

TEST_F(Routines, RunsAtOnceToTheFirstWaitThenByFrames) {
    Waiter* w = NewWaiter();
    std::uint64_t f0 = Engine::Get().FrameCount();
    w->StartCoroutine(w->WaitFrames());
    ASSERT_EQ(w->resumedAt.size(), 1u);
    ui.RunFrames(1);
    ASSERT_EQ(w->resumedAt.size(), 2u);
    EXPECT_EQ(w->resumedAt[1], f0 + 1);
    // Frames{3} began at f0 + 1, so after two more frames it is still waiting; the third resumes
    // it at f0 + 4.
    ui.RunFrames(2);
    EXPECT_EQ(w->resumedAt.size(), 2u);
    ui.RunFrames(1);
    ASSERT_EQ(w->resumedAt.size(), 3u);
    EXPECT_EQ(w->resumedAt[2], f0 + 4);
    EXPECT_EQ(Engine::Get().Routines().Count(), 0u) << "a finished routine is gone";
}

TEST_F(Routines, SecondsFollowTheFixedStep) {
    struct Case {
        double seconds;
        std::uint64_t frames;  // at 60 frames per second
    };
    // At 60 frames per second 0.1 s is 6 frames and 0.6 s is 36, with no frame gained or lost to
    // rounding. Zero seconds still waits for one frame.
    for (Case c : {Case{0.1, 6}, Case{0.6, 36}, Case{2.0, 120}, Case{0.0, 1}}) {
        Waiter* w = NewWaiter();
        std::uint64_t f0 = Engine::Get().FrameCount();
        w->StartCoroutine(w->WaitSeconds(c.seconds));
        // Stops one frame short of the wait to show that it does not end early; for zero seconds
        // this runs no frame.
        ui.RunFrames(static_cast<int>(c.frames) - 1);
        EXPECT_TRUE(w->resumedAt.empty()) << c.seconds;
        ui.RunFrames(1);
        ASSERT_EQ(w->resumedAt.size(), 1u) << c.seconds;
        EXPECT_EQ(w->resumedAt[0] - f0, c.frames) << c.seconds;
    }
}

TEST_F(Routines, AwaitedRoutineRunsToItsEndFirst) {
    Waiter* w = NewWaiter();
    std::uint64_t f0 = Engine::Get().FrameCount();
    w->StartCoroutine(w->Parent());
    ui.RunFrames(1);
    // Parent goes on in the same frame in which Child ends: awaiting a routine costs no frame of
    // its own.
    EXPECT_EQ(w->resumedAt, (std::vector<std::uint64_t>{100 + f0 + 1, 200 + f0 + 1}));
}

TEST_F(Routines, NeverResumesAfterItsOwnerIsDestroyed) {
    Waiter* w = NewWaiter();
    int counter = 0;
    w->StartCoroutine(w->Forever(&counter));
    w->StartCoroutine(w->WaitSeconds(0.5));
    ui.RunFrames(2);
    EXPECT_EQ(counter, 2);
    Engine::Get().Destroy(w->Owner());
    // The half-second wait would have ended within these 60 frames. The waiter is freed during
    // them, so only the counter and the routine count are read afterwards, not w.
    ui.RunFrames(60);
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(Engine::Get().Routines().Count(), 0u);
}

TEST_F(Routines, StoppedRoutineDoesNotResume) {
    Waiter* w = NewWaiter();
    int a = 0, b = 0;
    // Two runs of one routine on one component are separate. The handle stops only the first, so a
    // stays at 1 while b reaches 3.
    auto ha = w->StartCoroutine(w->Forever(&a));
    w->StartCoroutine(w->Forever(&b));
    ui.RunFrames(1);
    w->StopCoroutine(ha);
    ui.RunFrames(2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    w->StopAllCoroutines();
    ui.RunFrames(1);
    EXPECT_EQ(b, 3);
}

TEST_F(Routines, InactiveOwnerKeepsItsRoutines) {
    Waiter* w = NewWaiter();
    int counter = 0;
    w->StartCoroutine(w->Forever(&counter));
    w->Owner()->SetActive(false);
    ui.RunFrames(3);
    // Unlike Update, routines go on while their object is inactive; only stopping them or
    // destroying the owner ends them here.
    EXPECT_EQ(counter, 3);
}

}  // namespace
