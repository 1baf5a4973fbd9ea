#pragma once
// The tip dialog, panel "ActionDetialDialog" (layer Top), reached through ToastMgr::ShowTip: a
// hero's portrait, "name：" and a text, or a text alone. The whole dialog is one button: a tap
// runs the close action when one is set, otherwise hides "ActionDetialDialog". A tip opened under
// another name ("GameOverTip") is given a close action that hides that name.

#include <functional>
#include <string>

#include "framework/ui/dialog_script.h"

class ActionDetialDialogScript : public DialogScript {
  public:
    std::function<void()> closeAction;

    // With a hero: portrait number `imgid` in "ivHeand", "Name" = name + "：", "Content" = content.
    void SetData(int imgid, const std::string& name, const std::string& content);
    // Without: only "Content2" with the text.
    void SetData(const std::string& content);
    void SetCloseCallback(std::function<void()> action) { closeAction = std::move(action); }

    void Created() override;
    void Start() override;

  private:
    void Tapped();
};
