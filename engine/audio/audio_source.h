#pragma once
// A player on a scene object: one clip, looping or not, at a volume.

#include <memory>

#include "engine/audio/audio_device.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Component {
  public:
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;

    float Volume() const { return volume_; }
    void SetVolume(float v);
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    bool IsPlaying() const;
    bool IsPaused() const;

    void Awake() override;
    void OnDestroy() override;
    void Load(const Fields& f) override;

  private:
    int voice_ = 0;
    float volume_ = 1;
};

}  // namespace engine
