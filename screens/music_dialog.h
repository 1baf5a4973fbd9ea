#pragma once
// The sound settings, panel "MusicDialog": two switches, sound effects ("Effict") and background
// music ("MusicBg"), stored in the preferences.

#include "engine/core/object.h"
#include "framework/ui/dialog_script.h"

namespace engine {
class Toggle;
}

class MusicDialogScript : public DialogScript {
  public:
    engine::Ref<engine::Toggle> effectToggle;
    engine::Ref<engine::Toggle> bgToggle;

    void EffectChange();
    void BgChange();

    void Created() override;
    void Start() override;
    void OnClick(const std::string& btnName) override;
    void OnValueChanged(const std::string& toggleName, bool value) override;

  private:
    bool ready_ = false;  // the toggles have been set from the preferences
};
