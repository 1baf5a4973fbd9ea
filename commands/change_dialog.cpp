/*
 * Lets the player set the amount of an order with one slider, then carries the order out. InitCity
 * derives the starting figures and the slider's range from the city and the hero, OnValueChange
 * turns each slider position into the real values, and OKOnClick passes those to the rule. The
 * type and the hero must be set before initData, because the setup is computed from them. A stored
 * order closes the dialog and tells the open hero lists by event, while a march leaves it open and
 * goes on to the map.
 */
#include "commands/change_dialog.h"

#include "campaign/task_mgr.h"
#include "commands/map_dialog.h"
#include "commands/rules/command_store.h"
#include "commands/rules/order_texts.h"
#include "commands/show_command_result.h"
#include "commands/transfer_dialogs.h"
#include "data/data_service.h"
#include "engine/audio/audio_source.h"  // music_mgr.h needs the complete type
#include "engine/core/game_object.h"
#include "engine/ui/controls.h"
#include "engine/ui/text.h"
#include "framework/event_center.h"
#include "framework/localization_manager.h"
#include "framework/music_mgr.h"
#include "framework/ui/ui_manager.h"

namespace {

std::string T(const std::string& key) {
    return LocalizationManager::GetInstance().Text(key);
}

}  // namespace

// Sets the type as well as the text: the type decides the setup, the labels and the rule run by
// OK.
void ChangeDialogScript::SetTitle(const std::string& title, int t) {
    type = t;
    SetText("TitleText", title);
}

void ChangeDialogScript::SetType(int t) {
    SetTitle(T(commands::ChangeTitleKey(t)), t);
}

void ChangeDialogScript::SetHeroId(int heroId) {
    hero = CommandStore().GetHero(heroId);
}

void ChangeDialogScript::initData(int city) {
    DialogScript::initData(city);
    Open();
    InitCity();
}

// Runs at each initData, so a dialog opened again gets fresh figures. If the city has no record it
// stops before the labels and the slider's range are set.
void ChangeDialogScript::InitCity() {
    Value1Text = GetControl<engine::Text>("MoneyText");
    Value2Text = GetControl<engine::Text>("FoodText");
    Value3Text = GetControl<engine::Text>("V3Text");
    ChangeSlider = GetControl<engine::Slider>("ChangeSlider");
    ChangeText = GetControl<engine::Text>("ChangeText");
    engine::Slider* slider = ChangeSlider.Get();
    // The listener is added once only; a second one would run OnValueChange twice for each move of
    // the slider.
    if (!initialised_ && slider) {
        engine::Ref<ChangeDialogScript> self(this);
        slider->onValueChanged.AddListener([self](float v) {
            if (auto* d = self.Get()) d->OnValueChange(v);
        });
    }
    initialised_ = true;

    auto city = CommandStore().GetCityDetial(cityId);
    if (!city) return;
    // An order without a hero is set up from a blank one.
    setup_ = commands::ChangeSetupFor(type, *city, hero.value_or(Hero{}));
    value1 = setup_.value1;
    value2 = setup_.value2;
    value3 = setup_.value3;
    // The amount rows are plain groups, not controls.
    for (auto [row, shown] : {std::pair{"V2", setup_.showV2}, std::pair{"V3", setup_.showV3}})
        if (engine::GameObject* o = Owner()->FindDeep(row)) o->SetActive(shown);
    SetText("OKText", T(setup_.okKey));
    for (const auto& l : setup_.labels) SetText(l.label, T(l.key) + l.number);
    SetText("ChangeText", commands::ChangeSliderText(type, 0));
    if (type == commands::kMarchFood) {
        // The march's own two rows: the days the food feeds, and how far the defenders are.
        const BattleData& battle = TaskMgr::GetInstance().battleData;
        // Targets and soldiers are worked out once here and kept, as only the food changes while
        // the slider moves.
        targets_ =
            commands::MarchOutlooks(CommandStore(), battle, cityId, commands::ResourceMaps());
        marchSoldiers_ = commands::SoldiersOf(commands::HeroesOf(CommandStore(), battle.attHeroId));
        // This must follow the loop above, which may have hidden these rows according to the
        // setup.
        for (const char* row : {"V2", "V3"})
            if (engine::GameObject* o = Owner()->FindDeep(row)) o->SetActive(true);
        // Fills both rows for no food at all, so they are right before the slider is first moved.
        ShowMarchPlan(0);
    }
    if (!slider) return;
    // The range comes before the start value, which is meant for the new range.
    slider->SetMaxValue(static_cast<float>(setup_.sliderMax));
    if (setup_.sliderStart) slider->SetValue(static_cast<float>(*setup_.sliderStart));
}

