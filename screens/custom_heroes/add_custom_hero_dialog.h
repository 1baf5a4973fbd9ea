#pragma once
// The creation dialog, panel "AddCustomHeroDialog": a random portrait ("HeadImage",
// "ChangeHeadBtn" draws another), the name typed on the keyboard (the name field "NameBtn" holds
// the labels "InputText" and "Placeholder"), five sliders with their value labels, the arm toggles
// "Toggle1" to "Toggle6" and the ruler toggles "LeaderToggle1"/"LeaderToggle2". "OKButton" asks
// for confirmation and then for the host's reward; the host answers AddHero (stored) or
// OnSescureFail.

#include <string>

#include "framework/ui/dialog_script.h"
#include "screens/custom_heroes/custom_hero_rules.h"

namespace engine {
class Slider;
}

class AddCustomHeroDialogScript : public DialogScript {
  public:
    int imageId = 1;
    std::string heroName;
    int strength = 10;
    int wit = 10;
    int loyal = 1;
    int ap = 1;
    int soloer = 0;
    int arm = 1;
    int leader = 0;
    DataService* dataService = nullptr;

    void SetHeadImg(int id);
    void changeHeadImg();
    void StrengthValueChange(float v);
    void WitText2ValueChange(float v);
    void LoyalValueChange(float v);
    void ApValueChange(float v);
    void SolderValueChange(float v);
    void NameOnClick();
    void OkOnClick();
    void AddHero();
    void OnSescureFail();

    // The fields as a draft for the rules.
    custom_heroes::Draft Draft() const;

    void Start() override;
    void OnClick(const std::string& btnName) override;
    void OnValueChanged(const std::string& toggleName, bool value) override;

  private:
    void SetupSlider(const std::string& name, custom_heroes::Range range, int value,
                     void (AddCustomHeroDialogScript::*handler)(float));
    void UpdateSoldierLimit();
    bool stored_ = false;
};

// A slider value as its label shows it: 57.8 as "57.8", 57 as "57", 100 as "100".
std::string SliderText(float v);
