#pragma once
// The stratagems of each arm, in table order. The catalogue is read-only, so a battle phase reads
// it once instead of asking the store for every piece.

#include <array>
#include <vector>

#include "data/data_service.h"
#include "data/records.h"

class PlanBook {
  public:
    PlanBook() = default;
    // Groups the rows by `herotype`, keeping their order.
    explicit PlanBook(const std::vector<Plan>& catalogue);
    // The store's stratagems of arms 1 to 6 (DataService::GetPlan).
    static PlanBook FromStore(DataService& store);

    // Empty for an arm outside 1..6.
    const std::vector<Plan>& ForArm(int arm) const;

  private:
    std::array<std::vector<Plan>, 7> byArm_;
};
