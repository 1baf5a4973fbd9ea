#pragma once
// Generated battle boards and armies for tests, benchmarks and balance runs: maps in the layer
// form the shipped maps use (so they go through the real map reader), small walled arenas, boards
// painted from text pictures, random pieces and a stratagem catalogue.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "battle/battle_map.h"
#include "battle/battle_runner.h"
#include "battle/cell.h"
#include "data/battle_data.h"
#include "data/records.h"
#include "framework/random.h"

namespace boardgen {

struct MapStyle {
    int rivers = 1;     // meandering rivers across the board
    int fordEvery = 7;  // a two-column ford every so many columns
    int grassBlobs = 6;
    int mountainBlobs = 4;
    int walls = 8;        // short block segments
    int startCells = 12;  // per side
};

inline bool LandWalk(int t) {
    return t == terrain::Open || t == terrain::Grass || t == terrain::Mountain;
}

// Cells reachable by land (arms other than 3) from (x, y), over the 29 usable columns.
inline std::vector<std::uint8_t> LandReach(const std::vector<int>& types, int x, int y) {
    std::vector<std::uint8_t> seen(kBoardCells, 0);
    std::deque<int> queue{CellIndex(x, y)};
    seen[CellIndex(x, y)] = 1;
    const int dx[4] = {0, 0, -1, 1}, dy[4] = {-1, 1, 0, 0};
    while (!queue.empty()) {
        int j = queue.front();
        queue.pop_front();
        for (int k = 0; k < 4; ++k) {
            int nx = j % kBoardW + dx[k], ny = j / kBoardW + dy[k];
            if (!InBounds(nx, ny)) continue;
            int n = CellIndex(nx, ny);
            if (seen[n] || !LandWalk(types[n])) continue;
            seen[n] = 1;
            queue.push_back(n);
        }
    }
    return seen;
}

// A battlefield: side 1 starts near the top rows, side 2 near the bottom; every start cell can
// reach every other by land.
inline MapModel GenerateMapModel(std::uint64_t seed, const MapStyle& style = {}) {
    Rng rng(seed);
    std::vector<int> types(kBoardCells, terrain::Open);
    auto set = [&](int x, int y, int t) {
        if (OnBoard(x, y)) types[CellIndex(x, y)] = t;
    };
    auto blob = [&](int t, int maxRadius) {
        int cx = rng.Next(kBoardW), cy = rng.Range(6, kBoardH - 6), r = rng.Range(1, maxRadius + 1);
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x)
                if (std::abs(x - cx) + std::abs(y - cy) <= r && rng.Next(10) < 8) set(x, y, t);
    };
    for (int i = 0; i < style.grassBlobs; ++i) blob(terrain::Grass, 4);
    for (int i = 0; i < style.mountainBlobs; ++i) blob(terrain::Mountain, 3);
    for (int i = 0; i < style.rivers; ++i) {
        int y = rng.Range(14, 36), width = rng.Range(1, 3),
            fordAt = rng.Next(std::max(1, style.fordEvery));
        for (int x = 0; x < kBoardW; ++x) {
            y = std::clamp(y + rng.Next(3) - 1, 10, 39);
            bool ford =
                style.fordEvery > 0 && (x % style.fordEvery == fordAt ||
                                        x % style.fordEvery == (fordAt + 1) % style.fordEvery);
            for (int w = 0; w < width + 1; ++w)
                set(x, y + w, ford ? terrain::Open : terrain::River);
        }
    }
    for (int i = 0; i < style.walls; ++i) {
        int x = rng.Next(kBoardW), y = rng.Range(8, kBoardH - 8), len = rng.Range(2, 7);
        bool across = rng.Next(2) == 0;
        for (int k = 0; k < len; ++k) set(across ? x + k : x, across ? y : y + k, terrain::Block);
    }
    // Start cells in two loose rows per side, on open ground.
    std::vector<int> a1, a2;
    for (int k = 0; k < style.startCells; ++k) {
        int x = 4 + (k / 2) * 4 + rng.Next(2) - (k / 2 > 3 ? 1 : 0);
        x = std::clamp(x, 1, kBoardW - 3);
        int y1 = 2 + (k % 2) * 2, y2 = kBoardH - 3 - (k % 2) * 2;
        set(x, y1, terrain::Open);
        set(x, y2, terrain::Open);
        a1.push_back(CellIndex(x, y1));
        a2.push_back(CellIndex(x, y2));
    }
    // Land connection: carve a straight road from the first start cell of side 1 downwards and
    // across to every start cell that cannot be reached.
    auto all = a1;
    all.insert(all.end(), a2.begin(), a2.end());
    for (int tries = 0; tries < 4; ++tries) {
        auto seen = LandReach(types, a1[0] % kBoardW, a1[0] / kBoardW);
        bool ok = true;
        for (int j : all)
            if (!seen[j]) {
                ok = false;
                int x0 = a1[0] % kBoardW, y0 = a1[0] / kBoardW, x1 = j % kBoardW, y1 = j / kBoardW;
                for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
                    if (!LandWalk(types[CellIndex(x0, y)])) set(x0, y, terrain::Open);
                for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
                    if (!LandWalk(types[CellIndex(x, y1)])) set(x, y1, terrain::Open);
            }
        if (ok) break;
    }

