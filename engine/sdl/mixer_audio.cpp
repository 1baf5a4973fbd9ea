/*
 * Plays clips for numbered voices through SDL_mixer, using its single music stream for one looping
 * clip and mixer channels for the rest. Play gives the stream to a looping voice when no other
 * voice holds it; otherwise the clip is loaded whole and the voice takes a channel, which it keeps
 * until it is destroyed. The other controls look the voice up and act on the stream or on its
 * channel. Voices can be created before Open, but Play does nothing until the device is open.
 */
#include "engine/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine::sdl {

namespace {
int MixVolume(float v) {
    // Out-of-range volumes are clamped before scaling to the mixer's 0 to 128, so 0.5 gives 64.
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
Mix_Chunk* AsChunk(const std::shared_ptr<void>& p) {
    return static_cast<Mix_Chunk*>(p.get());
}
}  // namespace

MixerAudio::~MixerAudio() {
    Close();
}

void MixerAudio::Close() {
    if (!open_) return;
    // Order matters: playback stops first, then music and chunks are freed while the mixer is
    // still open, and only then do the device and the audio subsystem close. Resetting each
    // voice's chunk drops the owning references, as chunks_ holds only weak ones. The voices
    // themselves stay in the map.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(static_cast<Mix_Music*>(music_));
    music_ = nullptr;
    musicVoice_ = 0;
    for (auto& [id, v] : voices_) v.chunk.reset();
    chunks_.clear();
    freeChannels_.clear();
    open_ = false;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudio::Open(std::string* error) {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (error) *error = Mix_GetError();
        // Undoes the steps already taken, so a failed Open can be tried again.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    channels_ = Mix_AllocateChannels(16);
    for (int c = 0; c < channels_; ++c) freeChannels_[c] = true;
    open_ = true;
    return true;
}

std::shared_ptr<void> MixerAudio::Chunk(const std::string& file) {
    // Voices playing the same file share one chunk. The cache does not keep it alive: once the
    // last voice lets go, lock() gives null and the file is loaded again.
    if (auto it = chunks_.find(file); it != chunks_.end())
        if (auto p = it->second.lock()) return p;
    Mix_Chunk* c = Mix_LoadWAV(file.c_str());
    if (!c) {
        LogWarning("audio: cannot load " + file + ": " + Mix_GetError());
        return nullptr;
    }
    std::shared_ptr<void> p(c, [](void* q) { Mix_FreeChunk(static_cast<Mix_Chunk*>(q)); });
    chunks_[file] = p;
    return p;
}

int MixerAudio::ChannelFor(Voice& v) {
    if (v.channel >= 0) return v.channel;
    if (freeChannels_.empty()) {
        // With no channel free, the pool grows by 16: from 16 to 32, which adds channels 16 to 31
        // to the free list.
        int more = channels_ + 16;
        channels_ = Mix_AllocateChannels(more);
        for (int c = channels_ - 16; c < channels_; ++c) freeChannels_[c] = true;
    }
    v.channel = freeChannels_.begin()->first;
    freeChannels_.erase(freeChannels_.begin());
    return v.channel;
}

int MixerAudio::CreateVoice() {
    voices_[++lastId_] = Voice{};
    return lastId_;
}

void MixerAudio::DestroyVoice(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // Stopping comes before the erase, because Stop looks the voice up itself, and before the
    // channel goes back to the free list, so its next owner does not inherit a sound.
    Stop(voice);
    if (it->second.channel >= 0) freeChannels_[it->second.channel] = true;
    if (musicVoice_ == voice) musicVoice_ = 0;
    voices_.erase(it);
}

void MixerAudio::Play(int voice, std::shared_ptr<const AudioClip> clip, bool loop, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !clip || !open_) return;
    Voice& v = it->second;
    v.loop = loop;
    v.volume = volume;
    // The stream stays with its voice even after Stop, so a second looping voice plays on a
    // channel until the holder is destroyed or plays a clip without looping.
    if (loop && (musicVoice_ == 0 || musicVoice_ == voice)) {
        // The voice may still be sounding on its channel from an earlier clip; without this, both
        // would be heard.
        if (v.channel >= 0) Mix_HaltChannel(v.channel);
        // Looping the same file again reuses the loaded music and starts it from the beginning.
        if (!music_ || musicFile_ != clip->file) {
            Mix_HaltMusic();
            if (music_) Mix_FreeMusic(static_cast<Mix_Music*>(music_));
            music_ = Mix_LoadMUS(clip->file.c_str());
            musicFile_ = music_ ? clip->file : std::string();
            if (!music_) {
                LogWarning("audio: cannot load " + clip->file + ": " + Mix_GetError());
                return;
            }
        }
        musicVoice_ = voice;
        Mix_VolumeMusic(MixVolume(volume));
        Mix_PlayMusic(static_cast<Mix_Music*>(music_), -1);
        return;
    }
    // This voice moves from the stream to a channel, so the stream is silenced and freed for
    // another looping voice.
    if (musicVoice_ == voice) {
        Mix_HaltMusic();
        musicVoice_ = 0;
    }
    v.chunk = Chunk(clip->file);
    if (!v.chunk) return;
    int ch = ChannelFor(v);
    Mix_Volume(ch, MixVolume(volume));
    Mix_PlayChannel(ch, AsChunk(v.chunk), loop ? -1 : 0);
}

void MixerAudio::Pause(int voice) {
    // IsPlaying has already confirmed that the voice exists, and that it has a channel if it does
    // not stream, so at() cannot throw.
    if (!open_ || !IsPlaying(voice)) return;
    if (Streams(voice))
        Mix_PauseMusic();
    else
        Mix_Pause(voices_.at(voice).channel);
}

void MixerAudio::Resume(int voice) {
    if (!open_ || !IsPaused(voice)) return;
    if (Streams(voice))
        Mix_ResumeMusic();
    else
        Mix_Resume(voices_.at(voice).channel);
}

void MixerAudio::Stop(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !open_) return;
    if (Streams(voice))
        Mix_HaltMusic();
    else if (it->second.channel >= 0)
        Mix_HaltChannel(it->second.channel);
}

void MixerAudio::SetVolume(int voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // The volume is stored even while the device is closed.
    it->second.volume = volume;
    if (!open_) return;
    if (Streams(voice))
        Mix_VolumeMusic(MixVolume(volume));
    else if (it->second.channel >= 0)
        Mix_Volume(it->second.channel, MixVolume(volume));
}

void MixerAudio::SetLoop(int voice, bool loop) {
    // The mixer cannot change the loop of a clip already playing: it holds for the next Play.
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.loop = loop;
}

bool MixerAudio::IsPlaying(int voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !open_) return false;
    if (Streams(voice)) return Mix_PlayingMusic() && !Mix_PausedMusic();
    int ch = it->second.channel;
    // SDL_mixer counts a paused channel as playing, so both states have to be asked for; the music
    // stream works the same way.
    return ch >= 0 && Mix_Playing(ch) && !Mix_Paused(ch);
}

bool MixerAudio::IsPaused(int voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !open_) return false;
    if (Streams(voice)) return Mix_PlayingMusic() && Mix_PausedMusic();
    int ch = it->second.channel;
    return ch >= 0 && Mix_Playing(ch) && Mix_Paused(ch);
}

}  // namespace engine::sdl
