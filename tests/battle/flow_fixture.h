#pragma once
// A small campaign in memory for battles: a king, cities, heroes with troops, the sample
// stratagem catalogue, and a generated map (or one painted open field) so a battle can start.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_flow.h"
#include "db/table.h"
#include "support/test_db.h"
#include "tests/battle/board_gen.h"

namespace flowtest {

// An open field: side 1 starts on row 2, side 2 on row 47, ten cells each from column 5.
inline std::shared_ptr<const BattleMap> OpenField(int rowGap = 45) {
    auto map = std::make_shared<BattleMap>();
    for (int k = 0; k < 12; ++k) {
        map->army1.push_back(&map->board.At(5 + k, 2));
        map->army2.push_back(&map->board.At(5 + k, 2 + rowGap));
    }
    return map;
}

class Campaign {
  public:
    Campaign() {
        store = testing_support::MemoryStore();
        King king;
        king.id = 1;
        king.kingid = 1;
        king.country = 1;
        king.year = 190;
        king.month = 4;
        king.model = 2;
        store->CreateKingDB(king);
        for (Plan p : boardgen::SampleCatalogue()) db::Insert(store->Db(), p);
    }

    // Cities are numbered by the store; filler cities make up the numbers below `id`.
    int AddCity(int id, int country, int food = 1000) {
        for (;;) {
            City c = testing_support::MakeCity("city", 0);
            c.food = food;
            c.country = country;
            int got = db::Insert(store->Db(), c);
            if (got >= id) return got;
        }
    }

    int AddHero(int country, int city, int soldiers, int arm = 1, int strength = 70, int wit = 60,
                int lv = 3) {
        Hero h =
            testing_support::MakeHero("hero" + std::to_string(++heroes), country, city, strength);
        h.soldiers = soldiers;
        h.arm = arm;
        h.wit = wit;
        h.lv = lv;
        db::Insert(store->Db(), h);
        return h.id;
    }

    // `count` heroes of one city with mixed arms.
    std::vector<int> Army(int country, int city, int count, int soldiers = 1200) {
        std::vector<int> ids;
        for (int i = 0; i < count; ++i) ids.push_back(AddHero(country, city, soldiers, 1 + i % 6));
        return ids;
    }

    // A stored battle task holding the record.
    ActionTask StoreTask(const BattleData& data, int type = 3) {
        ActionTask t;
        t.type = type;
        t.data = ToJsonText(data);
        db::Insert(store->Db(), t);
        return t;
    }

    Hero HeroRow(int id) { return *store->GetHero(id); }

    std::unique_ptr<DataService> store;
    int heroes = 0;
};

}  // namespace flowtest