    MapModel model;
    model.layers.reserve(9);  // the references below must stay valid
    auto layer = [&](const char* name) -> std::vector<std::int64_t>& {
        model.layers.push_back({name, std::vector<std::int64_t>(kBoardCells, 0)});
        return model.layers.back().data;
    };
    auto& bg = layer("bg");
    std::fill(bg.begin(), bg.end(), 1);
    const std::pair<const char*, int> terrainLayers[] = {{"river", terrain::River},
                                                         {"grass", terrain::Grass},
                                                         {"moun", terrain::Mountain},
                                                         {"block", terrain::Block}};
    for (auto [name, t] : terrainLayers) {
        auto& data = layer(name);
        for (int j = 0; j < kBoardCells; ++j)
            if (types[j] == t) data[j] = 2 + t;
    }
    auto& flag1 = layer("flag1");
    auto& flag2 = layer("flag2");
    flag1[CellIndex(15, 0)] = 10;
    flag2[CellIndex(15, kBoardH - 1)] = 11;
    auto& army1 = layer("army1");
    auto& army2 = layer("army2");
    for (int j : a1) army1[j] = 12;
    for (int j : a2) army2[j] = 12;
    return model;
}

inline BattleMap GenerateMap(std::uint64_t seed, const MapStyle& style = {}) {
    return BuildBattleMap(GenerateMapModel(seed, style));
}

// Paints rows of a text picture onto the board from (x0, y0): '.' open, '#' block, '~' river,
// '"' grass, '^' mountain; any other character leaves the cell as it is.
inline void Paint(Board& board, const std::vector<std::string>& rows, int x0 = 0, int y0 = 0) {
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            int x = x0 + static_cast<int>(c), y = y0 + static_cast<int>(r);
            if (!OnBoard(x, y)) continue;
            switch (rows[r][c]) {
                case '.':
                    board.SetType(x, y, terrain::Open);
                    break;
                case '#':
                    board.SetType(x, y, terrain::Block);
                    break;
                case '~':
                    board.SetType(x, y, terrain::River);
                    break;
                case '"':
                    board.SetType(x, y, terrain::Grass);
                    break;
                case '^':
                    board.SetType(x, y, terrain::Mountain);
                    break;
                default:
                    break;
            }
        }
}

// Every cell block except the rectangle [x0, x0 + w) x [y0, y0 + h), which gets random terrain.
inline void FillArena(Board& board, Rng& rng, int x0, int y0, int w, int h) {
    for (int y = 0; y < kBoardH; ++y)
        for (int x = 0; x < kBoardW; ++x) {
            bool inside = x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
            int t = terrain::Block;
            if (inside) {
                int d = rng.Next(20);
                t = d < 11   ? terrain::Open
                    : d < 14 ? terrain::Grass
                    : d < 16 ? terrain::Mountain
                    : d < 18 ? terrain::River
                             : terrain::Block;
            }
            board.SetType(x, y, t);
        }
}

