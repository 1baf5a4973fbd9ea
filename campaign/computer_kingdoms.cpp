// The computer kingdoms: each of their cities takes one course a month (interior work and
// harmonising, diplomacy, or armament), and armament may attack a neighbour.
#include <algorithm>
#include <iterator>

#include "campaign/ai_manager.h"
#include "campaign/task_mgr.h"
#include "data/hero_level.h"

namespace {

// Indexed by the ruler's charcter and compared with one draw below 100. Index 0 gives interior
// work 70 in 100, diplomacy 10 and armament 20; index 4 gives 15, 5 and 80.
constexpr int kInteriorThreshold[5] = {70, 60, 50, 30, 15};
constexpr int kDiplomacyThreshold[5] = {80, 70, 70, 40, 20};

int DevelopmentGain(int level) {
    return level == 1 ? 150 : level == 3 ? 400 : 200;
}
int LoyaltyGain(int level) {
    return level == 2 ? 8 : level == 3 ? 16 : 4;
}
int TrainingBonus(int level) {
    return level == 2 ? 20 : level == 3 ? 80 : 0;
}
int ArmamentRange(int level) {
    return level == 1 ? 8 : level == 3 ? 16 : 10;
}

// Armament. Each hero of the city draws from [0, ArmamentRange(level)); the draw picks his
// course: raise soldiers, levy the city, or (any draw past the table) march to war.
enum class ArmamentCourse { Recruit, Levy, War };
constexpr ArmamentCourse kCourseByDraw[] = {
    ArmamentCourse::Recruit, ArmamentCourse::Recruit, ArmamentCourse::Recruit,
    ArmamentCourse::Recruit, ArmamentCourse::Recruit, ArmamentCourse::Recruit,
    ArmamentCourse::Levy,    ArmamentCourse::War,     ArmamentCourse::War,
    ArmamentCourse::Recruit, ArmamentCourse::Recruit, ArmamentCourse::Recruit};

ArmamentCourse CourseOf(int draw) {
    return draw < static_cast<int>(std::size(kCourseByDraw)) ? kCourseByDraw[draw]
                                                             : ArmamentCourse::War;
}

constexpr int kNoTrainingEvery = 4;  // one hero trains each month but every fourth
constexpr int kTrainingDraw = 50;
constexpr int kRecruitPerPoint = 10;  // soldiers = (strength + 10 lv + wit) * this
constexpr size_t kHeroesToMarch = 4;  // a city with fewer heroes sends none to war
constexpr int kFirstWarYear = 180;    // no war before the seventh month of 180
constexpr int kFirstWarMonth = 7;
constexpr size_t kMostAttackers = 10;   // an attack on the player: the ten strongest heroes,
constexpr int kFewestSoldiers = 200;    // each with at least this many soldiers,
constexpr size_t kFewestAttackers = 4;  // at least four of them,
constexpr int kMarchFoodPer50 = 8;      // and 8 food for every 50 soldiers
constexpr int kFleeDraw = 200;  // a defender flees when draw(200) beats the victor's strength

long long TotalSoldiers(const std::vector<Hero>& heroes) {
    long long total = 0;
    for (const auto& h : heroes) total += h.soldiers;
    return total;
}

// The list must not be empty. The result refers into it, so changing the picked hero changes the
// list's own element.
template <class T>
T& Pick(std::vector<T>& list, Rng& rng) {
    return list[static_cast<size_t>(rng.Next(static_cast<int>(list.size())))];
}

}  // namespace

