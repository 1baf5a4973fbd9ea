// The main loop draws only when something changes: a still screen runs no frames, a tap, posted
// work, a due routine or a playing animation brings them back.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <thread>
#include <vector>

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

// A scene of one button whose label shows the number of clicks, so a tap has both a counted effect
// and a visible one. The tests drive Engine::Step() themselves: it returns true when it ran a
// frame and false when the loop slept instead.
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
        // The bound of 100 keeps a loop that never sleeps from hanging the test; it then returns
        // 100 and fails the callers' small limits.
        for (int i = 0; i < 100 && Engine::Get().Step(); ++i) ++frames;
        return frames;
    }
    // Steps the loop `n` times; how many of them ran a frame.
    int Steps(int n) {
        int frames = 0;
        // Unlike Settle, this goes on after a step that slept, so it can show that a still screen
        // stays still or that a moving one never pauses.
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

    // The tap is aimed at the button's centre on the canvas, so the layout is brought up to date
    // before that is read.
    Engine::Get().UpdateLayout();
    engine::Vec2 at = button->Owner()->CanvasCenter();
    // Press and release are queued together, and the single Step below has to handle both for the
    // click to count.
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
    // The worker only queues the inner function; Step runs it on this thread. That is why ran can
    // be a plain bool.
    std::thread worker([&ran] { engine::MainThread::Post([&ran] { ran = true; }); });
    // Joining first makes sure the work is queued before the engine is asked about it, so the
    // result does not depend on timing.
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
    // A negative time means not resumed yet; the stepping loop below relies on this to know when
    // to stop.
    double resumedAt = -1;
    double started = Engine::Get().Time();
    struct Holder : engine::Component {};
    auto* owner = button->Owner()->AddComponent<Holder>();
    // The coroutine gets the address as a parameter and captures nothing. Parameters are copied
    // into the coroutine's frame, while captures live in the lambda object, a temporary that is
    // gone by the time the routine resumes two seconds later.
    owner->StartCoroutine([](double* at) -> engine::Routine {
        co_await engine::Seconds(2);
        *at = Engine::Get().Time();
    }(&resumedAt));
    int frames = 0;
    // Sleeping steps move the clock without adding to frames, so the few frames counted can span
    // the full two seconds. The bound of 200 ends the test if the routine is never resumed.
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
    // A key holds a time, numbers, a text and an easing. Scale uses the two numbers, while a
    // sprite track uses the text.
    scale.keys = {{0, {1, 1}, "", engine::Ease::Linear},
                  {0.5f, {1.2f, 1.2f}, "", engine::Ease::Linear}};
    pulse.tracks.push_back(scale);
    anim->AddState(pulse);
    Settle();
    anim->Play("Pulse");
    EXPECT_TRUE(Engine::Get().NeedsFrame());
    // 20 frames are a third of a second, so the 0.5 s state is still running; about ten more end
    // it, well within the bound of 40 below.
    EXPECT_EQ(Steps(20), 20) << "every turn of the loop is a frame while it plays";
    EXPECT_TRUE(anim->IsPlaying());
    for (int i = 0; i < 40 && anim->IsPlaying(); ++i) Engine::Get().Step();
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_LT(Settle(), 5);
    EXPECT_EQ(Steps(20), 0) << "and still once it has ended";
}

