/*
 * Paces and freezes animation on the battle board. WeatherDrift takes its Animator into manual
 * mode and steps it from a coroutine that lives between OnEnable and OnDisable; PauseFreeze polls
 * the pause dialogs on each update and, on a change, flips the manual flag of the animators below
 * its owner.
 */
#include "battle/screen/weather_drift.h"

#include <algorithm>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "framework/ui/ui_manager.h"

bool BattlePauseShowing() {
    const UIManager& ui = UIManager::GetInstance();
    return ui.IsRegistered("BackDialog") || ui.IsRegistered("CheckingDialog");
}

void WeatherDrift::OnEnable() {
    if (auto* a = GetComponent<engine::Animator>()) a->manual = true;
    if (!running_) {
        running_ = true;
        routine_ = StartCoroutine(Drift());
    }
}

void WeatherDrift::OnDisable() {
    if (running_) StopCoroutine(routine_);
    running_ = false;
}

engine::Routine WeatherDrift::Drift() {
    double last = engine::Engine::Get().Time();
    for (;;) {
        co_await engine::Seconds(1 / kStepsPerSecond);
        double now = engine::Engine::Get().Time();
        // A long stall (the window hidden, a slow frame) is not a leap of the weather.
        double step = std::min(now - last, 4 / kStepsPerSecond);
        // Updated before the paused test, so time spent paused is dropped instead of being caught
        // up later.
        last = now;
        if (paused && paused()) continue;
        if (auto* a = GetComponent<engine::Animator>()) a->Advance(step);
    }
}

void PauseFreeze::Update(double) {
    bool paused = BattlePauseShowing();
    if (paused != frozen_) Freeze(paused);
}

void PauseFreeze::OnDisable() {
    if (frozen_) Freeze(false);
}

// Thawing skips the looping test, so nothing frozen stays stuck. Animators beside a WeatherDrift
// are left out because Drift needs them manual.
void PauseFreeze::Freeze(bool on) {
    frozen_ = on;
    std::vector<engine::GameObject*> open{Owner()};
    while (!open.empty()) {
        engine::GameObject* o = open.back();
        open.pop_back();
        for (const auto& c : o->Components())
            if (auto* a = dynamic_cast<engine::Animator*>(c.get()))
                if (!a->GetComponent<WeatherDrift>() && (!on || a->Looping())) a->manual = on;
        for (engine::GameObject* child : o->Children()) open.push_back(child);
    }
}
