/*
 * Turns the pause dialog's buttons into battle events. Ending the phase triggers its event
 * directly, while giving up goes through a confirmation dialog first. Each button handler ignores
 * clicks once the dialog is closing, so a double tap acts once.
 */
#include "framework/ui/back_dialog.h"

#include "engine/audio/audio_source.h"  // music_mgr.h needs the complete type
#include "framework/event_center.h"
#include "framework/localization_manager.h"
#include "framework/music_mgr.h"
#include "framework/ui/checking_dialog.h"
#include "framework/ui/ui_manager.h"

void BackDialogScript::Start() {
    Open();
}

void BackDialogScript::TurnOnClick() {
    if (IsClosing()) return;
    Close();
    EventCenter::GetInstance().EventTrigger(events::Turn);
}

void BackDialogScript::BackOnClick() {
    if (IsClosing()) return;
    Close();
    RealOnClick();
}

// Has no IsClosing() check of its own: BackOnClick() calls it just after Close(), when such a
// check would drop the confirmation.
void BackDialogScript::RealOnClick() {
    MusicMgr::GetInstance().PlaySound("click");
    UIManager::GetInstance().ShowPanel<CheckingDialogScript>(
        "CheckingDialog", E_UI_Layer::Top, [](CheckingDialogScript* dialog) {
            dialog->SetContent(LocalizationManager::GetInstance().Text("str102"));
            engine::Ref<CheckingDialogScript> d(dialog);
            dialog->SetOKOnClickListener([d] {
                if (auto* c = d.Get()) c->Close();
                EventCenter::GetInstance().EventTrigger(events::GameOver);
            });
            // Cancel closes only the confirmation. On the path through BackOnClick() the pause
            // dialog is already closing.
            dialog->SetCancelOnClickListener([d] {
                if (auto* c = d.Get()) c->Close();
            });
        });
}

void BackDialogScript::CloseOnClick() {
    if (IsClosing()) return;
    MusicMgr::GetInstance().PlaySound("click");
    Close();
}
