/*
 * Shows the stored sound settings on two toggles and passes each later change by the player to
 * MusicMgr. Created finds the toggles, Start opens the dialog and fills them, and from then on
 * OnValueChanged uses the toggle's name to pick the handler, which reads the state from the toggle
 * itself.
 */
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
    if (engine::Toggle* t = effectToggle.Get()) MusicMgr::GetInstance().EffectSwitched(t->IsOn());
}

void MusicDialogScript::BgChange() {
    if (engine::Toggle* t = bgToggle.Get()) MusicMgr::GetInstance().MusicSwitched(t->IsOn());
}

void MusicDialogScript::OnValueChanged(const std::string& toggleName, bool) {
    // Changes reported before Start has filled the toggles are dropped, so a layout's default
    // can't overwrite a stored setting.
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
