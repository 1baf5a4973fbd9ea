#pragma once
// Checks of the cast as a reader of the Romance of the Three Kingdoms knows it: the arm each named
// general is remembered for, the great warriors and strategists as strong and wise as their
// fame, and rulers who fought few battles kept out of the battle ranks' upper half. The names
// are the simplified Chinese ones (the variants differ only in their names).

#include <string>
#include <vector>

#include "content_checker.h"

namespace content {

// What a hero brings to a battle on even ground: his attack and defence (10 per level each,
// 0.7 strength + 0.3 wit in attack, 0.4 strength + 0.6 wit in defence) added up.
int BattleFigure(const Hero& h);

// One line per fault: "file: Hero 65 (刘表): ...".
std::vector<std::string> CheckCast(const std::string& file, const Scenario& s);

}  // namespace content
