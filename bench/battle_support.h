#pragma once
// What the battle benchmarks and the balance study share: the shipped battle maps (or generated
// ones when there are none), the stratagem catalogue and the scenario's heroes when given.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "battle/battle_map.h"
#include "battle/plan_book.h"
#include "data/records.h"
#include "db/json_form.h"
#include "tests/battle/board_gen.h"

namespace benchsupport {

struct NamedMap {
    std::string name;
    std::unique_ptr<BattleMap> map;
};

struct MapSet {
    std::vector<NamedMap> maps;
    bool shipped = false;
};

// Every map under <assets>/Map, in name order; generated maps when there is none.
inline MapSet LoadMaps(const std::string& assets, int generated = 12) {
    MapSet set;
    std::filesystem::path dir = std::filesystem::path(assets) / "Map";
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        try {
            set.maps.push_back({"Map/" + f.stem().string(),
                                std::make_unique<BattleMap>(LoadBattleMapFile(f.string()))});
        } catch (const BattleMapError& e) {
            std::fprintf(stderr, "skipped: %s\n", e.what());
        }
    }
    set.shipped = !set.maps.empty();
    if (!set.shipped)
        for (int k = 0; k < generated; ++k) {
            boardgen::MapStyle style;
            style.rivers = k % 3;
            style.grassBlobs = 4 + k % 5;
            style.mountainBlobs = 2 + k % 4;
            set.maps.push_back(
                {"generated-" + std::to_string(k),
                 std::make_unique<BattleMap>(boardgen::GenerateMap(1000 + k, style))});
        }
    return set;
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Records from a {"RECORDS": [...]} file (or a bare array); empty when the file is missing.
template <class R>
std::vector<R> LoadRecords(const std::string& path) {
    std::string text = ReadText(path);
    if (text.empty()) return {};
    db::Json j = db::Json::parse(text);
    return db::ListFromJson<R>(j.is_object() ? j["RECORDS"] : j, path.c_str());
}

// The committed stratagem catalogue beside an asset folder
// (<root>/assets-src/packaged_db/plans.json).
inline std::string DefaultPlans(const std::string& assets) {
    return (std::filesystem::path(assets).parent_path() / "assets-src" / "packaged_db" /
            "plans.json")
        .string();
}

// Removes "--name value" from argv and returns the value (or `fallback`).
inline std::string TakeFlag(int& argc, char** argv, const std::string& name,
                            const std::string& fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (argv[i] != name) continue;
        std::string v = argv[i + 1];
        for (int k = i; k + 2 <= argc; ++k)
            argv[k] = argv[k + 2];  // argv[argc] is the closing null
        argc -= 2;
        return v;
    }
    return fallback;
}

}  // namespace benchsupport
