/*
 * Compares moves by value and writes them out as text, treating a missing cell or stratagem as a
 * value of its own.
 */
#include "battle/move.h"

namespace {
bool SameCell(const Cell* a, const Cell* b) {
    // Two missing cells match, but a missing and a real one do not.
    if (!a || !b) return a == b;
    return a->x == b->x && a->y == b->y;
}
std::string CellText(const Cell* c) {
    return c ? "(" + std::to_string(c->x) + "," + std::to_string(c->y) + ")" : "none";
}
}  // namespace

bool Move::operator==(const Move& o) const {
    if (!SameCell(startCell, o.startCell) || !SameCell(endCell, o.endCell) ||
        !SameCell(attackCell, o.attackCell) || attackHurt != o.attackHurt)
        return false;
    // Checked first so that both ids can be read below.
    if (plan.has_value() != o.plan.has_value()) return false;
    return !plan || plan->id == o.plan->id;
}

std::string Move::Describe() const {
    std::string s = CellText(startCell) + "->" + CellText(endCell);
    if (attackCell) s += " hits " + CellText(attackCell) + " for " + std::to_string(attackHurt);
    if (plan) s += " with plan " + std::to_string(plan->id);
    return s;
}
