/*
 * Lets the player choose a city on the campaign map and carries out what that choice leads to.
 * Request() packs the opener's purpose, city, hero and transport for the command rules, which
 * decide what can be chosen; the dialog shows their answer. Created finds the controls, then the
 * map is set up once. A tap on a marker goes to CitySelect, for some purposes through a confirming
 * box, and ends in Choose, which opens or closes panels according to the returned next step.
 */
#include "commands/map_dialog.h"

#include <algorithm>
#include <cmath>

#include "commands/city_map.h"
#include "commands/city_script.h"
#include "commands/rules/command_store.h"
#include "commands/rules/order_figures.h"
#include "commands/rules/order_texts.h"
#include "commands/rules/transfer_rules.h"
#include "commands/show_command_result.h"
#include "commands/transfer_dialogs.h"
#include "data/data_service.h"
#include "engine/audio/audio_source.h"  // music_mgr.h needs the complete type
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/map_drag_area.h"
#include "framework/event_center.h"
#include "framework/localization_manager.h"
#include "framework/music_mgr.h"
#include "framework/ui/checking_dialog.h"
#include "framework/ui/panel_params.h"
#include "framework/ui/ui_manager.h"

namespace {

std::string T(const std::string& key) {
    return LocalizationManager::GetInstance().Text(key);
}

// The title of a purpose whose opener gave none.
std::string PurposeTitle(int purpose) {
    switch (purpose) {
        case commands::kMapMove:
            return T("yidong");
        case commands::kMapMarch:
            return T("str124");
        case commands::kMapEnemyHeroes:
            return T("wujingxinxi");
        case commands::kMapEnemyCity:
            return T("chengchixinxi");
        case commands::kMapTransport:
            return T("pickTransportCity");
        default:
            return "";
    }
}

}  // namespace

void MapDialogScript::Load(const engine::Fields& f) {
    DialogScript::Load(f);
    f.Read("SmallSpr", SmallSpr);
    f.Read("BigerSpr", BigerSpr);
}

// Once this has been called, even with an empty text, SetUpMap no longer puts in the title of the
// purpose.
void MapDialogScript::SetTitle(const std::string& title) {
    titled_ = true;
    SetText("TitleText", title);
}

// Goes to the store directly because dataService is null until Created has run. The record kept
// here is a copy; Choose reads the hero again by id.
void MapDialogScript::SetHeroId(int heroId) {
    hero = CommandStore().GetHero(heroId);
}

void MapDialogScript::Created() {
    dataService = &CommandStore();
    ZoomImage = GetControl<engine::Image>("ZoomImage");
    if (auto* map = GetControl<engine::Image>("MapRect")) {
        MapRect = map->Owner();
        MapDrag = map->Owner()->GetComponent<engine::MapDragArea>();
        MapPos = map->Owner()->Rect().anchoredPosition;
    }
    if (engine::MapDragArea* drag = MapDrag.Get()) drag->enable = false;
}

void MapDialogScript::Start() {
    Open();
    // The markers are labelled at once, so they do not open blank.
    SetUpMap();
}

void MapDialogScript::OnAnimComplete() {
    SetUpMap();
}

void MapDialogScript::SetUpMap() {
    // Start and OnAnimComplete both come here. Without this flag the second call would draw the
    // march roads again, since DrawRoad creates new objects each time.
    if (mapSet_) return;
    mapSet_ = true;
    if (!titled_) SetTitle(PurposeTitle(ActionType));
    cityScripts.clear();
    for (int i = 0; i < kMarkers; ++i) {
        // A button that is missing or has no CityScript is left out, which would move all later
        // markers one place down in cityScripts.
        engine::Button* b = GetControl<engine::Button>(std::to_string(i));
        if (CityScript* marker = b ? b->Owner()->GetComponent<CityScript>() : nullptr)
            cityScripts.push_back(marker);
    }
    // City ids count from 1 and the list from 0, so city 5 is cityScripts[4], button "4". The
    // check also covers a cityId of 0, where no marker is animated and the map is not centred.
    if (cityId >= 1 && cityId <= static_cast<int>(cityScripts.size())) {
        cityScripts[static_cast<size_t>(cityId - 1)]->StartAnim();
        // The map opens on the city the order starts from; zooming out comes back here.
        CentreCityMapOn(MapRect.Get(), cityScripts[static_cast<size_t>(cityId - 1)], MapDrag.Get());
    }
    // Read again after the centring, because the value from Created is the position before it.
    if (engine::GameObject* map = MapRect.Get()) MapPos = map->Rect().anchoredPosition;
    king = dataService->GetKing();
    // The callbacks hold a Ref and test it, so a tap that arrives when the dialog is gone does
    // nothing.
    engine::Ref<MapDialogScript> self(this);
    LabelCityMarkers(*dataService, cityScripts, [self](int id) {
        if (MapDialogScript* d = self.Get()) d->CitySelect(id);
    });
    MarkReachable();
}

