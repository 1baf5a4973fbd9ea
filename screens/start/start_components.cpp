#include "screens/start/start_components.h"

#include "engine/core/component_factory.h"
#include "framework/ui/ui_components.h"
#include "screens/custom_heroes/add_custom_hero_dialog.h"
#include "screens/custom_heroes/custom_hero_dialog.h"
#include "screens/custom_heroes/key_board.h"
#include "screens/start/game_over_panel.h"
#include "screens/start/history_dialog.h"
#include "screens/start/introduce_panel.h"
#include "screens/start/lv_select_dialog.h"
#include "screens/start/select_king_panel.h"
#include "screens/start/start_panel.h"
#include "screens/start/start_scene.h"
#include "screens/start/typewriter_effect.h"

void RegisterStartFlowComponents() {
    RegisterUiComponents();
    auto& f = engine::ComponentFactory::Instance();
    f.Register<StartScene>("StartScene").Method("PlayBg", &StartScene::PlayBg).Method("StopBg", &StartScene::StopBg);
    f.Register<TypewriterEffect>("TypewriterEffect");
    f.Register<StartPanel>("StartPanel")
        .Extends<BasePanel>()
        .Method("priviceOnCkick", &StartPanel::priviceOnCkick)
        .Method("loginOutOnCkick", &StartPanel::loginOutOnCkick)
        .Method("Tip", &StartPanel::Tip)
        .Method("StartNewGame", &StartPanel::StartNewGame);
    f.Register<LvSelectDialogScript>("LvSelectDialogScript")
        .Extends<DialogScript>()
        .Method("BtnOnClick", &LvSelectDialogScript::BtnOnClick);
    f.Register<HistoryDialogScript>("HistoryDialogScript")
        .Extends<DialogScript>()
        .Method("BtnOnClick", &HistoryDialogScript::BtnOnClick)
        .Method("model", &HistoryDialogScript::SetModel);
    f.Register<IntroducePanelScript>("IntroducePanelScript")
        .Extends<BasePanel>()
        .Method("continueOnClick", &IntroducePanelScript::continueOnClick)
        .Method("nextJump", &IntroducePanelScript::nextJump);
    f.Register<PointScript>("PointScript").Method("StartAnim", &PointScript::StartAnim).Method("StopAnim", &PointScript::StopAnim);
    f.Register<KingButtonScript>("KingButtonScript").Method("KingOnClick", &KingButtonScript::KingOnClick);
    f.Register<SelectKingPanel>("SelectKingPanel").Extends<BasePanel>();
    f.Register<GameOverPanelScript>("GameOverPanelScript")
        .Extends<BasePanel>()
        .Method("continueOnClick", &GameOverPanelScript::continueOnClick)
        .Method("nextJump", &GameOverPanelScript::nextJump);
    f.Register<CustomHeroItemScript>("CustomHeroItemScript")
        .Extends<BasePanel>()
        .Method("HeroOnClick", &CustomHeroItemScript::HeroOnClick);
    f.Register<CustomHeroDialogScript>("CustomHeroDialogScript")
        .Extends<DialogScript>()
        .Method("ShowAddCustomHeroDialog", &CustomHeroDialogScript::ShowAddCustomHeroDialog);
    f.Register<AddCustomHeroDialogScript>("AddCustomHeroDialogScript")
        .Extends<DialogScript>()
        .Method("AddHero", &AddCustomHeroDialogScript::AddHero)
        .Method("OnSescureFail", &AddCustomHeroDialogScript::OnSescureFail)
        .Method("changeHeadImg", &AddCustomHeroDialogScript::changeHeadImg)
        .Method("NameOnClick", &AddCustomHeroDialogScript::NameOnClick)
        .Method("OkOnClick", &AddCustomHeroDialogScript::OkOnClick);
    f.Register<KeyBoardScript>("KeyBoardScript")
        .Extends<BasePanel>()
        .Method("switchKey", &KeyBoardScript::switchKey)
        .Method("keyOnClick", &KeyBoardScript::keyOnClick)
        .Method("BackSpace", &KeyBoardScript::BackSpace)
        .Method("Close", &KeyBoardScript::Close);
}
