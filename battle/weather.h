#pragma once
// The day's weather, rolled at the battle's set-up and at each new day from the campaign month.
// Codes: 0 and 2 fair, 1 rain, 3 snow. Weather only changes stratagems.

#include "framework/random.h"

namespace weather {
constexpr int Fair = 0;
constexpr int Rain = 1;
constexpr int Dry = 2;
constexpr int Snow = 3;
}  // namespace weather

// Draws once; a month outside 1..12 keeps the present code.
int RollWeather(int month, int current, Rng& rng);
