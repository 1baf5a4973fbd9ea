#pragma once
// What stands still while the battle is paused.
//
// The battle's rain and snow: a full-board layer drawn over everything, so each of its steps
// redraws the whole picture. It moves a few times a second instead of every frame (the loop
// sleeps between its steps), and not at all while the battle is paused or hidden, so a still
// board under the pause dialog costs nothing. Added to the weather node, next to its Animator.

#include <functional>

#include "engine/core/component.h"
#include "engine/core/routine.h"

// The pause dialog or the give-up question after it is open over the battle.
bool BattlePauseShowing();

class WeatherDrift : public engine::Component {
  public:
    static constexpr double kStepsPerSecond = 12;
    // True while the weather must stand still (the pause dialog is open).
    std::function<bool()> paused;

    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine Drift();
    engine::RoutineHandle routine_{};
    bool running_ = false;
};

// On the board: while the pause dialog is open, the looping animations under it (the pieces that
// may still move) stand still and ask for no frames, so a paused board costs nothing; they go on
// from where they stood when it closes. Animations that end by themselves (an effect, a banner)
// play out, so nothing waiting for them is held back.
class PauseFreeze : public engine::Component {
  public:
    void Update(double dt) override;
    void OnDisable() override;

  private:
    void Freeze(bool on);
    bool frozen_ = false;
};
