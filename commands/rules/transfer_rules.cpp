/*
 * Holds the rules behind the amount dialogs, the city chosen on the map, convoys and equipment. An
 * amount starts in ChangeSetupFor, is recalculated by ChangeValuesAt for a slider position and
 * ends in ConfirmChange, which stores the results or hands march food back to the caller. On the
 * map, CheckMapCity answers without writing whether a city would be accepted, while ChooseMapCity
 * carries the choice out through LeaveMarch or SendTransport, or names the next screen. Changes
 * here that touch several records share one db::Transaction, ended by Commit.
 */
#include "commands/rules/transfer_rules.h"

#include <algorithm>
#include <cmath>

#include "commands/rules/military.h"
#include "data/data_service.h"
#include "db/database.h"
#include "engine/core/number_text.h"
#include "framework/localization_manager.h"

namespace commands {

namespace {

std::string T(const std::string& key) {
    return LocalizationManager::GetInstance().Text(key);
}

std::string Num(int v) {
    return std::to_string(v);
}

// Stored amounts are the real values truncated toward zero.
int Stored(float v) {
    return static_cast<int>(v);
}

CommandResult Toast(const char* key, int refreshCity = 0) {
    return CommandResult::DoneWithToast(key, refreshCity);
}

}  // namespace

std::string FloatText(float v) {
    return engine::NumberText(v);
}

std::string ChangeTitleKey(int type) {
    switch (type) {
        case kBuyFood:
            return "mairu";
        case kSellFood:
            return "maichu";
        case kConscription:
            return "str49";
        case kAllocation:
            return "str51";
        case kMarchFood:
            return "str20";
        default:
            return "";
    }
}

// value1 to value3 are the amounts ChangeValuesAt calculates from, so their order has to match its
// formulas, whichever label shows them.
ChangeSetup ChangeSetupFor(int type, const City& city, const Hero& hero) {
    ChangeSetup s;
    s.okKey = "str114";
    switch (type) {
        case kBuyFood:
            s.showV3 = false;
            s.okKey = "str110";
            s.value1 = city.money;
            s.value2 = city.food;
            s.labels = {{"MoneyText", "str111", Num(city.money)},
                        {"FoodText", "str112", Num(city.food)}};
            // One food costs 5 money: 103 money gives a limit of 20.
            s.sliderMax = city.money / 5;
            break;
        case kSellFood:
            s.showV3 = false;
            s.okKey = "str113";
            s.value1 = city.money;
            s.value2 = city.food;
            // The labels swap places for a sale, food first, while value1 stays money and value2
            // food.
            s.labels = {{"MoneyText", "str112", Num(city.food)},
                        {"FoodText", "str111", Num(city.money)}};
            // The slider counts the money earned, at 2 for each food: 30 food allow 60.
            s.sliderMax = city.food * 2;
            break;
        case kConscription:
            s.value1 = city.money;
            s.value2 = city.soldiers;
            s.value3 = city.population;
            s.labels = {{"MoneyText", "str111", Num(city.money)},
                        {"FoodText", "str27", Num(city.soldiers)},
                        {"V3Text", "str115", Num(city.population)}};
            // The smallest of three limits: with population 5000, money 300 and loyalty 80 it is
            // min(5000, 3000, 1600) = 1600.
            s.sliderMax = std::min({city.population, city.money * 10, city.loyal * 20});
            break;
        case kAllocation: {
            s.showV3 = false;
            s.value1 = hero.soldiers;
            s.value2 = city.soldiers;
            s.labels = {{"MoneyText", "str116", Num(hero.soldiers)},
                        {"FoodText", "str117", Num(city.soldiers)}};
            // The most soldiers this hero can lead: strength 70, lv 3 and wit 50 give (70 + 30 +
            // 50) * 10 = 1500.
            int command = (hero.strength + hero.lv * 10 + hero.wit) * 10;
            // The slider is the hero's new total, not an addition, so it draws on both sides'
            // soldiers and starts at what he leads now.
            s.sliderMax = std::min(city.soldiers + hero.soldiers, command);
            s.sliderStart = hero.soldiers;
            break;
        }
        case kMarchFood:
            s.showV2 = s.showV3 = false;
            s.value1 = city.food;
            s.labels = {{"MoneyText", "str118", Num(city.food)}};
            s.sliderMax = city.food;
            s.sliderStart = city.food;
            break;
        default:
            break;
    }
    // A city in debt offers nothing rather than a slider running backwards.
    s.sliderMax = std::max(s.sliderMax, 0);
    return s;
}

// Works from the starting amounts in the setup rather than from the last result, so moving the
// slider back and forth adds up no error.
ChangeValues ChangeValuesAt(int type, const ChangeSetup& s, float v) {
    ChangeValues r;
    const auto v1 = static_cast<float>(s.value1);
    const auto v2 = static_cast<float>(s.value2);
    const auto v3 = static_cast<float>(s.value3);
    switch (type) {
        case kBuyFood:
            r.realValue1 = v1 - 5 * v;
            r.realValue2 = v2 + v;
            break;
        case kSellFood:
            r.realValue1 = v1 + v;
            // An odd sum leaves half a food: 30 food and 5 money earned give 27.5, which is cut to
            // 27 when shown and stored.
            r.realValue2 = v2 - 0.5f * v;
            break;
        case kConscription:
            // One money for each full ten soldiers: 25 cost 2, and fewer than 10 cost nothing.
            r.realValue1 = v1 - std::trunc(v / 10);
            r.realValue2 = v2 + v;
            r.realValue3 = v3 - v;
            break;
        case kAllocation:
            r.realValue1 = v;
            // Soldiers only change sides: hero 100, city 500 and v = 300 leave the city 300.
            r.realValue2 = v1 - v + v2;
            break;
        case kMarchFood:
            r.realValue1 = v;
            break;
        default:
            break;
    }
    return r;
}

std::vector<AmountLabel> ChangeLabelsFor(int type, const ChangeValues& r) {
    switch (type) {
        case kBuyFood:
            return {{"MoneyText", "str111", FloatText(r.realValue1)},
                    {"FoodText", "str112", FloatText(r.realValue2)}};
        case kSellFood:
            return {{"MoneyText", "str112", Num(Stored(r.realValue2))},
                    {"FoodText", "str111", Num(Stored(r.realValue1))}};
        case kConscription:
            return {{"MoneyText", "str111", FloatText(r.realValue1)},
                    {"FoodText", "str27", FloatText(r.realValue2)},
                    {"V3Text", "str119", FloatText(r.realValue3)}};
        case kAllocation:
            return {{"MoneyText", "str116", FloatText(r.realValue1)},
                    {"FoodText", "str117", FloatText(r.realValue2)}};
        default:
            return {};
    }
}

std::string ChangeSliderText(int type, float v) {
    // Allocation shows the hero's new total, so it goes without the plus.
    return (type == kAllocation ? "" : "+") + FloatText(v);
}

// Writes the values as the new amounts, not as differences, so they have to come from a setup made
// from the city and hero as they stand now. stored stays false when nothing was written, which
// includes march food.
ChangeOutcome ConfirmChange(DataService& store, int type, int heroId, int cityId,
                            const ChangeValues& values) {
    ChangeOutcome out;
    const float r1 = values.realValue1, r2 = values.realValue2, r3 = values.realValue3;
    if (type == kMarchFood) {
        if (r1 <= 0) {
            out.result = CommandResult::RefusedKey("str123");
        } else {
            // The amount goes back to the caller; the food leaves the city in LeaveMarch.
            out.marchFood = Stored(r1);
        }
        return out;
    }
    auto city = store.GetCityDetial(cityId);
    if (!city) return out;
    auto hero = store.GetHero(heroId);
    db::Transaction tx(store.Db());  // the city and the hero are written together
    switch (type) {
        case kBuyFood:
        case kSellFood:
            // Results that are both 0 write nothing: returning here leaves stored false and the
            // transaction uncommitted.
            if (r1 == 0 && r2 == 0) return out;
            city->money = Stored(r1);
            city->food = Stored(r2);
            store.UpdateCity(*city);
            if (hero) {
                // The same 12 as kOrderActionPoints, which OrderCostOfCode gives as the price;
                // here and in conscription it is a literal, so the figures have to be changed
                // together.
                hero->ap -= 12;
                hero->action = 0;
                store.UpdateHero(*hero);
            }
            out.result = Toast("str120", cityId);
            break;
        case kConscription:
            if (r1 == 0 && r2 == 0 && r3 == 0) return out;
            city->money = Stored(r1);
            city->soldiers = Stored(r2);
            city->population = Stored(r3);
            store.UpdateCity(*city);
            if (hero) {
                hero->ap -= 12;
                hero->loyal -= 2;
                hero->action = 0;
                store.UpdateHero(*hero);
            }
            out.result = Toast("str121", cityId);
            break;
        // Allocation costs no action points and leaves the hero's action as it is.
        case kAllocation:
            if (r1 == 0 && r2 == 0) return out;
            city->soldiers = Stored(r2);
            store.UpdateCity(*city);
            if (hero) {
                hero->soldiers = Stored(r1);
                store.UpdateHero(*hero);
            }
            out.result = Toast("str122", cityId);
            break;
        default:
            return out;
    }
    tx.Commit();
    out.stored = true;
    return out;
}

TransportLimits TransportLimitsOf(const City& city) {
    return {std::max(city.money, 0), std::max(city.food, 0), std::max(city.soldiers, 0)};
}

CommandResult CheckTransportAmounts(int money, int food, int soldiers) {
    if (money == 0 && food == 0 && soldiers == 0)
        return CommandResult::RefusedKey("transportEmpty");
    return CommandResult::Done();
}

// A refusal keeps the map open with Stay and a reason; for a march or a transport, an accepted
// choice has already been written when this returns.
MapChoice ChooseMapCity(DataService& store, const MapRequest& req, int chosenCityId) {
    MapChoice c;
    auto chosen = store.GetCityDetial(chosenCityId);
    auto king = store.GetKing();
    if (!chosen || !king) return c;  // nothing to choose: the map stays as it is
    const bool own = chosen->country == king->country;
    auto refuse = [&c](CommandResult r) {
        c.next = MapNext::Stay;
        c.result = std::move(r);
        return c;
    };
    switch (req.purpose) {
        case kMapMove:
            if (chosenCityId == req.cityId) return refuse(CommandResult::RefusedKey("str193"));
            if (!own) return refuse(CommandResult::RefusedKey("str154"));
            c.next = MapNext::OpenMoveList;
            return c;
        case kMapMarch: {
            if (own) return refuse(CommandResult::RefusedKey("pickEnemyCity"));
            if (!req.battle) return refuse(CommandResult::RefusedKey("str212"));
            CommandResult r = LeaveMarch(store, *req.battle, req.cityId, chosenCityId);
            if (r.refused()) return refuse(r);
            c.next = MapNext::MarchStored;
            c.result = r;
            return c;
        }
        case kMapEnemyHeroes:
        case kMapEnemyCity:
            if (own) return refuse(CommandResult::RefusedKey("str189"));
            // Looking at an enemy city or its heroes uses up the hero at the moment of choice,
            // before the next screen opens.
            if (auto hero = store.GetHero(req.heroId)) {
                hero->action = 0;
                store.UpdateHero(*hero);
            }
            c.next =
                req.purpose == kMapEnemyHeroes ? MapNext::OpenEnemyHeroes : MapNext::OpenEnemyCity;
            return c;
        case kMapTransport: {
            if (chosenCityId == req.cityId) return refuse(CommandResult::RefusedKey("str190"));
            if (!own) return refuse(CommandResult::RefusedKey("str154"));
            CommandResult r = SendTransport(store, req.transport, chosenCityId);
            if (r.refused()) return refuse(r);
            c.next = MapNext::TransportStored;
            c.result = r;
            return c;
        }
        default:
            return c;
    }
}

// Repeats the tests of ChooseMapCity in the same order but writes nothing, so a rule changed in
// one has to change in the other. A missing city or campaign row is a refusal here, which keeps
// MapReachable from listing the city.
CommandResult CheckMapCity(DataService& store, const MapRequest& req, int chosenCityId) {
    auto chosen = store.GetCityDetial(chosenCityId);
    auto king = store.GetKing();
    if (!chosen || !king) return CommandResult::RefusedText("");
    const bool own = chosen->country == king->country;
    switch (req.purpose) {
        case kMapMove:
        case kMapTransport:
            if (chosenCityId == req.cityId)
                return CommandResult::RefusedKey(req.purpose == kMapMove ? "str193" : "str190");
            if (!own) return CommandResult::RefusedKey("str154");
            // SendTransport would refuse a missing start city too, but calling it could also
            // write, so the test is made here.
            if (req.purpose == kMapTransport && !store.GetCityDetial(req.transport.startCityId))
                return CommandResult::RefusedKey("str190");
            return CommandResult::Done();
        case kMapMarch:
            if (own) return CommandResult::RefusedKey("pickEnemyCity");
            if (!req.battle) return CommandResult::RefusedKey("str212");
            return CheckMarch(store, *req.battle, req.cityId, chosenCityId);
        case kMapEnemyHeroes:
        case kMapEnemyCity:
            if (own) return CommandResult::RefusedKey("str189");
            return CommandResult::Done();
        default:
            return CommandResult::RefusedText("");
    }
}

std::vector<int> MapReachable(DataService& store, const MapRequest& request) {
    std::vector<int> ids;
    for (const City& c : store.GetCity())
        if (CheckMapCity(store, request, c.id).done()) ids.push_back(c.id);
    return ids;
}

bool MapChoiceConfirmed(int purpose) {
    return purpose == kMapMarch || purpose == kMapTransport;
}

// transport is a private copy that gets its destination here. Its amounts are subtracted as given,
// so the caller has to keep them within TransportLimitsOf the start city.
CommandResult SendTransport(DataService& store, TaskMgr::Transport transport, int endCityId) {
    auto start = store.GetCityDetial(transport.startCityId);
    if (!start) return CommandResult::RefusedKey("str190");
    // Must come before ToJsonText, or the stored task would not name the destination chosen.
    transport.endCityId = endCityId;
    ActionTask task;
    task.type = TaskType::kTransport;
    task.data = TaskMgr::ToJsonText(transport);
    // The convoy, what it carries out of the city and its hero leave in one commit.
    db::Transaction tx(store.Db());
    TaskMgr::AddTask(store, task);

    start->food -= transport.transportFood;
    start->money -= transport.transportMoney;
    start->soldiers -= transport.transportSolders;
    store.UpdateCity(*start);
    if (auto hero = store.GetHero(transport.heroId)) {
        hero->action = 0;
        store.UpdateHero(*hero);
    }
    tx.Commit();
    return Toast("str191", transport.startCityId);
}

bool IsWitEquip(const Equip& equip) {
    // Type 1 belongs in equip1 and raises wit; any other type belongs in equip2 and raises
    // strength.
    return equip.type == 1;
}

std::string EquipRowName(const Equip& e) {
    const bool wit = IsWitEquip(e);
    return T(wit ? "str35" : "str37") + e.name.value_or("") +
           LocalizationManager::GetInstance().Format("equipGain",
                                                     {T(wit ? "str104" : "str105"), Num(e.add)});
}

std::string EquipRowCount(int count) {
    return "x" + Num(count);
}

CommandResult FitEquip(DataService& store, int heroId, const CityEquip& row) {
    auto hero = store.GetHero(heroId);
    auto equip = store.GetEquip(row.equip);
    if (!hero || !equip) return CommandResult::RefusedKey("str53");
    // The stock as it stands now, not as the dialog found it.
    std::optional<CityEquip> stock;
    for (const CityEquip& ce : store.GetCityEquips(row.city))
        if (ce.id == row.id) stock = ce;
    if (!stock) return CommandResult::RefusedKey("str53");

    const bool wit = IsWitEquip(*equip);
    int& slot = wit ? hero->equip1 : hero->equip2;
    // A worn piece is not swapped; it has to be removed first.
    if (slot != 0) return CommandResult::RefusedKey(wit ? "str106" : "str109");
    slot = equip->id;
    (wit ? hero->wit : hero->strength) += equip->add;
    hero->loyal = std::min(hero->loyal + 2, 100);
    // One commit, so the piece cannot end up both worn and in stock.
    db::Transaction tx(store.Db());
    store.UpdateHero(*hero);
    store.DeleteCityEquip(*stock);
    tx.Commit();
    return Toast("str107");
}

// equipId has to be the piece worn: its type picks the slot and its add is what is taken off
// again, while the id put back in stock is read from the slot.
CommandResult RemoveEquip(DataService& store, int heroId, int cityId, int equipId) {
    auto hero = store.GetHero(heroId);
    auto equip = store.GetEquip(equipId);
    if (!hero || !equip) return CommandResult::RefusedKey("str54");
    const bool wit = IsWitEquip(*equip);
    int& slot = wit ? hero->equip1 : hero->equip2;
    if (slot == 0) return CommandResult::RefusedKey("str54");
    CityEquip back;
    // Copied before the slot is cleared, since slot refers to the hero's own field.
    back.equip = slot;
    back.city = cityId;
    slot = 0;
    (wit ? hero->wit : hero->strength) -= equip->add;
    // Removing costs 4 and fitting earns 2, so from 50 a fit and a removal end at 48; 0 is the
    // floor.
    hero->loyal = std::max(hero->loyal - 4, 0);
    db::Transaction tx(store.Db());
    store.AddCityEquip(back);
    store.UpdateHero(*hero);
    tx.Commit();
    return Toast("str108");
}

}  // namespace commands
