/*
 * Shows three stored switches and applies a change as soon as a toggle is flipped. Start fills the
 * toggles and then sets ready_, after which OnValueChanged passes sound and music on to MusicMgr
 * and the text size to SetLargerText.
 */
#include "screens/music_dialog.h"

#include "engine/audio/audio_source.h"  // music_mgr.h needs the complete type
#include "engine/core/engine.h"
#include "engine/res/preferences.h"
#include "engine/ui/controls.h"
#include "framework/music_mgr.h"

namespace {
constexpr const char* kLargeTextKey = "LargeText";
}

// A setting that was never stored reads as 0, so larger text is off by default.
bool LargerTextOn() {
    return engine::Preferences::Instance().GetInt(kLargeTextKey, 0) != 0;
}

// The scale is 1.25 or 1.0, not a factor on the current one. With store false the scale is applied
// and the preference stays as it was.
void SetLargerText(bool on, bool store) {
    engine::Engine::Get().SetTextScale(on ? kLargerTextScale : 1.0f);
    if (store) engine::Preferences::Instance().SetInt(kLargeTextKey, on ? 1 : 0);
}

void MusicDialogScript::Created() {
    effectToggle = GetControl<engine::Toggle>("EffectToggle");
    bgToggle = GetControl<engine::Toggle>("BgToggle");
    largeTextToggle = GetControl<engine::Toggle>("LargeTextToggle");
}

void MusicDialogScript::Start() {
    Open();
    MusicMgr& music = MusicMgr::GetInstance();
    // Setting the toggles from what is stored must not write it back or restart the music.
    if (engine::Toggle* t = effectToggle.Get()) t->SetIsOnWithoutNotify(music.Effict());
    if (engine::Toggle* t = bgToggle.Get()) t->SetIsOnWithoutNotify(music.MusicBg());
    if (engine::Toggle* t = largeTextToggle.Get()) t->SetIsOnWithoutNotify(LargerTextOn());
    ready_ = true;
}

void MusicDialogScript::EffectChange() {
    if (engine::Toggle* t = effectToggle.Get()) MusicMgr::GetInstance().EffectSwitched(t->IsOn());
}

void MusicDialogScript::BgChange() {
    if (engine::Toggle* t = bgToggle.Get()) MusicMgr::GetInstance().MusicSwitched(t->IsOn());
}

void MusicDialogScript::OnValueChanged(const std::string& toggleName, bool value) {
    // A change reported before Start has filled the toggles is dropped, as it could overwrite the
    // player's stored setting with a toggle's initial state.
    if (!ready_) return;
    if (toggleName == "EffectToggle") EffectChange();
    if (toggleName == "BgToggle") BgChange();
    if (toggleName == "LargeTextToggle") SetLargerText(value);
}

void MusicDialogScript::OnClick(const std::string& btnName) {
    if (btnName == "CloseButton") {
        MusicMgr::GetInstance().PlaySound("click");
        Close();
    }
}
