// The monthly turn and the economy: captives, governors, calendar, harvest, taxes, population,
// upkeep and calamities.
#include "campaign/ai_manager.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "data/hero_level.h"
#include "framework/localization_manager.h"

namespace {
// x loses a k-th.
int Lose(int x, int k) {
    return x - x / k;
}

// What a calamity takes from a city each month it lasts: a k-th of the field, or half of it
// (rounded down, what is kept) for kHalf.
constexpr int kHalf = 0;
struct Loss {
    int City::*field;
    int k;
};

// How a city comes out of a calamity: food in store again, or the month's draw under its
// public order or under its loyalty.
enum class Recovery { FoodInStore, DrawUnderSafeguard, DrawUnderLoyalty };

struct Calamity {
    int status;
    const char* key;       // the player's message when it begins ("" for famine, told at upkeep)
    bool needsDisloyalty;  // begins only when the draw is above the city's loyalty
    Recovery recovery;
    std::vector<Loss> losses;
};

// Famine (status 1) begins at upkeep; the other three begin from the month's draw, picked
// by a draw of three in this order.
const std::vector<Calamity>& Calamities() {
    static const std::vector<Calamity> table = {
        {1,
         "",
         false,
         Recovery::FoodInStore,
         {{&City::soldiers, kHalf},
          {&City::population, 4},
          {&City::loyal, 20},
          {&City::business, 20},
          {&City::farming, 20}}},
        {2,
         "str81",
         false,
         Recovery::DrawUnderSafeguard,
         {{&City::soldiers, 4}, {&City::population, 4}, {&City::food, 20}, {&City::farming, 20}}},
        {3,
         "str82",
         false,
         Recovery::DrawUnderSafeguard,
         {{&City::soldiers, 4},
          {&City::population, 4},
          {&City::food, 20},
          {&City::farming, 20},
          {&City::money, 10},
          {&City::business, 10}}},
        {4,
         "str83",
         true,
         Recovery::DrawUnderLoyalty,
         {{&City::soldiers, kHalf},
          {&City::population, 4},
          {&City::loyal, 10},
          {&City::food, 20},
          {&City::business, 20},
          {&City::money, 20},
          {&City::farming, 20}}},
    };
    return table;
}

const Calamity* CalamityOf(int status) {
    for (const Calamity& c : Calamities())
        if (c.status == status) return &c;
    return nullptr;
}

bool Recovers(const Calamity& calamity, const City& c, int draw) {
    switch (calamity.recovery) {
        case Recovery::FoodInStore:
            return c.food != 0;
        case Recovery::DrawUnderSafeguard:
            return draw < c.safeguard;
        case Recovery::DrawUnderLoyalty:
            return draw < c.loyal;
    }
    return false;
}

void Suffer(const Calamity& calamity, City& c) {
    for (const Loss& l : calamity.losses)
        c.*l.field = l.k == kHalf ? c.*l.field / 2 : Lose(c.*l.field, l.k);
}

// Compares only the members that R::Fields() lists; a change to any other member goes unseen, and
// Changed would then leave the row unwritten.
template <class R>
bool SameRow(const R& a, const R& b) {
    for (const auto& f : R::Fields().fields) {
        if (auto* im = std::get_if<typename db::Field<R>::IntMember>(&f.member)) {
            if (a.*(*im) != b.*(*im)) return false;
        } else {
            auto tm = std::get<typename db::Field<R>::TextMember>(f.member);
            if (a.*tm != b.*tm) return false;
        }
    }
    return true;
}

// The rows of `after` that differ from the same position in `before`. A step that "writes all
// cities" (or heroes) writes these: the rows left out would be written unchanged.
template <class R>
std::vector<R> Changed(const std::vector<R>& before, const std::vector<R>& after) {
    // Both lists must hold the same rows in the same order. The callers copy `before` and edit the
    // copy in place; adding, removing or sorting rows there would compare the wrong pairs.
    std::vector<R> out;
    for (size_t i = 0; i < after.size(); ++i)
        if (!SameRow(before[i], after[i])) out.push_back(after[i]);
    return out;
}
}  // namespace

AIManager::AIManager() : AIManager(DataService::GetInstance(), Rng::ThisThread()) {}
AIManager::AIManager(DataService& store, Rng& rng) : store_(store), rng_(rng) {}

// While ComputerStatic runs, this answers from stepKing_; otherwise each call reads the store
// again, so steps after UpdateDate see the new month.
King AIManager::CurrentKing() {
    if (stepKing_) return *stepKing_;
    auto king = store_.GetKing();
    if (!king) throw std::runtime_error("no running campaign (no King row 1)");
    return *king;
}

