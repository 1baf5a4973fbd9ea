#pragma once
// The enemy hero list, panel "EnemyDialog": the target of a scheme. The opener sets the acting
// `hero` and `ActionType` (1 discord, 2 solicit, 3 incite: the enemy heroes grouped by ruler;
// 4 surrender: the enemy rulers) and calls initData(city). A tap on a row leaves the scheme's
// task, uses the hero up, takes him off every open hero list ("ActionDialogRemoveHero"), closes
// this list and shows the tip.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commands/rules/enemy_hero.h"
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

// One row: portrait, name, ruler and arm. The row is one button; a click runs clickAction.
class EnemyItemScript : public BasePanel {
  public:
    std::function<void()> clickAction;

    void SetHeadImg(int imageId);
    void SetName(const std::string& s) { SetText("Name", s); }
    void SetMonarch(const std::string& s) { SetText("Monarch", s); }
    // The text of "str28" to "str33" for arm 1 to 6; any other arm leaves the label as it is.
    void SetArm(int arm);
    void AddListener(std::function<void()> action) { clickAction = std::move(action); }
    void HeroOnClick() {}

    void OnClick(const std::string& btnName) override;
};

class EnemyDialogScript : public DialogScript {
  public:
    static constexpr float kRowHeight = 140;

    DataService* dataService = nullptr;
    std::vector<commands::EnemyHero> enemyHeroes;
    engine::Ref<engine::GameObject> ContentObject;
    int ActionType = 0;
    std::optional<Hero> hero;
    engine::Ref<engine::RecyclingList> Scroll;
    int Count = 100;

    // Parameters for openers that do not know this class.
    void SetActionType(int type) { ActionType = type; }
    void SetHeroId(int heroId);

    void InitEnemyHeroList();
    void InitEnemyLeaderHeroList();
    void OnFillItem(int index, engine::GameObject* row);
    float OnHeightItem(int index) const;
    void HeroItemOnClick(int index);
    void Discord(int index);
    void Solicit(int index);
    void Incite(int index);
    void Capitulate(int index);

    void Created() override;
    void Start() override;
    void OnAnimComplete() override;
    void OnClick(const std::string& btnName) override;

  private:
    engine::Routine LoadRows();
    // The scheme of ActionType against row `index`.
    void Scheme(int index);
    bool ordered_ = false;  // a second tap while the list closes orders nothing
};

// Registers the list and its row with the component factory and the panel catalogue.
void RegisterEnemyDialogComponents();
