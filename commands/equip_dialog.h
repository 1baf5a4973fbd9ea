#pragma once
// The equipment dialog, panel "EquipDialog": a list of pieces ("Prefabs/EquipItem" rows, 100
// high) that a hero fits from his city's stock (`ActionType` 1) or takes off back into it (2).
// The opener sets `hero`, `ActionType`, `cityId` and, for fitting, `cityEquips`, then calls
// initData(equipIds, equipCount); one opened only with parameters and initData(city) takes
// its rows from the store. Neither fitting nor removing uses the hero up.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/records.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "framework/ui/base_panel.h"
#include "framework/ui/dialog_script.h"

class DataService;
namespace engine {
class GameObject;
class RecyclingList;
}  // namespace engine

class EquipItemScript : public BasePanel {
  public:
    std::function<void()> clickAction;

    void AddListener(std::function<void()> action) { clickAction = std::move(action); }
    void SetName(const std::string& text) { SetText("Name", text); }
    void SetNum(const std::string& text) { SetText("Num", text); }
    void Start() override;
};

class EquipDialogScript : public DialogScript {
  public:
    static constexpr float kRowHeight = 100;

    DataService* dataService = nullptr;
    std::vector<CityEquip> cityEquips;  // fitting only: the stock rows
    std::vector<int> equipIds, equipCount;
    std::vector<Equip> equips;
    engine::Ref<engine::GameObject> ContentObject;
    int ActionType = 0;
    std::optional<Hero> hero;
    engine::Ref<engine::RecyclingList> Scroll;
    int Count = 100;

    void SetActionType(int type) { ActionType = type; }
    void SetHeroId(int heroId);
    using DialogScript::initData;  // initData(city) stores the city
    void initData(const std::vector<int>& ids, const std::vector<int>& counts);
    void Equip1ItemOnClick(int index);
    void Equip2ItemOnClick(int index);
    void OnFillItem(int index, engine::GameObject* row);

    void Created() override;
    void Start() override;
    void OnClick(const std::string& btnName) override;

  private:
    engine::Routine LoadRoutine();
    // Rows from the store for a dialog opened without lists.
    void ListsFromStore();
    void Act(int index);
    bool listed_ = false;
    bool acted_ = false;
};
