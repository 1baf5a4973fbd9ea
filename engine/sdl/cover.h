#pragma once
// What a later opaque picture hides need not be filled first. A plain colour fill (a screen's
// background) under a still layer that covers its rectangle without blending (the battle's
// terrain) is filled only around that layer: the pixels it would have left under the layer are
// replaced by the layer's copy anyway, so the picture is the same and a full-screen fill less.

#include <vector>

#include "engine/sdl/batch_plan.h"

namespace engine::sdl {

// The parts of `fill` outside every box of `covers`, as boxes that do not overlap (each cover
// cuts a box into at most four: above, below, left and right of it).
std::vector<PixelBox> Uncovered(const PixelBox& fill, const std::vector<PixelBox>& covers);

}  // namespace engine::sdl