// Built afresh for each question, so it carries the fields as they are at that moment. A heroId of
// 0 means no hero, and battle points to the task manager's own data, not to a copy.
commands::MapRequest MapDialogScript::Request() {
    commands::MapRequest request;
    request.purpose = ActionType;
    request.cityId = cityId;
    request.heroId = hero ? hero->id : 0;
    request.transport = transport;
    request.battle = &TaskMgr::GetInstance().battleData;
    return request;
}

void MapDialogScript::MarkReachable() {
    // The cities the order can choose stay as they are, the rest are dimmed; a march also shows
    // the roads from its city to the ones it can reach.
    reachable_ = commands::MapReachable(*dataService, Request());
    CityScript* own = nullptr;
    for (CityScript* marker : cityScripts) {
        if (!marker || marker->CityId == 0) continue;
        bool ok =
            std::find(reachable_.begin(), reachable_.end(), marker->CityId) != reachable_.end();
        if (marker->CityId == cityId) own = marker;
        // The order's own city is never dimmed, even though it need not be among the reachable
        // ones.
        marker->SetReachable(ok || marker->CityId == cityId);
    }
    if (ActionType != commands::kMapMarch || !own) return;
    // The roads need a second pass: the own marker may stand late in the list, and Reachable()
    // must already be set on the others.
    for (CityScript* marker : cityScripts)
        if (marker && marker != own && marker->Reachable() && marker->CityId != 0)
            DrawRoad(*own, *marker);
}

// Draws a road as a thin image, centred between two markers and turned along the line joining
// them. Both markers must share a parent, as their positions are compared directly, and the road
// takes over the first one's anchor.
void MapDialogScript::DrawRoad(CityScript& from, CityScript& to) {
    engine::GameObject* parent = from.Owner()->Parent();
    if (!parent || to.Owner()->Parent() != parent) return;
    // anchoredPosition places the pivot, so the way from pivot to middle is added: a 40 by 20
    // marker with pivot (0, 0) is shifted by (20, 10), one with pivot (0.5, 0.5) not at all.
    auto centre = [](const engine::RectTransform& r) {
        return r.anchoredPosition + r.sizeDelta.Scale(engine::Vec2{0.5f, 0.5f} - r.pivot);
    };
    const engine::RectTransform& a = from.Owner()->Rect();
    engine::Vec2 p = centre(a), q = centre(to.Owner()->Rect());
    engine::Vec2 d = q - p;
    float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Markers that practically coincide give no direction to draw along.
    if (length < 1) return;
    engine::GameObject* road = engine::GameObject::Create("Road", parent);
    engine::RectTransform& r = road->Rect();
    r.anchorMin = a.anchorMin;
    r.anchorMax = a.anchorMin;
    r.pivot = {0.5f, 0.5f};
    r.anchoredPosition = (p + q) * 0.5f;
    r.sizeDelta = {length, 10};
    // Radians become degrees with the sign turned: a distance of (100, 100) gives a length of
    // about 141 and a rotation of -45.
    r.rotation = -std::atan2(d.y, d.x) * 180.0f / 3.14159265f;
    auto* line = road->AddComponent<engine::Image>();
    line->color = engine::Color{0.93f, 0.78f, 0.25f, 0.9f};
    // The road must not catch taps meant for the markers, and as first sibling it lies beneath
    // them.
    line->raycastTarget = false;
    road->SetAsFirstSibling();
}

