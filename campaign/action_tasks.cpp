// Deferred actions resolved by the monthly turn, the search, and the two kinds of message.
#include <algorithm>
#include <iostream>

#include "campaign/ai_manager.h"
#include "campaign/task_mgr.h"
#include "framework/localization_manager.h"

namespace {

// The list must not be empty, since its size bounds the draw. The result refers into the list, so
// callers copy it if they need it longer.
template <class T>
T& Pick(std::vector<T>& list, Rng& rng) {
    return list[static_cast<size_t>(rng.Next(static_cast<int>(list.size())))];
}

// Threshold of a scheme's third test by a 0..4 value; any other value falls back to the first
// test's number.
int ByTable(const int (&table)[5], int index, int fallback) {
    return index >= 0 && index <= 4 ? table[index] : fallback;
}

}  // namespace

// Type 0 is stored every time; for any other type a hero has one waiting message at most, and a
// later one is dropped while the first is still stored.
void AIManager::AddMessage(int heroId, int type, const std::string& content) {
    if (type != 0 && store_.GetMessageTask(heroId, type)) return;
    MessageTask task;
    task.heroid = heroId;
    task.type = type;
    task.data = content;
    store_.AddMessageTask(task);
}

// Writes a dated Message row rather than a MessageTask. The date is the campaign's current month,
// and the name stays unset when the hero is not found.
void AIManager::AddMessage(int heroId, const std::string& data) {
    King king = CurrentKing();
    Message m;
    m.heroid = heroId;
    m.data = data;
    m.date = LocalizationManager::GetInstance().Format(
        "yearMonth", {std::to_string(king.year), std::to_string(king.month)});
    if (auto hero = store_.GetHero(heroId)) m.name = hero->name;
    store_.AddMessage(m);
}

// Each handler removes its own task, while types that fall to the default stay stored. Handlers
// parse the payload before they change anything, so a JsonError leaves no half-done action behind.
// Other exceptions pass through and end the month before its commit.
void AIManager::DoActionTask() {
    for (const auto& task : store_.GetActionTask()) {
        try {
            switch (task.type) {
                case TaskType::kPlunder:
                    Plunder(task);
                    break;
                case TaskType::kSearch:
                    SearchTask(task);
                    break;
                case TaskType::kDiscord:
                    Discord(task);
                    break;
                case TaskType::kSolicit:
                    Solicit(task);
                    break;
                case TaskType::kIncite:
                    Incite(task);
                    break;
                case TaskType::kCapitulate:
                    Capitulate(task);
                    break;
                case TaskType::kPersuade:
                    Persuade(task);
                    break;
                case TaskType::kTransport:
                    TransportGoods(task);
                    break;
                default:
                    break;  // battles and the ruler's loss wait for the map screen
            }
        } catch (const db::JsonError& e) {
            // A payload nobody can read would stop every later month; drop it.
            std::cerr << "tavrosk: dropped action task " << task.id << " of type " << task.type
                      << ": " << e.what() << "\n";
            store_.DeleteActionTask(task);
        }
    }
}

void AIManager::Plunder(const ActionTask& task) {
    auto data = TaskMgr::DataFromText(task.data.value_or(""));
    auto hero = store_.GetHero(data.heroId);
    auto city = store_.GetCityDetial(data.cityId);
    if (hero && city) {
        city->business /= 2;
        city->loyal /= 2;
        city->farming /= 2;
        // With wit 80 and strength 70 the sum is 150, which brings 75 food and 50 money.
        int s = hero->wit + hero->strength;
        int food = s / 2;
        int money = s / 3;
        city->food += food;
        city->money += money;
        store_.UpdateCity(*city);
        AddMessage(
            hero->id, 41,
            Text("str90") + std::to_string(food) + "   " + Text("str91") + std::to_string(money));
    }
    store_.DeleteActionTask(task);
}

void AIManager::SearchTask(const ActionTask& task) {
    auto data = TaskMgr::DataFromText(task.data.value_or(""));
    auto hero = store_.GetHero(data.heroId);
    auto city = store_.GetCityDetial(data.cityId);
    // Passing true also means that equipment found stays in the city's store instead of being put
    // on by the hero.
    if (hero && city) Search(*city, *hero, true);
    store_.DeleteActionTask(task);
}

