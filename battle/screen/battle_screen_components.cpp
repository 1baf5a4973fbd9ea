/*
 * Makes the battle screen's scripts known by name and describes the panels and prefabs that use
 * them. The first half registers each component class with the factory, along with its base and
 * the methods that can be called by name. The second half adds catalogue entries, each with a
 * name, a resource path, the main component and the controls expected inside. The two halves meet
 * only through strings, so a renamed class, method or control has to be changed wherever its name
 * appears.
 */
#include "battle/screen/battle_screen_components.h"

#include "battle/screen/battle_dialogs.h"
#include "battle/screen/board_views.h"
#include "battle/screen/playing_panel.h"
#include "engine/core/component_factory.h"
#include "framework/ui/panel_catalogue.h"
#include "framework/ui/ui_components.h"

void RegisterBattleScreenComponents() {
    // Comes first because the classes below extend BasePanel, DialogScript and
    // CheckingDialogScript, which this function does not register itself.
    RegisterUiComponents();
    auto& f = engine::ComponentFactory::Instance();
    // The compiler checks the method pointer but not the text beside it. A misspelt name still
    // builds and shows up only when something asks for the method.
    f.Register<CellScript>("CellScript").Method("CellOnClick", &CellScript::CellOnClick);
    f.Register<PieceScript>("PieceScript").Method("PieceOnClick", &PieceScript::PieceOnClick);
    f.Register<PlayingBgScript>("PlayingBgScript");
    f.Register<BoardOverviewScript>("BoardOverviewScript");
    f.Register<AttackAnimScript>("AttackAnimScript")
        .Method("OnAnimatorPlayed", &AttackAnimScript::OnAnimatorPlayed);
    f.Register<BombAnimScript>("BombAnimScript")
        .Method("OnAnimCompleted", &BombAnimScript::OnAnimCompleted);
    // Extends names the C++ base, so that the panel can also be treated as a BasePanel. A new
    // button handler that is to be called by name needs its own Method line here.
    f.Register<PlayingPanel>("PlayingPanel")
        .Extends<BasePanel>()
        .Method("AttackOnClick", &PlayingPanel::AttackOnClick)
        .Method("SkillOnClick", &PlayingPanel::SkillOnClick)
        .Method("AwaitOnClick", &PlayingPanel::AwaitOnClick)
        .Method("CancelOnClick", &PlayingPanel::CancelOnClick)
        .Method("DetialOnClick", &PlayingPanel::DetialOnClick)
        .Method("OrderAIOnClick", &PlayingPanel::OrderAIOnClick)
        .Method("SettingOnClick", &PlayingPanel::SettingOnClick)
        .Method("SpeedOnClick", &PlayingPanel::SpeedOnClick)
        .Method("SkipOnClick", &PlayingPanel::SkipOnClick)
        .Method("Turn", &PlayingPanel::Turn);
    // The dialogs list no methods of their own: their close buttons arrive by name in OnClick, and
    // the other buttons get their handlers in code.
    f.Register<PlanDialogScript>("PlanDialogScript").Extends<DialogScript>();
    f.Register<HeroInfoDialogScript>("HeroInfoDialogScript").Extends<DialogScript>();
    f.Register<DelegateDialogScript>("DelegateDialogScript").Extends<CheckingDialogScript>();

    using K = ControlKind;
    // The four fields are the catalogue name, the resource path, the component name and the
    // controls with their kinds. Where the component is one of the scripts above, its name must be
    // spelt as it was registered.
    PanelCatalogue::Add(
        {"PlayingPanel",
         "Panels/PlayingPanel",
         "PlayingPanel",
         {{"PlayingBg", K::Object},       {"PrBg", K::Image},        {"Weather", K::Object},
          {"FoodText", K::Text},          {"LandText", K::Text},     {"WeatherText", K::Text},
          {"DayNumText", K::Text},        {"SettingBtn", K::Button}, {"SpeedButton", K::Button},
          {"SpeedText", K::Text},         {"SkipButton", K::Button}, {"AutoButton", K::Button},
          {"NextPieceButton", K::Button}, {"LegendText", K::Text},   {"UserPanel", K::Object},
          {"UserHead", K::Image},         {"UserName", K::Text},     {"UserLand", K::Text},
          {"UserSoldiers", K::Text},      {"AttackBtn", K::Button},  {"SkillBtn", K::Button},
          {"AwaitBtn", K::Button},        {"CancelBtn", K::Button},  {"DetialBtn", K::Button},
          {"OppPanel", K::Object},        {"OppHead", K::Image},     {"OppName", K::Text},
          {"OppLand", K::Text},           {"OppSoldiers", K::Text}}});
    // AllDaysButton has to be a Button under exactly this name, because
    // DelegateDialogScript::Start fetches it that way and adds no handler when it finds none.
    PanelCatalogue::Add({"DelegateDialog",
                         "Panels/DelegateDialog",
                         "DelegateDialogScript",
                         {{"ContentText", K::Text},
                          {"OKButton", K::Button},
                          {"AllDaysButton", K::Button},
                          {"CancelButton", K::Button}}});
    PanelCatalogue::Add({"Cell",
                         "Prefabs/Cell",
                         "CellScript",
                         {{"Cell", K::Button}, {"MoveMark", K::Image}, {"AttackMark", K::Image}}});
    // "Piece" is listed twice because the same object must carry both a Button and an Animator,
    // and an entry holds one kind.
    PanelCatalogue::Add(
        {"Piece",
         "Prefabs/Piece",
         "PieceScript",
         {{"Piece", K::Button}, {"Piece", K::Animator}, {"Idle", K::Image}, {"Fill", K::Image}}});
    PanelCatalogue::Add({"AttackAnim",
                         "Prefabs/AttackAnim",
                         "AttackAnimScript",
                         {{"AttackAnim", K::Animator}, {"Title", K::Text}, {"Text", K::Text}}});
    PanelCatalogue::Add(
        {"BombAnim", "Prefabs/BombAnim", "BombAnimScript", {{"BombAnim", K::Animator}}});
    // Rain and snow have no script of their own, so the entry names the plain Animator as the main
    // component.
    PanelCatalogue::Add({"RainNode", "Prefabs/RainNode", "Animator", {{"Texture", K::Object}}});
    PanelCatalogue::Add({"SnowNode", "Prefabs/SnowNode", "Animator", {{"Texture", K::Object}}});
    // PlanDialogScript looks up "Content" by name and puts its items there; without it the list
    // stays empty. "CloseButton" is the name its OnClick compares with.
    PanelCatalogue::Add(
        {"PlanDialog",
         "Panels/PlanDialog",
         "PlanDialogScript",
         {{"Scroll", K::ScrollView}, {"Content", K::Object}, {"CloseButton", K::Button}}});
    // The button sits on the item itself and the label in its child "Text", which is how InitData
    // reaches them. InitData renames each item after its stratagem, so "PlanItem" is the name in
    // the prefab, not in an open list.
    PanelCatalogue::Add(
        {"PlanItem", "Prefabs/PlanItem", "Button", {{"PlanItem", K::Button}, {"Text", K::Text}}});
    // The text names are the ones HeroInfoDialogScript::Start hands to SetText, so a control
    // renamed here or in the prefab must be renamed there as well.
    PanelCatalogue::Add({"HeroInfoDialog",
                         "Panels/HeroInfoDialog",
                         "HeroInfoDialogScript",
                         {{"HeroName", K::Text},
                          {"HeroLv", K::Text},
                          {"HeroArm", K::Text},
                          {"HeroStrength", K::Text},
                          {"HeroWit", K::Text},
                          {"HeroExp", K::Text},
                          {"Skill", K::Text},
                          {"Attack", K::Text},
                          {"Defense", K::Text},
                          {"Solder", K::Text},
                          {"CloseButton", K::Button}}});
}
