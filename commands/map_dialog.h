#pragma once
// The map selection dialog, panel "MapDialog": the campaign map with its 39 markers (buttons
// "0" to "38"), on which the player chooses the destination of a move or a transport, the target
// of a march or the enemy city to investigate (`ActionType`, commands::MapPurpose). Wrong
// choices are refused with a toast and the map stays open for another; the zoom toggle enlarges
// the map and lets it be dragged within its bounds.

#include <optional>
#include <string>
#include <vector>

#include "campaign/task_mgr.h"
#include "commands/rules/transfer_rules.h"
#include "data/records.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "framework/ui/dialog_script.h"

class CityScript;
class DataService;
namespace engine {
class GameObject;
class Image;
class MapDragArea;
}  // namespace engine

class MapDialogScript : public DialogScript {
  public:
    static constexpr int kMarkers = 39;

    DataService* dataService = nullptr;
    std::vector<CityScript*> cityScripts;  // in button order
    engine::Ref<engine::Image> ZoomImage;
    std::string SmallSpr = "Images/UI/icon_zoom_out";
    std::string BigerSpr = "Images/UI/icon_zoom_in";
    engine::Ref<engine::GameObject> MapRect;
    engine::Ref<engine::MapDragArea> MapDrag;
    engine::Vec2 MapPos;
    std::optional<City> selectCity;  // not used
    std::optional<King> king;
    int ActionType = 0;
    std::optional<Hero> hero;
    TaskMgr::Transport transport;

    void SetTitle(const std::string& title);
    void SetActionType(int type) { ActionType = type; }
    void SetHeroId(int heroId);

    void CitySelect(int cityId);
    // The cities this purpose can choose, marked on the map (tests).
    const std::vector<int>& ReachableCities() const { return reachable_; }
    void ZoomOnClick(bool on);

    void Created() override;
    void Start() override;
    void OnAnimComplete() override;
    void OnClick(const std::string& btnName) override;
    void OnValueChanged(const std::string& toggleName, bool value) override;
    void Load(const engine::Fields& f) override;

  private:
    void SetUpMap();
    void MarkReachable();
    void DrawRoad(CityScript& from, CityScript& to);
    void Choose(int cityId);
    commands::MapRequest Request();
    std::vector<int> reachable_;
    bool titled_ = false;
    bool mapSet_ = false;
};
