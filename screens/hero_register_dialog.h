#pragma once
// The hero register, panel "HeroRegisterDialog", opened by the map screen's "RegisterButton":
// every hero the player can know of (commands/rules/hero_register.h) in a recycling list, sorted by
// strength, wit, soldiers or level with the four buttons above it ("SortStrength", "SortWit",
// "SortSoldiers", "SortLevel"; the chosen one is gold). What the player may not know of a hero
// reads "？" or is left out of his row.

#include <string>
#include <vector>

#include "commands/rules/hero_register.h"
#include "engine/core/object.h"
#include "framework/ui/base_panel.h"
#include "framework/ui/dialog_script.h"

class DataService;
namespace engine {
class GameObject;
class RecyclingList;
}  // namespace engine

// One row: portrait, name, whose hero he is, city, level, arm, soldiers, and for the player's
// own heroes strength, wit, loyalty, action points, experience and equipment.
class RegisterItemScript : public BasePanel {
  public:
    void SetData(const commands::RegisterRow& row);
};

class HeroRegisterDialogScript : public DialogScript {
  public:
    static constexpr float kRowHeight = 180;

    DataService* dataService = nullptr;
    std::vector<commands::RegisterRow> rows;  // in the shown order
    commands::RegisterSort sort = commands::RegisterSort::Strength;
    engine::Ref<engine::RecyclingList> Scroll;

    // Reads the register again and shows it from the top in the current order.
    void Refresh();
    void SortBy(commands::RegisterSort key);
    void OnFillItem(int index, engine::GameObject* row);
    float OnHeightItem(int index) const;

    void Created() override;
    void Start() override;
    void OnAnimComplete() override;
    void OnClick(const std::string& btnName) override;

    // The sort buttons' names, in RegisterSort order.
    static const std::vector<std::string>& SortButtons();

  private:
    void ShowSort();
};

// Registers the register and its row with the component factory and the panel catalogue.
void RegisterHeroRegisterComponents();
