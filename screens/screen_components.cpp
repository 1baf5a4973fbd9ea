/*
 * Ties the screens together by name at set-up. It installs the callbacks that carry a battle from
 * the month's end to the battle screen and back, registers the script classes with the methods
 * that can be invoked by name, and fills the panel catalogue. Each catalogue entry joins a panel
 * name to its resource path, its script's name and the controls it needs, so these strings have to
 * agree with the script classes and the resources.
 */
#include "screens/screen_components.h"

#include "battle/battle_flow.h"
#include "battle/screen/battle_screen_components.h"
#include "battle/screen/playing_panel.h"
#include "commands/battle_start.h"
#include "commands/command_components.h"
#include "commands/enemy_dialog.h"
#include "commands/transfer_components.h"
#include "engine/core/component_factory.h"
#include "engine/core/game_object.h"
#include "framework/ui/panel_catalogue.h"
#include "framework/ui/ui_components.h"
#include "screens/city_info_dialog.h"
#include "screens/game_panel.h"
#include "screens/hero_register_dialog.h"
#include "screens/message_dialog.h"
#include "screens/month_end/battle_start.h"
#include "screens/month_end/loading_dialog.h"
#include "screens/music_dialog.h"
#include "screens/next_day.h"
#include "screens/strategy_dialog.h"