void AIManager::ComputerStatic() {
    interiorThreshold_ = 0;
    diplomacyThreshold_ = 0;
    King king = CurrentKing();
    // Nothing in this step changes the campaign row: its courses share this reading of it.
    stepKing_ = king;
    struct Forget {
        std::optional<King>& king;
        ~Forget() { king.reset(); }
    } forget{stepKing_};
    // A kingdom left without a free ruler (captured in a battle, won over) ends before anyone
    // acts: its heroes no longer serve it anywhere.
    store_.EndRulerlessKingdoms(king.country);
    std::vector<int> ids;
    for (const auto& c : store_.GetCity()) ids.push_back(c.id);
    for (int id : ids) {
        auto found = store_.GetCityDetial(id);
        if (!found) continue;
        City city = *found;
        if (city.country == 0 || city.country == king.country) continue;
        auto ruler = store_.GetCountryKing(city.country);
        if (!ruler) {
            store_.EndKingdomIfRulerless(city.country, king.country);
            continue;
        }
        if (ruler->charcter >= 0 && ruler->charcter <= 4) {
            interiorThreshold_ = kInteriorThreshold[ruler->charcter];
            diplomacyThreshold_ = kDiplomacyThreshold[ruler->charcter];
        }
        city.status = 0;
        city.safeguard = std::clamp(city.safeguard + 1, 0, 100);
        if (city.food < 100) city.food = 500;
        if (city.money < 1000) city.money = 5000;
        if (city.status != found->status || city.safeguard != found->safeguard ||
            city.food != found->food || city.money != found->money)
            store_.UpdateCity(city);

        int c = rng_.Next(100);
        if (c < interiorThreshold_) {
            ComputerTacticInterior(city);
            ComputerTacticHarmonize(city);
        } else if (c < diplomacyThreshold_) {
            ComputerTacticDiplomatism(city);
        } else {
            ComputerTacticArmament(city);
        }
    }
}

void AIManager::ComputerTacticInterior(City& city) {
    int level = CurrentKing().model;
    // A value already at its cap is not written again: the row would not change.
    auto raise = [&](int City::*field, int cap, int gain) {
        int raised = std::min(cap, city.*field + gain);
        if (raised == city.*field) return;
        city.*field = raised;
        store_.UpdateCity(city);
    };
    for (auto hero : store_.GetCityHero(city.id)) {
        switch (rng_.Next(6)) {
            case 0:
                raise(&City::farming, city.maxFarming, DevelopmentGain(level));
                break;
            case 1:
                raise(&City::business, city.maxBusiness, DevelopmentGain(level));
                break;
            case 3:
                raise(&City::loyal, 100, LoyaltyGain(level));
                break;
            default:
                Search(city, hero, false);
                break;
        }
    }
}

void AIManager::ComputerTacticHarmonize(City& city) {
    auto heroes = store_.GetCityHero(city.id);
    // Heroes still in the city: the ones sent away no longer count towards its seven.
    size_t present = heroes.size();
    for (auto& hero : heroes) {
        int k = rng_.Next(7);
        if (k == 5) {
            if (present < 7) continue;
            auto own = store_.GetCity(city.country);
            if (own.size() < 2) continue;
            const City& to = Pick(own, rng_);
            hero.city = to.id;
            store_.UpdateHero(hero);
            if (to.id != city.id) --present;
        } else if (k == 0 && city.safeguard != std::clamp(city.safeguard + 4, 0, 100)) {
            city.safeguard = std::clamp(city.safeguard + 4, 0, 100);
            store_.UpdateCity(city);
        }
    }
}

