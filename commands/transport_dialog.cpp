/*
 * Lets the player set how much money, food and soldiers a hero takes along, then passes the order
 * on to the map dialog. initData binds the sliders and sets their limits from the city; each
 * slider event updates a label and one amount. OK checks the three amounts, packs them into a
 * transport record and opens the map with it. Nothing is written to the store here: that happens
 * once a destination is chosen.
 */
#include "commands/transport_dialog.h"

#include "commands/map_dialog.h"
#include "commands/rules/command_store.h"
#include "commands/rules/transfer_rules.h"
#include "commands/show_command_result.h"
#include "commands/transfer_dialogs.h"
#include "data/data_service.h"
#include "engine/audio/audio_source.h"  // music_mgr.h needs the complete type
#include "engine/ui/controls.h"
#include "engine/ui/text.h"
#include "framework/localization_manager.h"
#include "framework/music_mgr.h"
#include "framework/ui/ui_manager.h"

void TransportDialogScript::SetHeroId(int heroId) {
    hero = CommandStore().GetHero(heroId);
}

void TransportDialogScript::initData(int city) {
    DialogScript::initData(city);
    Open();
    SetUp();
}

void TransportDialogScript::SetUp() {
    MoneyChangeText = GetControl<engine::Text>("MoneyChangeText");
    FoodChangeText = GetControl<engine::Text>("FoodChangeText");
    ArmyChangeText = GetControl<engine::Text>("ArmyChangeText");
    MoneySlider = GetControl<engine::Slider>("MoneySlider");
    FoodSlider = GetControl<engine::Slider>("FoodSlider");
    ArmySlider = GetControl<engine::Slider>("ArmySlider");
    engine::Ref<TransportDialogScript> self(this);
    // The listener holds a Ref and checks it before the call, so a slider event arriving when the
    // dialog is gone does nothing. A missing slider is skipped.
    auto subscribe = [&self](engine::Slider* s, void (TransportDialogScript::*m)(float)) {
        if (s)
            s->onValueChanged.AddListener([self, m](float v) {
                if (auto* d = self.Get()) (d->*m)(v);
            });
    };
    // initData may run more than once on the same dialog; without this flag each further run would
    // add a second set of listeners and call every handler twice.
    if (!subscribed_) {
        subscribe(MoneySlider.Get(), &TransportDialogScript::MoneyOnValueChange);
        subscribe(FoodSlider.Get(), &TransportDialogScript::FoodOnValueChange);
        subscribe(ArmySlider.Get(), &TransportDialogScript::ArmyOnValueChange);
        subscribed_ = true;
    }
    // With no such city the method stops here: listeners are bound, but limits and labels stay as
    // they were.
    auto city = CommandStore().GetCityDetial(cityId);
    if (!city) return;
    commands::TransportLimits max = commands::TransportLimitsOf(*city);
    if (auto* s = MoneySlider.Get()) s->SetMaxValue(static_cast<float>(max.money));
    if (auto* s = FoodSlider.Get()) s->SetMaxValue(static_cast<float>(max.food));
    if (auto* s = ArmySlider.Get()) s->SetMaxValue(static_cast<float>(max.soldiers));
    SetText("MoneyMaxText", std::to_string(max.money));
    SetText("FoodMaxText", std::to_string(max.food));
    SetText("ArmyMaxText", std::to_string(max.soldiers));
    for (const char* label : {"MoneyChangeText", "FoodChangeText", "ArmyChangeText"})
        SetText(label, "+0");
}

// The label shows the slider's value as text while the amount keeps its whole part: 250 gives
// "+250" and 250. The other two handlers work the same way.
void TransportDialogScript::MoneyOnValueChange(float v) {
    SetText("MoneyChangeText", "+" + commands::FloatText(v));
    moneyValue = static_cast<int>(v);
}

void TransportDialogScript::FoodOnValueChange(float v) {
    SetText("FoodChangeText", "+" + commands::FloatText(v));
    foodValue = static_cast<int>(v);
}

void TransportDialogScript::ArmyOnValueChange(float v) {
    SetText("ArmyChangeText", "+" + commands::FloatText(v));
    armyValue = static_cast<int>(v);
}

void TransportDialogScript::OKOnClick() {
    // A further press while the dialog is closing is ignored, so the map is not opened twice.
    if (IsClosing()) return;
    commands::CommandResult check =
        commands::CheckTransportAmounts(moneyValue, foodValue, armyValue);
    // A refusal shows its toast and leaves the dialog open to adjust the sliders. Amounts 0, 0, 0
    // are refused; 0, 0, 50 go on.
    if (check.refused()) return commands::ShowCommandResult(check);
    TaskMgr::Transport t;
    t.startCityId = cityId;
    t.transportFood = foodValue;
    t.transportMoney = moneyValue;
    t.transportSolders = armyValue;
    t.heroId = hero ? hero->id : 0;
    // City and hero are copied to locals so that the callback captures values and not this dialog,
    // which closes right below.
    int city = cityId;
    std::optional<Hero> h = hero;
    UIManager::GetInstance().ShowPanel<MapDialogScript>(
        "MapDialog", E_UI_Layer::Top, [city, h, t](MapDialogScript* map) {
            map->cityId = city;
            map->hero = h;
            map->SetActionType(commands::kMapTransport);
            map->SetTitle(LocalizationManager::GetInstance().Text("pickTransportCity"));
            map->transport = t;
        });
    Close();
}

void TransportDialogScript::OnClick(const std::string& btnName) {
    if (btnName == "OKButton") {
        MusicMgr::GetInstance().PlaySound("click");
        OKOnClick();
    } else if (btnName == "CloseButton") {
        MusicMgr::GetInstance().PlaySound("click");
        Close();
    }
}
