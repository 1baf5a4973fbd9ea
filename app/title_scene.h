#pragma once
// Where the start panel draws the game's name on the 1080 x 1920 canvas, and its ink (the
// program's smoke test looks for that ink inside that box).

#include "engine/core/math.h"

namespace app {

inline constexpr engine::Rect kTitleTextBox{240, 470, 600, 180};
inline constexpr engine::Color kTitleInk{0.631f, 0.133f, 0.173f, 1};  // #A1222C

}  // namespace app
