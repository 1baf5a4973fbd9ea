#pragma once
// Schemes against the heroes of other kingdoms: the lists the player picks a target from, and the
// task each scheme leaves for the month's end, where its outcome is drawn.

#include <string>
#include <vector>

#include "commands/rules/command_result.h"
#include "data/data_service.h"
#include "data/records.h"

namespace commands {

// A row of the enemy hero list. Only id, imgid, name, leader, arm and lv of the hero are filled.
struct EnemyHero : Hero {
    std::string monarch;  // the ruler the row is listed under
};

// The four schemes, by the list's ActionType.
enum SchemeKind { kDiscord = 1, kSolicit = 2, kIncite = 3, kCapitulate = 4 };
// The task type a scheme leaves (13 to 16); 0 for any other value.
int SchemeTaskType(int actionType);

// Every free hero of another kingdom that has a ruler, grouped by ruler in the store's order of
// rulers, each row naming his ruler. The ruler himself, when free, is a row of his own kingdom.
std::vector<EnemyHero> EnemyHeroList(DataService& store);
// Every ruler of another kingdom, captive or not, each listed under `rulerText` (the text of
// "str129").
std::vector<EnemyHero> EnemyLeaderHeroList(DataService& store, const std::string& rulerText);

// The scheme's task (type by ActionType, payload the acting hero and the target, sign 0) is
// stored and the acting hero used up; tip "str103". Nothing about the target changes now.
CommandResult LeaveScheme(DataService& store, int actionType, int heroId, int enemyHeroId);

}  // namespace commands
