#pragma once
// The day banner of the battle screen, panel "NextDay": plays its animation once, then runs its
// completion action, or raises "DayAnimCompleted" when it has none, and hides itself.

#include <functional>
#include <string>

#include "engine/core/object.h"
#include "framework/ui/base_panel.h"

namespace engine {
class Animator;
}

class NextDayScript : public BasePanel {
  public:
    static constexpr const char* kState = "NextDay";
    std::function<void()> action;
    engine::Ref<engine::Animator> animator;

    void SetTitle(const std::string& title);
    void SetDay(int n);
    void SetAction(std::function<void()> completion) { action = std::move(completion); }

    void Created() override;
    void Start() override;

  private:
    void AnimEnded(const std::string& state);
    bool done_ = false;
};
