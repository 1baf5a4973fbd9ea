/*
 * Runs the map screen: the city markers, the king's header, the figures of the selected city and
 * the buttons that open other panels. Created caches the controls, draws the map and selects the
 * ruler's city. Later a tap on a marker enters through CitySelect and a change made elsewhere
 * through the GAME_REFRESH event, and both end in SetCityAnim followed by SetCityData.
 * `selectCity` and `king` are copies of store records, so they are read again when the selection
 * or the data changes.
 */
#include "screens/game_panel.h"

#include <map>

#include "commands/city_script.h"
#include "data/data_service.h"
#include "engine/audio/audio_source.h"  // music_mgr.h needs the complete type
#include "engine/core/component_factory.h"
#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/res/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/map_drag_area.h"
#include "engine/ui/text.h"
#include "framework/call_native.h"
#include "framework/event_center.h"
#include "framework/hero_image_utils.h"
#include "framework/localization_manager.h"
#include "framework/localization_text.h"
#include "framework/music_mgr.h"
#include "framework/ui/checking_dialog.h"
#include "framework/ui/dialog_script.h"
#include "framework/ui/fad_out.h"
#include "framework/ui/panel_params.h"
#include "framework/ui/toast_mgr.h"
#include "framework/ui/ui_manager.h"
#include "screens/city_labels.h"
#include "screens/month_end/month_report_dialog.h"
#include "screens/screen_store.h"

namespace {

std::string T(const std::string& key) {
    return LocalizationManager::GetInstance().Text(key);
}

}  // namespace

const std::vector<std::string>& GamePanel::GroupButtons() {
    // The order matters: OnClick passes a name's position on as the menu's actionType, so
    // "neizheng" is 0 and "renshi" is 3.
    static const std::vector<std::string> names = {"neizheng", "junying", "waijiao", "renshi"};
    return names;
}

void GamePanel::Load(const engine::Fields& f) {
    f.Read("MenuDialog", MenuDialog);
    f.Read("SmallSpr", SmallSpr);
    f.Read("BigerSpr", BigerSpr);
}

void GamePanel::Created() {
    KingNameText = GetControl<engine::Text>("KingNameText");
    YearText = GetControl<engine::Text>("YearText");
    KingHeadImg = GetControl<engine::Image>("KingHeadImg");
    CityName = GetControl<engine::Text>("CityName");
    CityBusiness = GetControl<engine::Text>("CityBusiness");
    CityFarming = GetControl<engine::Text>("CityFarming");
    CityLoyal = GetControl<engine::Text>("CityLoyal");
    CitySafeguard = GetControl<engine::Text>("CitySafeguard");
    CityMoney = GetControl<engine::Text>("CityMoney");
    CityFood = GetControl<engine::Text>("CityFood");
    CityPopulation = GetControl<engine::Text>("CityPopulation");
    CitySoldiers = GetControl<engine::Text>("CitySoldiers");
    CityStatus = GetControl<engine::Text>("CityStatus");
    CityKing = GetControl<engine::Text>("CityKing");
    ZoomImage = GetControl<engine::Image>("ZoomImage");
    // The map object, its drag area and the markers all hang on this one image. Without it
    // cityScripts stays empty, MarkerOf returns null and the text labels still work.
    if (auto* map = GetControl<engine::Image>("MapRect")) {
        MapRect = map->Owner();
        MapDrag = map->Owner()->GetComponent<engine::MapDragArea>();
        cityScripts = CollectCityMarkers(map->Owner());
    }
    if (!MapDrag.Get()) engine::LogWarning("GamePanel: the map has no MapDragArea");

    CallNative::ShowBanner();
    // The map starts with dragging off; the drag area is passed to ZoomCityMap when the zoom
    // toggle changes.
    if (MapDrag.Get()) MapDrag->enable = false;
    // Must come before SetMap and SetKing, which use the pointer without a check.
    dataService = &ScreenStore();

    SetMap();
    SetKing();
    // King, ruler's hero record and his city are followed step by step; if one is missing, the
    // panel starts with no city selected.
    king = dataService->GetKing();
    if (king)
        if (auto ruler = dataService->GetHero(king->kingid))
            if (auto city = dataService->GetCityDetial(ruler->city)) {
                SetCityAnim(*city);
                SetCityData(*city);
                CentreMapOn(city->id);
            }
    // Zooming out comes back here.
    if (engine::GameObject* map = MapRect.Get()) MapPos = map->Rect().anchoredPosition;

    EventCenter::GetInstance().AddEventListener(events::GAME_REFRESH, this,
                                                &GamePanel::RefreshData);
    EventCenter::GetInstance().AddEventListener(events::RefreshFight, this,
                                                &GamePanel::RefreshFight);

    // The month's report counts from here (a new or loaded campaign).
    month_end_screen::Recorder().MonthStarted(*dataService);
    RefreshFight();
}

