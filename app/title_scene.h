#pragma once
// The title screen shown until the start flow exists: the game's name over the map of the realm.

#include <string>

#include "engine/core/math.h"

namespace app {

// Where the game's name is drawn on a 1080 x 1920 canvas, and its ink (the smoke test looks for
// that ink inside that box).
inline constexpr engine::Rect kTitleTextBox{160, 520, 760, 380};
inline constexpr engine::Color kTitleInk{0.55f, 0.09f, 0.10f, 1};

// Builds the title screen; false, naming the missing asset, when one the screen needs is absent.
bool BuildTitleScene(std::string* missing);

}  // namespace app
