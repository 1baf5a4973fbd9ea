#pragma once
// The campaign map, panel "GamePanel": one marker per city in its kingdom's colour, the ruler
// with the level and the date, the information panel of the selected city of the player, and the
// doors to the command menus, the save dialog, the chronicle, the hero register, the strategy guide
// and the sound settings. Redraws on "GAME_REFRESH" (a city id; 0 keeps the selection).

#include <optional>
#include <string>
#include <vector>

#include "commands/city_map.h"
#include "data/records.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "framework/ui/base_panel.h"

class CityScript;
class DataService;
namespace engine {
class GameObject;
class Image;
class MapDragArea;
class Text;
}  // namespace engine

class GamePanel : public BasePanel {
  public:
    static constexpr float kMapZoom = ::kMapZoom;        // the map when zoomed in
    static constexpr float kMarkerZoom = ::kMarkerZoom;  // the markers on the zoomed map

    std::string MenuDialog = "Panels/MenuDialog";  // template of the command menu
    engine::Ref<engine::Text> KingNameText, YearText;
    engine::Ref<engine::Image> KingHeadImg;
    DataService* dataService = nullptr;
    std::vector<CityScript*> cityScripts;  // in city order
    std::optional<King> king;
    engine::Ref<engine::Text> CityName, CityBusiness, CityFarming, CityLoyal, CitySafeguard,
        CityMoney, CityFood, CityPopulation, CitySoldiers, CityStatus, CityKing;
    engine::Ref<engine::Image> ZoomImage;
    std::string SmallSpr = "Images/UI/icon_zoom_out";
    std::string BigerSpr = "Images/UI/icon_zoom_in";
    engine::Ref<engine::GameObject> MapRect;
    engine::Ref<engine::MapDragArea> MapDrag;
    engine::Vec2 MapPos;
    std::optional<City> selectCity;

    void SetMap();
    void SetKing();
    void SetCityAnim(const City& city);
    void SetCityData(City city);
    void RefreshData(int cityId);
    void CitySelect(int cityId);
    void OnClick(const std::string& btnName) override;
    void OnValueChanged(const std::string& toggleName, bool value) override;
    void ZoomOnClick(bool on);
    void setCityZoom(bool biger);
    void SaveHistoryOnClick();
    void MessageOnClick();
    void SettingOnClick();
    void StrategyOnClick();
    void RegisterOnClick();  // "RegisterButton": the hero register
    void BackOnClick();
    void ChiefOnClick();
    void BarracksOnClick();
    // The month's end and what is pending (the "RefreshFight" event, and once when the screen is
    // created): screens/month_end/month_end_chain.cpp. ChangeLeader and DoFight return true when
    // they opened nothing and the chain goes on.
    void FinishOnClick();
    void RefreshFight();
    bool ChangeLeader();
    bool DoFight();
    void ShowMessageTask();
    bool DeffFight();  // true when a defence is under way
    void CheckGameOver();

    void Created() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Load(const engine::Fields& f) override;

    // The names of the four command groups, in actionType order.
    static const std::vector<std::string>& GroupButtons();

  private:
    CityScript* MarkerOf(int cityId) const;
    // Puts the city's marker in the middle of the map's view, as near as the map's edges allow:
    // the map opens on the ruler's city whatever part of the map the screen's shape shows.
    void CentreMapOn(int cityId);
    void OpenMenu(int actionType);
};
