#include "screens/city_info_dialog.h"

#include "data/data_service.h"
#include "engine/audio/audio_source.h"  // music_mgr.h needs the complete type
#include "framework/localization_manager.h"
#include "framework/music_mgr.h"
#include "screens/city_labels.h"
#include "screens/screen_store.h"

void CityInfoDialogScript::Start() {
    Open();
}

void CityInfoDialogScript::OnAnimComplete() {
    ShowCity();
}

void CityInfoDialogScript::ShowCity() {
    DataService& store = ScreenStore();
    auto city = store.GetCityDetial(cityId);
    if (!city) return;
    SetText("TitleText", city->name.value_or(""));
    for (const auto& [label, text] : CityFigureLabels(*city)) SetText(label, text);
    const LocalizationManager& loc = LocalizationManager::GetInstance();
    // The status by its name, as the map's city panel shows it.
    if (city->status >= 0 && city->status <= 4)
        SetText("CityStatus", loc.Text("str" + std::to_string(148 + city->status)));
    std::string ruler = loc.Text("cityUnowned");
    if (city->country != 0) {
        // A kingdom whose ruler is gone shows as leaderless.
        auto king = store.GetCountryKing(city->country);
        ruler = king ? king->name.value_or("") : loc.Text("rulerNone");
    }
    SetText("CityKing", loc.Format("cityRuler", {ruler}));
}

void CityInfoDialogScript::OnClick(const std::string& btnName) {
    if (btnName == "CloseButton") {
        MusicMgr::GetInstance().PlaySound("click");
        Close();
    }
}
