#pragma once
// Tile ids of the battle maps. The top three bits of a 32-bit id flag a turned tile (bit 31
// horizontal, bit 30 vertical, bit 29 diagonal); with those bits cleared, minus 1, the id names
// the tile number in the tile set "Images/colored". Only three flag pairs turn a tile; any other
// id above 1024 leaves the cell showing what it showed before.

#include <cstdint>
#include <optional>

namespace battle {

inline constexpr std::int64_t kTileFlagHorizontal = 0x80000000LL;
inline constexpr std::int64_t kTileFlagVertical = 0x40000000LL;
inline constexpr std::int64_t kTileFlagDiagonal = 0x20000000LL;
inline constexpr std::int64_t kTileFlagMask =
    kTileFlagHorizontal | kTileFlagVertical | kTileFlagDiagonal;

// What a cell shows: a tile number and the turn applied to it, in degrees counter-clockwise.
struct TileFace {
    std::int64_t tile = 0;
    int roate = 0;
    bool operator==(const TileFace&) const = default;
};

// The face an id asks for, or nothing when the id keeps the previous tile.
std::optional<TileFace> DecodeTileId(std::int64_t id);

// A cell's tile image as the board view keeps it.
struct CellTile {
    std::int64_t tile = -1;  // -1: nothing shown yet
    int roate = 0;
};

// Shows the tile of `id` on the cell: undoes the cell's earlier turn first, then applies the
// face of `id`; an id that keeps the previous tile leaves that tile, unturned.
void SetTile(CellTile& cell, std::int64_t id);

// True when `id` is 0 (nothing on this layer) or names a tile number below `tileCount`.
bool IsKnownTileId(std::int64_t id, std::int64_t tileCount);

}  // namespace battle
