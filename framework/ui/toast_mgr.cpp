/*
 * Shows tip dialogs and short-lived toasts. A tip goes through UIManager, which finds or builds
 * the dialog and then runs a callback that fills it; a toast is taken from PoolMgr, hung on the
 * Top layer and given its text. The toast's own script starts a timer each time its object becomes
 * active and hands the object back to the pool when the timer ends.
 */
#include "framework/ui/toast_mgr.h"

#include "engine/anim/animator.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "framework/pool_mgr.h"
#include "framework/ui/action_detial_dialog.h"
#include "framework/ui/ui_manager.h"

void ToastMgr::ShowTipFace(std::optional<TipFace> face, const std::string& tipName,
                           const std::string& msg, std::function<void()> action) {
    // The callback owns its data: a new panel's template loads asynchronously, so the caller's
    // strings may be gone by the time it runs.
    auto fill = [face = std::move(face), msg,
                 action = std::move(action)](ActionDetialDialogScript* dialog) {
        dialog->SetCloseCallback(action);
        if (face)
            dialog->SetData(face->imgid, face->name, msg);
        else
            dialog->SetData(msg);
    };
    UIManager& ui = UIManager::GetInstance();
    // Under one name a second tip refills the open dialog; another name gives a second panel from
    // the same template.
    if (tipName.empty() || tipName == "ActionDetialDialog")
        ui.ShowPanel<ActionDetialDialogScript>("ActionDetialDialog", E_UI_Layer::Top, fill);
    else
        ui.ShowPanel<ActionDetialDialogScript>(tipName, "ActionDetialDialog", E_UI_Layer::Top,
                                               fill);
}

void ToastMgr::ShowToast(const std::string& msg) {
    PoolMgr::GetInstance().GetObj(kToastPrefab, [msg](engine::GameObject* obj) {
        if (!obj) {
            engine::LogWarning(std::string("cannot show a toast: no template '") + kToastPrefab +
                               "'");
            return;
        }
        engine::GameObject* top = UIManager::GetInstance().GetLayerFather(E_UI_Layer::Top);
        // The parent is set first, because last sibling refers to the children of that parent.
        obj->SetParent(top);
        obj->SetAsLastSibling();
        obj->Rect().anchoredPosition = {0, 0};
        if (auto* toast = obj->GetComponent<ToastScript>())
            toast->SetText(msg);
        else if (auto* label = obj->GetComponentInChildren<engine::Text>(true))
            label->SetText(msg);
    });
}

void ToastScript::Load(const engine::Fields& f) {
    engine::Text* t = nullptr;
    if (f.Read("msgText", t)) msgText = t;
    engine::Animator* a = nullptr;
    if (f.Read("animator", a)) animator = a;
}

void ToastScript::Awake() {
    // A reference that is already set, for example by Load, is kept; the lookup only fills a gap.
    if (!msgText.Get()) msgText = Owner()->GetComponentInChildren<engine::Text>(true);
    if (!animator.Get()) animator = GetComponent<engine::Animator>();
}

void ToastScript::SetText(const std::string& msg) {
    if (engine::Text* t = msgText.Get()) t->SetText(msg);
}

void ToastScript::OnEnable() {
    if (engine::Animator* a = animator.Get()) a->Play("Toast");
    // A timer left from an earlier showing must not run on: with 0.5 s to go it would take the
    // reused toast away after 0.5 s instead of 2.
    StopCoroutine(pending_);
    pending_ = StartCoroutine(BackToPool());
}

engine::Routine ToastScript::BackToPool() {
    co_await engine::Seconds(kShowSeconds);
    PoolMgr::GetInstance().PushObj(Owner()->Name(), Owner());
}
