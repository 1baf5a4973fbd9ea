#pragma once
// The unification ending, panel "GameOverPanel" (opened on Top by the map screen): "公元" + year +
// "年，" + the ruler's name + the ending text, typed into "Content". "ContinueBtn" plays on (the
// ending is not offered again: King.over = 1); "LeaveBtn" returns to the start panel and leaves
// `over` at 0, so the ending comes back when the campaign is continued.

#include <string>

#include "framework/ui/base_panel.h"

class GameOverPanelScript : public BasePanel {
  public:
    void continueOnClick();
    void nextJump();

    void Start() override;
    void OnClick(const std::string& btnName) override;

  private:
    bool leaving_ = false;
};
