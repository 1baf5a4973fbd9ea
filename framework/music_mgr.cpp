/*
 * Plays one background track and a set of named sound effects through audio sources on two
 * persistent scene objects. Both kinds load asynchronously, so a first play starts in the load's
 * callback, which checks again what may have changed meanwhile. bkRequest tells the latest track
 * load from stale ones, and loading holds the effect names still on their way. Volumes are kept
 * here, so a player made later starts with the current one.
 */
#include "framework/music_mgr.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/res/preferences.h"
#include "framework/res_mgr.h"

using engine::AudioSource;
using engine::GameObject;

void MusicMgr::PlayBkMusic(const std::string& name) {
    TAVROSK_ASSERT_MAIN_THREAD();
    if (!MusicBg()) return;
    if (!bkMusic.Get()) {
        GameObject* o = GameObject::Create("BkMusic");
        o->dontDestroyOnLoad = true;
        bkMusic = o->AddComponent<AudioSource>();
    }
    // Starting from 0, a request for one track gets 1 and a second request gets 2; the callback
    // holding 1 is then dropped even when it ends last.
    int request = ++bkRequest;
    ResMgr::GetInstance().LoadAsync<engine::AudioClip>(
        "Music/BK/" + name, [this, request](auto clip) {
            AudioSource* player = bkMusic.Get();
            // Music switched off while loading stays off.
            if (!clip || !player || request != bkRequest || !MusicBg()) return;
            player->clip = clip;
            player->loop = true;
            player->SetVolume(bkValue);
            player->Play();
        });
}

void MusicMgr::PauseBKMusic() {
    if (AudioSource* p = bkMusic.Get()) p->Pause();
}

void MusicMgr::StopBKMusic() {
    ++bkRequest;  // a load still on its way must not start the music
    if (AudioSource* p = bkMusic.Get()) p->Stop();
}

void MusicMgr::ChangeBKValue(float v) {
    bkValue = v;
    if (AudioSource* p = bkMusic.Get()) p->SetVolume(v);
}

void MusicMgr::PlaySound(const std::string& name, bool isLoop,
                         std::function<void(AudioSource*)> callBack) {
    TAVROSK_ASSERT_MAIN_THREAD();
    if (!Effict()) return;
    if (!soundObj.Get()) {
        GameObject* o = GameObject::Create("Sound");
        o->dontDestroyOnLoad = true;
        soundObj = o;
        // The old players belonged to the lost object, so their entries go with it.
        soundList.clear();
    }
    // A known player is reused as it is: isLoop and callBack count only when the player is made.
    if (auto it = soundList.find(name); it != soundList.end()) {
        if (AudioSource* player = it->second.Get()) {
            if (!player->IsPlaying()) player->Play();
            return;
        }
        soundList.erase(it);
    }
    if (!loading.insert(name).second) return;  // its first load is still on its way
    ResMgr::GetInstance().LoadAsync<engine::AudioClip>(
        "Music/Sound/" + name, [this, name, isLoop, callBack = std::move(callBack)](auto clip) {
            // Done before the checks, so a failed load does not block later calls for this name.
            loading.erase(name);
            GameObject* holder = soundObj.Get();
            if (!clip || !holder) return;
            AudioSource* player = holder->AddComponent<AudioSource>();
            player->clip = clip;
            player->loop = isLoop;
            player->SetVolume(soundValue);
            player->Play();
            soundList[name] = player;
            if (callBack) callBack(player);
        });
}

void MusicMgr::ChangeSoundValue(float v) {
    soundValue = v;
    for (auto& [n, ref] : soundList)
        if (AudioSource* p = ref.Get()) p->SetVolume(v);
}

// Null for a name whose first load has not ended yet.
AudioSource* MusicMgr::SoundPlayer(const std::string& name) const {
    auto it = soundList.find(name);
    return it == soundList.end() ? nullptr : it->second.Get();
}

bool MusicMgr::MusicBg() const {
    return engine::Preferences::Instance().GetInt("MusicBg", 1) != 0;
}
bool MusicMgr::Effict() const {
    return engine::Preferences::Instance().GetInt("Effict", 1) != 0;
}
void MusicMgr::SetMusicEnable() {
    engine::Preferences::Instance().SetInt("MusicBg", 1);
}
void MusicMgr::SetMusicDisable() {
    engine::Preferences::Instance().SetInt("MusicBg", 0);
}
void MusicMgr::SetEffictEnable() {
    engine::Preferences::Instance().SetInt("Effict", 1);
}
void MusicMgr::SetEffictDisable() {
    engine::Preferences::Instance().SetInt("Effict", 0);
}

void MusicMgr::EffectSwitched(bool on) {
    if (on)
        SetEffictEnable();
    else
        SetEffictDisable();
}

void MusicMgr::MusicSwitched(bool on) {
    if (on) {
        // The switch is stored first, because PlayBkMusic returns at once while it is off.
        SetMusicEnable();
        PlayBkMusic("bg");
    } else {
        SetMusicDisable();
        StopBKMusic();
    }
}
