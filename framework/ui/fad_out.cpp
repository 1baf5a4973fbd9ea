/*
 * Starts the fade animation and a separate timed coroutine for the callback, so the callback
 * depends on the delay alone and still runs when no animator was found.
 */
#include "framework/ui/fad_out.h"

#include "engine/anim/animator.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"

void FadOutScript::Load(const engine::Fields& f) {
    engine::Animator* a = nullptr;
    if (f.Read("animator", a)) animator = a;
}

void FadOutScript::Created() {
    // An animator already set by the layout is kept.
    if (!animator.Get()) animator = GetComponent<engine::Animator>();
}

void FadOutScript::PlayAnim(std::function<void()> call) {
    if (engine::Animator* a = animator.Get()) a->Play("Fadout");
    if (call) StartCoroutine(CallLater(std::move(call)));
}

engine::Routine FadOutScript::CallLater(std::function<void()> call) {
    co_await engine::Seconds(kCallDelay);
    call();
}
