/*
 * Runs the start screen's choices: a new campaign, the running one, or a saved slot. OnClick sorts
 * the buttons, dialogs hand their answers back through callbacks, and the slow database work goes
 * to a worker that posts its result to the main thread. copying_ and loading_ together make up
 * Busy(), which turns taps away while that work runs. Callbacks hold the panel through a Ref and
 * check it before use, because they run later. A new campaign goes through CreateDb and two calls
 * of Jump; a saved slot goes through HistoryDb, HistoryCopyDb and Restart.
 */
#include "screens/start/start_panel.h"

#include <exception>
#include <iostream>

#include "data/data_service.h"
#include "data/save_slots.h"
#include "engine/core/game_object.h"
#include "engine/thread/main_thread.h"
#include "engine/thread/worker.h"
#include "engine/ui/text.h"
#include "framework/call_native.h"
#include "framework/localization_manager.h"
#include "framework/ui/checking_dialog.h"
#include "framework/ui/fad_out.h"
#include "framework/ui/toast_mgr.h"
#include "framework/ui/ui_manager.h"
#include "screens/screen_store.h"
#include "screens/start/click_sound.h"
#include "screens/start/history_dialog.h"
#include "screens/start/introduce_panel.h"
#include "screens/start/lv_select_dialog.h"
#include "screens/start/start_rules.h"

namespace {

std::string Text(const std::string& key) {
    return LocalizationManager::GetInstance().Text(key);
}

// Why a new campaign could not be set up, as the toast's text key.
std::string CopyFailureKey(const std::exception& e) {
    // The tests run from specific to general. A db::Error that is not about a full disk falls
    // through to the last key, as does any other exception.
    if (dynamic_cast<const ScenarioError*>(&e)) return "newGameNoScenario";
    if (auto* d = dynamic_cast<const db::Error*>(&e); d && d->IsDiskFull())
        return "newGameDiskFull";
    return "newGameNotWritten";
}

// "CheckingDialog" with `content`; OK closes it and runs `ok`, Cancel only closes it.
void Confirm(const std::string& content, std::function<void()> ok) {
    UIManager::GetInstance().ShowPanel<CheckingDialogScript>(
        "CheckingDialog", E_UI_Layer::Top,
        [content, ok = std::move(ok)](CheckingDialogScript* dialog) {
            engine::Ref<CheckingDialogScript> d(dialog);
            dialog->SetContent(content);
            dialog->SetOKOnClickListener([d, ok] {
                // Closed before `ok` runs, since `ok` may put up the next dialog.
                if (auto* c = d.Get()) c->Close();
                if (ok) ok();
            });
            dialog->SetCancelOnClickListener([d] {
                if (auto* c = d.Get()) c->Close();
            });
        });
}

}  // namespace

void StartPanel::Created() {
    if (!CallNative::HasAccounts()) SetControlActive("LoginOutBtn", false);
    // The label is optional: a layout without it simply shows no version.
    if (FindControl<engine::Text>("VersionText"))
        SetText("VersionText", std::string("v") + TAVROSK_VERSION);
}

void StartPanel::OnClick(const std::string& btnName) {
    PlayClick();
    if (Busy()) return;  // the fade covers the screen; a tap that slipped through waits
    // Read once per tap. The same row decides whether "StartBtn" asks first, and travels through
    // the slot dialog to Restart.
    std::optional<King> king = ScreenStore().GetKing();
    if (btnName == "StartBtn") {
        if (!king) {
            StartNewGame();
            return;
        }
        engine::Ref<StartPanel> self(this);
        Confirm(Text("str1"), [self] {
            if (auto* p = self.Get()) p->StartNewGame();
        });
    } else if (btnName == "RestartBtn") {
        engine::Ref<StartPanel> self(this);
        UIManager::GetInstance().ShowPanelSyn<HistoryDialogScript>(
            "HistoryDialog", E_UI_Layer::Top, [self, king](HistoryDialogScript* dialog) {
                dialog->model = HistoryDialogScript::kLoad;
                dialog->SetOnClickListener([self, king](int slot) {
                    if (auto* p = self.Get()) p->ChooseSlot(slot, king);
                });
            });
    } else if (btnName == "HeroBtn") {
        UIManager::GetInstance().ShowPanelSyn<BasePanel>("CustomHeroDialog", E_UI_Layer::Top);
    }
}