// Each position is computed from the unchanged setup_, not from the last values, so moving back
// and forth adds up no error. The march plan takes whole food only: 249.7 counts as 249.
void ChangeDialogScript::OnValueChange(float v) {
    SetText("ChangeText", commands::ChangeSliderText(type, v));
    commands::ChangeValues r = commands::ChangeValuesAt(type, setup_, v);
    realValue1 = r.realValue1;
    realValue2 = r.realValue2;
    realValue3 = r.realValue3;
    for (const auto& l : commands::ChangeLabelsFor(type, r)) SetText(l.label, T(l.key) + l.number);
    if (type == commands::kMarchFood) ShowMarchPlan(static_cast<int>(v));
}

void ChangeDialogScript::ShowMarchPlan(int food) {
    marchPlan_ = commands::MarchFoodPlan(marchSoldiers_, food, targets_);
    SetText("FoodText", commands::FoodDaysText(marchPlan_));
    SetText("V3Text", commands::ReachText(marchPlan_));
    // Both colours are set explicitly, so the warning red goes away again once the food suffices.
    if (engine::Text* warn = Value3Text.Get())
        warn->color = marchPlan_.shortOfFood ? engine::Color{0.557f, 0.106f, 0.106f, 1}
                                             : engine::Color{0.23f, 0.14f, 0.08f, 1};
}

void ChangeDialogScript::OKOnClick() {
    // A second press while the dialog is closing must not carry the order out twice.
    if (IsClosing()) return;
    commands::ChangeValues values{realValue1, realValue2, realValue3};
    int heroId = hero ? hero->id : 0;
    commands::ChangeOutcome out =
        commands::ConfirmChange(CommandStore(), type, heroId, cityId, values);
    // A refusal leaves the dialog open, so the player can choose another amount.
    if (out.result.refused()) return commands::ShowCommandResult(out.result);

    UIManager& ui = UIManager::GetInstance();
    EventCenter& events = EventCenter::GetInstance();
    const int t = type;  // hiding destroys this dialog
    if (t == commands::kMarchFood) {
        // The food is chosen; now the target. This dialog stays open underneath.
        int city = cityId;
        int food = out.marchFood;
        ui.ShowPanel<MapDialogScript>("MapDialog", E_UI_Layer::Top,
                                      [city, food](MapDialogScript* map) {
                                          map->cityId = city;
                                          map->SetActionType(commands::kMapMarch);
                                          map->SetTitle(T("str124"));
                                          TaskMgr::GetInstance().battleData.attFood = food;
                                      });
        return;
    }
    ui.HidePanel("ChangeDialog");
    if (!out.stored) return;
    // Read again after the command, so that listeners get the hero as he is stored now.
    std::optional<Hero> now = CommandStore().GetHero(heroId);
    if (t == commands::kBuyFood || t == commands::kSellFood)
        events.EventTrigger(events::MenuDialogClose);
    // After an allocation the list is read again and shows the new figures; after other orders
    // with a hero, his row is removed instead.
    if (t == commands::kAllocation) {
        events.EventTrigger(events::ActionDialogRefresh);
    } else if (now) {
        events.EventTrigger(events::ActionDialogRemoveHero, *now);
    }
    commands::ShowCommandResult(out.result);
}

void ChangeDialogScript::OnClick(const std::string& btnName) {
    if (btnName == "OKButton") {
        MusicMgr::GetInstance().PlaySound("click");
        OKOnClick();
    } else if (btnName == "CloseButton") {
        MusicMgr::GetInstance().PlaySound("click");
        Close();
    }
}
