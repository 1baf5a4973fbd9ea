/*
 * Plays a silent WAV file through an SDL audio output and checks the state reported for each
 * voice. A voice is created first, and its number is then used to play, pause, resume, stop and
 * destroy it. The first looping voice takes the single stream and keeps it until destroyed; other
 * voices play on channels. Without an audio output the tests are skipped.
 */
#include "engine/sdl/mixer_audio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "engine/core/log.h"
#include "support/test_db.h"

namespace {

using engine::AudioClip;
using engine::sdl::MixerAudio;

// A silent mono WAV file of `seconds`.
std::shared_ptr<const AudioClip> WriteWav(const std::string& file, double seconds) {
    // Each sample takes 2 bytes, so the 30 second clip has 240,000 samples and 480,000 bytes of
    // data.
    const std::uint32_t rate = 8000;
    const std::uint32_t samples = static_cast<std::uint32_t>(rate * seconds);
    const std::uint32_t bytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    // Values are written as they lie in memory, which matches the WAV byte order on a
    // little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The size of what follows this field: 4 bytes for WAVE, 24 for the format chunk and 8 for the
    // data chunk's header, plus the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    std::string zeros(bytes, '\0');
    out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    auto clip = std::make_shared<AudioClip>();
    clip->path = "Music/test";
    clip->file = file;
    clip->length = seconds;
    return clip;
}

class MixerAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Has to come before Open, which picks the driver.
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // silent unless the caller chose a driver
        std::string why;
        if (!audio.Open(&why)) GTEST_SKIP() << "no audio output here: " << why;
        // Long enough not to run out during a test, so a voice falls silent only because a call
        // stopped it.
        clip = WriteWav(dir.File("quiet.wav"), 30);
    }
    // Declared before audio and so destroyed after it, which keeps the files in place while the
    // mixer may still use them.
    testing_support::TempDir dir;
    MixerAudio audio;
    std::shared_ptr<const AudioClip> clip;
};

TEST_F(MixerAudioTest, EffectPlaysPausesResumesAndStops) {
    int v = audio.CreateVoice();
    audio.Play(v, clip, false, 0.5f);
    EXPECT_FALSE(audio.Streams(v));
    EXPECT_TRUE(audio.IsPlaying(v));
    audio.Pause(v);
    EXPECT_TRUE(audio.IsPaused(v));
    EXPECT_FALSE(audio.IsPlaying(v));
    audio.Resume(v);
    EXPECT_TRUE(audio.IsPlaying(v));
    audio.Stop(v);
    EXPECT_FALSE(audio.IsPlaying(v));
    EXPECT_FALSE(audio.IsPaused(v));
}

TEST_F(MixerAudioTest, TheFirstLoopStreamsAndOthersGetChannels) {
    int music = audio.CreateVoice(), second = audio.CreateVoice(), effect = audio.CreateVoice();
    audio.Play(music, clip, true, 0.3f);
    audio.Play(second, clip, true, 1);
    audio.Play(effect, clip, false, 1);
    EXPECT_TRUE(audio.Streams(music));
    EXPECT_FALSE(audio.Streams(second));
    for (int v : {music, second, effect}) EXPECT_TRUE(audio.IsPlaying(v)) << v;
    audio.Pause(music);
    EXPECT_TRUE(audio.IsPaused(music));
    EXPECT_TRUE(audio.IsPlaying(second));
    audio.DestroyVoice(music);  // the stream stops with its voice; the others go on
    EXPECT_FALSE(audio.IsPlaying(music));
    EXPECT_TRUE(audio.IsPlaying(second));
    EXPECT_TRUE(audio.IsPlaying(effect));
    int next = audio.CreateVoice();  // the stream is free again
    audio.Play(next, clip, true, 1);
    EXPECT_TRUE(audio.Streams(next));
}

TEST_F(MixerAudioTest, AMissingFileIsReportedAndStaysSilent) {
    auto missing = std::make_shared<AudioClip>();
    missing->file = dir.File("none.ogg");
    int v = audio.CreateVoice();
    engine::SetWarningsQuiet(true);
    // Drops warnings left from earlier, so the count below covers just the two Play calls, one for
    // a channel and one for the stream.
    engine::TakeWarnings();
    audio.Play(v, missing, false, 1);
    audio.Play(v, missing, true, 1);
    engine::SetWarningsQuiet(false);
    EXPECT_EQ(engine::TakeWarnings().size(), 2u);
    EXPECT_FALSE(audio.IsPlaying(v));
}

}  // namespace
