#include "screens/month_end/battle_start.h"

#include <iostream>
#include <memory>

#include "battle/headless_battle.h"
#include "engine/audio/audio_source.h"  // music_mgr.h needs the complete type
#include "engine/core/game_object.h"
#include "framework/call_native.h"
#include "framework/event_center.h"
#include "framework/music_mgr.h"
#include "framework/random.h"
#include "framework/ui/fad_out.h"
#include "framework/ui/toast_mgr.h"
#include "framework/ui/ui_manager.h"
#include "screens/screen_store.h"

namespace month_end {

namespace {

BattleOpener& Opener() {
    static BattleOpener opener;
    return opener;
}

constexpr const char* kTipName = "GameOverTip";

// Fades out, then runs `then` and hides the overlay.
void Fade(std::function<void()> then) {
    UIManager::GetInstance().ShowPanel<FadOutScript>(
        "FadOut", E_UI_Layer::Top,
        [then = std::move(then)](FadOutScript* fade) { fade->PlayAnim(then); });
}

void Return(const BattleOutcome& outcome) {
    UIManager& ui = UIManager::GetInstance();
    ui.HidePanel("FadOut");
    ui.HidePanel(kTipName);
    ui.DismissPanel("PlayingPanel");
    EventCenter& events = EventCenter::GetInstance();
    events.EventTrigger(events::RefreshFight);
    events.EventTrigger(events::GAME_REFRESH, outcome.refreshCityId);
    MusicMgr::GetInstance().PlayBkMusic("bg");
    CallNative::ShowBanner();
}

void CampaignLost() {
    UIManager& ui = UIManager::GetInstance();
    ui.HidePanel("FadOut");
    ui.HidePanel(kTipName);
    ui.DismissPanel("PlayingPanel");
    ui.HidePanel("GamePanel");
    EndLostCampaign(ScreenStore());
    MusicMgr::GetInstance().PlayBkMusic("bg");
    CallNative::HidenBanner();
}

// Without a battle screen: fight it out at once and show the outcome.
void FightAutomatically(const ActionTask& task) {
    try {
        HeadlessBattle fought = FightHeadless(ScreenStore(), Rng::ThisThread(), task);
        ShowOutcome(fought.outcome);
    } catch (const std::exception& e) {
        // Nothing was written: the task stays and the chain goes on without it for now.
        std::cerr << "tavrosk: the battle could not be fought: " << e.what() << "\n";
        UIManager::GetInstance().HidePanel("FadOut");
        ToastMgr::GetInstance().ShowToast(e.what());
    }
}

}  // namespace

void SetBattleOpener(BattleOpener opener) {
    Opener() = std::move(opener);
}

bool HasBattleOpener() {
    return static_cast<bool>(Opener());
}

void StartBattle(const ActionTask& task, const BattleData& battle, bool hideDetail) {
    Fade([task, battle, hideDetail] {
        UIManager& ui = UIManager::GetInstance();
        auto opened = [hideDetail] {
            UIManager& u = UIManager::GetInstance();
            u.HidePanel("FadOut");
            if (hideDetail) u.HidePanel("ActionDetialDialog");
            CallNative::HidenBanner();
        };
        if (!Opener() || !ui.IsRegistered("PlayingPanel")) {
            opened();
            FightAutomatically(task);
            return;
        }
        ui.ShowPanel<BasePanel>("PlayingPanel", E_UI_Layer::Mid,
                                [task, battle, opened](BasePanel* panel) {
                                    // The battle screen was built before the map: bring it to
                                    // the front, or it would open hidden under the map.
                                    panel->Owner()->SetAsLastSibling();
                                    if (Opener()) Opener()(*panel, task, battle);
                                    opened();
                                });
    });
}

void FinishBattle(const BattleEndResult& result) {
    CallNative::ShowInterstitial();
    BattleOutcome outcome;
    try {
        outcome = ApplyBattleOutcome(ScreenStore(), Rng::ThisThread(), result);
    } catch (const std::exception& e) {
        // Nothing was written; the battle's task stays as last saved and the map goes on.
        std::cerr << "tavrosk: the battle's outcome could not be written: " << e.what() << "\n";
        ToastMgr::GetInstance().ShowToast(e.what());
        outcome.refreshCityId = 0;
        UIManager::GetInstance().DismissPanel("PlayingPanel");
        EventCenter::GetInstance().EventTrigger(events::GAME_REFRESH, 0);
        return;
    }
    ShowOutcome(outcome);
}

void ShowOutcome(const BattleOutcome& outcome) {
    auto dismissed = std::make_shared<bool>(false);  // a second tap does nothing
    ToastMgr::GetInstance().ShowTip(nullptr, kTipName, outcome.message, [outcome, dismissed] {
        if (*dismissed) return;
        *dismissed = true;
        Fade([outcome] {
            if (outcome.realmFallen)
                CampaignLost();
            else
                Return(outcome);
        });
    });
}

}  // namespace month_end
