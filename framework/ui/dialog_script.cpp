/*
 * Plays a dialog's opening and closing animations and removes it when the closing one ends. Open
 * and Close set closing_ and start a state; the animator's completion event then leads to
 * StateEnded, which finishes the step. Without an animator both steps finish at once.
 */
#include "framework/ui/dialog_script.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "framework/ui/ui_manager.h"

void DialogScript::Load(const engine::Fields& f) {
    BasePanel::Load(f);
    engine::Animator* a = nullptr;
    if (f.Read("animator", a)) {
        animator = a;
        // An animator given in the fields ends the search, so Anim() does not look for one on the
        // object.
        animatorSearched_ = true;
    }
}

engine::Animator* DialogScript::Anim() {
    if (!animatorSearched_) {
        animatorSearched_ = true;
        if (!animator.Get()) animator = GetComponent<engine::Animator>();
    }
    engine::Animator* a = animator.Get();
    // Anim() runs on each Open and Close, and the flag keeps it from adding a second listener,
    // which would finish each step twice.
    if (a && !listening_) {
        listening_ = true;
        engine::Ref<DialogScript> self(this);
        a->onComplete.AddListener([self](const std::string& state) {
            if (DialogScript* d = self.Get()) d->StateEnded(state);
        });
    }
    return a;
}

void DialogScript::StateEnded(const std::string& state) {
    // The flag filters out late events: if Close() interrupts the opening, a "DialogOpen" that
    // still completes is ignored.
    if (state == "DialogOpen" && !closing_)
        OnAnimComplete();
    else if (state == "DialogClose" && closing_)
        CloseComplete();
}

void DialogScript::Open() {
    TAVROSK_ASSERT_MAIN_THREAD();
    // Reopening during the closing animation cancels the removal, since a late "DialogClose" no
    // longer matches.
    closing_ = false;
    if (engine::Animator* a = Anim())
        a->Play("DialogOpen");
    else
        OnAnimComplete();
}

void DialogScript::Close() {
    TAVROSK_ASSERT_MAIN_THREAD();
    if (closing_) return;  // a second tap while the dialog is already on its way out
    // Set before playing, because StateEnded accepts "DialogClose" only while this is true.
    closing_ = true;
    if (engine::Animator* a = Anim())
        a->Play("DialogClose");
    else
        CloseComplete();
}

void DialogScript::CloseComplete() {
    UIManager& ui = UIManager::GetInstance();
    const std::string& name = Owner()->Name();
    if (ui.GetPanel<BasePanel>(name) == this)
        ui.HidePanel(name);
    else  // not registered (a copy, or replaced under its name meanwhile): it only removes itself
        engine::Engine::Get().Destroy(Owner());
}

void DialogScript::initData(int city) {
    cityId = city;
}
