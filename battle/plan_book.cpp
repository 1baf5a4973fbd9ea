/*
 * Sorts stratagems into one list per arm, with slot 0 unused.
 */
#include "battle/plan_book.h"

PlanBook::PlanBook(const std::vector<Plan>& catalogue) {
    for (const Plan& p : catalogue)
        if (p.herotype >= 1 && p.herotype <= 6) byArm_[p.herotype].push_back(p);
}

PlanBook PlanBook::FromStore(DataService& store) {
    PlanBook book;
    for (int arm = 1; arm <= 6; ++arm) book.byArm_[arm] = store.GetPlan(arm);
    return book;
}

const std::vector<Plan>& PlanBook::ForArm(int arm) const {
    // Static, because the caller receives a reference that must outlive the call.
    static const std::vector<Plan> none;
    return arm >= 1 && arm <= 6 ? byArm_[arm] : none;
}
