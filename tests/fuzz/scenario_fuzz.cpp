// A scenario file: {"RECORDS": [...]} of heroes, cities or equipment, read as the set-up reads it
// and stored in a database as the set-up stores it.
#include <cstdint>
#include <string>

#include "data/data_service.h"
#include "db/table.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static DataService store(":memory:");
    std::string text(reinterpret_cast<const char*>(data), size);
    db::Json j = db::Json::parse(text, nullptr, false);
    if (j.is_discarded()) return 0;  // the set-up refuses it as "not valid JSON"

    Refused<db::JsonError>([&] {
        HeroJson heroes = HeroJsonFromJson(j);
        db::DeleteAll<Hero>(store.Db());
        db::InsertAll(store.Db(), heroes.RECORDS);
        auto back = store.GetHeros();
        FUZZ_CHECK(back.size() == heroes.RECORDS.size());
        for (size_t i = 0; i < back.size(); ++i) FUZZ_CHECK(back[i].name == heroes.RECORDS[i].name);
    });
    Refused<db::JsonError>([&] {
        CityJson cities = CityJsonFromJson(j);
        db::DeleteAll<City>(store.Db());
        db::InsertAll(store.Db(), cities.RECORDS);
        for (const auto& c : store.GetCity()) {
            for (int id : RoundIds(c.round)) FUZZ_CHECK(c.IsNeighbour(id));
        }
    });
    Refused<db::JsonError>([&] {
        EquipJson equips = EquipJsonFromJson(j);
        db::DeleteAll<Equip>(store.Db());
        db::InsertAll(store.Db(), equips.RECORDS);
        FUZZ_CHECK(store.GetEquips().size() == equips.RECORDS.size());
    });
    return 0;
}