// Three draws must all pass, and the first failure ends the test without using further draws. With
// wit 80 against 60 the first limit is 70, so draws 0 to 70 pass; loyalty 90 then lets only 90 to
// 99 through, and loyalty 100 lets none. The last limit depends on the target's capture value.
bool AIManager::DiscordTests(const Hero& ours, const Hero& target) {
    static constexpr int kByCapture[5] = {50, 30, 40, 30, 5};
    int first = ours.wit - target.wit + 50;
    if (!(rng_.Next(100) <= first)) return false;
    if (!(rng_.Next(100) >= target.loyal)) return false;
    return rng_.Next(100) <= ByTable(kByCapture, target.capture, first);
}

// Runs like DiscordTests but looks up the third limit by charcter, and adds a fourth draw that
// passes on 0 to 20, about one in five.
bool AIManager::SolicitTests(const Hero& ours, const Hero& target) {
    static constexpr int kByCharacter[5] = {15, 40, 30, 20, 5};
    int first = ours.wit - target.wit + 50;
    if (!(rng_.Next(100) <= first)) return false;
    if (!(rng_.Next(100) >= target.loyal)) return false;
    if (!(rng_.Next(100) <= ByTable(kByCharacter, target.charcter, first))) return false;
    return rng_.Next(100) <= 20;
}

// Easier than soliciting: the first limit is 10 higher, and the fourth draw passes on 0 to 80.
bool AIManager::InciteTests(const Hero& ours, const Hero& target) {
    static constexpr int kByCharacter[5] = {30, 10, 20, 60, 5};
    int first = ours.wit - target.wit + 60;
    if (!(rng_.Next(100) <= first)) return false;
    if (!(rng_.Next(100) >= target.loyal)) return false;
    if (!(rng_.Next(100) <= ByTable(kByCharacter, target.charcter, first))) return false;
    return rng_.Next(100) <= 80;
}

int AIManager::NewKingdomNumber() {
    // Above every kingdom number still in use, not only the rulers': a kingdom whose ruler is
    // gone may still own cities and heroes, and the player's ruler may be a prisoner.
    int highest = CurrentKing().country;
    for (const auto& h : store_.GetHeros()) highest = std::max(highest, h.country);
    for (const auto& c : store_.GetCity()) highest = std::max(highest, c.country);
    return highest + 1;
}

bool AIManager::FoundKingdom(Hero& target) {
    int k = NewKingdomNumber();
    auto heroes = store_.GetCityHero(target.city);
    // Checked before any write, so a refusal leaves the store as it was.
    for (const auto& h : heroes)
        if (h.leader == 1) return false;
    for (auto& h : heroes) h.country = k;
    store_.UpDateHeros(heroes);
    // The target is a separate copy from the list above. It must be written after the list, or the
    // list's older row for the same hero would overwrite the new leader and loyal values.
    target.country = k;
    target.leader = 1;
    target.loyal = 100;
    store_.UpdateHero(target);
    if (auto city = store_.GetCityDetial(target.city)) {
        city->country = k;
        store_.UpdateCity(*city);
    }
    return true;
}

// A scheme's task is used up whatever comes of it; the two heroes are read afresh.
std::pair<std::optional<Hero>, std::optional<Hero>> AIManager::TakeScheme(const ActionTask& task) {
    // Parsing comes before the delete: if it throws, the task is still stored and DoActionTask
    // drops it with a log line.
    auto data = TaskMgr::EnemyDataFromText(task.data.value_or(""));
    store_.DeleteActionTask(task);
    return {store_.GetHero(data.heroId), store_.GetHero(data.enemyHeroId)};
}

void AIManager::Discord(const ActionTask& task) {
    auto [ours, target] = TakeScheme(task);
    if (!ours || !target) return;
    std::string name = target->name.value_or("");
    if (!DiscordTests(*ours, *target)) {
        AddMessage(ours->id, 130,
                   LocalizationManager::GetInstance().Format("discordFailed", {name}));
        return;
    }
    target->loyal -= 4;
    // Small remainders fall to zero: loyalty 7 becomes 3 and then 0, while 8 stays at 4.
    if (target->loyal <= 3) target->loyal = 0;
    store_.UpdateHero(*target);
    AddMessage(ours->id, 131, LocalizationManager::GetInstance().Format("discordDone", {name}));
}