void AIManager::ComputerTacticDiplomatism(City& city) {
    King king = CurrentKing();
    for (const auto& agent : store_.GetCityHero(city.id)) {
        int k = rng_.Next(8);
        if (k == 0 || k == 1 || k == 2 || k == 6) {
            auto captives = store_.GetCityCaptureHero(city.id);
            if (captives.empty()) continue;
            Hero& captive = Pick(captives, rng_);
            if (k == 0) {
                captive.capture = 0;
                captive.country = city.country;
                captive.action = 1;
                captive.leader = 0;
                captive.soldiers = 800;
                store_.UpdateHero(captive);
            } else if (k == 6) {
                captive.loyal = std::max(0, captive.loyal - 1);
                store_.UpdateHero(captive);
            } else {
                store_.DeleteHero(captive);
            }
            continue;
        }
        if (k < 3 || k > 5) continue;
        // One hero chosen uniformly from all other kingdoms' (without reading the whole list).
        int enemies = store_.CountEnemyHero(city.country);
        if (enemies == 0) continue;
        auto chosen = store_.GetEnemyHeroAt(city.country, rng_.Next(enemies));
        if (!chosen || chosen->leader == 1) continue;
        Hero target = *chosen;
        if (k == 3) {
            if (!DiscordTests(agent, target)) continue;
            target.loyal -= 4;
            if (target.loyal <= 3) target.loyal = 0;
            store_.UpdateHero(target);
        } else if (k == 4) {
            if (!SolicitTests(agent, target)) continue;
            if (target.country == king.country)
                AddMessage(0, 0, target.name.value_or("") + Text("str73"));
            target.country = agent.country;
            target.city = agent.city;
            target.leader = 0;
            store_.UpdateHero(target);
        } else {
            if (!InciteTests(agent, target)) continue;
            if (FoundKingdom(target)) AddMessage(0, 0, target.name.value_or("") + Text("str74"));
        }
    }
}

std::optional<City> AIManager::GetEnemyCity(const City& myCity) {
    std::optional<City> best;
    long long bestSoldiers = 0;
    for (int id : RoundIds(myCity.round)) {
        auto neighbour = store_.GetCityDetial(id);
        if (!neighbour) continue;
        if (neighbour->country == 0) return neighbour;
        if (neighbour->country == myCity.country) continue;
        long long soldiers = store_.CityHeroSoldiers(neighbour->id);
        if (!best || soldiers < bestSoldiers) {
            best = neighbour;
            bestSoldiers = soldiers;
        }
    }
    return best;
}

void AIManager::FindSuccessor(int country) {
    for (auto c : store_.GetCity(country)) {
        auto available = store_.GetCityActionHero(c.id);
        if (available.empty()) {
            c.country = 0;
            store_.UpdateCity(c);
            continue;
        }
        Hero& successor = Pick(available, rng_);
        successor.leader = 1;
        store_.UpdateHero(successor);
        AddMessage(0, 0, successor.name.value_or("") + Text("str79"));
        return;
    }
    // Nobody to succeed: the kingdom ends with its last city.
    store_.EndKingdomIfRulerless(country, CurrentKing().country);
}

void AIManager::ComputerTacticArmament(City& city) {
    King king = CurrentKing();
    int level = king.model;
    auto heroes = store_.GetCityHero(city.id);
    if (king.month % kNoTrainingEvery != 0 && !heroes.empty()) {
        Hero& trainee = Pick(heroes, rng_);
        hero_level::GainExp(trainee, rng_.Next(kTrainingDraw) + TrainingBonus(level));
        store_.UpdateHero(trainee);
    }

    bool tooEarly =
        king.year < kFirstWarYear || (king.year == kFirstWarYear && king.month < kFirstWarMonth);
    // Heroes still in the city: one who marched into a conquered city no longer counts.
    size_t present = heroes.size();
    for (auto& hero : heroes) {
        // Read afresh: an earlier hero's war may have ended this one's kingdom, and writing the
        // old copy back would bring him back into it.
        auto now = store_.GetHero(hero.id);
        if (!now || now->country == 0 || now->capture != 0) continue;
        hero = *now;
        switch (CourseOf(rng_.Next(ArmamentRange(level)))) {
            case ArmamentCourse::Recruit:
                hero.soldiers = (hero.strength + 10 * hero.lv + hero.wit) * kRecruitPerPoint;
                store_.UpdateHero(hero);
                continue;
            case ArmamentCourse::Levy:
                Levy(city, hero);
                continue;
            case ArmamentCourse::War:
                break;
        }
        if (present < kHeroesToMarch || hero.leader == 1 || tooEarly) continue;
        auto target = GetEnemyCity(city);
        if (!target) continue;
        if (target->country == 0) {
            Occupy(*target, hero, "str75");
            --present;
        } else if (target->country == king.country) {
            if (!AttackPlayer(city, hero, *target)) return;
        } else if (Conquer(city, hero, *target)) {
            --present;
        }
    }
}

