// A battle map: {"layers": [{"name", "data"}]} with nine layers of 1,500 tile ids.
#include <cstdint>
#include <string>

#include "battle/battle_map.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    Refused<std::runtime_error>([&] {
        MapModel model = MapModelFromText(text);
        BattleMap map = BuildBattleMap(model);
        FUZZ_CHECK(map.army1.size() <= 1500 && map.army2.size() <= 1500);
    });
    return 0;
}
