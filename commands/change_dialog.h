#pragma once
// The amount dialog, panel "ChangeDialog": one slider for buying or selling food, conscription,
// sharing soldiers between a hero and his city, or the food a march takes along (its `type`,
// commands::ChangeType). The opener sets `hero` (or the parameter "heroId"), then SetTitle (or
// the parameter "type", which also gives the type's own title) and initData(city).
// OK stores the change (commands::ConfirmChange); the march food goes on to the map dialog.

#include <optional>
#include <string>

#include "commands/rules/order_figures.h"
#include "commands/rules/transfer_rules.h"
#include "data/records.h"
#include "engine/core/object.h"
#include "framework/ui/dialog_script.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

class ChangeDialogScript : public DialogScript {
  public:
    int value1 = 0, value2 = 0, value3 = 0;
    float realValue1 = 0, realValue2 = 0, realValue3 = 0;
    engine::Ref<engine::Text> Value1Text, Value2Text, Value3Text;
    engine::Ref<engine::Slider> ChangeSlider;
    engine::Ref<engine::Text> ChangeText;
    int type = 0;
    std::optional<Hero> hero;

    void SetTitle(const std::string& title, int type);
    // The parameters: the type with its own title, and the acting hero read from the store.
    void SetType(int type);
    void SetHeroId(int heroId);

    void initData(int cityId) override;
    void InitCity();
    void OnValueChange(float v);
    void OKOnClick();
    void OnClick(const std::string& btnName) override;

    // The march food's figures for the slider's value (tests).
    const commands::FoodPlan& MarchPlan() const { return marchPlan_; }

  private:
    void ShowMarchPlan(int food);
    commands::ChangeSetup setup_;
    // The march: the targets it can reach and the soldiers it takes, read once at set-up.
    std::vector<commands::MarchOutlook> targets_;
    int marchSoldiers_ = 0;
    commands::FoodPlan marchPlan_;
    bool initialised_ = false;
};