void AIManager::Levy(City& city, const Hero& hero) {
    city.business /= 2;
    city.loyal /= 2;
    city.farming /= 2;
    int s = hero.wit + hero.strength;
    city.money += s / 3;
    city.food += s / 2;
    store_.UpdateCity(city);
}

void AIManager::Occupy(City& target, Hero& hero, const char* key) {
    target.country = hero.country;
    store_.UpdateCity(target);
    hero.city = target.id;
    store_.UpdateHero(hero);
    AddMessage(0, 0, hero.name.value_or("") + Text(key) + target.name.value_or(""));
}

bool AIManager::AttackPlayer(City& city, Hero& hero, City& target) {
    // Taken without a battle unless one of the player's own heroes stands there.
    const int player = CurrentKing().country;
    auto garrison = store_.GetCityHero(target.id);
    if (std::none_of(garrison.begin(), garrison.end(),
                     [&](const Hero& h) { return h.country == player; })) {
        Occupy(target, hero, "str76");
        return false;
    }
    // An attack on the player becomes a stored battle; any refusal ends this city's armament
    // for the month.
    int sign = TaskMgr::AttackSign(target, city);
    if (TaskMgr::AttackPending(store_, sign, city.id, target.id)) return false;
    auto attackers = store_.GetCityActionHero(city.id);
    if (attackers.empty()) return false;
    std::stable_sort(attackers.begin(), attackers.end(), Hero::MoreSoldiersFirst);
    if (attackers.size() > kMostAttackers) attackers.resize(kMostAttackers);
    std::erase_if(attackers, [](const Hero& a) { return a.soldiers < kFewestSoldiers; });
    if (attackers.size() < kFewestAttackers) return false;
    if (static_cast<long long>(city.food) < TotalSoldiers(attackers) * kMarchFoodPer50 / 50)
        return false;
    BattleData battle;
    battle.attCityId = city.id;
    battle.deffBattle = true;
    battle.attFood = city.food;
    battle.deffCityId = target.id;
    for (const auto& a : attackers) battle.attHeroId.push_back(a.id);
    ActionTask task;
    task.type = TaskType::kDefence;
    task.sign = sign;
    task.data = ToJsonText(battle);
    TaskMgr::AddTask(store_, task);
    city.food = 0;
    store_.UpdateCity(city);
    return true;
}

bool AIManager::Conquer(City& city, Hero& hero, City& target) {
    // Two computer kingdoms: settled at once on food and soldiers.
    auto defenders = store_.GetCityActionHero(target.id);
    if (!(city.food > target.food && store_.CityHeroSoldiers(city.id) > TotalSoldiers(defenders)))
        return false;
    int defeated = target.country;
    Occupy(target, hero, "str77");

    // The refuge is the defeated kingdom's first city still held: a succession may release the
    // one chosen before, and nobody flees into a city the kingdom no longer holds.
    auto refugeNow = [&]() -> std::optional<City> {
        for (const auto& other : store_.GetCity())
            if (other.country == defeated) return other;
        return std::nullopt;
    };
    std::vector<Hero> taken;
    for (auto& d : defenders) {
        int m = rng_.Next(kFleeDraw);
        std::optional<City> refuge = refugeNow();
        if (refuge && m > hero.strength) {
            // Written at once: a succession sought next counts those who fled there.
            d.city = refuge->id;
            store_.UpdateHero(d);
            continue;
        }
        if (d.leader == 1) {
            d.leader = 0;
            AddMessage(0, 0, d.name.value_or("") + Text("str78"));
            FindSuccessor(defeated);
        }
        d.country = hero.country;
        taken.push_back(d);
    }
    store_.UpDateHeros(taken);
    store_.EndKingdomIfRulerless(defeated, CurrentKing().country);
    return true;
}
