/*
 * Types out the ending and then offers two ways on, playing further or leaving for the start.
 * Start builds the text from the stored king, his hero's name and a localized resource, and hands
 * it to a TypewriterEffect on Content. Both ways share leaving_, so the first button pressed
 * decides and later presses do nothing.
 */
#include "screens/start/game_over_panel.h"

#include "data/data_service.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "framework/call_native.h"
#include "framework/localization_manager.h"
#include "framework/res_mgr.h"
#include "framework/ui/fad_out.h"
#include "framework/ui/ui_manager.h"
#include "screens/screen_store.h"
#include "screens/start/click_sound.h"
#include "screens/start/start_rules.h"
#include "screens/start/typewriter_effect.h"

void GameOverPanelScript::Start() {
    DataService& store = ScreenStore();
    std::optional<King> king = store.GetKing();
    std::string resource =
        ResMgr::GetInstance()
            .LoadText(start_rules::LongTextPath("gameover", LocalizationManager::lang()))
            .value_or("");
    // Without a king row the year stays 0 and the name empty, and the text is still built.
    std::string name;
    int year = 0;
    if (king) {
        year = king->year;
        if (auto ruler = store.GetHero(king->kingid)) name = ruler->name.value_or("");
    }
    engine::GameObject* content = ControlObject("Content");
    if (!content) return;
    auto* typewriter = content->GetComponent<TypewriterEffect>();
    if (!typewriter) typewriter = content->AddComponent<TypewriterEffect>();
    std::string text = start_rules::EndingText(year, name, resource);
    // The font is fitted to the complete text before typing starts, not to the part shown so far.
    if (auto* label = content->GetComponent<engine::Text>()) FitFontToText(*label, text);
    typewriter->startText(text, nullptr);
}

void GameOverPanelScript::continueOnClick() {
    if (leaving_) return;
    leaving_ = true;
    PlayClick();
    DataService& store = ScreenStore();
    // The row is read again, so the update starts from what is stored now and changes only over.
    if (std::optional<King> king = store.GetKing()) {
        king->over = 1;
        store.UpdateKing(*king);
    }
    UIManager::GetInstance().ShowPanel<FadOutScript>(
        "FadOut", E_UI_Layer::Top, [](FadOutScript* fade) {
            fade->PlayAnim([] {
                // Hiding waits for the fade's callback, so the ending stays up until then.
                // GamePanel is left open for play to go on.
                UIManager& ui = UIManager::GetInstance();
                ui.HidePanel("GameOverPanel");
                ui.HidePanel("FadOut");
            });
        });
}

void GameOverPanelScript::nextJump() {
    if (leaving_) return;
    leaving_ = true;
    PlayClick();
    UIManager::GetInstance().ShowPanel<FadOutScript>(
        "FadOut", E_UI_Layer::Top, [](FadOutScript* fade) {
            fade->PlayAnim([] {
                UIManager& ui = UIManager::GetInstance();
                ui.HidePanel("GameOverPanel");
                // Unlike continueOnClick, this way also closes the map screen, and it writes
                // nothing to the king row.
                ui.HidePanel("GamePanel");
                ui.HidePanel("FadOut");
                CallNative::HidenBanner();  // the map screen is left, as by its back button
            });
        });
}

void GameOverPanelScript::OnClick(const std::string& btnName) {
    if (btnName == "ContinueBtn")
        continueOnClick();
    else if (btnName == "LeaveBtn")
        nextJump();
}
