#pragma once
// The transport dialog, panel "TransportDialog": three sliders for the money, food and soldiers
// a hero escorts to another own city. The opener sets `hero` (or the parameter "heroId") and
// calls initData(city); OK opens the map dialog for the destination and closes this one.

#include <optional>

#include "data/records.h"
#include "engine/core/object.h"
#include "framework/ui/dialog_script.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

class TransportDialogScript : public DialogScript {
  public:
    int moneyValue = 0, foodValue = 0, armyValue = 0;
    engine::Ref<engine::Text> MoneyChangeText, FoodChangeText, ArmyChangeText;
    engine::Ref<engine::Slider> MoneySlider, FoodSlider, ArmySlider;
    std::optional<Hero> hero;

    void SetHeroId(int heroId);
    void initData(int cityId) override;
    void MoneyOnValueChange(float v);
    void FoodOnValueChange(float v);
    void ArmyOnValueChange(float v);
    void OKOnClick();
    void OnClick(const std::string& btnName) override;

  private:
    void SetUp();
    bool subscribed_ = false;
};
