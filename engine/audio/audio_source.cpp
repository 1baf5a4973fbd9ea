/*
 * Drives one voice of the engine's audio device for a scene object, under an id held from Awake
 * until OnDestroy. An id of 0 means there is no voice, and calls then leave the device alone.
 */
#include "engine/audio/audio_source.h"

#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/res/resources.h"

namespace engine {

void AudioSource::Awake() {
    voice_ = Engine::Get().Audio().CreateVoice();
    if (playOnAwake) Play();
}

void AudioSource::OnDestroy() {
    if (voice_) Engine::Get().Audio().DestroyVoice(voice_);
    voice_ = 0;
}

void AudioSource::SetVolume(float v) {
    // Kept even without a voice, because Play hands it to the device.
    volume_ = v;
    if (voice_) Engine::Get().Audio().SetVolume(voice_, v);
}

void AudioSource::Play() {
    TAVROSK_ASSERT_MAIN_THREAD();
    if (!voice_ || !clip) return;
    Engine::Get().Audio().Play(voice_, clip, loop, volume_);
}

void AudioSource::Pause() {
    if (voice_) Engine::Get().Audio().Pause(voice_);
}

void AudioSource::UnPause() {
    if (voice_) Engine::Get().Audio().Resume(voice_);
}

void AudioSource::Stop() {
    if (voice_) Engine::Get().Audio().Stop(voice_);
}

bool AudioSource::IsPlaying() const {
    return voice_ && Engine::Get().Audio().IsPlaying(voice_);
}

bool AudioSource::IsPaused() const {
    return voice_ && Engine::Get().Audio().IsPaused(voice_);
}

void AudioSource::Load(const Fields& f) {
    std::string path;
    if (f.Read("clip", path)) clip = Resources::LoadAudio(path);
    f.Read("loop", loop);
    // Sets the field only; the device gets the value at the next Play.
    f.Read("volume", volume_);
    f.Read("playOnAwake", playOnAwake);
}

}  // namespace engine