// Terrain mix over the whole board (column 29 included).
inline void FillOpenBoard(Board& board, Rng& rng, int blockPercent = 8, int riverPercent = 8) {
    for (int y = 0; y < kBoardH; ++y)
        for (int x = 0; x < kBoardW; ++x) {
            int d = rng.Next(100), t = terrain::Open;
            if (d < blockPercent)
                t = terrain::Block;
            else if (d < blockPercent + riverPercent)
                t = terrain::River;
            else if (d < blockPercent + riverPercent + 12)
                t = terrain::Grass;
            else if (d < blockPercent + riverPercent + 20)
                t = terrain::Mountain;
            board.SetType(x, y, t);
        }
}

struct StatRange {
    int lo = 20, hi = 100;  // strength and wit
    int lvLo = 1, lvHi = 10;
};

inline Piece RandomPiece(Rng& rng, int side, const StatRange& stats) {
    Piece p;
    p.arm = rng.Range(1, 7);
    p.type = side;
    p.strength = rng.Range(stats.lo, stats.hi + 1);
    p.wit = rng.Range(stats.lo, stats.hi + 1);
    p.lv = rng.Range(stats.lvLo, stats.lvHi + 1);
    p.soldiers = rng.Range(1, 2000);
    p.maxSoldiers = p.soldiers;
    p.moveAble = true;
    return p;
}

// Places `count` pieces of the side on free cells of the rectangle where their arm may stand
// (rivers only for arm 3), so the AI sees a position the battle could reach.
inline std::vector<Piece> PlacePieces(const Board& board, Rng& rng, std::vector<Piece>& taken,
                                      int side, int count, int x0, int y0, int w, int h,
                                      const StatRange& stats) {
    std::vector<Piece> out;
    for (int tries = 0; tries < 5000 && static_cast<int>(out.size()) < count; ++tries) {
        Piece p = RandomPiece(rng, side, stats);
        p.x = rng.Range(x0, x0 + w);
        p.y = rng.Range(y0, y0 + h);
        if (!OnBoard(p.x, p.y)) continue;
        int t = board.Type(p.x, p.y);
        if (!(LandWalk(t) || (t == terrain::River && p.arm == 3))) continue;
        bool used = std::any_of(taken.begin(), taken.end(),
                                [&](const Piece& q) { return q.x == p.x && q.y == p.y; });
        if (used) continue;
        p.heroId = static_cast<int>(taken.size()) + 1;
        taken.push_back(p);
        out.push_back(p);
    }
    return out;
}

// A stratagem catalogue of the kind the game ships: fire that rain forbids, rockfall from
// mountains, ambush from grass, flooding from rivers for the river arm, and so on.
inline std::vector<Plan> SampleCatalogue() {
    std::vector<Plan> plans;
    auto add = [&](int arm, const char* name, int good, int bad, int lv, int hurt, int celltype,
                   int move) {
        Plan p;
        p.id = static_cast<int>(plans.size()) + 1;
        p.herotype = arm;
        p.name = name;
        p.goodweather = good;
        p.badweather = bad;
        p.lv = lv;
        p.hurt = hurt;
        p.celltype = celltype;
        p.move = move;
        plans.push_back(p);
    };
    for (int arm = 1; arm <= 6; ++arm) {
        add(arm, "fire", 2, 1, 1, 160 + 10 * arm, 0, 3);
        add(arm, "confuse", 0, 3, 3, 120, 0, 4);
    }
    add(1, "ambush", 0, 0, 5, 260, terrain::Grass, 3);
    add(2, "volley", 2, 1, 4, 220, 0, 5);
    add(3, "flood", 1, 2, 4, 320, terrain::River, 5);
    add(4, "charge", 0, 3, 6, 280, 0, 2);
    add(5, "rockfall", 0, 1, 5, 300, terrain::Mountain, 4);
    add(6, "stampede", 2, 1, 6, 260, 0, 3);
    return plans;
}

// Heroes whose troops follow the game's recruiting rule, (strength + 10 lv + wit) x 10.
inline BattleHero RandomHero(Rng& rng, int id, int arm, const StatRange& stats) {
    BattleHero h;
    h.heroId = id;
    h.arm = arm;
    h.strength = rng.Range(stats.lo, stats.hi + 1);
    h.wit = rng.Range(stats.lo, stats.hi + 1);
    h.lv = rng.Range(stats.lvLo, stats.lvHi + 1);
    h.soldiers = (h.strength + 10 * h.lv + h.wit) * 10;
    h.exp = rng.Next(100);
    return h;
}

}  // namespace boardgen
