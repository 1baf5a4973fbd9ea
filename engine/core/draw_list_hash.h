#pragma once
// A fingerprint of everything a draw list shows, so a frame identical to the last one need not
// be drawn again (a still menu then costs next to nothing) and the main loop can tell a still
// screen from a moving one.

#include <cstdint>

#include "engine/core/draw.h"

namespace engine {

std::uint64_t HashDrawList(const DrawList& list);

}  // namespace engine
