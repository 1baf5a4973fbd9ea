// Animator: states from layout files, completion reaching the owner, looping, events.

#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/component_factory.h"
#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "support/ui_harness.h"

namespace {

using engine::Animator;
using engine::GameObject;

// Records what the Animator reports to its own object, in order. Starting the next state from
// inside OnAnimationEnd also makes the tests cover a Play call made while the Animator is still
// announcing an ending.
struct DialogLike : engine::Component {
    std::vector<std::string> ended, events;
    void OnAnimationEnd(const std::string& state) override {
        ended.push_back(state);
        // A dialog closes itself when its closing animation has played.
        if (state == "DialogOpen") GetComponent<Animator>()->Play("DialogClose");
    }
    void OnAnimationEvent(const std::string& name) override { events.push_back(name); }
};

// A key is a time, a value and, where given, an easing name. In DialogOpen alpha finishes at 0.1 s
// and must hold until scale finishes at 0.25 s. DialogClose is missing from these states on
// purpose, so it can only come from the library named here.
const char* kDialog = R"({"root": {"name": "Dialog",
  "components": [
    {"type": "CanvasGroup"},
    {"type": "Animator", "library": "Animations/Common", "states": {
      "DialogOpen": {"duration": 0.25, "tracks": [
        {"property": "scale", "keys": [[0, 0.5], [0.25, 1, "outBack"]]},
        {"property": "alpha", "keys": [[0, 0], [0.1, 1]]}]},
      "Blink": {"duration": 0.5, "loop": true, "events": [{"t": 0.25, "name": "half"}],
        "tracks": [{"target": "Icon", "property": "sprite", "keys": [[0, "Images/a"], [0.25, "Images/b"]]}]}}},
    {"type": "DialogLike"}],
  "children": [{"name": "Icon", "components": [{"type": "Image"}]}]}})";

const char* kLibrary = R"({"states": {"DialogClose": {"duration": 0.1,
  "tracks": [{"property": "scale", "keys": [[0, 1], [0.1, 0]]}]}}})";

class Animations : public ::testing::Test {
  protected:
    // Options() writes the asset files while ui is being initialised, so they are on disk before
    // the harness is given their folder.
    Animations() : ui(Options()) {}
    testing_support::UiHarness::Options Options() {
        assets.Write("Panels/Dialog.json", kDialog);
        assets.Write("Animations/Common.json", kLibrary);
        assets.Write("Images/a.svg", "<svg width=\"8\" height=\"8\"/>");
        assets.Write("Images/b.svg", "<svg width=\"8\" height=\"8\"/>");
        testing_support::UiHarness::Options o;
        o.assetRoots = {assets.Path()};
        return o;
    }
    void SetUp() override {
        // The layout names DialogLike as a component type, so the factory must know it before any
        // test loads the panel.
        engine::ComponentFactory::Instance().Register<DialogLike>("DialogLike");
    }
    // Must stay declared before ui: members are built in declaration order, and Options() uses
    // this one while ui is being built.
    testing_support::AssetDir assets;
    testing_support::UiHarness ui;
};

