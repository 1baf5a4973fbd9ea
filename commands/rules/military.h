#pragma once
// The military commands of the hero action dialog, as rules over the store: the checks that come
// before the trade, conscription, allocation and equipment dialogs, the move, the march (collect
// attackers, then leave the task), the choice of defenders and the relief granted by the host.
// Each returns the result the dialog shows; a refusal changes nothing.

#include <optional>
#include <vector>

#include "commands/rules/command_result.h"
#include "data/battle_data.h"
#include "data/data_service.h"
#include "data/records.h"

namespace commands {

// At most this many heroes on each side of a battle.
constexpr int kMaxBattleHeroes = 10;
// What trade and conscription cost the hero.
constexpr int kOrderActionPoints = 12;

// Before the trade sub-menu: the hero needs 12 action points ("str40").
CommandResult CheckChange(const Hero& hero);
// Before the conscription amount: the city's loyalty above 0 ("str47"), the hero's 12 action
// points ("str40") and loyalty above 1 ("str48").
CommandResult CheckConscription(const City& city, const Hero& hero);
// Before the allocation amount: soldiers on at least one side ("str50").
CommandResult CheckAllocation(const City& city, const Hero& hero);
// Before fitting: the city has equipment in stock ("str53").
CommandResult CheckEquip(DataService& store, int cityId);
// Before removing: the hero wears something ("str54").
CommandResult CheckUnload(const Hero& hero);
// The equipment rows the two equipment dialogs list: ids and counts, in stock order (fitting)
// or first slot then second slot, one piece each (removing).
struct EquipRows {
    std::vector<int> equipIds;
    std::vector<int> equipCount;
};
EquipRows StockRows(const std::vector<CityEquip>& stock);
EquipRows WornRows(const Hero& hero);

// The hero goes to `moveCityId` at once and is used up; tip "str58". Costs nothing else.
CommandResult Move(DataService& store, int heroId, int moveCityId);

// March, step 2: the hero joins the attackers of `battle` (no soldiers: "str60"; already 10:
// "str61"). A hero already in the list is not added twice.
CommandResult AddAttacker(BattleData& battle, const Hero& hero);
// March, step 3: there is someone to send ("str212").
CommandResult CheckAttackers(const BattleData& battle);
// March, step 4: the target chosen on the map. Refused for an own city ("请选择敌方城池～"), a
// march already stored between the same two cities ("str192") and a city that is not a
// neighbour ("str188"). Otherwise stores the task of type 3 with the battle record (this battle's
// attackers, food and cities, nothing else), uses up every attacker (2 loyalty off one who has 3
// or more), takes the food from the source city and reports "str187". The food taken is at most
// what the city holds.
CommandResult LeaveMarch(DataService& store, const BattleData& battle, int sourceCityId,
                         int targetCityId);
// The checks of LeaveMarch alone, in its order: done when it would store the march.
CommandResult CheckMarch(DataService& store, const BattleData& battle, int sourceCityId,
                         int targetCityId);
// The record stored for a march (what LeaveMarch writes).
BattleData MarchRecord(const BattleData& battle, int sourceCityId, int targetCityId);

// Defence: one more defender ("str65" when there are 10 already); soldiers are not needed. A
// hero already chosen is not added twice.
CommandResult AddDefender(std::vector<int>& battleHeroIds, const Hero& hero);
// Defence, OK: with no defenders "str21". Otherwise the defenders go into the record, the
// defending city's whole food becomes the defenders' food (the city keeps none) and the record
// is written back into the attack's task, ready for the battle screen.
CommandResult StartDefence(DataService& store, ActionTask& task, BattleData& battle,
                           const std::vector<int>& battleHeroIds);

// Relief granted by the host: the hero who called (when there is one) is used up, and the city
// gains 1200 money, 900 food, 1500 soldiers and one piece of equipment 1 (when the equipment
// table has it); toast "str62".
CommandResult GrantRelief(DataService& store, int cityId, std::optional<int> heroId);
// The host answered that no reward was earned: toast "str63", nothing changes.
CommandResult ReliefRefused();

}  // namespace commands
