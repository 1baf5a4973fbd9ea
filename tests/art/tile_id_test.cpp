#include "battle/tile_id.h"

#include <gtest/gtest.h>

namespace {

using battle::CellTile;
using battle::DecodeTileId;
using battle::SetTile;
using battle::TileFace;

struct DecodeCase {
    std::int64_t id;
    std::optional<TileFace> face;
};

TEST(TileId, DecodesPlainAndTurnedIds) {
    const DecodeCase cases[] = {
        {1, TileFace{0, 0}},
        {17, TileFace{16, 0}},
        {1024, TileFace{1023, 0}},               // the largest plain id
        {0xA0000000LL | 17, TileFace{16, 270}},  // horizontal + diagonal
        {0x60000000LL | 17, TileFace{16, 90}},   // vertical + diagonal
        {0xC0000000LL | 17, TileFace{16, 180}},  // horizontal + vertical
        {1025, std::nullopt},                    // above 1024 without flags
        {0x80000000LL | 17, std::nullopt},       // a single flag
        {0x40000000LL | 17, std::nullopt},
        {0x20000000LL | 17, std::nullopt},
        {0xE0000000LL | 17, std::nullopt},           // all three flags
        {(1LL << 32) | 0xA0000011LL, std::nullopt},  // more than 32 digits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(DecodeTileId(c.id), c.face);
    }
}

TEST(TileId, UnknownFlagKeepsTheOldTileButUndoesItsTurn) {
    CellTile cell;
    SetTile(cell, 0xA0000000LL | 5);
    EXPECT_EQ(cell.tile, 4);
    EXPECT_EQ(cell.roate, 270);
    // A single flag does not decode, so the index stays 4 from the call before (5 - 1), while the
    // turn falls from 270 to 0.
    SetTile(cell, 0x80000000LL | 9);
    EXPECT_EQ(cell.tile, 4);
    EXPECT_EQ(cell.roate, 0);
}

TEST(TileId, TurnedThenPlainEndsUnturned) {
    CellTile cell;
    SetTile(cell, 0xC0000000LL | 3);
    EXPECT_EQ(cell.roate, 180);
    SetTile(cell, 8);
    EXPECT_EQ(cell.tile, 7);
    EXPECT_EQ(cell.roate, 0);
}

TEST(TileId, KnownIdsStayInsideTheTileSet) {
    EXPECT_TRUE(battle::IsKnownTileId(0, 10));
    EXPECT_TRUE(battle::IsKnownTileId(10, 10));
    EXPECT_FALSE(battle::IsKnownTileId(11, 10));
    // The flags come off before the bound is applied: the low part 10 fits a set of 10, 11 does
    // not.
    EXPECT_TRUE(battle::IsKnownTileId(0x60000000LL | 10, 10));
    EXPECT_FALSE(battle::IsKnownTileId(0x60000000LL | 11, 10));
    EXPECT_FALSE(battle::IsKnownTileId(0x80000000LL | 3, 10));
    EXPECT_FALSE(battle::IsKnownTileId(-4, 10));
}

}  // namespace
