/*
 * Makes the city marker and the four transfer dialogs creatable by name, and opens those dialogs
 * with their data filled in. Registration ties string names to script classes and setters, then
 * tells the panel catalogue which controls a panel needs and of which kind. The open functions use
 * those same panel names, so registration has to come before them. Each one hands UIManager a
 * callback that fills the dialog's fields and calls initData last.
 */
#include "commands/transfer_components.h"

#include "commands/change_dialog.h"
#include "commands/city_map.h"
#include "commands/city_script.h"
#include "commands/equip_dialog.h"
#include "commands/map_dialog.h"
#include "commands/rules/command_store.h"
#include "commands/transfer_dialogs.h"
#include "commands/transport_dialog.h"
#include "engine/core/component_factory.h"
#include "framework/event_center.h"
#include "framework/localization_manager.h"
#include "framework/ui/panel_catalogue.h"
#include "framework/ui/toast_mgr.h"
#include "framework/ui/ui_components.h"
#include "framework/ui/ui_manager.h"

void RegisterTransferComponents() {
    RegisterUiComponents();
    auto& f = engine::ComponentFactory::Instance();
    f.Register<CityMapFit>("CityMapFit");
    f.Register<CityScript>("CityScript")
        .Method("StartAnim", &CityScript::StartAnim)
        .Method("StopAnim", &CityScript::StopAnim);
    // The strings are what an opener uses to reach a setter without knowing the class, so renaming
    // one breaks those callers without a compile error. The C++ openers below bypass them and call
    // the script directly.
    f.Register<ChangeDialogScript>("ChangeDialogScript")
        .Extends<DialogScript>()
        .Method("type", &ChangeDialogScript::SetType)
        .Method("heroId", &ChangeDialogScript::SetHeroId)
        .Method("OKOnClick", &ChangeDialogScript::OKOnClick);
    f.Register<TransportDialogScript>("TransportDialogScript")
        .Extends<DialogScript>()
        .Method("heroId", &TransportDialogScript::SetHeroId)
        .Method("OKOnClick", &TransportDialogScript::OKOnClick);
    f.Register<MapDialogScript>("MapDialogScript")
        .Extends<DialogScript>()
        .Method("ActionType", &MapDialogScript::SetActionType)
        .Method("heroId", &MapDialogScript::SetHeroId)
        .Method("CitySelect", &MapDialogScript::CitySelect)
        .Method("ZoomOnClick", &MapDialogScript::ZoomOnClick);
    f.Register<EquipItemScript>("EquipItemScript").Extends<BasePanel>();
    f.Register<EquipDialogScript>("EquipDialogScript")
        .Extends<DialogScript>()
        .Method("ActionType", &EquipDialogScript::SetActionType)
        .Method("heroId", &EquipDialogScript::SetHeroId)
        .Method("Equip1ItemOnClick", &EquipDialogScript::Equip1ItemOnClick)
        .Method("Equip2ItemOnClick", &EquipDialogScript::Equip2ItemOnClick);

    using K = ControlKind;
    PanelCatalogue::Add({"ChangeDialog",
                         "Panels/ChangeDialog",
                         "ChangeDialogScript",
                         {{"TitleText", K::Text},
                          {"MoneyText", K::Text},
                          {"FoodText", K::Text},
                          {"V3Text", K::Text},
                          {"V2", K::Object},
                          {"V3", K::Object},
                          {"ChangeSlider", K::Slider},
                          {"ChangeText", K::Text},
                          {"OKButton", K::Button},
                          {"OKText", K::Text},
                          {"CloseButton", K::Button}}});
    std::vector<ControlNeed> transport = {
        {"TitleText", K::Text}, {"OKButton", K::Button}, {"CloseButton", K::Button}};
    // Each kind adds three controls: "Money" gives MoneySlider, MoneyChangeText and MoneyMaxText.
    // With the three entries above the list comes to 12. TransportDialogScript looks its controls
    // up by these same joined names, so a new kind needs handling there too.
    for (const char* kind : {"Money", "Food", "Army"}) {
        std::string k = kind;
        transport.push_back({k + "Slider", K::Slider});
        transport.push_back({k + "ChangeText", K::Text});
        transport.push_back({k + "MaxText", K::Text});
    }
    PanelCatalogue::Add(
        {"TransportDialog", "Panels/TransportDialog", "TransportDialogScript", transport});
    std::vector<ControlNeed> map = {{"TitleText", K::Text},
                                    {"MapRect", K::Image},
                                    {"ZoomToggle", K::Toggle},
                                    {"ZoomImage", K::Image},
                                    {"CancelButton", K::Button}};
    // Marker buttons are named by their index, from "0" up to kMarkers - 1, so the list follows
    // the script's constant when the number of markers changes.
    for (int i = 0; i < MapDialogScript::kMarkers; ++i)
        map.push_back({std::to_string(i), K::Button});
    PanelCatalogue::Add({"MapDialog", "Panels/MapDialog", "MapDialogScript", map});
    // "Scroll" is entered twice because two kinds are needed under that one name: the scroll view
    // and the recycling list.
    PanelCatalogue::Add({"EquipDialog",
                         "Panels/EquipDialog",
                         "EquipDialogScript",
                         {{"TitleText", K::Text},
                          {"Scroll", K::ScrollView},
                          {"Scroll", K::RecyclingList},
                          {"CloseButton", K::Button}}});
    PanelCatalogue::Add({"EquipItem",
                         "Prefabs/EquipItem",
                         "EquipItemScript",
                         {{"Name", K::Text}, {"Num", K::Text}}});
}

namespace commands {

// The callback captures the hero by value, so it does not depend on the caller's reference still
// being valid when it runs. Hero and type are set before initData, which therefore starts with
// both in place.
void OpenChangeDialog(int type, const Hero& hero, int cityId) {
    UIManager::GetInstance().ShowPanel<ChangeDialogScript>(
        "ChangeDialog", E_UI_Layer::Top, [type, hero, cityId](ChangeDialogScript* d) {
            d->hero = hero;
            d->SetType(type);
            d->initData(cityId);
        });
}

// Assigns the hero record directly; SetHeroId, the way in for openers with only an id, would read
// it from the store again.
void OpenTransportDialog(const Hero& hero, int cityId) {
    UIManager::GetInstance().ShowPanel<TransportDialogScript>(
        "TransportDialog", E_UI_Layer::Top, [hero, cityId](TransportDialogScript* d) {
            d->hero = hero;
            d->initData(cityId);
        });
}

void OpenMapDialog(int purpose, int cityId, const Hero* hero) {
    // The pointer may be null for purposes that need no hero. Copying the record into an optional
    // keeps that case as an empty value and leaves no pointer in the callback.
    std::optional<Hero> h;
    if (hero) h = *hero;
    UIManager::GetInstance().ShowPanel<MapDialogScript>("MapDialog", E_UI_Layer::Top,
                                                        [purpose, cityId, h](MapDialogScript* d) {
                                                            // The purpose and the hero go in before initData, so
                                                            // the map dialog knows what the choice is for when
                                                            // it is set up.
                                                            d->SetActionType(purpose);
                                                            d->hero = h;
                                                            d->initData(cityId);
                                                        });
}

// Follows the same order as the other openers: hero and action first, initData last.
void OpenEquipDialog(int action, const Hero& hero, int cityId) {
    UIManager::GetInstance().ShowPanel<EquipDialogScript>(
        "EquipDialog", E_UI_Layer::Top, [action, hero, cityId](EquipDialogScript* d) {
            d->hero = hero;
            d->SetActionType(action);
            d->initData(cityId);
        });
}

}  // namespace commands
