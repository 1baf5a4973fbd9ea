// The shipped art as the engine reads it: every animation file parses cleanly, the portrait set
// and the tile set load in full, the sounds are found.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/res/resources.h"
#include "framework/hero_image_utils.h"
#include "support/ui_harness.h"

namespace {

TEST(ShippedAssets, AnimationFilesParseWithoutWarnings) {
    testing_support::UiHarness ui;
    auto dir = engine::Resources::ResolveFolder("Animations");
    ASSERT_TRUE(dir) << "the shipped animation files are missing";
    engine::TakeWarnings();
    int states = 0;
    for (const auto& entry : std::filesystem::directory_iterator(*dir)) {
        if (entry.path().extension() != ".json") continue;
        auto lib = engine::LoadAnimLibrary("Animations/" + entry.path().stem().string());
        ASSERT_TRUE(lib) << entry.path();
        for (const auto& [name, state] : *lib) {
            ++states;
            if (state.loop) {
                EXPECT_GT(state.duration, 0) << name;  // a resting pose may take no time
            }
            EXPECT_FALSE(state.tracks.empty() && state.events.empty()) << name;
        }
    }
    EXPECT_GT(states, 0);
    EXPECT_EQ(engine::TakeWarnings(), std::vector<std::string>{});
}

TEST(ShippedAssets, PortraitsTilesAndSounds) {
    testing_support::UiHarness ui;
    ASSERT_TRUE(engine::Resources::Exists("Images/heroimgs"))
        << "the shipped portraits are missing";
    EXPECT_EQ(HeroImageUtils::GetInstance().sprites.size(), 296u);
    EXPECT_GT(engine::Resources::LoadAllSprites("Images/colored").size(), 0u);
    for (const char* sound : {"Music/BK/bg", "Music/Sound/click"}) {
        auto clip = engine::Resources::LoadAudio(sound);
        ASSERT_TRUE(clip) << sound;
        EXPECT_GT(clip->length, 0) << sound;
    }
}

}  // namespace
