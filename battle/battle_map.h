#pragma once
// Battle maps: "Map/<lower city id>-<higher city id>", a JSON object {"layers": [{"name", "data"}]}
// with nine layers of tile ids, one per cell in row order. Reading one gives the terrain of every
// cell and the start cells of both sides; a malformed map is refused with a clear message.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/cell.h"
#include "db/json_form.h"

class BattleMapError : public std::runtime_error {
  public:
    explicit BattleMapError(const std::string& what) : std::runtime_error(what) {}
};

struct MapLayer {
    std::string name;
    std::vector<std::int64_t> data;  // tile ids, index y * 30 + x; 0 = nothing on this layer
};

// The map as stored: every layer, in file order.
struct MapModel {
    std::vector<MapLayer> layers;
    // The layer with this name; null when absent.
    const MapLayer* Find(const std::string& name) const;
};

// The nine layers every map must have, in the order they are applied to a cell.
extern const char* const kMapLayerNames[9];

struct BattleMap {
    Board board;
    CellList army1;  // start cells of side 1, in cell order
    CellList army2;  // start cells of side 2
    const Cell* flag1 = nullptr;
    const Cell* flag2 = nullptr;

    const CellList& StartCells(int side) const { return side == 1 ? army1 : army2; }
};

// "Map/3-7" for cities 7 and 3.
std::string BattleMapName(int cityA, int cityB);

// Refuse, with the reason, anything but an object with a "layers" array of {"name": text,
// "data": array of integers}; a missing or repeated one of the nine layers; a layer shorter
// than 1,500 values. Layers with other names are kept and otherwise ignored.
MapModel MapModelFromJson(const db::Json& j);
MapModel MapModelFromText(const std::string& text);

// Terrain per cell: each layer in the order of kMapLayerNames overrides the one before where its
// value is not 0 ("river" 2, "grass" 3, "moun" 4, "block" 1, the flags 0); "army1" and "army2"
// give the start cells.
BattleMap BuildBattleMap(const MapModel& model);

// Reads `<assetRoot>/Map/<lo>-<hi>.json`.
BattleMap LoadBattleMap(const std::string& assetRoot, int cityA, int cityB);
BattleMap LoadBattleMapFile(const std::string& path);
