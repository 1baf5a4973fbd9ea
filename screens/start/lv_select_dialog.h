#pragma once
// The level dialog, panel "LvSelectDialog": three buttons bound in the layout to BtnOnClick(1),
// (2) and (3). The chosen level reaches the listener on the main thread; once a level was chosen
// the dialog takes no second one. Taps while it is still opening choose nothing: they are the
// second half of a double tap on the button that opened it.

#include <functional>

#include "framework/ui/dialog_script.h"

class LvSelectDialogScript : public DialogScript {
  public:
    std::function<void(int)> action;

    void SetOnClickListener(std::function<void(int)> listener) { action = std::move(listener); }
    void BtnOnClick(int level);

    void Start() override;
    void OnAnimComplete() override { open_ = true; }
    void OnClick(const std::string& btnName) override;

  private:
    bool chosen_ = false;
    bool open_ = false;
};