std::string AIManager::Text(const char* key) {
    return LocalizationManager::GetInstance().Text(key);
}

void AIManager::Probe(const char* point) {
    if (probe_) probe_(point);
}

void AIManager::DoRun() {
    Probe("before-transaction");
    // One transaction and one durable sync: the month's commit syncs the log (the store runs at
    // synchronous=FULL), and nothing else here writes. The log is not checkpointed after every
    // month, which would sync the log and the database again; the store's automatic checkpoint
    // copies it back once it holds a few months, and closing the store empties it.
    {
        db::Transaction tx(store_.Db());
        CurrentKing();  // refuse before changing anything
        Step("CaptureAction", &AIManager::CaptureAction);
        Step("Chief", &AIManager::Chief);
        Step("DoActionTask", &AIManager::DoActionTask);
        Step("ComputerStatic", &AIManager::ComputerStatic);
        Step("UpdateDate", &AIManager::UpdateDate);
        King king = CurrentKing();
        if (king.month == 6 || king.month == 10) Step("AddFood", &AIManager::AddFood);
        if (king.month % 3 == 0) Step("AddMoney", &AIManager::AddMoney);
        Step("AddPopulation", &AIManager::AddPopulation);
        Step("UpdateCity", &AIManager::UpdateCity);
        Step("UpdateHeroAction", &AIManager::UpdateHeroAction);
        tx.Commit();
    }
    Probe("after-commit");
}

void AIManager::Step(const char* name, void (AIManager::*step)()) {
    (this->*step)();
    Probe(name);
}

void AIManager::UpdateDate() {
    King king = CurrentKing();
    king.month += 1;
    if (king.month > 12) {
        king.month = 1;
        king.year += 1;
    }
    store_.UpdateKing(king);
}

void AIManager::AddFood() {
    const auto before = store_.GetCity();
    auto cities = before;
    for (auto& c : cities) {
        if (c.country == 0) continue;
        c.food += c.status != 0 ? c.farming / 8 : c.farming / 4;
    }
    store_.UpdateCitys(Changed(before, cities));
}

void AIManager::AddMoney() {
    const auto before = store_.GetCity();
    auto cities = before;
    for (auto& c : cities) {
        if (c.country == 0) continue;
        c.money += c.status != 0 ? c.business / 4 : c.business / 2;
    }
    store_.UpdateCitys(Changed(before, cities));
}

void AIManager::AddPopulation() {
    King king = CurrentKing();
    int gain = king.model == 1 ? 50 : (king.model == 3 ? 120 : 80);
    const auto before = store_.GetCity();
    auto cities = before;
    for (auto& c : cities) {
        if (c.country == 0 || c.status != 0) continue;
        c.population = std::min(c.maxPopulation, c.population + gain);
    }
    store_.UpdateCitys(Changed(before, cities));
}

void AIManager::UpdateCity() {
    King king = CurrentKing();
    const auto before = store_.GetCity();
    auto cities = before;

    // Upkeep: the troops eat a 50th of their number; a granary that cannot feed them empties
    // and famine begins.
    for (auto& c : cities) {
        if (c.country == 0) continue;
        long long total = c.soldiers + store_.CityHeroSoldiers(c.id);
        int need = static_cast<int>(total / 50);
        if (c.food > need) {
            c.food -= need;
            continue;
        }
        auto heroes = store_.GetCityHero(c.id);
        c.food = 0;
        c.soldiers /= 2;
        c.status = 1;
        c.population = Lose(c.population, 4);
        c.business = Lose(c.business, 20);
        c.loyal = Lose(c.loyal, 20);
        for (auto& h : heroes) h.soldiers /= 2;
        store_.UpDateHeros(heroes);
        if (c.country == king.country) AddMessage(0, 0, c.name.value_or("") + Text("str80"));
    }

    // Public order and calamities: a city at peace may be struck; one struck suffers until it
    // recovers.
    int range = king.model == 1 ? 50 : (king.model == 3 ? 70 : 60);
    for (auto& c : cities) {
        if (c.country == 0) continue;
        c.safeguard = std::max(0, c.safeguard - (1 + rng_.Next(4)));
        int draw = rng_.Next(range);
        if (draw > c.safeguard && c.status == 0) {
            const Calamity& strike = Calamities()[1 + rng_.Next(3)];
            if (strike.needsDisloyalty && draw <= c.loyal) continue;
            c.status = strike.status;
            if (c.country == king.country) AddMessage(0, 0, c.name.value_or("") + Text(strike.key));
            continue;
        }
        const Calamity* calamity = CalamityOf(c.status);
        if (!calamity) continue;
        if (Recovers(*calamity, c, draw))
            c.status = 0;
        else
            Suffer(*calamity, c);
    }
    store_.UpdateCitys(Changed(before, cities));
}

