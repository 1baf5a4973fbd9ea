#pragma once
// The settings, panel "MusicDialog": switches for sound effects ("Effict"), background music
// ("MusicBg") and larger text ("LargeText"), stored in the preferences.

#include "engine/core/object.h"
#include "framework/ui/dialog_script.h"

namespace engine {
class Toggle;
}

// Labels this much larger with the larger-text setting.
constexpr float kLargerTextScale = 1.25f;
// The stored larger-text setting, and applying it to every label (stored too when `store`).
bool LargerTextOn();
void SetLargerText(bool on, bool store = true);

class MusicDialogScript : public DialogScript {
  public:
    engine::Ref<engine::Toggle> effectToggle;
    engine::Ref<engine::Toggle> bgToggle;
    engine::Ref<engine::Toggle> largeTextToggle;

    void EffectChange();
    void BgChange();

    void Created() override;
    void Start() override;
    void OnClick(const std::string& btnName) override;
    void OnValueChanged(const std::string& toggleName, bool value) override;

  private:
    bool ready_ = false;  // the toggles have been set from the preferences
};
