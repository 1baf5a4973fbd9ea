#include "screens/music_dialog.h"

#include "engine/audio/audio_source.h"  // music_mgr.h needs the complete type
#include "engine/ui/controls.h"
#include "framework/music_mgr.h"

void MusicDialogScript::Created() {
    effectToggle = GetControl<engine::Toggle>("EffectToggle");
    bgToggle = GetControl<engine::Toggle>("BgToggle");
}

void MusicDialogScript::Start() {
    Open();
    MusicMgr& music = MusicMgr::GetInstance();
    // Setting the toggles from what is stored must not write it back or restart the music.
    if (engine::Toggle* t = effectToggle.Get()) t->SetIsOnWithoutNotify(music.Effict());
    if (engine::Toggle* t = bgToggle.Get()) t->SetIsOnWithoutNotify(music.MusicBg());
    ready_ = true;
}

void MusicDialogScript::EffectChange() {
    engine::Toggle* t = effectToggle.Get();
    if (!t) return;
    MusicMgr& music = MusicMgr::GetInstance();
    if (t->IsOn())
        music.SetEffictEnable();
    else
        music.SetEffictDisable();
}

void MusicDialogScript::BgChange() {
    engine::Toggle* t = bgToggle.Get();
    if (!t) return;
    MusicMgr& music = MusicMgr::GetInstance();
    if (t->IsOn()) {
        music.SetMusicEnable();
        music.PlayBkMusic("bg");
    } else {
        music.SetMusicDisable();
        music.StopBKMusic();
    }
}

void MusicDialogScript::OnValueChanged(const std::string& toggleName, bool) {
    if (!ready_) return;
    if (toggleName == "EffectToggle") EffectChange();
    if (toggleName == "BgToggle") BgChange();
}

void MusicDialogScript::OnClick(const std::string& btnName) {
    if (btnName == "CloseButton") {
        MusicMgr::GetInstance().PlaySound("click");
        Close();
    }
}
