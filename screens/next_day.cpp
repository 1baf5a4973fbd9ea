/*
 * Plays the day banner and reports its end once. Created listens for the animator's completion and
 * Start plays the state; AnimEnded then runs the action or raises the event, so an action has to
 * be set before the animation ends.
 */
#include "screens/next_day.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "framework/event_center.h"
#include "framework/localization_manager.h"
#include "framework/ui/ui_manager.h"

void NextDayScript::Created() {
    animator = GetComponent<engine::Animator>();
    if (engine::Animator* a = animator.Get()) {
        engine::Ref<NextDayScript> self(this);
        a->onComplete.AddListener([self](const std::string& state) {
            if (auto* d = self.Get()) d->AnimEnded(state);
        });
    }
}

void NextDayScript::SetTitle(const std::string& title) {
    SetText("DayText", title);
}

void NextDayScript::SetDay(int n) {
    SetText("DayText", LocalizationManager::GetInstance().Format("battleDay", {std::to_string(n)}));
}

// Without an animator the banner counts as ended at once, so whatever waits for it still goes on.
void NextDayScript::Start() {
    if (engine::Animator* a = animator.Get())
        a->Play(kState);
    else
        AnimEnded(kState);
}

void NextDayScript::AnimEnded(const std::string& state) {
    // The end of another state, or a second end of this one, is ignored.
    if (state != kState || done_) return;
    done_ = true;
    if (action)
        action();
    else
        EventCenter::GetInstance().EventTrigger(events::DayAnimCompleted);
    UIManager::GetInstance().HidePanel("NextDay");
}
