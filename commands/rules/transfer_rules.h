#pragma once
// The rules behind the amount, transport, map and equipment dialogs: what each dialog offers
// when it opens, what its values become as the player moves a slider, and what its OK (or the
// chosen city) writes to the store. The dialogs only show these and raise the events.

#include <optional>
#include <string>
#include <vector>

#include "campaign/task_mgr.h"
#include "commands/rules/command_result.h"
#include "data/battle_data.h"
#include "data/records.h"

class DataService;

namespace commands {

// The amount dialog ("ChangeDialog") by its type.
enum ChangeType {
    kBuyFood = 100,
    kSellFood = 101,
    kConscription = 102,
    kAllocation = 103,
    kMarchFood = 104,
};

// The text key of the dialog's title for a type (the openers' titles).
std::string ChangeTitleKey(int type);

// One amount label: the key's text followed directly by the number.
struct AmountLabel {
    std::string label;  // "MoneyText", "FoodText" or "V3Text"
    std::string key;
    std::string number;
};

// What the amount dialog shows when it opens.
struct ChangeSetup {
    int value1 = 0, value2 = 0, value3 = 0;  // the amounts before the change
    bool showV2 = true, showV3 = true;       // the second and third amount rows
    std::string okKey;                       // the OK button's caption
    std::vector<AmountLabel> labels;         // at start
    int sliderMax = 0;                       // never below 0
    std::optional<int> sliderStart;          // set after the handler is subscribed
};
ChangeSetup ChangeSetupFor(int type, const City& city, const Hero& hero);

// The amounts after the change; all 0 until the slider first reports a value.
struct ChangeValues {
    float realValue1 = 0, realValue2 = 0, realValue3 = 0;
};
ChangeValues ChangeValuesAt(int type, const ChangeSetup& setup, float v);
// The labels for the values (none for march food).
std::vector<AmountLabel> ChangeLabelsFor(int type, const ChangeValues& values);
// "ChangeText": "+" and the slider's value ("+" left out for the allocation).
std::string ChangeSliderText(int type, float v);

// A single-precision number as the player reads it (engine::NumberText): a whole value as plain
// digits ("4", "100000"), others shortest ("2.5", "-0.5").
std::string FloatText(float v);

// The amount dialog's OK. `stored` tells whether the store changed (false: the dialog only
// hides, or, when refused, stays). March food stores nothing: a done result there means "go on
// to the target", with the food in `marchFood`.
struct ChangeOutcome {
    bool stored = false;
    int marchFood = 0;
    CommandResult result;
};
ChangeOutcome ConfirmChange(DataService& store, int type, int heroId, int cityId,
                            const ChangeValues& values);

// The transport dialog: the sliders' maxima are the city's money, food and soldiers.
struct TransportLimits {
    int money = 0, food = 0, soldiers = 0;
};
TransportLimits TransportLimitsOf(const City& city);
// Refused when all three amounts are 0.
CommandResult CheckTransportAmounts(int money, int food, int soldiers);

// The map dialog's purposes (its ActionType).
enum MapPurpose {
    kMapMove = 1,
    kMapMarch = 2,
    kMapEnemyHeroes = 3,
    kMapEnemyCity = 4,
    kMapTransport = 5,
};

// What the dialog does after a city was chosen.
enum class MapNext {
    Stay,             // refused (the toast says why): the map stays open for another choice
    OpenMoveList,     // show the hero list of the move (code 14) for the chosen own city
    MarchStored,      // the march task was stored
    OpenEnemyHeroes,  // the hero was used up: show the enemy city's heroes
    OpenEnemyCity,    // the hero was used up: show the enemy city's information
    TransportStored,  // the transport task was stored
};
struct MapChoice {
    MapNext next = MapNext::Stay;
    CommandResult result;
};

// Everything the map dialog knows when a city is chosen.
struct MapRequest {
    int purpose = 0;
    int cityId = 0;  // the dialog's own city
    int heroId = 0;  // the acting hero (enemy information)
    TaskMgr::Transport transport;
    BattleData* battle = nullptr;  // the march record (its attackers and food are filled in);
                                   // the march itself is commands::LeaveMarch
};
MapChoice ChooseMapCity(DataService& store, const MapRequest& request, int chosenCityId);
// The checks of ChooseMapCity alone, storing nothing: refused with the toast it would show, or
// done when the city would be taken.
CommandResult CheckMapCity(DataService& store, const MapRequest& request, int chosenCityId);
// Every city the purpose can choose from the dialog's city (those CheckMapCity accepts), in the
// store's order.
std::vector<int> MapReachable(DataService& store, const MapRequest& request);
// The purposes whose choice is asked once more, naming the city, before it is stored.
bool MapChoiceConfirmed(int purpose);

// The last step of the transport: stores the type-19 task and takes the goods from the start
// city; the hero is used up.
CommandResult SendTransport(DataService& store, TaskMgr::Transport transport, int endCityId);

// The equipment dialog.
enum EquipAction { kFitEquip = 1, kRemoveEquip = 2 };

// A row's texts: "Name" and "Num".
std::string EquipRowName(const Equip& equip);
std::string EquipRowCount(int count);
// Type 1 goes into the first slot and adds to wit; any other type into the second and adds to
// strength.
bool IsWitEquip(const Equip& equip);

// Fits one piece of the stock row; the row loses the piece (and goes when it was the last).
CommandResult FitEquip(DataService& store, int heroId, const CityEquip& row);
// Takes the piece off the hero (from the slot its type belongs in) back into the city's stock.
CommandResult RemoveEquip(DataService& store, int heroId, int cityId, int equipId);

}  // namespace commands