// Before Created has chosen a city there is no selection, and nothing is started.
void GamePanel::OnEnable() {
    // Animations stop while the screen is hidden (the start flow keeps it inactive during a fade).
    if (selectCity)
        if (CityScript* marker = MarkerOf(selectCity->id)) marker->StartAnim();
}

// Takes back the two listeners added in Created, so the event centre does not call a destroyed
// panel.
void GamePanel::OnDestroy() {
    EventCenter::GetInstance().RemoveEventListener(events::GAME_REFRESH, this,
                                                   &GamePanel::RefreshData);
    EventCenter::GetInstance().RemoveEventListener(events::RefreshFight, this,
                                                   &GamePanel::RefreshFight);
}

// City ids start at 1 and the vector at 0, so city 1 is entry 0; this relies on the markers being
// in id order. Id 0, negative ids and ids past the end give null, which callers must expect.
CityScript* GamePanel::MarkerOf(int cityId) const {
    if (cityId < 1 || cityId > static_cast<int>(cityScripts.size())) return nullptr;
    return cityScripts[static_cast<size_t>(cityId - 1)];
}

void GamePanel::CentreMapOn(int cityId) {
    CentreCityMapOn(MapRect.Get(), MarkerOf(cityId), MapDrag.Get());
}

void GamePanel::SetMap() {
    // The markers keep this callback, so it holds a Ref and does nothing once the panel is gone.
    engine::Ref<GamePanel> self(this);
    LabelCityMarkers(*dataService, cityScripts, [self](int id) {
        if (GamePanel* p = self.Get()) p->CitySelect(id);
    });
}

void GamePanel::SetKing() {
    king = dataService->GetKing();
    if (!king) return;
    // The ruler's hero record is preferred for name and portrait; the king record's own values are
    // used only when that hero cannot be found.
    auto ruler = dataService->GetHero(king->kingid);
    std::string name = ruler ? ruler->name.value_or("") : king->kingname.value_or("");
    static const char* kLevels[] = {"str200", "str201", "str202"};
    // Models 1 to 3 pick "str200" to "str202", so model 2 shows "str201". The check also guards
    // the array index; for another value the label keeps its text.
    if (king->model >= 1 && king->model <= 3)
        if (engine::Text* t = KingNameText.Get())
            t->SetText(name + " " + T(kLevels[king->model - 1]));
    if (engine::Image* head = KingHeadImg.Get())
        HeroImageUtils::GetInstance().SetSprite(head, ruler ? ruler->imgid : king->imgid);
    if (engine::Text* t = YearText.Get())
        t->SetText(LocalizationManager::GetInstance().Format(
            "yearMonth", {std::to_string(king->year), std::to_string(king->month)}));
}

void GamePanel::SetCityAnim(const City& city) {
    // Choosing the same city again neither restarts its animation nor replaces the stored copy.
    if (selectCity && selectCity->id == city.id) return;
    // The old marker is found through the old id, so it has to be stopped before selectCity is
    // overwritten.
    if (selectCity)
        if (CityScript* old = MarkerOf(selectCity->id)) old->StopAnim();
    selectCity = city;
    if (CityScript* marker = MarkerOf(city.id)) marker->StartAnim();
}

