#pragma once
// The OK/Cancel confirmation, panel "CheckingDialog" (layer Top). Callers set the content and the
// two actions in the show callback; the dialog never closes itself: the actions call Close().
// Once Close() is called the buttons do nothing more, so a quick second tap cannot run an
// action twice.

#include <functional>
#include <string>

#include "framework/ui/dialog_script.h"

class CheckingDialogScript : public DialogScript {
  public:
    std::function<void()> okAction;
    std::function<void()> cancelAction;

    void SetContent(const std::string& text);
    void SetTitle(const std::string& text);
    void SetOKOnClickListener(std::function<void()> action) { okAction = std::move(action); }
    void SetCancelOnClickListener(std::function<void()> action) {
        cancelAction = std::move(action);
    }

    void Created() override;
    void Start() override;

  private:
    static constexpr float kSmallestContentFont = 26;
    float contentFontSize_ = 0;  // the layout's
    void OKOnClick();
    void CancelOnClick();
};