// A piece's walk: four pictures a loop, each held 0.15 s (a sprite's frames change in steps).
class IdleLoopSprites : public ::testing::Test {
  protected:
    IdleLoopSprites() : ui(Options()) {
        GameObject* o = GameObject::Create("Piece", ui.Root());
        o->Rect().sizeDelta = {100, 100};
        image = o->AddComponent<engine::Image>();
        anim = o->AddComponent<engine::Animator>();
        engine::AnimState walk;
        walk.name = "Walk";
        // Four keys 0.15 s apart start at 0, 0.15, 0.3 and 0.45 s. A length of 0.6 s holds the
        // last picture as long as the others before the loop wraps.
        walk.duration = 0.6f;
        walk.loop = true;
        engine::AnimTrack frames;
        frames.property = engine::AnimTrack::Property::Sprite;
        for (int i = 0; i < 4; ++i)
            frames.keys.push_back({0.15f * i, {}, Sprite(i), engine::Ease::Step});
        walk.tracks.push_back(frames);
        anim->AddState(walk);
        engine::AnimState pulse;  // a tween: it moves between its keys
        pulse.name = "Pulse";
        pulse.duration = 0.5f;
        pulse.loop = true;
        engine::AnimTrack scale;
        scale.property = engine::AnimTrack::Property::Scale;
        scale.keys = {{0, {1, 1}, "", engine::Ease::Linear},
                      {0.5f, {1.2f, 1.2f}, "", engine::Ease::Linear}};
        pulse.tracks.push_back(scale);
        anim->AddState(pulse);
        engine::AnimState hop;  // a step that moves the piece: layout gets its frame after it
        hop.name = "Hop";
        hop.duration = 0.3f;
        hop.loop = true;
        engine::AnimTrack x;
        x.property = engine::AnimTrack::Property::X;
        // Position jumps to 10 at 0.15 s and back to 0 when the loop wraps at 0.3 s, so there is a
        // move every 0.15 s.
        x.keys = {{0, {0}, "", engine::Ease::Step}, {0.15f, {10}, "", engine::Ease::Step}};
        hop.tracks.push_back(x);
        anim->AddState(hop);
    }
    // Steps the loop until `changes` changes of what `seen` returns; the frames that took.
    template <class F>
    int FramesForChanges(int changes, F seen) {
        // The value is compared only after steps that ran a frame. The count ends with the frame
        // of the last change, so any frame that follows it falls into the next call's count.
        auto last = seen();
        int frames = 0;
        for (int i = 0; i < 1000 && changes > 0; ++i) {
            if (!Engine::Get().Step()) continue;
            ++frames;
            if (seen() != last) {
                last = seen();
                --changes;
            }
        }
        return frames;
    }
    static std::string Sprite(int i) { return "Images/walk_" + std::to_string(i); }
    testing_support::UiHarness::Options Options() {
        for (int i = 0; i < 4; ++i)
            assets.Write(Sprite(i) + ".svg", "<svg width=\"8\" height=\"8\"/>");
        testing_support::UiHarness::Options o;
        o.assetRoots = {assets.Path()};
        return o;
    }
    // Declared before ui because Options() writes into it while ui is being built.
    testing_support::AssetDir assets;
    testing_support::UiHarness ui;
    engine::Image* image = nullptr;
    engine::Animator* anim = nullptr;
};

