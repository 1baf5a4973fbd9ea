// Background music and sound effects with the two stored switches.

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/res/preferences.h"
#include "framework/music_mgr.h"
#include "support/ui_harness.h"

namespace {

// A WAV header for `seconds` of 8 kHz mono 8-bit sound (the data itself is not needed).
std::string Wav(double seconds) {
    // Writes the lowest n bytes of v, least significant first, as WAV requires: le(8000, 4) gives
    // 40 1F 00 00 in hex.
    auto le = [](std::uint32_t v, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    // One byte per sample at 8000 samples per second, so 0.25 s takes 2000 bytes.
    std::uint32_t bytes = static_cast<std::uint32_t>(seconds * 8000);
    // The 36 counts what follows the size field before the samples: 4 bytes for "WAVE", 24 for the
    // format chunk and 8 for the data chunk's header. The fill byte 0x80 is silence in unsigned
    // 8-bit sound.
    return "RIFF" + le(36 + bytes, 4) + "WAVE" + "fmt " + le(16, 4) + le(1, 2) + le(1, 2) +
           le(8000, 4) + le(8000, 4) + le(1, 2) + le(8, 2) + "data" + le(bytes, 4) +
           std::string(bytes, '\x80');
}

class Music : public ::testing::Test {
  protected:
    Music() : ui(Options()) {}
    testing_support::UiHarness::Options Options() {
        assets.Write("Music/Sound/click.wav", Wav(0.25));
        assets.Write("Music/BK/bg.wav", Wav(3));
        testing_support::UiHarness::Options o;
        o.assetRoots = {assets.Path()};
        return o;
    }
    int Plays(const std::string& path) {
        int n = 0;
        for (const auto& r : ui.Backend().SilentAudio().Log()) n += r.path == path;
        return n;
    }
    // Must stay above ui: members are built in order, and Options writes files through assets
    // while ui is being initialised.
    testing_support::AssetDir assets;
    testing_support::UiHarness ui;
    MusicMgr& music = MusicMgr::GetInstance();
};

TEST_F(Music, WithoutStoredPreferencesBothPlay) {
    EXPECT_TRUE(music.MusicBg());
    EXPECT_TRUE(music.Effict());
    // Set before any music player exists, so the manager has to keep the volume and apply it to
    // the player it makes later.
    music.ChangeBKValue(0.3f);
    music.PlayBkMusic("bg");
    music.PlaySound("click");
    ui.RunFrames(1);
    ASSERT_EQ(ui.Backend().SilentAudio().Log().size(), 2u);
    auto bg = ui.Backend().SilentAudio().Log()[0];
    EXPECT_EQ(bg.path, "Music/BK/bg");
    EXPECT_TRUE(bg.loop);
    EXPECT_FLOAT_EQ(bg.volume, 0.3f);
    EXPECT_EQ(music.BkMusic()->Owner()->Name(), "BkMusic");
    EXPECT_EQ(music.SoundPlayer("click")->Owner()->Name(), "Sound");
}

TEST_F(Music, ASecondClickWhileTheFirstSoundsIsSilent) {
    int callbacks = 0;
    music.PlaySound("click", false, [&](engine::AudioSource*) { ++callbacks; });
    music.PlaySound("click");  // its load is still on its way: absorbed
    // One frame finishes the load. Of the two requests only the first plays and calls back.
    ui.RunFrames(1);
    EXPECT_EQ(Plays("Music/Sound/click"), 1);
    EXPECT_EQ(callbacks, 1);
    music.PlaySound("click");  // 0.25 s clip still sounding
    EXPECT_EQ(Plays("Music/Sound/click"), 1);
    // Longer than the 0.25 s clip, so the player has fallen silent.
    ui.RunSeconds(0.3);
    music.PlaySound("click");  // finished: the same player plays again
    // Counted without running a frame: the clip is already loaded, so the repeat starts within the
    // call.
    EXPECT_EQ(Plays("Music/Sound/click"), 2);
    EXPECT_EQ(music.SoundPlayer("click")->Owner()->GetComponents<engine::AudioSource>().size(), 1u);
}

TEST_F(Music, SwitchesAreStoredAndHonoured) {
    music.SetEffictDisable();
    music.SetMusicDisable();
    // Reads the preferences again from storage, so the checks below see what was saved and not
    // just what is in memory.
    engine::Preferences::Reload();
    EXPECT_FALSE(music.Effict());
    EXPECT_FALSE(music.MusicBg());
    // The default of -1 tells a stored 0 from a missing entry.
    EXPECT_EQ(engine::Preferences::Instance().GetInt("Effict", -1), 0);
    music.PlaySound("click");
    music.PlayBkMusic("bg");
    // A load needs one frame elsewhere in these tests; two leave room for a late start to show in
    // the log.
    ui.RunFrames(2);
    EXPECT_TRUE(ui.Backend().SilentAudio().Log().empty());
    music.SetMusicEnable();
    music.PlayBkMusic("bg");
    ui.RunFrames(1);
    EXPECT_TRUE(music.BkMusic()->IsPlaying());
    music.StopBKMusic();
    EXPECT_FALSE(music.BkMusic()->IsPlaying());
}

TEST_F(Music, MusicStoppedWhileLoadingStaysStopped) {
    music.PlayBkMusic("bg");
    // There is no sound to stop yet. The pending load has to be called off, or its completion
    // would start the music.
    music.StopBKMusic();
    ui.RunFrames(2);
    EXPECT_EQ(Plays("Music/BK/bg"), 0);
}

TEST_F(Music, TheSettingsSwitchesStoreAndActAtOnce) {
    // Starts the background music by itself; no call to PlayBkMusic is needed.
    music.MusicSwitched(true);
    ui.RunFrames(1);
    ASSERT_TRUE(music.BkMusic()->IsPlaying());
    music.MusicSwitched(false);
    EXPECT_FALSE(music.BkMusic()->IsPlaying()) << "switching music off stops it at once";
    EXPECT_FALSE(music.MusicBg());
    music.PlaySound("click");
    ui.RunFrames(1);
    music.EffectSwitched(false);
    EXPECT_TRUE(music.SoundPlayer("click")->IsPlaying()) << "effects already playing go on";
    EXPECT_FALSE(music.Effict());
    music.EffectSwitched(true);
    EXPECT_TRUE(music.Effict());
}

}  // namespace
