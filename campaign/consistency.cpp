// The facts every month must keep (tavrosk sim --check).
#include "campaign/consistency.h"

#include <map>

// Every check runs even after one has failed, so a single call lists all the breaches it finds; an
// empty result means the month passed.
std::vector<std::string> CheckConsistency(DataService& store) {
    std::vector<std::string> faults;
    auto running = store.GetKing();
    // With no king record the player is kingdom 0. That number is kept out of citiesOf and
    // heroesOf, so the successor exception below then applies to nobody.
    int player = running ? running->country : 0;
    auto cities = store.GetCity();
    std::map<int, bool> cityIds;
    for (const auto& c : cities) cityIds[c.id] = true;
    for (const auto& c : cities) {
        std::string n = "city " + std::to_string(c.id);
        if (c.loyal < 0 || c.loyal > 100) faults.push_back(n + " loyal " + std::to_string(c.loyal));
        if (c.safeguard < 0 || c.safeguard > 100)
            faults.push_back(n + " safeguard " + std::to_string(c.safeguard));
        if (c.population < 0 || c.farming < 0 || c.business < 0 || c.money < 0 || c.food < 0 ||
            c.soldiers < 0)
            faults.push_back(n + " has a negative stock");
        if (c.status < 0 || c.status > 4)
            faults.push_back(n + " status " + std::to_string(c.status));
    }
    std::map<int, int> cityCountry;
    std::map<int, int> citiesOf;  // kingdom -> cities owned
    for (const auto& c : cities) {
        cityCountry[c.id] = c.country;
        if (c.country != 0) citiesOf[c.country] += 1;
    }
    // The maps count different heroes: rulersAnyState includes captive rulers, while freeRulers
    // and heroesOf leave captives out.
    std::map<int, int> freeRulers, rulersAnyState, heroesOf;
    for (const auto& h : store.GetHeros()) {
        std::string n = "hero " + std::to_string(h.id);
        if (h.city != 0 && !cityIds.count(h.city))
            faults.push_back(n + " is in missing city " + std::to_string(h.city));
        if (h.ap < 0 || h.ap > 100) faults.push_back(n + " ap " + std::to_string(h.ap));
        if (h.soldiers < 0) faults.push_back(n + " soldiers " + std::to_string(h.soldiers));
        // This and the checks above it come before the skip below, so they cover captives and
        // heroes without a kingdom too.
        if (h.action != 1) faults.push_back(n + " not refreshed");
        if (h.leader == 1 && h.country == 0) faults.push_back(n + " rules no kingdom");
        if (h.leader == 1 && h.country != 0) rulersAnyState[h.country] += 1;
        if (h.capture != 0 || h.country == 0) continue;
        heroesOf[h.country] += 1;
        if (h.leader == 1) freeRulers[h.country] += 1;
        // A free hero of a kingdom stands in one of its cities (a ruler may stand in none).
        auto where = cityCountry.find(h.city);
        // A hero in a missing city finds no entry here, so he is reported twice: once for the
        // missing city and once for standing outside his kingdom.
        bool inOwnCity = where != cityCountry.end() && where->second == h.country;
        if (!inOwnCity && !(h.leader == 1 && h.city == 0))
            faults.push_back(
                n + " of kingdom " + std::to_string(h.country) + " stands in " +
                (h.city == 0 ? std::string("no city")
                             : "city " + std::to_string(h.city) + " of kingdom " +
                                   std::to_string(where == cityCountry.end() ? 0 : where->second)));
    }
    // The union of both key sets: a kingdom with no city but one free hero still needs a ruler,
    // while one whose heroes are all captives and which owns no city is not checked.
    std::map<int, bool> kingdoms;
    for (const auto& [k, n] : citiesOf) kingdoms[k] = true;
    for (const auto& [k, n] : heroesOf) kingdoms[k] = true;
    for (const auto& [k, present] : kingdoms) {
        // The player's kingdom may wait for a successor while its ruler is a prisoner.
        if (k == player && freeRulers[k] == 0) continue;
        // Indexing adds a 0 for a kingdom without an entry, so a missing ruler is reported as "has
        // 0 free rulers". The player is excused only at 0; two free rulers are still a fault.
        if (freeRulers[k] != 1)
            faults.push_back("kingdom " + std::to_string(k) + " has " +
                             std::to_string(freeRulers[k]) + " free rulers");
    }
    // One free and one captive ruler pass the check above, but count as 2 here.
    for (const auto& [k, n] : rulersAnyState)
        if (n > 1)
            faults.push_back("kingdom " + std::to_string(k) + " has " + std::to_string(n) +
                             " rulers");
    // SQLite gives the single row "ok" for a sound database, so the count of other rows is 0.
    auto integrity = store.Db().ScalarInt(
        "select count(*) from pragma_integrity_check where integrity_check <> 'ok'");
    if (integrity.value_or(0) != 0) faults.push_back("integrity_check failed");
    return faults;
}