// Takes the city by value because the governor may be cleared in it. That copy is what UpdateCity
// receives, so callers pass a record they have just read from the store.
void GamePanel::SetCityData(City city) {
    auto set = [](const engine::Ref<engine::Text>& label, const std::string& text) {
        if (engine::Text* t = label.Get()) t->SetText(text);
    };
    // Keys are the label names CityFigureLabels returns. The lookup uses at(), which throws on an
    // unknown name, so a figure added there needs an entry here too.
    const std::map<std::string, const engine::Ref<engine::Text>*> figures = {
        {"CityBusiness", &CityBusiness},     {"CityFarming", &CityFarming},
        {"CityLoyal", &CityLoyal},           {"CitySafeguard", &CitySafeguard},
        {"CityMoney", &CityMoney},           {"CityFood", &CityFood},
        {"CityPopulation", &CityPopulation}, {"CitySoldiers", &CitySoldiers}};
    for (const auto& [label, text] : CityFigureLabels(city)) set(*figures.at(label), text);
    set(CityName, city.name.value_or(""));
    // Status 0 to 4 selects "str148" to "str152", for example 2 gives "str150"; another value
    // leaves the label as it was.
    if (city.status >= 0 && city.status <= 4)
        set(CityStatus, T("str" + std::to_string(148 + city.status)));

    // The governor must serve the city's owner and stand in the city; one who no longer does is
    // cleared from the record.
    std::optional<Hero> chief;
    // Chief 0 means that no governor is set, and the label then shows "str153".
    if (city.chief != 0) {
        chief = dataService->GetHero(city.chief);
        // `chief` is tested first because the later terms read through it. Country 0 is an unowned
        // city, which must not match a hero whose country is also 0.
        bool qualifies =
            chief && city.country != 0 && chief->country == city.country && chief->city == city.id;
        if (!qualifies) {
            chief.reset();
            city.chief = 0;
            dataService->UpdateCity(city);
            // The selection's copy is replaced too, so it does not go on naming the removed
            // governor.
            if (selectCity && selectCity->id == city.id) selectCity = city;
        }
    }
    set(CityKing, chief ? T("chiefPrefix") + chief->name.value_or("") : T("str153"));
}

void GamePanel::RefreshData(int cityId) {
    // Id 0 asks for a refresh of whatever is selected; if nothing is, it stays 0 and the lookup
    // below decides.
    if (cityId == 0 && selectCity) cityId = selectCity->id;
    SetMap();
    king = dataService->GetKing();
    if (!king) return;
    std::optional<City> city = dataService->GetCityDetial(cityId);
    // A city that is missing or no longer the king's is replaced by the one where the ruler
    // stands. If city 7 falls to country 3 while the king holds country 1, the panel moves to the
    // ruler's city.
    if (!city || city->country != king->country) {
        city.reset();
        if (auto ruler = dataService->GetHero(king->kingid))
            city = dataService->GetCityDetial(ruler->city);
    }
    if (!city) return;
    // The selection is changed before the figures are filled in, because SetCityData updates
    // selectCity only when it already holds the same city.
    SetCityAnim(*city);
    SetKing();
    SetCityData(*city);
}

void GamePanel::CitySelect(int cityId) {
    king = dataService->GetKing();
    std::optional<City> city = dataService->GetCityDetial(cityId);
    // Only the player's own cities can be selected. For another city the toast appears and the
    // earlier selection stays.
    if (king && city && city->country == king->country) {
        SetCityAnim(*city);
        SetCityData(*city);
    } else {
        ToastMgr::GetInstance().ShowToast(T("str154"));
    }
}

void GamePanel::OnClick(const std::string& btnName) {
    // Played before the name is looked at, so the branches below need no sound of their own.
    MusicMgr::GetInstance().PlaySound("click");
    const auto& groups = GroupButtons();
    for (size_t i = 0; i < groups.size(); ++i)
        if (btnName == groups[i]) return OpenMenu(static_cast<int>(i));
    if (btnName == "FinishButton") return FinishOnClick();
    if (btnName == "BackButton") return BackOnClick();
    if (btnName == "StrategyButton") return StrategyOnClick();
    if (btnName == "SettingButton") return SettingOnClick();
    if (btnName == "MessageButton") return MessageOnClick();
    if (btnName == "RegisterButton") return RegisterOnClick();
    if (btnName == "HeadBg") return SaveHistoryOnClick();
    if (btnName == "ChiefButton") return ChiefOnClick();
}

void GamePanel::OnValueChanged(const std::string& toggleName, bool value) {
    if (toggleName == "ZoomToggle") ZoomOnClick(value);
}

void GamePanel::OpenMenu(int actionType) {
    // The id is taken now and captured by value, so the callback does not depend on this panel; 0
    // stands for no selection.
    int city = selectCity ? selectCity->id : 0;
    UIManager::GetInstance().ShowPanel<DialogScript>(
        "MenuDialog", E_UI_Layer::Top, [actionType, city](DialogScript* menu) {
            // The action type is set before initData, so it is already in place when the menu
            // takes the city.
            SetPanelParam(*menu, "actionType", actionType);
            menu->initData(city);
        });
}

