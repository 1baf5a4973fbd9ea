#pragma once
// The battle pause dialog, panel "BackDialog": end the phase ("Turn") or give up the battle
// after the confirmation "str102" ("GameOver").

#include "framework/ui/dialog_script.h"

class BackDialogScript : public DialogScript {
  public:
    void Start() override;
    void TurnOnClick();
    void BackOnClick();
    void RealOnClick();
    // Back to the battle: only closes.
    void CloseOnClick();
};