void AIManager::UpdateHeroAction() {
    const auto before = store_.GetHeros();
    auto heroes = before;
    for (auto& h : heroes) {
        h.action = 1;
        h.ap = std::min(100, h.ap + 4);
    }
    store_.UpDateHeros(Changed(before, heroes));
}

Hero AIManager::AddExp(Hero hero) {
    hero_level::GainExp(hero, rng_.Next(10));
    store_.UpdateHero(hero);
    return hero;
}

void AIManager::CaptureAction() {
    King king = CurrentKing();
    for (const auto& city : store_.GetCity()) {
        bool playersPrison = city.country == king.country;
        for (auto captive : store_.GetCityCaptureHero(city.id)) {
            if (city.country == captive.country) {
                captive.leader = 0;
                captive.capture = 0;
                captive.soldiers = 0;
                store_.UpdateHero(captive);
                if (captive.country == king.country) AddMessage(captive.id, 182, Text("str68"));
                continue;
            }
            if (rng_.Next(100) > 3) continue;
            if (captive.strength <= 70 && captive.wit <= 70) {
                if (captive.loyal >= 71) {
                    store_.DeleteHero(captive);
                    AddMessage(0, 0, Text("str71") + captive.name.value_or("") + Text("str72"));
                }
                continue;
            }
            captive.capture = 0;
            captive.leader = 0;
            captive.loyal = 80;
            auto ruler = store_.GetCountryKing(captive.country);
            if (ruler && ruler->id != captive.id) {
                captive.country = ruler->country;
                captive.city = ruler->city;
                if (playersPrison)
                    AddMessage(captive.id, 182,
                               LocalizationManager::GetInstance().Format(
                                   "escapedToRuler", {ruler->name.value_or("")}));
            } else {
                captive.country = 0;
                captive.city = 0;
                if (playersPrison) AddMessage(captive.id, 183, Text("str70"));
            }
            store_.UpdateHero(captive);
        }
    }
}

void AIManager::Chief() {
    King king = CurrentKing();
    for (auto city : store_.GetCity(king.country)) {
        if (city.chief == 0) continue;
        auto governor = store_.GetHero(city.chief);
        if (!governor || governor->city != city.id || governor->country != city.country) {
            city.chief = 0;
            store_.UpdateCity(city);
            continue;
        }
        float q = static_cast<float>(governor->strength + governor->wit + governor->loyal) / 400.0f;
        int loyalTarget = static_cast<int>(q * 100.0f);
        int farmingTarget = static_cast<int>(q * static_cast<float>(city.maxFarming));
        int businessTarget = static_cast<int>(q * static_cast<float>(city.maxBusiness));
        int safeguardTarget = std::min(governor->lv + loyalTarget, 90);

        auto pay = [&city](int amount) {
            if (city.money > 500) city.money -= amount;
        };
        auto gain = [this](const Hero& h) {
            return static_cast<int>(
                static_cast<float>((rng_.Next(4) + 2) * (h.wit / 10) + h.wit / 2) / 3.0f);
        };

        for (auto hero : store_.GetCityActionHero(city.id)) {
            if (hero.ap <= 7) {
                hero.ap = std::min(100, hero.ap + 50);
                hero.loyal = std::min(100, hero.loyal + 1);
                pay(100);
            }
            if (city.status != 0 || city.safeguard < safeguardTarget) {
                city.status = 0;
                city.safeguard = std::clamp(city.safeguard + 1 + rng_.Next(4), 0, 100);
                pay(50);
                hero.ap -= 8;
            } else {
                if (city.loyal < loyalTarget) {
                    city.loyal = std::min(100, city.loyal + 1 + rng_.Next(2));
                    pay(20);
                    city.population = std::min(city.maxPopulation, city.population + 30);
                }
                if (city.farming < farmingTarget) {
                    city.farming = std::min(city.maxFarming, city.farming + gain(hero));
                    pay(20);
                }
                if (city.business < businessTarget) {
                    city.business = std::min(city.maxBusiness, city.business + gain(hero));
                    pay(20);
                }
                hero = AddExp(hero);
                hero.ap -= 8;
            }
            store_.UpdateCity(city);
            store_.UpdateHero(hero);
        }
    }
}