TEST_F(Animations, CompletionTellsTheOwnerAndTheEndPoseHolds) {
    GameObject* d = ui.Load("Panels/Dialog", 2);
    auto* anim = d->GetComponent<Animator>();
    auto* owner = d->GetComponent<DialogLike>();
    anim->Play("DialogOpen");
    EXPECT_FLOAT_EQ(d->Rect().localScale.x, 0.5f) << "the first key applies at once";
    EXPECT_FLOAT_EQ(d->GetComponent<engine::CanvasGroup>()->alpha, 0.0f);
    // After 14 frames the state stands at about 0.233 s, just short of its end, so the owner must
    // not have been told yet.
    ui.RunFrames(14);  // 0.25 s at 60 frames per second is 15 frames
    EXPECT_TRUE(owner->ended.empty());
    ui.RunFrames(1);
    ASSERT_EQ(owner->ended, (std::vector<std::string>{"DialogOpen"}));
    // The 15th frame ends DialogOpen, and the owner's callback starts DialogClose in that same
    // frame. Its first key is also scale 1, so the dialog does not jump between the two.
    EXPECT_FLOAT_EQ(d->Rect().localScale.x, 1.0f) << "the state from the library now plays";
    EXPECT_TRUE(anim->IsPlaying("DialogClose"));
    // 0.1 s is 6 frames. DialogClose starts nothing further when it ends, so its last key, scale
    // 0, stays applied.
    ui.RunFrames(6);
    EXPECT_EQ(owner->ended, (std::vector<std::string>{"DialogOpen", "DialogClose"}));
    EXPECT_FLOAT_EQ(d->Rect().localScale.x, 0.0f);
    EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(Animations, LoopingStateNeverCompletesAndFiresItsEventsEachTurn) {
    GameObject* d = ui.Load("Panels/Dialog", 2);
    auto* anim = d->GetComponent<Animator>();
    auto* owner = d->GetComponent<DialogLike>();
    auto* icon = d->Find("Icon")->GetComponent<engine::Image>();
    anim->Play("Blink");
    EXPECT_EQ(icon->Sprite(), "Images/a");
    // 16 frames are about 0.267 s, just past the second picture's key at 0.25 s.
    ui.RunFrames(16);
    EXPECT_EQ(icon->Sprite(), "Images/b");
    ui.RunFrames(60 * 2);  // 136 frames: 2.27 s of a 0.5 s loop with an event at 0.25 s
    EXPECT_TRUE(owner->ended.empty());
    // The event falls at 0.25, 0.75, 1.25, 1.75 and 2.25 s, which makes five within 2.27 s.
    EXPECT_EQ(owner->events.size(), 5u);
    EXPECT_TRUE(anim->IsPlaying("Blink"));
}

TEST_F(Animations, AHandSteppedStateAsksForNoFramesAndMovesOnlyWhenAdvanced) {
    GameObject* d = ui.Load("Panels/Dialog", 2);
    auto* anim = d->GetComponent<Animator>();
    auto* owner = d->GetComponent<DialogLike>();
    anim->Play("Blink");
    ui.RunFrames(1);
    EXPECT_LT(anim->NextChangeIn(), 0.25) << "the frames step it: it asks for one at its next key";
    // A state stepped by hand must not keep the main loop awake, so it wants no frames and reports
    // its next change as infinitely far off.
    anim->manual = true;
    EXPECT_FALSE(anim->WantsFrames());
    EXPECT_EQ(anim->NextChangeIn(), std::numeric_limits<double>::infinity());
    const float t0 = anim->StateTime();
    ui.RunFrames(60);  // a second of frames: the loop stands where it was
    EXPECT_FLOAT_EQ(anim->StateTime(), t0);
    EXPECT_TRUE(owner->events.empty());
    // One frame has put the state at about 0.017 s, so this step lands near 0.317 s and crosses
    // the event once.
    anim->Advance(0.3);  // past the event at 0.25 s
    EXPECT_NEAR(anim->StateTime(), t0 + 0.3, 1e-5);
    EXPECT_EQ(owner->events.size(), 1u);
    anim->manual = false;  // the frames step it again
    ui.RunFrames(6);
    // Six more frames add 0.1 s. The total, about 0.417 s, is still below the 0.5 s length, so the
    // loop has not wrapped and plain addition holds.
    EXPECT_NEAR(anim->StateTime(), t0 + 0.4, 1e-4);
}

TEST_F(Animations, UnknownStateIsReportedAndEndsSoNobodyWaitsForEver) {
    engine::SetWarningsQuiet(true);
    GameObject* d = ui.Load("Panels/Dialog", 2);
    d->GetComponent<Animator>()->Play("Toast");
    ui.RunFrames(2);
    // Switched back before the checks, because a failing ASSERT leaves the test at once and would
    // keep warnings quiet for later tests. Quiet warnings are still collected for TakeWarnings.
    engine::SetWarningsQuiet(false);
    // The missing state is reported as ended under its own name, so an owner waiting for that name
    // carries on.
    EXPECT_EQ(d->GetComponent<DialogLike>()->ended, (std::vector<std::string>{"Toast"}));
    auto warnings = engine::TakeWarnings();
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings[0].find("no animation state 'Toast'"), std::string::npos);
}

TEST_F(Animations, DeactivatingStopsWithoutCompletion) {
    GameObject* d = ui.Load("Panels/Dialog", 2);
    d->GetComponent<Animator>()->Play("DialogOpen");
    // 5 frames are about 0.083 s, so the 0.25 s state is cut off midway. Each later run of 30
    // frames would be long enough to finish it, first while inactive and then once active again.
    ui.RunFrames(5);
    d->SetActive(false);
    ui.RunFrames(30);
    d->SetActive(true);
    ui.RunFrames(30);
    EXPECT_TRUE(d->GetComponent<DialogLike>()->ended.empty());
}

TEST(Easing, EndsAreExact) {
    for (auto e : {engine::Ease::Linear, engine::Ease::OutQuad, engine::Ease::InOutCubic,
                   engine::Ease::OutBack, engine::Ease::InBack}) {
        // An eased tween has to begin and end on its keys' own values, so 0 must map to 0 and 1 to
        // 1, even for the curves that leave that range in between.
        EXPECT_NEAR(engine::ApplyEase(e, 0), 0, 1e-6);
        EXPECT_NEAR(engine::ApplyEase(e, 1), 1, 1e-6);
    }
    EXPECT_GT(engine::ApplyEase(engine::Ease::OutBack, 0.8f), 1.0f) << "overshoots before settling";
}

}  // namespace
