/*
 * Links script and method names to the C++ classes behind them and lists the controls each panel
 * template needs. The two halves are joined by text: a catalogue entry names its script by the
 * string registered with the factory, so both have to be changed together.
 */
#include "commands/command_components.h"

#include "commands/action_dialog.h"
#include "commands/menu_dialog.h"
#include "engine/core/component_factory.h"
#include "framework/ui/panel_catalogue.h"
#include "framework/ui/ui_components.h"

void RegisterCommandComponents() {
    RegisterUiComponents();
    auto& f = engine::ComponentFactory::Instance();
    // The method names are plain strings and differ between dialogs: actionType here, ActionType
    // on the action dialog. Renaming a C++ method leaves its string as it is; changing the string
    // breaks whoever uses the old one.
    f.Register<MenuDialogScript>("MenuDialogScript")
        .Extends<DialogScript>()
        .Method("actionType", &MenuDialogScript::SetActionType)
        .Method("heroId", &MenuDialogScript::SetHeroId)
        .Method("MenuItemOnClick", &MenuDialogScript::MenuItemOnClick);
    f.Register<HeroItemScript>("HeroItemScript").Extends<BasePanel>();
    f.Register<ActionDialogScript>("ActionDialogScript")
        .Extends<DialogScript>()
        .Method("ActionType", &ActionDialogScript::SetActionType)
        .Method("MoveCityId", &ActionDialogScript::SetMoveCityId)
        .Method("country", &ActionDialogScript::SetCountry)
        .Method("dropHeroId", &ActionDialogScript::SetDropHeroId)
        .Method("actionTask", &ActionDialogScript::SetActionTaskJson)
        .Method("battleData", &ActionDialogScript::SetBattleDataJson)
        .Method("OKOnClick", &ActionDialogScript::OKOnClick)
        .Method("RefreshHero", &ActionDialogScript::RefreshHero)
        .Method("OnSescure", &ActionDialogScript::OnSescure)
        .Method("OnSescureFail", &ActionDialogScript::OnSescureFail);

    using K = ControlKind;
    PanelCatalogue::Add(
        {"MenuDialog",
         "Panels/MenuDialog",
         "MenuDialogScript",
         {{"TitleText", K::Text}, {"Content", K::Object}, {"CloseButton", K::Button}}});
    // A menu row has no script of its own; the plain Button takes the script's place.
    PanelCatalogue::Add(
        {"MenuItem", "Prefabs/MenuItem", "Button", {{"MenuItem", K::Button}, {"Text", K::Text}}});
    // Scroll is listed once for each component needed under that name, the scroll view and the
    // recycling list.
    PanelCatalogue::Add({"ActionDialog",
                         "Panels/ActionDialog",
                         "ActionDialogScript",
                         {{"title", K::Text},
                          {"OKButton", K::Button},
                          {"OKText", K::Text},
                          {"CloseButton", K::Button},
                          {"Scroll", K::ScrollView},
                          {"Scroll", K::RecyclingList}}});
    // The row needs thirteen controls: its button, the portrait and the eleven labels added by the
    // loop.
    std::vector<ControlNeed> row = {{"HeroItem", K::Button}, {"HeadImage", K::Image}};
    for (const char* name : {"Name", "Stringth", "Wit", "Loyal", "Exp", "Ap", "Solder", "Arm", "Lv",
                             "Equip1", "Equip2"})
        row.push_back({name, K::Text});
    PanelCatalogue::Add({"HeroItem", "Prefabs/HeroItem", "HeroItemScript", row});
}
