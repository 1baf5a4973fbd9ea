#pragma once
// Background music and sound effects, with the two switches stored in the preferences:
// "MusicBg" (background music) and "Effict" (sound effects), 1 on and 0 off, a missing key on.
// A sound plays on its own player, made once per name and reused; the same effect never
// overlaps itself.

#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/core/object.h"
#include "framework/base_manager.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

class MusicMgr : public BaseManager<MusicMgr> {
  public:
    float bkValue = 1;     // background volume
    float soundValue = 1;  // effect volume

    // When music is on: loads "Music/BK/" + name and plays it looping on the background player.
    void PlayBkMusic(const std::string& name);
    void PauseBKMusic();
    void StopBKMusic();
    void ChangeBKValue(float v);

    // When effects are on: plays "Music/Sound/" + name on its player (made and loaded on first
    // use; `callBack` then receives it). A player that is still playing is left alone; a second
    // call while the first load is on its way is absorbed.
    void PlaySound(const std::string& name, bool isLoop = false,
                   std::function<void(engine::AudioSource*)> callBack = nullptr);
    void ChangeSoundValue(float v);

    bool MusicBg() const;
    bool Effict() const;
    void SetMusicEnable();
    void SetMusicDisable();
    void SetEffictEnable();
    void SetEffictDisable();

    // What the sound settings dialog does when its toggles change: effects on or off; music on
    // (stored, and "bg" starts) or off (stored, and the music stops at once).
    void EffectSwitched(bool on);
    void MusicSwitched(bool on);

    engine::AudioSource* BkMusic() const { return bkMusic.Get(); }
    engine::AudioSource* SoundPlayer(const std::string& name) const;

  private:
    friend class BaseManager<MusicMgr>;
    MusicMgr() = default;

    engine::Ref<engine::AudioSource> bkMusic;
    engine::Ref<engine::GameObject> soundObj;
    std::map<std::string, engine::Ref<engine::AudioSource>> soundList;
    std::set<std::string> loading;
    int bkRequest = 0;  // the latest PlayBkMusic wins when loads finish out of order
};
