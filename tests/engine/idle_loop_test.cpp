// The main loop draws only when something changes: a still screen runs no frames, a tap, posted
// work, a due routine or a playing animation brings them back.

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/thread/main_thread.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "support/ui_harness.h"

namespace {

using engine::Engine;
using engine::GameObject;

class IdleLoop : public ::testing::Test {
  protected:
    IdleLoop() {
        GameObject* b = GameObject::Create("Button", ui.Root());
        b->Rect().sizeDelta = {300, 120};
        b->AddComponent<engine::Image>();
        button = b->AddComponent<engine::Button>();
        GameObject* t = GameObject::Create("Label", b);
        t->Rect().Stretch();
        label = t->AddComponent<engine::Text>();
        label->SetText("0");
        button->onClick.AddListener([this] { label->SetText(std::to_string(++clicks)); });
    }
    std::uint64_t Drawn() { return ui.Backend().FramesRendered(); }
    // Steps the loop until it sleeps; how many frames that took.
    int Settle() {
        int frames = 0;
        for (int i = 0; i < 100 && Engine::Get().Step(); ++i) ++frames;
        return frames;
    }
    // Steps the loop `n` times; how many of them ran a frame.
    int Steps(int n) {
        int frames = 0;
        for (int i = 0; i < n; ++i) frames += Engine::Get().Step() ? 1 : 0;
        return frames;
    }

    testing_support::UiHarness ui;
    engine::Button* button = nullptr;
    engine::Text* label = nullptr;
    int clicks = 0;
};

TEST_F(IdleLoop, AStillScreenRunsNoFramesUntilATap) {
    EXPECT_LT(Settle(), 10) << "a new screen settles in a few frames";
    std::uint64_t before = Drawn();
    double idleBefore = ui.Backend().IdleSeconds();
    EXPECT_EQ(Steps(50), 0);
    EXPECT_EQ(Drawn(), before) << "nothing is drawn while idle";
    EXPECT_GT(ui.Backend().IdleSeconds(), idleBefore) << "the loop waited instead";
    EXPECT_FALSE(Engine::Get().NeedsFrame());

    Engine::Get().UpdateLayout();
    engine::Vec2 at = button->Owner()->CanvasCenter();
    ui.Backend().Push(engine::InputEvent::Down(at));
    ui.Backend().Push(engine::InputEvent::Up(at));
    EXPECT_TRUE(Engine::Get().NeedsFrame());
    EXPECT_TRUE(Engine::Get().Step());
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(Drawn(), before) << "the tap's frame is drawn";
    EXPECT_EQ(label->GetText(), "1");
    EXPECT_LT(Settle(), 5);
    EXPECT_EQ(Steps(20), 0);
}

TEST_F(IdleLoop, WorkPostedFromAnotherThreadWakesTheLoop) {
    Settle();
    bool ran = false;
    std::thread worker([&ran] { engine::MainThread::Post([&ran] { ran = true; }); });
    worker.join();
    EXPECT_TRUE(Engine::Get().NeedsFrame());
    EXPECT_EQ(ui.Backend().WaitForEvents(1.0), 0) << "no waiting with work queued";
    EXPECT_TRUE(engine::MainThread::WaitForPost(1.0));
    EXPECT_TRUE(Engine::Get().Step());
    EXPECT_TRUE(ran);
    EXPECT_LT(Settle(), 5);
}

TEST_F(IdleLoop, AWaitingRoutineSleepsUntilItIsDue) {
    Settle();
    double resumedAt = -1;
    double started = Engine::Get().Time();
    struct Holder : engine::Component {};
    auto* owner = button->Owner()->AddComponent<Holder>();
    owner->StartCoroutine([](double* at) -> engine::Routine {
        co_await engine::Seconds(2);
        *at = Engine::Get().Time();
    }(&resumedAt));
    int frames = 0;
    for (int i = 0; i < 200 && resumedAt < 0; ++i) frames += Engine::Get().Step() ? 1 : 0;
    ASSERT_GE(resumedAt, 0) << "the routine was resumed";
    EXPECT_GE(resumedAt - started, 2.0 - 1e-6);
    EXPECT_LT(resumedAt - started, 2.1) << "on time";
    EXPECT_LT(frames, 10) << "the two seconds passed asleep, not as 120 frames";
}

TEST_F(IdleLoop, AnAnimationRunsEveryFrameUntilItEnds) {
    auto* anim = button->Owner()->AddComponent<engine::Animator>();
    engine::AnimState pulse;
    pulse.name = "Pulse";
    pulse.duration = 0.5f;
    engine::AnimTrack scale;
    scale.property = engine::AnimTrack::Property::Scale;
    scale.keys = {{0, {1, 1}, "", engine::Ease::Linear},
                  {0.5f, {1.2f, 1.2f}, "", engine::Ease::Linear}};
    pulse.tracks.push_back(scale);
    anim->AddState(pulse);
    Settle();
    anim->Play("Pulse");
    EXPECT_TRUE(Engine::Get().NeedsFrame());
    EXPECT_EQ(Steps(20), 20) << "every turn of the loop is a frame while it plays";
    EXPECT_TRUE(anim->IsPlaying());
    for (int i = 0; i < 40 && anim->IsPlaying(); ++i) Engine::Get().Step();
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_LT(Settle(), 5);
    EXPECT_EQ(Steps(20), 0) << "and still once it has ended";
}

TEST(IdleLoopFixedFrames, ARunOfFixedFramesNeverSleeps) {
    struct EveryFrame : engine::HeadlessBackend {
        bool RunsEveryFrame() const override { return true; }
    };
    Engine::Reset(std::make_unique<EveryFrame>());
    Engine::Get().RunFrames(5);
    EXPECT_FALSE(Engine::Get().NeedsFrame()) << "an empty scene is still";
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(Engine::Get().Step());
    Engine::Reset();
}

}  // namespace
