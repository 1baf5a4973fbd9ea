/*
 * Builds the dialogs' sentences from figures that order_figures.h has already worked out. Patterns
 * are looked up by key, filled with numbers and names by Fill and strung together by Join, which
 * leaves empty pieces out. FoodDaysText and ReachText serve the food dialog and also
 * MarchConfirmText, which first narrows the plan to the chosen target.
 */
#include "commands/rules/order_texts.h"

#include "battle/battle_flow.h"
#include "framework/localization_manager.h"

namespace commands {

namespace {

std::string T(const std::string& key) {
    return LocalizationManager::GetInstance().Text(key);
}
std::string N(int v) {
    return std::to_string(v);
}

std::string Join(const std::vector<std::string>& parts, const std::string& sep) {
    std::string s;
    for (const std::string& p : parts) {
        // Skipping empty parts also skips their separator, so a caller can pass an empty ReachText
        // or hero list without leaving a blank line.
        if (p.empty()) continue;
        if (!s.empty()) s += sep;
        s += p;
    }
    return s;
}

std::string Signed(int v) {
    return v > 0 ? "+" + N(v) : N(v);
}

}  // namespace

std::string Fill(std::string pattern, std::initializer_list<std::string> args) {
    int i = 0;
    for (const std::string& a : args) {
        std::string mark = "{" + N(i++) + "}";
        // The search goes on after the inserted text, so an argument that contains its own mark
        // cannot loop forever. "{0}/{1}" with 3 and 10 gives "3/10".
        for (size_t at = pattern.find(mark); at != std::string::npos;
             at = pattern.find(mark, at + a.size()))
            pattern.replace(at, mark.size(), a);
    }
    return pattern;
}

std::string FoodDaysText(const FoodPlan& plan) {
    bool full = plan.days >= BattleFlow::kDayLimit;
    return Fill(T(full ? "marchFoodFull" : "marchFoodDays"),
                {N(plan.days), N(plan.soldiers), N(plan.perDay)});
}

std::string ReachText(const FoodPlan& plan) {
    if (!plan.nearest) return "";
    // The shortage is told before any range of distances: a nearest target at 2 days with too
    // little food reports 2 and the 2 + 3 = 5 days needed.
    if (plan.shortOfFood)
        return Fill(T("marchFoodShort"), {N(*plan.nearest), N(FoodDaysNeeded(*plan.nearest))});
    if (!plan.farthest || *plan.farthest == *plan.nearest)
        return Fill(T("marchReachOne"), {N(*plan.nearest)});
    return Fill(T("marchReachRange"), {N(*plan.nearest), N(*plan.farthest)});
}

std::string MarchConfirmText(const MarchOutlook& target, const FoodPlan& plan) {
    std::vector<std::string> lines{Fill(T("marchConfirm"), {target.name})};
    if (!target.battle) {
        lines.push_back(T("marchConfirmEmpty"));
        return Join(lines, "\n");
    }
    lines.push_back(
        Fill(T("marchConfirmDefenders"), {N(target.defenders), N(target.defenderSoldiers)}));
    lines.push_back(FoodDaysText(plan));
    // The plan covers all reachable targets, so the copy takes this target's distance and judges
    // the food anew: 5 days of food pass for a nearest target at 2 but fall short for this one at
    // 6. Equal nearest and farthest make ReachText choose the single-distance pattern.
    FoodPlan one = plan;
    one.nearest = one.farthest = target.reachDays;
    one.shortOfFood = FoodTooShort(plan.days, target.reachDays);
    lines.push_back(ReachText(one));
    return Join(lines, "\n");
}

std::string TransportConfirmText(const std::string& cityName, int money, int food, int soldiers) {
    return Fill(T("transportConfirm"), {cityName}) + "\n" +
           Fill(T("transportConfirmGoods"), {N(money), N(food), N(soldiers)});
}

std::string CostText(const OrderCost& cost) {
    std::vector<std::string> parts;
    if (cost.money > 0) parts.push_back(Fill(T("costMoney"), {N(cost.money)}));
    if (cost.ap > 0) parts.push_back(Fill(T("costAp"), {N(cost.ap)}));
    if (parts.empty()) parts.push_back(T("costFree"));
    return Join(parts, T("costSep"));
}

std::string ChosenText(const std::vector<std::string>& names, int max) {
    if (names.empty()) return Fill(T("chosenNone"), {N(max)});
    return Fill(T("chosenCount"),
                {N(static_cast<int>(names.size())), N(max), Join(names, T("listSep"))});
}

std::string ArmName(int arm) {
    // Arm 1 reads "str28" and arm 6 "str33"; without the limits arm 0 would read "str27", a label
    // of the conscription dialog.
    if (arm < 1 || arm > 6) return "";
    return T("str" + N(27 + arm));
}

std::string AttackersText(const std::vector<Hero>& attackers) {
    std::vector<std::string> items;
    items.reserve(attackers.size());
    for (const Hero& h : attackers)
        items.push_back(
            Fill(T("defenceAttacker"), {h.name.value_or(""), ArmName(h.arm), N(h.soldiers)}));
    return Fill(T("defenceAttackers"),
                {N(static_cast<int>(attackers.size())), N(SoldiersOf(attackers))}) +
           "\n" + Join(items, "  ");
}

std::string SummaryText(const std::string& orderName, const AllHeroesSummary& summary) {
    std::vector<std::string> lines{
        Fill(T("allHeroesDone"), {orderName, N(static_cast<int>(summary.heroes.size()))})};
    for (const CityDelta& d : summary.city)
        lines.push_back(Fill(T("allHeroesDelta"),
                             {T(d.key), N(d.before), N(d.after), Signed(d.after - d.before)}));
    std::vector<std::string> heroes;
    for (const HeroLine& h : summary.heroes)
        heroes.push_back(h.text.empty() ? h.name : h.name + " " + h.text);
    // With nobody listed this is an empty string, which Join drops.
    lines.push_back(Join(heroes, T("listSep")));
    if (summary.refused > 0) lines.push_back(Fill(T("allHeroesRefused"), {N(summary.refused)}));
    return Join(lines, "\n");
}

}  // namespace commands