void GamePanel::ZoomOnClick(bool on) {
    MusicMgr::GetInstance().PlaySound("click");
    // `on` is the zoomed-in state, so the icon switches to the one for making the map smaller.
    if (engine::Image* icon = ZoomImage.Get()) icon->SetSprite(on ? SmallSpr : BigerSpr);
    // The caption names what the next tap does, as the icon does.
    SetIconCaption(ControlObject("ZoomToggle"), on ? "capZoomOut" : "capZoomIn");
    // MapPos was saved in Created after the map had been centred, so it is the ruler's city that
    // the view returns to if one was found.
    ZoomCityMap(MapRect.Get(), cityScripts, MapDrag.Get(), on, MapPos);
}

void GamePanel::setCityZoom(bool biger) {
    ScaleCityMarkers(cityScripts, biger);
}

void GamePanel::SaveHistoryOnClick() {
    UIManager::GetInstance().ShowPanel<BasePanel>(
        "HistoryDialog", E_UI_Layer::Top,
        [](BasePanel* dialog) { SetPanelParam(*dialog, "model", 1); });
}

void GamePanel::MessageOnClick() {
    UIManager::GetInstance().ShowPanel<BasePanel>("MessageDialog", E_UI_Layer::Top);
}

void GamePanel::SettingOnClick() {
    UIManager::GetInstance().ShowPanel<BasePanel>("MusicDialog", E_UI_Layer::Top);
}

void GamePanel::RegisterOnClick() {
    UIManager::GetInstance().ShowPanel<BasePanel>("HeroRegisterDialog", E_UI_Layer::Top);
}

void GamePanel::StrategyOnClick() {
    UIManager::GetInstance().ShowPanel<BasePanel>("StrategyDialog", E_UI_Layer::Top);
}

void GamePanel::ChiefOnClick() {
    UIManager& ui = UIManager::GetInstance();
    // An open detail dialog belongs to an earlier command and would otherwise stay beside the new
    // ActionDialog.
    ui.HidePanel("ActionDetialDialog");
    int city = selectCity ? selectCity->id : 0;
    ui.ShowPanel<DialogScript>("ActionDialog", E_UI_Layer::Top, [city](DialogScript* dialog) {
        SetPanelParam(*dialog, "ActionType", 116);
        dialog->initData(city);
    });
}

void GamePanel::BarracksOnClick() {
    engine::GameObject* canvas = UIManager::GetInstance().Canvas();
    if (!canvas) canvas = engine::Engine::Get().Find("Canvas");
    // The menu is built directly from its template and not through ShowPanel, so this method has
    // to find the canvas, check the template and set the scale itself.
    auto tmpl = engine::Resources::LoadTemplate(MenuDialog);
    if (!tmpl || !canvas) {
        engine::LogWarning("cannot open the command menu: no template '" + MenuDialog + "'");
        return;
    }
    engine::GameObject* menu = tmpl->Instantiate(canvas);
    menu->Rect().localScale = {1, 1};
    if (auto* dialog = menu->GetComponent<DialogScript>()) dialog->Open();
}

// Leaving runs in stages: the confirmation closes, the fade plays, and only when it ends are the
// map panel and the fade hidden. Hiding the panel earlier would show the change before the fade
// covers it. The callbacks capture only the confirmation box and reach the rest through the UI
// manager, so none of them needs this panel to exist.
void GamePanel::BackOnClick() {
    MusicMgr::GetInstance().PlaySound("click");
    UIManager::GetInstance().ShowPanel<CheckingDialogScript>(
        "CheckingDialog", E_UI_Layer::Top, [](CheckingDialogScript* dialog) {
            dialog->SetContent(T("quitConfirm"));
            engine::Ref<CheckingDialogScript> d(dialog);
            dialog->SetOKOnClickListener([d] {
                if (auto* c = d.Get()) c->Close();
                UIManager::GetInstance().ShowPanel<FadOutScript>(
                    "FadOut", E_UI_Layer::Top, [](FadOutScript* fade) {
                        fade->PlayAnim([] {
                            UIManager& ui = UIManager::GetInstance();
                            ui.HidePanel("GamePanel");
                            ui.HidePanel("FadOut");
                            // Counterpart of ShowBanner in Created.
                            CallNative::HidenBanner();
                        });
                    });
            });
            dialog->SetCancelOnClickListener([d] {
                if (auto* c = d.Get()) c->Close();
            });
        });
}
