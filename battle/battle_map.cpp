/*
 * Turns the JSON text of a battle map into a board with start cells, in two stages.
 * MapModelFromText parses the text and MapModelFromJson checks it into a MapModel that still holds
 * raw tile ids; BuildBattleMap then folds the layers into one terrain code per cell. The loaders
 * chain both stages on a file, and a refused map is reported as BattleMapError. kMapLayerNames
 * ties the stages together: it names the layers to demand and fixes the order in which they are
 * applied.
 */
#include "battle/battle_map.h"

#include <algorithm>

#include "engine/core/file_io.h"

// Position matters as well as name: BuildBattleMap pairs entry k with kLayerTerrain[k] and reads
// the flags at 5 and 6 and the armies at 7 and 8, so a reordering here must be made there too.
const char* const kMapLayerNames[9] = {"bg",    "river", "grass", "moun", "block",
                                       "flag1", "flag2", "army1", "army2"};

const MapLayer* MapModel::Find(const std::string& name) const {
    for (const MapLayer& l : layers)
        if (l.name == name) return &l;
    return nullptr;
}

// The lower id goes first, so a march from 12 to 5 and one from 5 to 12 share the map "Map/5-12".
std::string BattleMapName(int cityA, int cityB) {
    return "Map/" + std::to_string(std::min(cityA, cityB)) + "-" +
           std::to_string(std::max(cityA, cityB));
}

MapModel MapModelFromJson(const db::Json& j) {
    if (!j.is_object()) throw BattleMapError("battle map: expected an object");
    auto it = j.find("layers");
    if (it == j.end() || !it->is_array()) throw BattleMapError("battle map: no \"layers\" array");
    MapModel model;
    for (std::size_t i = 0; i < it->size(); ++i) {
        const db::Json& l = (*it)[i];
        std::string where = "battle map: layer " + std::to_string(i);
        if (!l.is_object()) throw BattleMapError(where + ": expected an object");
        auto name = l.find("name");
        if (name == l.end() || !name->is_string()) throw BattleMapError(where + ": no name");
        MapLayer layer;
        layer.name = name->get<std::string>();
        where += " \"" + layer.name + "\"";
        auto data = l.find("data");
        if (data == l.end() || !data->is_array()) throw BattleMapError(where + ": no data array");
        layer.data.reserve(data->size());
        for (std::size_t k = 0; k < data->size(); ++k) {
            const db::Json& v = (*data)[k];
            // The unsigned test comes first because is_number_integer is true for unsigned values
            // as well; without it a value above INT64_MAX would not survive the conversion.
            if (v.is_number_unsigned()) {
                auto u = v.get<std::uint64_t>();
                if (u > static_cast<std::uint64_t>(INT64_MAX))
                    throw BattleMapError(where + ": value " + std::to_string(k) + " out of range");
                layer.data.push_back(static_cast<std::int64_t>(u));
            } else if (v.is_number_integer()) {
                layer.data.push_back(v.get<std::int64_t>());
            } else {
                throw BattleMapError(where + ": value " + std::to_string(k) + " is not an integer");
            }
        }
        model.layers.push_back(std::move(layer));
    }
    // Presence is checked before size, because Find gives null for an absent layer and the first
    // match for a repeated one. A longer layer passes; BuildBattleMap reads just its first 1,500
    // values.
    for (const char* required : kMapLayerNames) {
        auto count = std::count_if(model.layers.begin(), model.layers.end(),
                                   [&](const MapLayer& l) { return l.name == required; });
        if (count == 0)
            throw BattleMapError(std::string("battle map: no layer \"") + required + "\"");
        if (count > 1)
            throw BattleMapError(std::string("battle map: layer \"") + required + "\" twice");
        if (model.Find(required)->data.size() < static_cast<std::size_t>(kBoardCells))
            throw BattleMapError(std::string("battle map: layer \"") + required + "\" has " +
                                 std::to_string(model.Find(required)->data.size()) +
                                 " values, fewer than " + std::to_string(kBoardCells));
    }
    return model;
}

MapModel MapModelFromText(const std::string& text) {
    db::Json j;
    try {
        j = db::Json::parse(text);
    } catch (const db::Json::exception& e) {
        throw BattleMapError(std::string("battle map: not JSON: ") + e.what());
    }
    return MapModelFromJson(j);
}

BattleMap BuildBattleMap(const MapModel& model) {
    // Terrain a non-zero value of each layer sets; -1 sets none.
    static const int kLayerTerrain[9] = {-1,
                                         terrain::River,
                                         terrain::Grass,
                                         terrain::Mountain,
                                         terrain::Block,
                                         terrain::Open,
                                         terrain::Open,
                                         -1,
                                         -1};
    const MapLayer* layers[9];
    for (int k = 0; k < 9; ++k) {
        layers[k] = model.Find(kMapLayerNames[k]);
        // Checked again because a MapModel can also be filled without MapModelFromJson, and the
        // loop below indexes data[j] unguarded.
        if (!layers[k] || layers[k]->data.size() < static_cast<std::size_t>(kBoardCells))
            throw BattleMapError(std::string("battle map: layer \"") + kMapLayerNames[k] +
                                 "\" missing or short");
    }
    BattleMap map;
    for (int j = 0; j < kBoardCells; ++j) {
        // Row order: j = 65 gives x = 5, y = 2.
        int x = j % kBoardW, y = j / kBoardW;
        int type = terrain::Open;
        // The last non-zero layer wins. With river, block and flag1 all set, type goes from River
        // to Block to Open, so a flag cell ends up open whatever lies under it.
        for (int k = 0; k < 7; ++k)
            if (layers[k]->data[j] != 0 && kLayerTerrain[k] >= 0) type = kLayerTerrain[k];
        map.board.SetType(x, y, type);
        const Cell* cell = &map.board.At(j);
        // If a flag layer marks several cells, the last one in row order is kept; if it marks
        // none, the pointer stays null.
        if (layers[5]->data[j] != 0) map.flag1 = cell;
        if (layers[6]->data[j] != 0) map.flag2 = cell;
        if (layers[7]->data[j] != 0) map.army1.push_back(cell);
        if (layers[8]->data[j] != 0) map.army2.push_back(cell);
    }
    return map;
}

BattleMap LoadBattleMapFile(const std::string& path) {
    std::string error;
    auto text = engine::ReadWholeFile(path, &error);
    if (!text) throw BattleMapError("battle map: " + error);
    try {
        return BuildBattleMap(MapModelFromText(*text));
    } catch (const BattleMapError& e) {
        // The inner stages know only the text, so the path is put in front of their message here.
        throw BattleMapError(path + ": " + e.what());
    }
}

BattleMap LoadBattleMap(const std::string& assetRoot, int cityA, int cityB) {
    return LoadBattleMapFile(assetRoot + "/" + BattleMapName(cityA, cityB) + ".json");
}
