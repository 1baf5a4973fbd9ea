#pragma once
// A fingerprint of everything a draw list shows, so a frame identical to the last one need not
// be drawn again (a still menu then costs next to nothing) and the main loop can tell a still
// screen from a moving one.

#include <cstdint>

#include "engine/core/draw.h"

namespace engine {

// A Layer command counts by its layer's fingerprint, which must be set first.
std::uint64_t HashDrawList(const DrawList& list);
// The fingerprint of a cached subtree's commands (DrawLayer::fingerprint).
std::uint64_t HashCommands(const std::vector<DrawCommand>& commands);

}  // namespace engine
