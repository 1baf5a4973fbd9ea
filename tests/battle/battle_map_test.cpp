/*
 * Checks how battle maps are named, parsed, built and loaded. Models made in memory are written
 * out as JSON and parsed back, so a test can change one value or break one layer and see the board
 * or the error that results. MapModelFromText checks the text, BuildBattleMap turns the layers
 * into terrain, flags and start cells, and LoadBattleMap goes from two city ids to the finished
 * map. The last test runs the loader over the map files in the asset folder.
 */
#include "battle/battle_map.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "support/test_db.h"
#include "tests/battle/board_gen.h"

namespace {

db::Json ModelJson(const MapModel& m) {
    db::Json layers = db::Json::array();
    for (const MapLayer& l : m.layers) layers.push_back({{"data", l.data}, {"name", l.name}});
    return {{"layers", layers}};
}

// A complete model with zeros in every layer, which the parser accepts. Layers are pushed from
// name 8 down to name 0, so layers[0] is kMapLayerNames[8]; the broken-input cases below pick
// layers by this reversed index.
MapModel Empty() {
    MapModel m;
    // File order differs from the order the layers are applied in.
    for (int k = 8; k >= 0; --k)
        m.layers.push_back({kMapLayerNames[k], std::vector<std::int64_t>(kBoardCells, 0)});
    return m;
}

// Hands out a reference into the model, so writes change the layer itself. A misspelt name throws
// and fails the test.
std::vector<std::int64_t>& Data(MapModel& m, const std::string& name) {
    for (MapLayer& l : m.layers)
        if (l.name == name) return l.data;
    throw std::logic_error(name);
}

TEST(BattleMapName, LowerCityFirst) {
    EXPECT_EQ(BattleMapName(7, 3), "Map/3-7");
    EXPECT_EQ(BattleMapName(5, 12), "Map/5-12");
    EXPECT_EQ(BattleMapName(12, 5), "Map/5-12");
}

// Layers are applied in a fixed order whatever their order in the file, and a later one wins.
// Values run row by row on a board 30 wide and 50 high: index 40 is x 10, y 1, and the last, 1499,
// is x 29, y 49.
TEST(BattleMap, LaterLayersOverrideAndStartCellsInCellOrder) {
    MapModel m = Empty();
    std::fill(Data(m, "bg").begin(), Data(m, "bg").end(), 7);
    Data(m, "river")[0] = 3;
    Data(m, "river")[1] = 3;
    Data(m, "block")[1] = 4;  // block after river
    Data(m, "grass")[2] = 5;
    Data(m, "moun")[2] = 6;  // mountain after grass
    Data(m, "river")[3] = 3;
    Data(m, "flag1")[3] = 8;  // a flag clears the terrain
    Data(m, "block")[4] = 4;
    Data(m, "flag2")[4] = 9;
    Data(m, "army1")[40] = 1;
    Data(m, "army1")[5] = 1;
    Data(m, "army2")[kBoardCells - 1] = 1;
    Data(m, "moun")[kBoardCells - 1] = 2147483649LL;  // flipped tile ids are large, still non-zero
    BattleMap map = BuildBattleMap(MapModelFromText(ModelJson(m).dump()));
    EXPECT_EQ(map.board.Type(0, 0), terrain::River);
    EXPECT_EQ(map.board.Type(1, 0), terrain::Block);
    EXPECT_EQ(map.board.Type(2, 0), terrain::Mountain);
    EXPECT_EQ(map.board.Type(3, 0), terrain::Open);
    EXPECT_EQ(map.board.Type(4, 0), terrain::Open);
    EXPECT_EQ(map.board.Type(5, 0), terrain::Open) << "bg sets no terrain";
    EXPECT_EQ(map.board.Type(29, 49), terrain::Mountain);
    ASSERT_EQ(map.army1.size(), 2u);
    EXPECT_EQ(map.army1[0]->x, 5);
    EXPECT_EQ(map.army1[1]->x, 10);
    EXPECT_EQ(map.army1[1]->y, 1);
    ASSERT_EQ(map.army2.size(), 1u);
    EXPECT_EQ(map.army2[0]->y, 49);
    ASSERT_TRUE(map.flag1 && map.flag2);
    EXPECT_EQ(map.flag1->x, 3);
    EXPECT_EQ(map.flag2->x, 4);
    EXPECT_EQ(&map.StartCells(2), &map.army2);
    // The cells handed out are the board's own and survive moving the map.
    const Cell* first = map.army1[0];
    // Code that builds a map and then moves it into place, as Field in the runner tests does,
    // relies on this: the start cells are pointers and would dangle if the cells moved.
    BattleMap moved = std::move(map);
    EXPECT_EQ(&moved.board.At(5, 0), first);
}

TEST(BattleMap, MalformedInputIsRefusedWithTheReason) {
    MapModel good = Empty();
    // Builds a fresh JSON copy for each case, so one change never carries over into the next.
    auto with = [&](auto change) {
        db::Json j = ModelJson(good);
        change(j);
        return j.dump();
    };
    // Each reason has to occur somewhere in the error message. With the reversed order, index 0 is
    // army2, 3 is flag1 and 4 is block; erasing one value from block leaves 1499 of 1500.
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"NotJson", "{\"layers\": [", "not JSON"},
        {"NotAnObject", "[1, 2]", "expected an object"},
        {"NoLayers", "{\"Layers\": []}", "no \"layers\""},
        {"LayerNotObject", with([](db::Json& j) { j["layers"][0] = 5; }),
         "layer 0: expected an object"},
        {"NoName", with([](db::Json& j) { j["layers"][2].erase("name"); }), "no name"},
        {"NoData", with([](db::Json& j) { j["layers"][2]["data"] = "x"; }), "no data array"},
        {"TextValue", with([](db::Json& j) { j["layers"][1]["data"][7] = "1"; }),
         "value 7 is not an integer"},
        {"FloatValue", with([](db::Json& j) { j["layers"][1]["data"][8] = 1.5; }),
         "value 8 is not an integer"},
        {"MissingLayer", with([](db::Json& j) { j["layers"].erase(3); }), "no layer \"flag1\""},
        {"RepeatedLayer", with([](db::Json& j) { j["layers"].push_back(j["layers"][0]); }),
         "\"army2\" twice"},
        {"ShortLayer", with([](db::Json& j) { j["layers"][4]["data"].erase(0); }),
         "\"block\" has 1499 values"},
    };
    for (const auto& c : cases) {
        try {
            MapModelFromText(c.text);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const BattleMapError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
    // Longer layers and layers of other names are fine.
    std::string extra = with([](db::Json& j) {
        // The first layer now has 1501 values and the unknown one only 2. Neither is refused: the
        // length rule asks for at least 1500, and only in the layers the map needs.
        j["layers"][0]["data"].push_back(1);
        j["layers"].push_back({{"name", "clouds"}, {"data", {1, 2}}});
    });
    EXPECT_NO_THROW(BuildBattleMap(MapModelFromText(extra)));
}

TEST(BattleMap, LoadsFromTheAssetFolder) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.Path() + "/Map");
    {
        // The inner block closes the stream, which writes out the text before the loader reads the
        // file.
        std::ofstream out(dir.File("Map/3-7.json"));
        out << ModelJson(boardgen::GenerateMapModel(5)).dump();
    }
    BattleMap map = LoadBattleMap(dir.Path(), 7, 3);
    EXPECT_EQ(map.army1.size(), 12u);
    EXPECT_EQ(map.army2.size(), 12u);
    try {
        LoadBattleMap(dir.Path(), 3, 8);
        ADD_FAILURE() << "missing map accepted";
    } catch (const BattleMapError& e) {
        EXPECT_NE(std::string(e.what()).find("Map/3-8.json"), std::string::npos) << e.what();
    }
    {
        std::ofstream out(dir.File("Map/3-9.json"));
        out << "{}";
    }
    try {
        LoadBattleMap(dir.Path(), 9, 3);
        ADD_FAILURE() << "empty map accepted";
    } catch (const BattleMapError& e) {
        EXPECT_NE(std::string(e.what()).find("3-9.json: battle map: no \"layers\""),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace

namespace {

// Every shipped map reads, and gives each side ten distinct start cells a piece can stand on.
TEST(BattleMap, EveryShippedMapReads) {
    std::filesystem::path dir = std::filesystem::path(TAVROSK_TEST_ASSETS) / "Map";
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << "the shipped maps are missing: " << dir;
    // Counted so that an empty folder fails instead of passing with nothing checked.
    int maps = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (e.path().extension() != ".json") continue;
        ++maps;
        SCOPED_TRACE(e.path().filename().string());
        BattleMap map = LoadBattleMapFile(e.path().string());
        EXPECT_GE(map.army1.size(), 10u);
        EXPECT_GE(map.army2.size(), 10u);
        // The set drops repeated cells, within one army or across both. Two armies of 10 sharing a
        // single cell would give 19, not 20.
        std::set<const Cell*> starts(map.army1.begin(), map.army1.end());
        starts.insert(map.army2.begin(), map.army2.end());
        EXPECT_EQ(starts.size(), map.army1.size() + map.army2.size());
        for (const Cell* c : starts)
            EXPECT_TRUE(boardgen::LandWalk(c->type)) << c->x << "," << c->y;
    }
    EXPECT_GT(maps, 0);
}

}  // namespace
