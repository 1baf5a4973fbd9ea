#pragma once
// The enemy city information, panel "CityInfoDialog", opened by the investigation with
// initData(city): filled in once its opening animation has played.

#include "framework/ui/dialog_script.h"

class CityInfoDialogScript : public DialogScript {
  public:
    void Start() override;
    void OnAnimComplete() override;
    void OnClick(const std::string& btnName) override;
    // Fills the labels from the store (also usable without the animation).
    void ShowCity();
};
