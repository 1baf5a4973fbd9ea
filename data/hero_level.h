#pragma once
// A hero's experience and level: the one rule every order, the monthly turn and the battles use.
// Experience grows by each gain; once it passes kExpPerLevel it starts again at 0 and the hero
// rises one level, unless he already stands at the top level, where he stays.

namespace hero_level {

constexpr int kMaxLevel = 20;
constexpr int kExpPerLevel = 100;

// Adds `gain` to `exp` and raises `lv` as above. True only when the level rose.
bool GainExp(int& exp, int& lv, int gain);

// The same over any record with `exp` and `lv` (a Hero, a battle's hero).
template <class H>
bool GainExp(H& hero, int gain) {
    return GainExp(hero.exp, hero.lv, gain);
}

}  // namespace hero_level
