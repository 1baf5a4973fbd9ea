// The map screen's month-end chain: after the player ends the month, and again after every
// battle, tip and dialog, the screen works through what is pending, one item at a time: the loss
// of the player's ruler, his own marches, the monthly turn, the pending messages, the computer's
// attacks, and unification. The rules are in month_end_rules; this file shows them.

#include <memory>

#include "battle/outcome.h"
#include "campaign/chronicle.h"
#include "data/data_service.h"
#include "db/json_form.h"
#include "engine/core/component_factory.h"
#include "engine/core/log.h"
#include "engine/res/resources.h"
#include "framework/call_native.h"
#include "framework/localization_manager.h"
#include "framework/ui/checking_dialog.h"
#include "framework/ui/dialog_script.h"
#include "framework/ui/fad_out.h"
#include "framework/ui/panel_params.h"
#include "framework/ui/toast_mgr.h"
#include "framework/ui/ui_manager.h"
#include "month_end/month_end_rules.h"
#include "screens/game_panel.h"
#include "screens/month_end/battle_start.h"
#include "screens/month_end/month_report_dialog.h"
#include "screens/screen_store.h"

namespace {

std::string T(const std::string& key) {
    return LocalizationManager::GetInstance().Text(key);
}

// Records handed to the hero action dialog travel as their JSON text.
void SetTextParam(DialogScript& dialog, const char* param, const std::string& json) {
    if (!engine::ComponentFactory::Instance().Invoke(dialog, param, engine::Arg::String(json)))
        engine::LogWarning("panel 'ActionDialog' takes no parameter '" + std::string(param) + "'");
}

// A tip's close action that must not run twice (a second tap while the fade plays).
std::function<void()> Once(std::function<void()> fn) {
    auto done = std::make_shared<bool>(false);
    return [done, fn = std::move(fn)] {
        if (*done) return;
        *done = true;
        fn();
    };
}

bool HasActionDialog() {
    return engine::Resources::Exists("Panels/ActionDialog");
}

void ShowActionDialog(int actionType, int cityId, std::function<void(DialogScript*)> extra) {
    UIManager& ui = UIManager::GetInstance();
    ui.HidePanel("ActionDetialDialog");
    ui.ShowPanel<DialogScript>(
        "ActionDialog", E_UI_Layer::Top,
        [actionType, cityId, extra = std::move(extra)](DialogScript* dialog) {
            SetPanelParam(*dialog, "ActionType", actionType);
            if (extra) extra(dialog);
            dialog->initData(cityId);
        });
}

}  // namespace

void GamePanel::FinishOnClick() {
    engine::Ref<GamePanel> self(this);
    // The question as it stands, and a reminder of the heroes who have not acted yet.
    std::string content = T("str142");
    std::string reminder =
        month_end::ReminderLine(month_end::HeroesNotActed(*dataService), T("idleheroes"));
    if (!reminder.empty()) content += "\n\n" + reminder;
    UIManager::GetInstance().ShowPanel<CheckingDialogScript>(
        "CheckingDialog", E_UI_Layer::Top, [self, content](CheckingDialogScript* dialog) {
            dialog->SetContent(content);
            engine::Ref<CheckingDialogScript> d(dialog);
            dialog->SetOKOnClickListener([self, d] {
                if (auto* c = d.Get()) c->Close();
                GamePanel* p = self.Get();
                if (!p) return;
                // What the realm holds now, for the month's report at the chain's end.
                month_end_screen::Recorder().OrdersGiven(*p->dataService);
                if (std::optional<King> king = p->dataService->GetKing()) {
                    king->action = 1;
                    p->dataService->UpdateKing(*king);
                }
                p->RefreshFight();
            });
            dialog->SetCancelOnClickListener([d] {
                if (auto* c = d.Get()) c->Close();
            });
        });
}

void GamePanel::RefreshFight() {
    if (!ChangeLeader()) return;
    if (!DoFight()) return;
    std::optional<King> k = dataService->GetKing();
    if (!k) return;
    if (k->action == 1) {
        k->action = 0;
        dataService->UpdateKing(*k);
        UIManager::GetInstance().ShowPanel<BasePanel>("LoadingDialog", E_UI_Layer::Top);
        return;
    }
    ShowMessageTask();
}