TEST_F(IdleLoopSprites, ALoopingSpriteWakesTheLoopOnlyAtItsKeys) {
    for (int i = 0; i < 100 && Engine::Get().Step(); ++i) {
    }
    anim->Play("Walk");
    ASSERT_TRUE(Engine::Get().Step());  // the frame of the first picture
    // The clock time at which the state stood at 0. Measuring from here keeps the first frame's
    // own step out of the times checked below.
    const double start = Engine::Get().Time() - anim->StateTime();
    EXPECT_FALSE(anim->WantsFrames()) << "nothing moves between two keys";
    EXPECT_NEAR(anim->NextChangeIn(), 0.15 - anim->StateTime(), 1e-6)
        << "the next picture is due at the next key";

    // Two turns of the loop: 8 changes of picture, each in the frame that reaches its key.
    std::vector<double> changes;
    std::string shown = image->Sprite();
    int frames = 0;
    // Eight changes take 8 * 0.15 = 1.2 s, so the limit of 2 s is reached only if pictures fail to
    // change.
    while (changes.size() < 8 && Engine::Get().Time() < start + 2) {
        if (!Engine::Get().Step()) {
            // One sleeping step must last right up to the key, so a frame is due straight after
            // it. Waking early would mean idle turns between pictures.
            EXPECT_TRUE(Engine::Get().NeedsFrame()) << "a wait lasts until the next key";
            continue;
        }
        ++frames;
        if (image->Sprite() != shown) {
            shown = image->Sprite();
            changes.push_back(Engine::Get().Time() - start);
        }
    }
    ASSERT_EQ(changes.size(), 8u);
    for (std::size_t k = 0; k < changes.size(); ++k) {
        // Change k is due at 0.15 * (k + 1): the first at 0.15 s, the last at 1.2 s. It may not
        // come early, and it may come at most one 60th of a second late.
        EXPECT_GE(changes[k], 0.15 * static_cast<double>(k + 1) - 1e-6) << "change " << k;
        EXPECT_LE(changes[k], 0.15 * static_cast<double>(k + 1) + 1.0 / 60 + 1e-6)
            << "change " << k << " comes in the frame after its key";
    }
    // From picture 0 the changes run 1, 2, 3, 0 and again 1, 2, 3, 0.
    EXPECT_EQ(shown, Sprite(0)) << "the loop turned twice";
    // Running every frame for 1.2 s would take 72; eight keys need eight, which leaves one to
    // spare.
    EXPECT_LE(frames, 9) << "a frame at each key (a new picture has nothing to settle), not 72";

    // Stepped by hand or at speed 0, it asks for nothing at all.
    anim->manual = true;
    EXPECT_EQ(anim->NextChangeIn(), std::numeric_limits<double>::infinity());
    anim->manual = false;
    // At speed 0 the state never reaches its next key, so a finite wait would wake the loop for
    // nothing.
    anim->speed = 0;
    EXPECT_EQ(anim->NextChangeIn(), std::numeric_limits<double>::infinity());
    anim->speed = 1;

    // A tween still wants every frame.
    anim->Play("Pulse");
    // A tween changes between its keys as well, so it wants the next frame at once and there is no
    // time to sleep.
    EXPECT_TRUE(anim->WantsFrames());
    EXPECT_EQ(anim->NextChangeIn(), 0);
    int steps = 0;
    for (int i = 0; i < 20; ++i) steps += Engine::Get().Step() ? 1 : 0;
    EXPECT_EQ(steps, 20);
}

TEST_F(IdleLoopSprites, AStepThatMovesGetsTheFrameAfterItForLayoutToSettle) {
    for (int i = 0; i < 100 && Engine::Get().Step(); ++i) {
    }
    anim->Play("Hop");
    for (int i = 0; i < 10 && Engine::Get().Step(); ++i) {
    }
    EXPECT_FALSE(anim->WantsFrames());
    GameObject* piece = anim->Owner();
    // Past the first change (the frames before it may include the one after Play), then four
    // more: each counted from the frame after the last one.
    FramesForChanges(1, [piece] { return piece->Rect().anchoredPosition.x; });
    // The count begins after a move, so it runs settling frame, move, settling frame, move and so
    // on: four pairs, ending on the fourth move.
    int frames = FramesForChanges(4, [piece] { return piece->Rect().anchoredPosition.x; });
    EXPECT_EQ(frames, 2 * 4) << "each move and the frame after it";

    anim->Play("Walk");
    for (int i = 0; i < 10 && Engine::Get().Step(); ++i) {
    }
    FramesForChanges(1, [this] { return image->Sprite(); });
    // Same counting as for the moves, but a new picture changes no rectangle, so no frame follows
    // it and four changes cost four frames.
    frames = FramesForChanges(4, [this] { return image->Sprite(); });
    EXPECT_EQ(frames, 4) << "a new picture alone has nothing to settle";
}

TEST(IdleLoopFixedFrames, ARunOfFixedFramesNeverSleeps) {
    // A backend that reports that it runs every frame, which has to keep Step from sleeping even
    // when the scene asks for nothing.
    struct EveryFrame : engine::HeadlessBackend {
        bool RunsEveryFrame() const override { return true; }
    };
    Engine::Reset(std::make_unique<EveryFrame>());
    Engine::Get().RunFrames(5);
    // Shows that the ten frames below come from the backend's answer and not from anything left
    // moving in the scene.
    EXPECT_FALSE(Engine::Get().NeedsFrame()) << "an empty scene is still";
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(Engine::Get().Step());
    // Puts a default engine back, so that later tests do not run on the backend that never sleeps.
    Engine::Reset();
}

}  // namespace