void RegisterScreenComponents() {
    RegisterUiComponents();
    RegisterTransferComponents();
    RegisterEnemyDialogComponents();
    RegisterBattleScreenComponents();
    // Every decided battle comes back to the month's end through its outcome.
    SetBattleEndHandler([](const BattleEndResult& result) { month_end::FinishBattle(result); });
    // The month's end hands its battles to the battle screen.
    month_end::SetBattleOpener(
        [](BasePanel& panel, const ActionTask& task, const BattleData& battle) {
            // The month's end knows the battle screen only as a BasePanel. A panel of another type
            // is left untouched and no battle is set up on it.
            auto* playing = dynamic_cast<PlayingPanel*>(&panel);
            if (!playing) return;
            // InitData takes no arguments, so the task and the record have to be in the panel's
            // members before it is called.
            playing->actionTask = task;
            playing->battleData = battle;
            playing->Owner()->SetActive(true);
            playing->InitData();
        });
    // The defence chosen in the hero action dialog opens its battle the month end's way.
    commands::SetBattleStarter([](const ActionTask& task, const BattleData& battle) {
        // False, because the month-end chain has already hidden "ActionDetialDialog" by the time
        // it opens the hero action dialog for a defence.
        month_end::StartBattle(task, battle, false);
    });
    RegisterCommandComponents();
    auto& f = engine::ComponentFactory::Instance();
    // The strings are the names by which ComponentFactory finds a class or method at run time.
    // Renaming a C++ method breaks the build here, but a changed string shows only when something
    // asks for the old name.
    f.Register<GamePanel>("GamePanel")
        .Extends<BasePanel>()
        .Method("SaveHistoryOnClick", &GamePanel::SaveHistoryOnClick)
        .Method("MessageOnClick", &GamePanel::MessageOnClick)
        .Method("SettingOnClick", &GamePanel::SettingOnClick)
        .Method("StrategyOnClick", &GamePanel::StrategyOnClick)
        .Method("RegisterOnClick", &GamePanel::RegisterOnClick)
        .Method("BackOnClick", &GamePanel::BackOnClick)
        .Method("ChiefOnClick", &GamePanel::ChiefOnClick)
        .Method("BarracksOnClick", &GamePanel::BarracksOnClick)
        .Method("FinishOnClick", &GamePanel::FinishOnClick)
        .Method("ZoomOnClick", &GamePanel::ZoomOnClick)
        .Method("RefreshData", &GamePanel::RefreshData)
        .Method("RefreshFight", &GamePanel::RefreshFight);
    RegisterHeroRegisterComponents();
    f.Register<MessageItemScript>("MessageItemScript");
    f.Register<MessageDialogScript>("MessageDialogScript")
        .Extends<DialogScript>()
        .Method("ShowAddCustomHeroDialog", &MessageDialogScript::ShowAddCustomHeroDialog)
        .Method("RefreshHero", &MessageDialogScript::RefreshHero);
    // No methods are registered for this dialog: its work starts from the Created and Start
    // overrides, and the rest is called from C++.
    f.Register<LoadingDialogScript>("LoadingDialogScript").Extends<DialogScript>();
    f.Register<CityInfoDialogScript>("CityInfoDialogScript").Extends<DialogScript>();
    // Only SetDay can be invoked by name; SetTitle and SetAction need the C++ type.
    f.Register<NextDayScript>("NextDayScript")
        .Extends<BasePanel>()
        .Method("SetDay", &NextDayScript::SetDay);
    // One registration serves two catalogue entries below, "StrategyDialog" and
    // "MonthReportDialog".
    f.Register<StrategyDialogScript>("StrategyDialogScript").Extends<DialogScript>();
    // Both methods take no value and read the toggle themselves. Larger text has no method here
    // and is reached through OnValueChanged alone.
    f.Register<MusicDialogScript>("MusicDialogScript")
        .Extends<DialogScript>()
        .Method("EffectChange", &MusicDialogScript::EffectChange)
        .Method("BgChange", &MusicDialogScript::BgChange);

    using K = ControlKind;
    // Each entry pairs a control's name with the kind the panel needs under that name.
    std::vector<ControlNeed> game = {
        {"KingNameText", K::Text},     {"YearText", K::Text},        {"KingHeadImg", K::Image},
        {"HeadBg", K::Button},         {"CityName", K::Text},        {"CityBusiness", K::Text},
        {"CityFarming", K::Text},      {"CityLoyal", K::Text},       {"CitySafeguard", K::Text},
        {"CityMoney", K::Text},        {"CityFood", K::Text},        {"CityPopulation", K::Text},
        {"CitySoldiers", K::Text},     {"CityStatus", K::Text},      {"CityKing", K::Text},
        {"ZoomImage", K::Image},       {"ZoomToggle", K::Toggle},    {"MapRect", K::Image},
        {"FinishButton", K::Button},   {"BackButton", K::Button},    {"StrategyButton", K::Button},
        {"SettingButton", K::Button},  {"MessageButton", K::Button}, {"ChiefButton", K::Button},
        {"RegisterButton", K::Button}, {"CityNameText", K::Text}};
    // These names come from GamePanel itself, so the catalogue follows when its group buttons
    // change.
    for (const auto& name : GamePanel::GroupButtons()) game.push_back({name, K::Button});
    PanelCatalogue::Add({"GamePanel", "Panels/GamePanel", "GamePanel", game});
    PanelCatalogue::Add({"CityMarker",
                         "Prefabs/CityMarker",
                         "CityScript",
                         {{"IvFlag", K::Image},
                          {"CountryNameText", K::Text},
                          {"SelectRing", K::Image},
                          {"Body", K::Animator}}});
    // "Scroll" is listed twice because the one name has to provide both a scroll view and a
    // recycling list.
    PanelCatalogue::Add({"MessageDialog",
                         "Panels/MessageDialog",
                         "MessageDialogScript",
                         {{"Scroll", K::ScrollView},
                          {"Scroll", K::RecyclingList},
                          {"CloseButton", K::Button},
                          {"EmptyText", K::Object}}});
    PanelCatalogue::Add({"MessageItem",
                         "Prefabs/MessageItem",
                         "MessageItemScript",
                         {{"Image", K::Image},
                          {"HeadImage", K::Image},
                          {"Name", K::Text},
                          {"ContextText", K::Text},
                          {"ContextText2", K::Text},
                          {"DateText", K::Text}}});
    std::vector<ControlNeed> info = {{"TitleText", K::Text},
                                     {"CityStatus", K::Text},
                                     {"CityKing", K::Text},
                                     {"CloseButton", K::Button}};
    // These eight figures are all texts, under the same names as on GamePanel. With the four
    // controls above, the dialog needs twelve.
    for (const char* name : {"CityBusiness", "CityFarming", "CityLoyal", "CitySafeguard",
                             "CityMoney", "CityFood", "CityPopulation", "CitySoldiers"})
        info.push_back({name, K::Text});
    PanelCatalogue::Add({"CityInfoDialog", "Panels/CityInfoDialog", "CityInfoDialogScript", info});
    // TitleText is the control LoadingDialogScript looks up in Created; the start text, the
    // rulers' names and the end text are all written to it.
    PanelCatalogue::Add(
        {"LoadingDialog", "Panels/LoadingDialog", "LoadingDialogScript", {{"TitleText", K::Text}}});
    // "NextDay" is the panel's name, the name its animator is needed under and the state
    // NextDayScript plays, while "DayText" takes either the title or the day number.
    PanelCatalogue::Add({"NextDay",
                         "Panels/NextDay",
                         "NextDayScript",
                         {{"DayText", K::Text}, {"NextDay", K::Animator}}});
    PanelCatalogue::Add(
        {"StrategyDialog",
         "Panels/StrategyDialog",
         "StrategyDialogScript",
         {{"Content", K::Text}, {"Button", K::Object}, {"CloseButton", K::Button}}});
    // The script is the same as for "StrategyDialog", so the controls are the same too.
    // ShowMonthReport opens this panel as a StrategyDialogScript and hands it the report through
    // shownText.
    PanelCatalogue::Add(
        {"MonthReportDialog",
         "Panels/MonthReportDialog",
         "StrategyDialogScript",
         {{"Content", K::Text}, {"Button", K::Object}, {"CloseButton", K::Button}}});
    // OnValueChanged and OnClick compare these very names. A toggle renamed here and in the panel
    // alone would still flip but change no setting.
    PanelCatalogue::Add({"MusicDialog",
                         "Panels/MusicDialog",
                         "MusicDialogScript",
                         {{"EffectToggle", K::Toggle},
                          {"BgToggle", K::Toggle},
                          {"LargeTextToggle", K::Toggle},
                          {"CloseButton", K::Button}}});
}
