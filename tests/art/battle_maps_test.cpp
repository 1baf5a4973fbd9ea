// Every shipped battle map: nine layers of the full board, known tile ids, enough start cells on
// open land, and land paths between the two camps so that no battle is lost by construction.

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "art_files.h"
#include "battle/tile_id.h"
#include "data/records.h"

namespace {

namespace fs = std::filesystem;
constexpr int kW = 30, kH = 50, kCells = kW * kH;
const std::array<std::string, 9> kLayers = {"bg",    "river", "grass", "moun", "block",
                                            "flag1", "flag2", "army1", "army2"};

std::int64_t TileCount() {
    return static_cast<std::int64_t>(
        art_test::ReadJson(art_test::Assets() / "Images/colored.json").at("frames").size());
}

std::vector<fs::path> MapFiles() {
    std::vector<fs::path> out;
    // regex_match needs the whole name to fit, so "3-7.json" is taken and "3-7.json.bak" is not.
    const std::regex name(R"(\d+-\d+\.json)");
    for (const auto& e : fs::directory_iterator(art_test::Assets() / "Map"))
        if (std::regex_match(e.path().filename().string(), name)) out.push_back(e.path());
    // Directory order is unspecified; sorting keeps the order of failures the same from run to
    // run.
    std::sort(out.begin(), out.end());
    return out;
}

using Layers = std::map<std::string, std::vector<std::int64_t>>;

Layers ReadLayers(const fs::path& file) {
    Layers out;
    const nlohmann::json doc = art_test::ReadJson(file);
    for (const auto& l : doc.at("layers"))
        out[l.at("name").get<std::string>()] = l.at("data").get<std::vector<std::int64_t>>();
    return out;
}

// Terrain as the battle set-up derives it: each non-zero value of a later layer wins.
std::vector<int> Terrain(const Layers& L) {
    const std::vector<std::pair<std::string, int>> codes = {{"bg", 0},   {"river", 2}, {"grass", 3},
                                                            {"moun", 4}, {"block", 1}, {"flag1", 0},
                                                            {"flag2", 0}};
    std::vector<int> t(kCells, 0);
    for (const auto& [name, code] : codes)
        for (int j = 0; j < kCells; ++j)
            if (L.at(name)[j] != 0) t[j] = code;
    return t;
}

// Every arm but the river arm walks ground, grass and hills; the last column is never entered.
bool Land(const std::vector<int>& t, int x, int y) {
    if (x < 0 || x > 28 || y < 0 || y >= kH) return false;
    // Read only after the bounds test, so neighbours off the board never index the vector.
    const int c = t[y * kW + x];
    return c == 0 || c == 3 || c == 4;
}

// Breadth-first search over the four direct neighbours. The start cell is in the result without
// being tested for land itself.
std::set<int> Reach(const std::vector<int>& t, int from) {
    std::set<int> seen = {from};
    std::deque<int> q = {from};
    while (!q.empty()) {
        const int j = q.front();
        q.pop_front();
        const int x = j % kW, y = j / kW;
        const int dx[] = {0, 0, -1, 1}, dy[] = {-1, 1, 0, 0};
        for (int k = 0; k < 4; ++k) {
            const int nx = x + dx[k], ny = y + dy[k];
            // insert marks the cell as it is queued, so no cell enters the queue twice and the
            // search ends.
            if (Land(t, nx, ny) && seen.insert(ny * kW + nx).second) q.push_back(ny * kW + nx);
        }
    }
    return seen;
}

TEST(BattleMaps, OneMapForEveryPairOfNeighbours) {
    std::set<std::string> expected;
    const nlohmann::json cities = art_test::ReadJson(art_test::Assets() / "CityBAK.json");
    for (const auto& c : cities.at("RECORDS")) {
        const int id = c.at("id");
        OptText round = c.at("round").get<std::string>();
        for (int n : RoundIds(round))
            expected.insert(std::to_string(std::min(id, n)) + "-" +
                            std::to_string(std::max(id, n)) + ".json");
    }
    std::set<std::string> shipped;
    for (const auto& f : MapFiles()) shipped.insert(f.filename().string());
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(shipped, expected);
}

TEST(BattleMaps, LayersTilesStartCellsAndLandPaths) {
    const std::int64_t tiles = TileCount();
    const auto files = MapFiles();
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        const Layers L = ReadLayers(file);
        bool complete = true;
        for (const auto& name : kLayers) {
            auto it = L.find(name);
            EXPECT_TRUE(it != L.end() && it->second.size() >= static_cast<size_t>(kCells))
                << "layer " << name;
            complete =
                complete && it != L.end() && it->second.size() >= static_cast<size_t>(kCells);
        }
        if (!complete) continue;
        for (const auto& [name, data] : L)
            for (std::int64_t v : data)
                ASSERT_TRUE(battle::IsKnownTileId(v, tiles)) << name << " holds " << v;

        const std::vector<int> t = Terrain(L);
        std::array<std::vector<int>, 2> starts;
        for (int side = 0; side < 2; ++side) {
            const auto& army = L.at(side == 0 ? "army1" : "army2");
            for (int j = 0; j < kCells; ++j)
                if (army[j] != 0) starts[side].push_back(j);
            EXPECT_GE(starts[side].size(), 10u) << "side " << side + 1;
            for (int j : starts[side])
                EXPECT_TRUE(Land(t, j % kW, j / kW)) << "start cell " << j << " is not open land";
        }
        if (starts[0].empty() || starts[1].empty()) continue;
        const std::set<int> reach = Reach(t, starts[0].front());
        for (int side = 0; side < 2; ++side)
            for (int j : starts[side])
                EXPECT_TRUE(reach.count(j))
                    << "start cell " << j << " of side " << side + 1 << " is cut off";
        std::set<int> both(starts[0].begin(), starts[0].end());
        for (int j : starts[1]) EXPECT_FALSE(both.count(j)) << "cell " << j << " starts both sides";
    }
}

TEST(BattleMaps, TheCheckFindsACutOffCamp) {
    // a wall of river across the board must fail the land-path test the maps pass
    Layers L;
    for (const auto& name : kLayers) L[name] = std::vector<std::int64_t>(kCells, 0);
    // Fills row 25, cells 750 to 779, so no gap is left between the camps in rows 2 and 47.
    for (int x = 0; x < kW; ++x) L["river"][25 * kW + x] = 1;
    L["army1"][2 * kW + 10] = 1;
    L["army2"][47 * kW + 10] = 1;
    const auto reach = Reach(Terrain(L), 2 * kW + 10);
    EXPECT_FALSE(reach.count(47 * kW + 10));
    L["bg"][25 * kW + 4] = 1;  // a ford in the bg layer does not help: the river layer wins
    EXPECT_FALSE(Reach(Terrain(L), 2 * kW + 10).count(47 * kW + 10));
    L["river"][25 * kW + 4] = 0;
    // With the river value gone the cell falls back to open ground, and this single gap is enough
    // to join the two halves.
    EXPECT_TRUE(Reach(Terrain(L), 2 * kW + 10).count(47 * kW + 10));
}

}  // namespace