bool GamePanel::ChangeLeader() {
    std::optional<month_end::RulerLoss> loss = month_end::PendingRulerLoss(*dataService);
    if (!loss) return true;
    ToastMgr& toasts = ToastMgr::GetInstance();
    if (loss->successorsLeft) {
        int country = loss->ruler.country;
        ActionTask task = loss->task;
        int city = selectCity ? selectCity->id : 0;
        engine::Ref<GamePanel> self(this);
        toasts.ShowTip(nullptr, loss->tip, [self, country, task, city] {
            if (HasActionDialog()) {
                ShowActionDialog(115, city, [country, task](DialogScript* dialog) {
                    SetPanelParam(*dialog, "country", country);
                    SetTextParam(*dialog, "actionTask", db::ToJson(task).dump());
                });
                return;
            }
            // Without the hero action dialog the first hero it would list takes over.
            UIManager::GetInstance().HidePanel("ActionDetialDialog");
            GamePanel* p = self.Get();
            if (!p) return;
            std::optional<Hero> heir = month_end::ChooseFirstSuccessor(*p->dataService, task);
            if (!heir) return p->RefreshFight();
            ToastMgr::GetInstance().ShowTip(heir, T("str66"), [self] {
                UIManager::GetInstance().HidePanel("ActionDetialDialog");
                if (auto* q = self.Get()) {
                    q->RefreshData(0);
                    q->RefreshFight();
                }
            });
        });
    } else {
        toasts.ShowTip(nullptr, loss->tip, Once([] {
                           UIManager::GetInstance().ShowPanel<FadOutScript>(
                               "FadOut", E_UI_Layer::Top, [](FadOutScript* fade) {
                                   fade->PlayAnim([] {
                                       UIManager& ui = UIManager::GetInstance();
                                       for (const char* name : {"FadOut", "ActionDetialDialog",
                                                                "PlayingPanel", "GamePanel"})
                                           ui.HidePanel(name);
                                       CallNative::HidenBanner();
                                       EndLostCampaign(ScreenStore());
                                   });
                               });
                       }));
    }
    return false;
}

bool GamePanel::DoFight() {
    std::optional<month_end::March> march = month_end::NextMarch(*dataService);
    if (!march) return true;
    engine::Ref<GamePanel> self(this);
    if (march->kind == month_end::March::Battle) {
        ActionTask task = march->task;
        BattleData battle = march->battle;
        month_end_screen::Recorder().BattleFought();
        ToastMgr::GetInstance().ShowTip(nullptr, march->tip, Once([task, battle] {
                                            month_end::StartBattle(task, battle, true);
                                        }));
        return false;
    }
    RefreshData(march->sourceCity);
    ToastMgr::GetInstance().ShowTip(nullptr, march->tip, [self] {
        UIManager::GetInstance().HidePanel("ActionDetialDialog");
        if (auto* p = self.Get()) p->RefreshFight();
    });
    return false;
}

void GamePanel::ShowMessageTask() {
    std::optional<MessageTask> message = MovePendingMessageToChronicle(*dataService);
    if (!message) {
        UIManager::GetInstance().HidePanel("ActionDetialDialog");
        if (DeffFight()) return;
        // Nothing is pending any more: the month is over. Its report, unless the game is won.
        if (!month_end::UnificationDue(*dataService))
            month_end_screen::ShowMonthReport(*dataService);
        CheckGameOver();
        return;
    }
    engine::Ref<GamePanel> self(this);
    auto next = [self] {
        if (auto* p = self.Get()) p->ShowMessageTask();
    };
    std::optional<Hero> hero;
    if (message->heroid != 0) hero = dataService->GetHero(message->heroid);
    ToastMgr::GetInstance().ShowTip(hero, message->data.value_or(""), next);
}

bool GamePanel::DeffFight() {
    std::optional<month_end::Defence> defence = month_end::NextDefence(*dataService);
    if (!defence) return false;
    month_end::Defence d = *defence;
    month_end_screen::Recorder().BattleFought();
    engine::Ref<GamePanel> self(this);
    ToastMgr::GetInstance().ShowTip(nullptr, d.tip, [self, d]() mutable {
        UIManager::GetInstance().HidePanel("ActionDetialDialog");
        if (d.NeedsDefenders() && HasActionDialog()) {
            ShowActionDialog(114, d.battle.deffCityId, [d](DialogScript* dialog) {
                SetTextParam(*dialog, "actionTask", db::ToJson(d.task).dump());
                SetTextParam(*dialog, "battleData", ToJsonText(d.battle));
            });
        } else if (d.NeedsDefenders()) {
            // Without the hero action dialog the first ten it would list defend.
            GamePanel* p = self.Get();
            if (!p) return;
            // A city with nobody to defend it falls in a battle without defenders.
            month_end::ChooseFirstDefenders(*p->dataService, d);
            month_end::StartBattle(d.task, d.battle, false);
        } else {
            month_end::StartBattle(d.task, d.battle, false);
        }
    });
    return true;
}

void GamePanel::CheckGameOver() {
    if (month_end::UnificationDue(*dataService))
        UIManager::GetInstance().ShowPanel<BasePanel>("GameOverPanel", E_UI_Layer::Top);
}