void StartPanel::ChooseSlot(int slot, const std::optional<King>& running) {
    UIManager& ui = UIManager::GetInstance();
    // The running campaign needs no copying, so its row from the time of the tap goes straight to
    // Restart, which also copes with an absent row. Any other slot is read now and has to be
    // confirmed before it is loaded.
    if (slot == save_slots::kRunningSlot) {
        if (auto* dialog = ui.GetPanel<HistoryDialogScript>("HistoryDialog")) dialog->Close();
        Restart(running);
        return;
    }
    std::optional<King> row = ScreenStore().GetKing(slot);
    // This path does not close the slot dialog, so another slot can still be picked.
    if (!row) {
        ToastMgr::GetInstance().ShowToast(
            LocalizationManager::GetInstance().Text(save_slots::kInvalidSlot));
        return;
    }
    engine::Ref<StartPanel> self(this);
    King chosen = *row;
    Confirm(Text("str246"), [self, chosen] {
        if (auto* p = self.Get()) p->HistoryDb(chosen);
    });
}

void StartPanel::StartNewGame() {
    engine::Ref<StartPanel> self(this);
    UIManager::GetInstance().ShowPanel<LvSelectDialogScript>(
        "LvSelectDialog", E_UI_Layer::Top, [self](LvSelectDialogScript* dialog) {
            dialog->SetOnClickListener([self](int level) {
                PlayClick();
                if (auto* d =
                        UIManager::GetInstance().GetPanel<LvSelectDialogScript>("LvSelectDialog"))
                    d->Close();
                if (auto* p = self.Get()) {
                    // Kept in the panel because Jump reads it later, once the copy and the fade
                    // are over.
                    p->model = level;
                    p->CreateDb(level);
                }
            });
        });
}

void StartPanel::CreateDb(int level) {
    if (Busy()) return;
    // Set before the overlay is requested, so a second start is refused at once. DoComplete has to
    // be false here, or the first call of Jump would open the introduction before the other half
    // is done.
    copying_ = true;
    DoComplete = false;
    engine::Ref<StartPanel> self(this);
    // The copy starts once the overlay exists, so a failure can always take the overlay away.
    UIManager::GetInstance().ShowPanel<FadOutScript>(
        "FadOut", E_UI_Layer::Top, [self, level](FadOutScript* fade) {
            // One of the two calls of Jump; the other comes from CopyDbCompleted.
            fade->PlayAnim([self] {
                if (auto* p = self.Get()) p->Jump();
            });
            engine::Workers::Run([self, level] {
                std::string error, toastKey;
                try {
                    ScreenStore().CopyTable(level);
                } catch (const std::exception& e) {
                    error = e.what();
                    toastKey = CopyFailureKey(e);
                }
                // The worker leaves the panel alone: it posts copies of its strings, and the panel
                // is looked up and changed on the main thread. If the panel is gone by then, the
                // result is dropped.
                engine::MainThread::Post([self, error, toastKey] {
                    auto* p = self.Get();
                    if (!p) return;
                    if (error.empty())
                        p->CopyDbCompleted();
                    else
                        p->CopyDbFailed(error, toastKey);
                });
            });
        });
}

void StartPanel::CopyDbCompleted() {
    // Busy() covers the copy alone, so it can turn false while the fade is still playing.
    copying_ = false;
    Jump();
}

void StartPanel::CopyDbFailed(const std::string& why, const std::string& toastKey) {
    std::cerr << "tavrosk: the new campaign could not be set up: " << why << "\n";
    copying_ = false;
    // The fade may have ended first and set this already; the half-finished meeting is cancelled.
    DoComplete = false;
    // Hiding the overlay also drops its pending completion.
    UIManager::GetInstance().HidePanel("FadOut");
    ToastMgr::GetInstance().ShowToast(Text(toastKey));
}