void AIManager::Solicit(const ActionTask& task) {
    auto [ours, target] = TakeScheme(task);
    // The target may have joined our side since the order was given; the task then ends without a
    // message.
    if (!ours || !target || ours->country == target->country) return;
    if (!SolicitTests(*ours, *target)) {
        AddMessage(target->id, 140, Text("str92"));
        return;
    }
    // Kept before the country is overwritten, because the check for a rulerless kingdom needs the
    // old number. That check also has to follow UpdateHero to see the hero gone.
    int former = target->country;
    target->country = ours->country;
    target->city = ours->city;
    target->leader = 0;  // a ruler who changes sides is a ruler no more
    store_.UpdateHero(*target);
    // Won over with its ruler, the kingdom has none left and ends.
    store_.EndKingdomIfRulerless(former, CurrentKing().country);
    AddMessage(target->id, 141, Text("str93"));
}

void AIManager::Incite(const ActionTask& task) {
    auto [ours, target] = TakeScheme(task);
    if (!ours || !target) return;
    // FoundKingdom runs only after the tests pass, and it changes the store only when it returns
    // true. Both kinds of failure give the same message.
    if (!InciteTests(*ours, *target) || !FoundKingdom(*target)) {
        AddMessage(ours->id, 150, Text("str94"));
        return;
    }
    AddMessage(0, 0, target->name.value_or("") + Text("str95"));
}

void AIManager::Capitulate(const ActionTask& task) {
    auto [ours, target] = TakeScheme(task);
    if (!ours || !target || ours->country == target->country) return;
    auto cities = store_.GetCity(target->country);
    auto heroes = store_.GetCountryHero(target->country);
    // The order of the conditions matters to the random sequence: no draw is made unless the
    // kingdom has exactly one city. The draw itself passes one time in ten.
    bool success =
        cities.size() == 1 && rng_.Next(100) < 10 && heroes.size() <= 2 && ours->wit > target->wit;
    if (!success) {
        AddMessage(target->id, 160, Text("str97"));
        return;
    }
    for (auto& c : cities) c.country = ours->country;
    for (auto& h : heroes) {
        h.country = ours->country;
        h.leader = 0;  // the player's kingdom keeps its one ruler
    }
    store_.UpdateCitys(cities);
    store_.UpDateHeros(heroes);
    AddMessage(target->id, 161, Text("str96"));
}

void AIManager::Persuade(const ActionTask& task) {
    auto [ours, target] = TakeScheme(task);
    // Only a hero who is still a captive can be persuaded; one freed in the meantime just uses up
    // the task.
    if (!ours || !target || target->capture == 0) return;
    int d = rng_.Next(100);
    // A captive at least our equal in both wit and strength refuses while loyalty is above 19.
    // Otherwise only draws 0 to 4 win him over, except that loyalty 0 agrees on any draw.
    bool refuses =
        (target->wit >= ours->wit && target->strength >= ours->strength && target->loyal > 19) ||
        (d >= 5 && target->loyal != 0);
    if (refuses) {
        // On draws 51 to 99 a refusal still costs 0 to 4 loyalty, so repeated attempts can wear a
        // captive down to 0, where he agrees.
        if (rng_.Next(100) >= 51) {
            target->loyal = std::max(0, target->loyal - rng_.Next(5));
            store_.UpdateHero(*target);
        }
        AddMessage(target->id, 180, Text("str99"));
        return;
    }
    target->capture = 0;
    target->country = ours->country;
    target->leader = 0;
    store_.UpdateHero(*target);
    AddMessage(target->id, 181, Text("str98"));
}

void AIManager::TransportGoods(const ActionTask& task) {
    auto t = TaskMgr::TransportFromText(task.data.value_or(""));
    // Removed before the outcome is known, so a transport is tried once, even when the hero or the
    // destination no longer exists.
    store_.DeleteActionTask(task);
    auto hero = store_.GetHero(t.heroId);
    auto destination = store_.GetCityDetial(t.endCityId);
    if (!hero || !destination) return;
    // Strength 60 arrives on 60 of 90 draws; from 90 upwards the goods get through on every draw.
    if (rng_.Next(90) < hero->strength) {
        destination->food += t.transportFood;
        destination->soldiers += t.transportSolders;
        destination->money += t.transportMoney;
        store_.UpdateCity(*destination);
        AddMessage(hero->id, 191, Text("str100"));
    } else {
        AddMessage(hero->id, 190, Text("str101"));
    }
}

