#pragma once
// An animated dialog. Open() plays "DialogOpen" and, when it has finished, OnAnimComplete() runs
// (most dialogs fill in their data there); Close() plays "DialogClose" and, when it has finished,
// CloseComplete() hides the panel registered under the dialog object's own name.
//
// The animator is the one named by the layout field "animator" (a path below the dialog), else
// the dialog object's own. A dialog without one opens and closes at once.

#include <string>

#include "engine/core/object.h"
#include "framework/ui/base_panel.h"

namespace engine {
class Animator;
}

class DialogScript : public BasePanel {
  public:
    engine::Ref<engine::Animator> animator;
    int cityId = 0;

    void Open();
    void Close();
    virtual void OnAnimComplete() {}
    virtual void CloseComplete();
    virtual void initData(int cityId);

    bool IsClosing() const { return closing_; }
    bool IsLeaving() const override { return closing_; }

    void Load(const engine::Fields& f) override;

  private:
    engine::Animator* Anim();
    void StateEnded(const std::string& state);
    bool listening_ = false;
    bool closing_ = false;
    bool animatorSearched_ = false;
};