void StartPanel::Jump() {
    // Say the copy ends first: its call finds false, sets true and returns. The fade's call then
    // finds true, resets it and opens the introduction. The opposite order works the same way.
    if (!DoComplete) {
        DoComplete = true;
        return;
    }
    DoComplete = false;
    // A local copy, so the callback below does not depend on the panel still being there.
    int level = model;
    UIManager::GetInstance().ShowPanel<IntroducePanelScript>(
        "IntroducePanel", E_UI_Layer::Mid, [level](IntroducePanelScript* intro) {
            intro->model = level;
            // Hidden only once the introduction exists, so the start screen does not show through
            // in between.
            UIManager::GetInstance().HidePanel("FadOut");
        });
}

void StartPanel::HistoryDb(const King& king) {
    // Tested again because the confirmation is answered some time after the tap that opened it.
    if (Busy()) return;
    loading_ = true;
    UIManager& ui = UIManager::GetInstance();
    if (auto* dialog = ui.GetPanel<HistoryDialogScript>("HistoryDialog")) dialog->Close();
    engine::Ref<StartPanel> self(this);
    ui.ShowPanel<FadOutScript>("FadOut", E_UI_Layer::Top, [self, king](FadOutScript* fade) {
        fade->PlayAnim();
        // Started once the overlay is up, so a failed load has an overlay to take away. The
        // animation gets no completion here: the result of the load decides what comes next.
        if (auto* p = self.Get()) p->HistoryCopyDb(king);
    });
}

void StartPanel::HistoryCopyDb(const King& king) {
    engine::Ref<StartPanel> self(this);
    engine::Workers::Run([self, king] {
        King running;
        // `running` is used only when `out.done` is set; otherwise `out.toastKey` names the
        // message.
        SlotOutcome out = save_slots::LoadSlot(ScreenStore(), king, &running);
        engine::MainThread::Post([self, out, running] {
            auto* p = self.Get();
            if (!p) return;
            // Cleared before the outcome is looked at, so the panel takes taps again after a
            // failure too.
            p->loading_ = false;
            if (out.done) {
                p->Restart(running);
                return;
            }
            UIManager::GetInstance().HidePanel("FadOut");
            ToastMgr::GetInstance().ShowToast(
                LocalizationManager::GetInstance().Text(out.toastKey));
        });
    });
}

void StartPanel::Restart(const std::optional<King>& king) {
    // Reached when the running slot is picked while no campaign exists: the player is offered a
    // new one instead.
    if (!king) {
        engine::Ref<StartPanel> self(this);
        Confirm(Text("str2"), [self] {
            if (auto* p = self.Get()) p->StartNewGame();
        });
        return;
    }
    UIManager::GetInstance().ShowPanel<FadOutScript>(
        "FadOut", E_UI_Layer::Top, [](FadOutScript* fade) {
            // The map is opened beneath the overlay and switched off at once. The end of the
            // animation switches it on and then removes the overlay, so the map appears in one
            // step.
            UIManager::GetInstance().ShowPanel<BasePanel>(
                "GamePanel", E_UI_Layer::Mid,
                [](BasePanel* map) { map->Owner()->SetActive(false); });
            fade->PlayAnim([] {
                UIManager& ui = UIManager::GetInstance();
                if (auto* map = ui.GetPanel<BasePanel>("GamePanel")) map->Owner()->SetActive(true);
                ui.HidePanel("FadOut");
            });
        });
}

void StartPanel::priviceOnCkick() {
    CallNative::PriviceDialig();
}

void StartPanel::loginOutOnCkick() {
    CallNative::LoginOut();
}

void StartPanel::Tip() {
    UIManager::GetInstance().ShowPanel<CheckingDialogScript>(
        "CheckingDialog", E_UI_Layer::Top, [](CheckingDialogScript* dialog) {
            engine::Ref<CheckingDialogScript> d(dialog);
            dialog->SetTitle(start_rules::AgeNoticeTitle());
            dialog->SetContent(start_rules::AgeNoticeText());
            // There is nothing to decide in a notice, so both buttons share one handler.
            auto close = [d] {
                if (auto* c = d.Get()) c->Close();
            };
            dialog->SetOKOnClickListener(close);
            dialog->SetCancelOnClickListener(close);
        });
}
