/*
 * Plays no sound but keeps the state of each voice, and works out whether a clip would still be
 * running from the engine's clock, the start time and the clip's length. Pausing freezes that
 * reckoning and resuming shifts the start time. Each accepted Play is also logged. The last
 * function supplies clip lengths by reading WAV and Ogg Vorbis headers, with 0 for unknown.
 */
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"

namespace engine {

double NullAudio::Now() const {
    return Engine::Get().Time();
}

// Do not keep the pointer across DestroyVoice, which moves later voices down in the list.
NullAudio::Voice* NullAudio::Find(int voice) {
    for (auto& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

const NullAudio::Voice* NullAudio::Find(int voice) const {
    for (const auto& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

int NullAudio::CreateVoice() {
    Voice v;
    v.id = ++lastId_;
    voices_.push_back(std::move(v));
    return lastId_;
}

void NullAudio::DestroyVoice(int voice) {
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [voice](const Voice& v) { return v.id == voice; }),
                  voices_.end());
}

void NullAudio::Play(int voice, std::shared_ptr<const AudioClip> clip, bool loop, float volume) {
    Voice* v = Find(voice);
    if (!v || !clip) return;
    v->clip = std::move(clip);
    v->loop = loop;
    v->volume = volume;
    v->playing = true;
    v->paused = false;
    v->startedAt = Now();
    // The path is read through the voice, since the parameter was moved from above.
    log_.push_back({v->clip->path, loop, volume});
}

void NullAudio::Pause(int voice) {
    Voice* v = Find(voice);
    // A voice that is already paused counts as not playing, so a second Pause cannot overwrite
    // pausedAt.
    if (!v || !IsPlaying(voice)) return;
    v->paused = true;
    v->pausedAt = Now();
}

void NullAudio::Resume(int voice) {
    Voice* v = Find(voice);
    if (!v || !v->paused) return;
    v->paused = false;
    // Moves the start by the time spent paused. Started at 10, paused at 12 and resumed at 20, it
    // becomes 18, so 2 seconds still count as played.
    v->startedAt += Now() - v->pausedAt;
}

void NullAudio::Stop(int voice) {
    if (Voice* v = Find(voice)) {
        v->playing = false;
        // Cleared too, or a later Resume would act on a stopped voice.
        v->paused = false;
    }
}

void NullAudio::SetVolume(int voice, float volume) {
    if (Voice* v = Find(voice)) v->volume = volume;
}

void NullAudio::SetLoop(int voice, bool loop) {
    if (Voice* v = Find(voice)) v->loop = loop;
}

bool NullAudio::IsPlaying(int voice) const {
    const Voice* v = Find(voice);
    if (!v || !v->playing || v->paused || !v->clip) return false;
    if (v->loop) return true;
    double length = v->clip->length > 0 ? v->clip->length : defaultLength;
    // The playing flag stays set when a clip runs out; the clock alone ends it.
    return Now() - v->startedAt < length;
}

bool NullAudio::IsPaused(int voice) const {
    const Voice* v = Find(voice);
    return v && v->paused;
}

float NullAudio::Volume(int voice) const {
    const Voice* v = Find(voice);
    return v ? v->volume : 0;
}

namespace {
std::uint32_t Le32(const unsigned char* p) {
    // The top byte is widened first, so that the shift cannot reach the sign bit of an int. Bytes
    // 44 AC 00 00 (hex) give 44100.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
}  // namespace

double ReadAudioLength(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return 0;
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (data.size() >= 12 && std::memcmp(data.data(), "RIFF", 4) == 0 &&
        std::memcmp(data.data() + 8, "WAVE", 4) == 0) {
        std::uint32_t byteRate = 0, dataSize = 0;
        size_t p = 12;
        while (p + 8 <= data.size()) {
            std::uint32_t size = Le32(&data[p + 4]);
            // The byte rate lies 8 bytes into the chunk's body, which follows an 8-byte chunk
            // header. It must be found before the data chunk ends the search, else the length is
            // 0.
            if (std::memcmp(&data[p], "fmt ", 4) == 0 && p + 20 <= data.size())
                byteRate = Le32(&data[p + 16]);
            if (std::memcmp(&data[p], "data", 4) == 0) {
                dataSize = size;
                break;
            }
            // Chunks are padded to an even size: a body of 5 bytes takes 8 + 5 + 1 = 14.
            p += 8 + size + (size & 1);
        }
        return byteRate ? static_cast<double>(dataSize) / byteRate : 0;
    }
    if (data.size() >= 64 && std::memcmp(data.data(), "OggS", 4) == 0) {
        static const unsigned char kId[] = {0x01, 'v', 'o', 'r', 'b', 'i', 's'};
        auto id = std::search(data.begin(), data.begin() + std::min<size_t>(data.size(), 512),
                              std::begin(kId), std::end(kId));
        if (id == data.end() || static_cast<size_t>(id - data.begin()) + 16 > data.size()) return 0;
        std::uint32_t rate = Le32(&*(id + 12));
        if (!rate) return 0;
        // The granule position of the last page is the number of samples.
        for (size_t p = data.size() - 14; p > 0; --p) {
            // The search runs backwards from 14 bytes before the end, because the granule is read
            // up to p + 13.
            if (std::memcmp(&data[p], "OggS", 4) != 0) continue;
            std::uint64_t granule = 0;
            // Little-endian, so the highest byte goes in first. A granule of 96000 at a rate of
            // 48000 gives 2 seconds.
            for (int i = 7; i >= 0; --i) granule = (granule << 8) | data[p + 6 + i];
            return static_cast<double>(granule) / rate;
        }
    }
    return 0;
}

}  // namespace engine
