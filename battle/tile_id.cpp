/*
 * Turns a map's tile id into a tile number and a rotation; SetTile applies the result and
 * IsKnownTileId checks it against the tile count.
 */
#include "battle/tile_id.h"

namespace battle {

namespace {
int BitLength(std::int64_t v) {
    int n = 0;
    while (v > 0) {
        ++n;
        v >>= 1;
    }
    return n;
}
}  // namespace

std::optional<TileFace> DecodeTileId(std::int64_t id) {
    if (id <= 1024) return TileFace{id - 1, 0};
    const std::int64_t tile = (id & ~kTileFlagMask) - 1;
    // Worked example: 0xA0000005 has 32 binary digits and the horizontal and diagonal flags, so it
    // is tile 4 turned 270 degrees.
    const int digits = BitLength(id);
    const std::int64_t flags = id & kTileFlagMask;
    if (digits == 32 && flags == (kTileFlagHorizontal | kTileFlagDiagonal))
        return TileFace{tile, 270};
    if (digits == 31 && flags == (kTileFlagVertical | kTileFlagDiagonal)) return TileFace{tile, 90};
    if (digits == 32 && flags == (kTileFlagHorizontal | kTileFlagVertical))
        return TileFace{tile, 180};
    return std::nullopt;
}

void SetTile(CellTile& cell, std::int64_t id) {
    cell.roate = 0;
    if (auto face = DecodeTileId(id)) {
        cell.tile = face->tile;
        cell.roate = face->roate;
    }
}

bool IsKnownTileId(std::int64_t id, std::int64_t tileCount) {
    // Must come before decoding, which gives tile -1 for 0.
    if (id == 0) return true;
    auto face = DecodeTileId(id);
    return face && face->tile >= 0 && face->tile < tileCount;
}

}  // namespace battle
