#pragma once
// The texts the order dialogs draw from the figures of commands/order_figures.h, each built from
// the language files' patterns ("{0}", "{1}", ... stand for the figures).

#include <initializer_list>
#include <string>
#include <vector>

#include "commands/rules/order_figures.h"

namespace commands {

// The pattern with "{0}", "{1}", ... replaced by the arguments in turn.
std::string Fill(std::string pattern, std::initializer_list<std::string> args);

// The march food dialog's two lines: the days fed, and how far the defenders are (with the
// warning when the food is short; empty when no distance is known).
std::string FoodDaysText(const FoodPlan& plan);
std::string ReachText(const FoodPlan& plan);

// The question before a march is stored, one line a figure.
std::string MarchConfirmText(const MarchOutlook& target, const FoodPlan& plan);
// The question before a transport is stored.
std::string TransportConfirmText(const std::string& cityName, int money, int food, int soldiers);

// "50金·8体力" (what is free left out).
std::string CostText(const OrderCost& cost);

// The chosen heroes of a march or a defence: "已选 3/10：a、b、c".
std::string ChosenText(const std::vector<std::string>& names, int max);

// The attacking force of a defence: a header line and one "name·arm soldiers" a hero.
std::string AttackersText(const std::vector<Hero>& attackers);

// The arm's name ("str28" to "str33"); empty for another arm.
std::string ArmName(int arm);

// The summary of an all-heroes order: who did it, who could not, and what changed in the city.
std::string SummaryText(const std::string& orderName, const AllHeroesSummary& summary);

}  // namespace commands
