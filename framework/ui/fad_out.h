#pragma once
// The fade-out overlay, panel "FadOut" (layer Top). PlayAnim(call) plays "Fadout" and runs `call`
// 0.6 seconds later. Callers open it, start their work, and hide "FadOut" when it is done; hiding
// it before the 0.6 seconds have passed drops the call.

#include <functional>

#include "engine/core/object.h"
#include "framework/ui/base_panel.h"

namespace engine {
class Animator;
}

class FadOutScript : public BasePanel {
  public:
    static constexpr double kCallDelay = 0.6;
    engine::Ref<engine::Animator> animator;

    void PlayAnim(std::function<void()> call = nullptr);

    void Created() override;
    void Load(const engine::Fields& f) override;

  private:
    engine::Routine CallLater(std::function<void()> call);
};
