#pragma once
// Audio through SDL_mixer. Each voice gets a mixer channel of its own for short clips; a looping
// clip (the background music) is streamed as the mixer's music instead of being decoded whole,
// as long as no other voice streams already.

#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_device.h"

namespace engine::sdl {

class MixerAudio : public AudioDevice {
  public:
    MixerAudio() = default;
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // Opens the audio output; false (with the reason) when there is none, e.g. no sound card.
    bool Open(std::string* error);
    bool IsOpen() const { return open_; }
    // Stops everything and closes the output (before SDL itself shuts down).
    void Close();

    int CreateVoice() override;
    void DestroyVoice(int voice) override;
    void Play(int voice, std::shared_ptr<const AudioClip> clip, bool loop, float volume) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    void SetLoop(int voice, bool loop) override;
    bool IsPlaying(int voice) const override;
    bool IsPaused(int voice) const override;

    bool Streams(int voice) const { return voice != 0 && voice == musicVoice_; }

  private:
    struct Voice {
        int channel = -1;
        bool loop = false;
        float volume = 1;
        std::shared_ptr<void> chunk;  // Mix_Chunk, kept while the channel may play it
    };
    std::shared_ptr<void> Chunk(const std::string& file);
    int ChannelFor(Voice& v);

    bool open_ = false;
    int lastId_ = 0;
    int channels_ = 0;
    std::map<int, Voice> voices_;
    std::map<int, bool> freeChannels_;  // channels of destroyed voices, for reuse
    std::map<std::string, std::weak_ptr<void>> chunks_;
    int musicVoice_ = 0;
    std::string musicFile_;
    void* music_ = nullptr;  // Mix_Music
};

}  // namespace engine::sdl