// One draw of four picks the outcome: 0 finds nothing, 2 money, 3 food, and 1 goes on to equipment
// or a wandering hero. The city and hero passed in are changed along with their stored rows.
void AIManager::Search(City& city, Hero& hero, bool addMessage) {
    auto failed = [&] {
        // A failure is told through the dated Message, while finds use message tasks of type 111.
        if (addMessage) AddMessage(hero.id, Text("str87"));
    };
    int k = rng_.Next(4);
    if (k == 0) {
        failed();
        return;
    }
    if (k == 2 || k == 3) {
        // Wit 80 gives 10 to 169.
        int g = rng_.Next(2 * hero.wit) + 10;
        if (k == 2) {
            city.money += g;
        } else {
            city.food += g;
        }
        store_.UpdateCity(city);
        if (addMessage)
            AddMessage(hero.id, 111, Text(k == 2 ? "str88" : "str89") + std::to_string(g));
        return;
    }
    // One draw decides twice: it must be below the hero's wit, and then odd means equipment and
    // even a wandering hero. With wit 80, 80 of 150 draws pass, half of them odd.
    int a = rng_.Next(150);
    if (a >= hero.wit) {
        failed();
        return;
    }
    if (a % 2 == 1) {
        auto equips = store_.GetEquips();
        if (equips.empty()) return;
        Equip equip = Pick(equips, rng_);
        // A pecent of 30 lets draws 0 to 29 keep the piece.
        if (rng_.Next(100) >= equip.pecent) {
            failed();
            return;
        }
        CityEquip piece;
        piece.city = city.id;
        piece.equip = equip.id;
        store_.AddCityEquip(piece);
        if (addMessage) {
            AddMessage(
                hero.id, 111,
                LocalizationManager::GetInstance().Format("equipFound", {equip.name.value_or("")}));
            return;
        }
        bool worn = false;
        // Only an empty slot is filled. The bonus is added to the hero's own wit or strength, so
        // it is part of the stored value from then on.
        if (equip.type == 1 && hero.equip1 == 0) {
            hero.equip1 = equip.id;
            hero.wit += equip.add;
            worn = true;
        } else if (equip.type == 2 && hero.equip2 == 0) {
            hero.equip2 = equip.id;
            hero.strength += equip.add;
            worn = true;
        }
        if (!worn) return;
        store_.UpdateHero(hero);
        // The worn piece leaves the city's store. The break removes a single row, since the city
        // may hold several pieces of the same equipment.
        for (const auto& row : store_.GetCityEquips(city.id)) {
            if (row.equip == equip.id) {
                store_.DeleteCityEquip(row);
                break;
            }
        }
        return;
    }
    auto candidates = store_.GetCityVagrancyHero(city.id);
    // For city 0 the second list would be the same as the first and would enter every candidate
    // twice.
    if (city.id != 0) {
        auto nowhere = store_.GetCityVagrancyHero(0);
        candidates.insert(candidates.end(), nowhere.begin(), nowhere.end());
    }
    if (candidates.empty()) {
        failed();
        return;
    }
    Hero candidate = Pick(candidates, rng_);
    const char* key = nullptr;
    // A candidate whose finder is this hero joins without a draw, and one with another finder
    // refuses. With no finder, wit 80 succeeds on 80 of 110 draws.
    if (candidate.finder == hero.id) {
        key = "str85";
    } else if (candidate.finder != 0) {
        failed();
        return;
    } else if (rng_.Next(110) < hero.wit) {
        key = "str86";
        candidate.leader = 0;
    } else {
        failed();
        return;
    }
    candidate.country = hero.country;
    // The newcomer goes to the searching hero's own city and starts with loyalty 70 to 99.
    candidate.city = hero.city;
    candidate.loyal = 70 + rng_.Next(30);
    store_.UpdateHero(candidate);
    if (addMessage) AddMessage(hero.id, 111, Text(key) + candidate.name.value_or(""));
}