void MapDialogScript::CitySelect(int chosen) {
    // A second tap while the dialog closes must not store the order twice.
    if (IsClosing()) return;
    MusicMgr::GetInstance().PlaySound("click");
    // Purposes that need no confirmation skip the question; Choose handles a refusal itself
    // through MapNext::Stay.
    if (!commands::MapChoiceConfirmed(ActionType)) return Choose(chosen);
    // Checked before asking, so the player is not asked to confirm a city that is then refused.
    commands::CommandResult check = commands::CheckMapCity(*dataService, Request(), chosen);
    if (check.refused()) return commands::ShowCommandResult(check);
    // A march or a transport is asked once more, naming the city, before it is stored.
    std::string question;
    // Only the transport question uses this name; it stays empty when the city or its name is
    // missing.
    auto target = dataService->GetCityDetial(chosen);
    std::string name = target ? target->name.value_or("") : "";
    if (ActionType == commands::kMapMarch) {
        // The marching heroes and their food come from the task manager's battle data, not from
        // this dialog's hero. The food plan is made for the one chosen target.
        const BattleData& battle = TaskMgr::GetInstance().battleData;
        commands::MarchOutlook outlook = commands::MarchOutlookFor(
            *dataService, battle.attHeroId, cityId, chosen, commands::ResourceMaps());
        int soldiers = commands::SoldiersOf(commands::HeroesOf(*dataService, battle.attHeroId));
        question = commands::MarchConfirmText(
            outlook, commands::MarchFoodPlan(soldiers, battle.attFood, {outlook}));
    } else {
        question = commands::TransportConfirmText(
            name, transport.transportMoney, transport.transportFood, transport.transportSolders);
    }
    engine::Ref<MapDialogScript> self(this);
    UIManager::GetInstance().ShowPanel<CheckingDialogScript>(
        "CheckingDialog", E_UI_Layer::Top, [self, question, chosen](CheckingDialogScript* box) {
            box->SetContent(question);
            engine::Ref<CheckingDialogScript> c(box);
            // Box and map can close independently, so each is held by its own Ref. Choose asks the
            // rules again, because the earlier check is only as fresh as the moment the box
            // opened.
            box->SetOKOnClickListener([self, c, chosen] {
                if (auto* b = c.Get()) b->Close();
                if (auto* d = self.Get()) d->Choose(chosen);
            });
            box->SetCancelOnClickListener([c] {
                if (auto* b = c.Get()) b->Close();
            });
        });
}

void MapDialogScript::Choose(int chosen) {
    if (IsClosing()) return;
    commands::MapChoice choice = commands::ChooseMapCity(*dataService, Request(), chosen);

    UIManager& ui = UIManager::GetInstance();
    EventCenter& events = EventCenter::GetInstance();
    const int city = cityId;
    // Read after ChooseMapCity, so the listeners get the hero as the choice left him. Without a
    // hero, or when he is no longer in the store, no removal event is sent.
    std::optional<Hero> acting = hero ? dataService->GetHero(hero->id) : std::nullopt;
    switch (choice.next) {
        case commands::MapNext::Stay:
            commands::ShowCommandResult(choice.result);
            return;
        case commands::MapNext::OpenMoveList:
            // The heroes who may move there; the map stays open for another move.
            ui.ShowPanel<DialogScript>("ActionDialog", E_UI_Layer::Top,
                                       [city, chosen](DialogScript* d) {
                                           SetPanelParam(*d, "ActionType", 14);
                                           SetPanelParam(*d, "MoveCityId", chosen);
                                           d->initData(city);
                                       });
            return;
        case commands::MapNext::MarchStored:
            // A stored march also closes the panels it was prepared in; a stored transport closes
            // only the map and has its hero removed from the list by the event.
            ui.HidePanel("ActionDialog");
            ui.HidePanel("ChangeDialog");
            Close();
            commands::ShowCommandResult(choice.result);
            return;
        case commands::MapNext::OpenEnemyHeroes:
        case commands::MapNext::OpenEnemyCity:
            // Both investigations take the acting hero off the open list before the next panel is
            // shown. The hero list uses its own panel name with the "ActionDialog" template, so it
            // is a separate panel from the player's own.
            if (acting) events.EventTrigger(events::ActionDialogRemoveHero, *acting);
            if (choice.next == commands::MapNext::OpenEnemyHeroes)
                ui.ShowPanel<DialogScript>("EnemyActionDialog", "ActionDialog", E_UI_Layer::Top,
                                           [chosen](DialogScript* d) {
                                               SetPanelParam(*d, "ActionType", 24);
                                               d->initData(chosen);
                                           });
            else
                ui.ShowPanel<DialogScript>("CityInfoDialog", E_UI_Layer::Top,
                                           [chosen](DialogScript* d) { d->initData(chosen); });
            ui.HidePanel("MapDialog");
            return;
        case commands::MapNext::TransportStored:
            if (acting) events.EventTrigger(events::ActionDialogRemoveHero, *acting);
            Close();
            commands::ShowCommandResult(choice.result);
            return;
    }
}

void MapDialogScript::ZoomOnClick(bool on) {
    MusicMgr::GetInstance().PlaySound("click");
    // The icon shows what the next tap will do: once zoomed in, it is the zoom-out picture.
    if (engine::Image* icon = ZoomImage.Get()) icon->SetSprite(on ? SmallSpr : BigerSpr);
    ZoomCityMap(MapRect.Get(), cityScripts, MapDrag.Get(), on, MapPos);
}

void MapDialogScript::OnClick(const std::string& btnName) {
    if (btnName == "CancelButton") {
        MusicMgr::GetInstance().PlaySound("click");
        Close();
    }
}

void MapDialogScript::OnValueChanged(const std::string& toggleName, bool value) {
    if (toggleName == "ZoomToggle") ZoomOnClick(value);
}
