/*
 * Builds the register from the store and sorts it afterwards without reading the store again.
 * HeroRegister appends three groups in turn, own heroes, other kingdoms and wanderers; Seen fills
 * the outward figures for all of them, and the hidden ones are set for own heroes alone. The last
 * step numbers the rows, and SortRegister relies on those numbers to settle ties, so it needs rows
 * that HeroRegister has finished.
 */
#include "commands/rules/hero_register.h"

#include <algorithm>
#include <map>
#include <set>

namespace commands {

namespace {

RegisterRow Seen(const Hero& h, RegisterGroup group, const std::map<int, std::string>& cities) {
    RegisterRow r;
    r.id = h.id;
    r.imgid = h.imgid;
    r.name = h.name.value_or("");
    r.group = group;
    r.country = h.country;
    r.leader = h.leader == 1;
    if (auto it = cities.find(h.city); it != cities.end()) r.city = it->second;
    r.arm = h.arm;
    r.lv = h.lv;
    r.soldiers = h.soldiers;
    return r;
}

std::optional<int> Figure(const RegisterRow& r, RegisterSort key) {
    switch (key) {
        case RegisterSort::Strength:
            return r.strength;
        case RegisterSort::Wit:
            return r.wit;
        case RegisterSort::Soldiers:
            return r.soldiers;
        case RegisterSort::Level:
            return r.lv;
    }
    return std::nullopt;
}

}  // namespace

std::vector<RegisterRow> HeroRegister(DataService& store) {
    std::vector<RegisterRow> rows;
    auto king = store.GetKing();
    if (!king) return rows;
    std::map<int, std::string> cities;
    std::set<int> ours;
    for (const City& c : store.GetCity()) {
        cities[c.id] = c.name.value_or("");
        if (c.country == king->country) ours.insert(c.id);
    }

    std::vector<Hero> own = store.GetCountryHero(king->country);
    // The stable partition moves the ruler to the front and leaves the rest in the order the store
    // returned them.
    std::stable_partition(own.begin(), own.end(), [](const Hero& h) { return h.leader == 1; });
    for (const Hero& h : own) {
        RegisterRow r = Seen(h, RegisterGroup::Own, cities);
        r.strength = h.strength;
        r.wit = h.wit;
        r.loyal = h.loyal;
        r.ap = h.ap;
        r.exp = h.exp;
        HeroDetial d = store.GetHeroDetial(h);
        r.equip1 = d.equip1 ? d.equip1->name.value_or("") : "";
        r.equip2 = d.equip2 ? d.equip2->name.value_or("") : "";
        rows.push_back(std::move(r));
    }

    // Other kingdoms in the order of their rulers; one whose ruler is gone comes last.
    std::map<int, size_t> kingdomOrder;
    std::map<int, std::string> rulers;
    for (const Hero& ruler : store.GetLeader())
        if (ruler.country != king->country && !rulers.count(ruler.country)) {
            // The right side is evaluated before operator[] inserts the key, so the first kingdom
            // gets 0, the second 1.
            kingdomOrder[ruler.country] = kingdomOrder.size();
            rulers[ruler.country] = ruler.name.value_or("");
        }
    std::vector<Hero> others = store.GetEnemyHero(king->country);
    auto rank = [&](const Hero& h) {
        auto it = kingdomOrder.find(h.country);
        // With two ruled kingdoms ranked 0 and 1, a hero of a rulerless one gets 2 and sorts
        // behind both; the country comparison below then keeps several rulerless kingdoms apart.
        return it == kingdomOrder.end() ? kingdomOrder.size() : it->second;
    };
    std::sort(others.begin(), others.end(), [&](const Hero& a, const Hero& b) {
        if (rank(a) != rank(b)) return rank(a) < rank(b);
        if (a.country != b.country) return a.country < b.country;
        return a.id < b.id;
    });
    for (const Hero& h : others) {
        RegisterRow r = Seen(h, RegisterGroup::OtherKingdom, cities);
        if (auto it = rulers.find(h.country); it != rulers.end()) r.ruler = it->second;
        rows.push_back(std::move(r));
    }

    // A std::set runs in ascending order, which puts the wanderers in city id order.
    for (int city : ours) {
        std::vector<Hero> wanderers = store.GetCityVagrancyHero(city);
        std::sort(wanderers.begin(), wanderers.end(),
                  [](const Hero& a, const Hero& b) { return a.id < b.id; });
        for (const Hero& h : wanderers) rows.push_back(Seen(h, RegisterGroup::Wanderer, cities));
    }

    for (size_t i = 0; i < rows.size(); ++i) rows[i].order = static_cast<int>(i);
    return rows;
}

void SortRegister(std::vector<RegisterRow>& rows, RegisterSort key) {
    std::sort(rows.begin(), rows.end(), [key](const RegisterRow& a, const RegisterRow& b) {
        std::optional<int> x = Figure(a, key), y = Figure(b, key);
        // A row with the figure beats one without; when both lack it, the comparison falls through
        // to the first order. std::sort is not stable, so the order field is what makes ties
        // repeatable.
        if (x.has_value() != y.has_value()) return x.has_value();
        if (x && *x != *y) return *x > *y;
        return a.order < b.order;
    });
}

}  // namespace commands
