#pragma once
// The hero register: every hero the player can know of, as he may read him. His own heroes show
// every figure; the heroes of other kingdoms only what an envoy sees from outside (ruler, city,
// arm, level, soldiers); wanderers appear once they stand in one of his cities, where his
// officials come across them. Prisoners on either side are not listed (the captive orders list
// the ones he holds).

#include <optional>
#include <string>
#include <vector>

#include "data/data_service.h"

namespace commands {

enum class RegisterGroup { Own, OtherKingdom, Wanderer };
enum class RegisterSort { Strength, Wit, Soldiers, Level };

// One row. A figure the player may not read is absent, so no screen can show it.
struct RegisterRow {
    int order = 0;  // place in the first order
    int id = 0;
    int imgid = 0;
    std::string name;
    RegisterGroup group = RegisterGroup::Own;
    int country = 0;
    bool leader = false;
    std::string ruler;  // the ruler of his kingdom (other kingdoms); empty when it has none
    std::string city;   // the city he stands in
    int arm = 0;
    int lv = 0;
    int soldiers = 0;
    std::optional<int> strength, wit, loyal, ap, exp;
    // The player's own heroes: the worn equipment's names (empty = none).
    std::optional<std::string> equip1, equip2;
};

// The register in its first order: the player's heroes (ruler first, then by strength), then
// the other kingdoms in the store's order of rulers, each by hero id, then the wanderers by city
// and id. Empty without a running campaign.
std::vector<RegisterRow> HeroRegister(DataService& store);

// Sorts by `key`, highest first; ties go in the first order, whatever order the rows came in. A row
// whose figure is hidden goes after every row that shows it, in the first order, so the order tells
// nothing about it.
void SortRegister(std::vector<RegisterRow>& rows, RegisterSort key);

}  // namespace commands
