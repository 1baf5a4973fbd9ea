/*
 * Applies one experience gain, rising at most one level: 95 plus 10 gives 0.
 */
#include "data/hero_level.h"

namespace hero_level {

bool GainExp(int& exp, int& lv, int gain) {
    exp += gain;
    if (exp <= kExpPerLevel) return false;
    exp = 0;
    if (lv >= kMaxLevel) return false;
    lv += 1;
    return true;
}

}  // namespace hero_level
