/*
 * Gives each test its own store in a temporary folder and, on request, fills it with a campaign
 * that has rows in all eight tables Digest reads. A test calls MakeCampaign, takes a Digest, works
 * on the store and compares it with a second Digest. The rows refer to one another by id, so they
 * are inserted in order of dependence, and the ruler's id is kept in rulerId for the tests.
 */
#pragma once
// A small running campaign in a private data folder, for the save-slot tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/data_folder.h"
#include "data/data_service.h"
#include "db/table.h"
#include "support/test_db.h"

class SlotTest : public ::testing::Test {
  public:
    void SetUp() override {
        DataFolder::SetPath(dir.Path());
        // An empty list of roots is not the same as the std::nullopt that TearDown passes, hence
        // the spelled-out vector type.
        PackagedAssets::SetRoots(std::vector<std::string>{});
        store = std::make_unique<DataService>(dir.File("slots.db"));
    }
    void TearDown() override {
        // The store is closed first, while its folder is still the current one and still exists.
        store.reset();
        PackagedAssets::SetRoots(std::nullopt);
        DataFolder::SetPath("");
    }

    // Three cities, four heroes (the ruler's name has a quote), equipment worn and stored, one
    // pending march, a pending notice, three chronicle entries and the running campaign's row.
    void MakeCampaign(const std::string& rulerName = "O'Neil \"the Bold\"") {
        using testing_support::MakeCity;
        using testing_support::MakeHero;
        City a = MakeCity("Xuchang", 1, "2");
        City b = MakeCity("Wan", 2, "1,3");
        City c = MakeCity("Empty", 0, "2");
        for (City* city : {&a, &b, &c}) db::Insert(store->Db(), *city);
        Equip sword{0, "Sword", 2, 5, 40};
        Equip book{0, "Book", 1, 3, 60};
        // Equipment goes in before the heroes and the city's stock, because ruler.equip1 and kept
        // take their ids from these objects.
        db::Insert(store->Db(), sword);
        db::Insert(store->Db(), book);
        Hero ruler = MakeHero(rulerName, 1, 1, 90);
        ruler.leader = 1;
        ruler.equip1 = sword.id;
        Hero officer = MakeHero("张辽", 1, 1, 80);
        Hero enemy = MakeHero("袁术", 2, 2, 40);
        enemy.leader = 1;
        Hero wanderer = MakeHero("Wanderer", 0, 3, 30);
        wanderer.name = std::nullopt;  // an absent text survives as absent
        // The loop goes over pointers so that Insert works on these very objects and not on
        // copies; ruler.id and officer.id are read from them below.
        for (Hero* h : {&ruler, &officer, &enemy, &wanderer}) db::Insert(store->Db(), *h);
        CityEquip kept{0, 1, book.id, 2};
        store->AddCityEquip(kept);
        ActionTask march{0, 3, R"({"attCityId":1,"deffCityId":2})", 7};
        store->AddTask(march);
        MessageTask notice{0, officer.id, 5, "notice"};
        store->AddMessageTask(notice);
        for (int i = 0; i < 3; ++i) {
            Message m{0, ruler.id, "entry " + std::to_string(i), "180年1月", ruler.name};
            store->AddMessage(m);
        }
        King king;
        king.id = 1;
        king.kingid = ruler.id;
        king.country = 1;
        king.year = 183;
        king.month = 7;
        king.model = 2;
        king.kingname = ruler.name;
        king.imgid = 4;
        store->CreateKingDB(king);
        rulerId = ruler.id;
    }

    // The campaign tables (and King) as text: equal digests mean equal contents.
    std::string Digest(bool withKing = true) {
        std::string out;
        for (const char* t : {"City", "CityEquip", "ActionTask", "MessageTask", "Message", "Hero",
                              "Equip", "King"}) {
            if (!withKing && std::string(t) == "King") continue;
            out += std::string("[") + t + "]\n";
            store->Db().Query(
                std::string("select * from \"") + t + "\" order by rowid", {},
                [&](const db::Row& r) {
                    for (int col = 0; col < r.ColumnCount(); ++col)
                        out += (r.IsNull(col) ? "NULL" : r.GetText(col).value_or("")) + "|";
                    out += "\n";
                });
        }
        return out;
    }

    // Declared before the store, so it is destroyed after it.
    testing_support::TempDir dir;
    std::unique_ptr<DataService> store;
    int rulerId = 0;
};
