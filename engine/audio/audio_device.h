#pragma once
// The audio interface: voices that play clips. The null device plays nothing but keeps time, so
// "is this voice still playing" has the right answer in tests; the SDL backend plays through
// SDL_mixer.

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound resource: the path it was loaded by, the file, and its length in seconds (0 unknown).
struct AudioClip {
    std::string path;
    std::string file;
    double length = 0;
};

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    virtual int CreateVoice() = 0;
    virtual void DestroyVoice(int voice) = 0;
    virtual void Play(int voice, std::shared_ptr<const AudioClip> clip, bool loop,
                      float volume) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void SetLoop(int voice, bool loop) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    virtual bool IsPaused(int voice) const = 0;
};

// Plays silently: a voice counts as playing for the clip's length (1 second when unknown), or
// for ever when looping. Keeps a log of what was started.
class NullAudio : public AudioDevice {
  public:
    struct PlayRecord {
        std::string path;
        bool loop;
        float volume;
    };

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

    const std::vector<PlayRecord>& Log() const { return log_; }
    void ClearLog() { log_.clear(); }
    float Volume(int voice) const;
    // Length used for clips whose length is unknown.
    double defaultLength = 1.0;

  private:
    struct Voice {
        int id = 0;
        std::shared_ptr<const AudioClip> clip;
        bool loop = false;
        bool playing = false;
        bool paused = false;
        float volume = 1;
        double startedAt = 0;  // game time, adjusted for pauses
        double pausedAt = 0;
    };
    Voice* Find(int voice);
    const Voice* Find(int voice) const;
    double Now() const;

    std::vector<Voice> voices_;
    std::vector<PlayRecord> log_;
    int lastId_ = 0;
};

// Reads the length of a WAV or Ogg Vorbis file from its headers; 0 when it cannot tell.
double ReadAudioLength(const std::string& file);

}  // namespace engine
