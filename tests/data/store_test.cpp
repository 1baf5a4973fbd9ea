/*
 * Runs the DataService queries and updates against real databases, in memory for most tests and in
 * a file for the one with two threads. Rows go in through db::Insert or the store's own Add
 * methods and are read back through its queries. Much of the checking relies on ids being handed
 * out from 1 in insertion order, so reordering the inserts changes what the literal ids mean. King
 * differs: its id is chosen by the caller.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "db/table.h"
#include "support/test_db.h"

using testing_support::MakeCity;
using testing_support::MakeHero;
using testing_support::MemoryStore;

namespace {

// Keeps the order of the query result, so comparing these lists checks the sorting as well as the
// filter.
std::vector<std::string> Names(const std::vector<Hero>& heroes) {
    std::vector<std::string> out;
    for (const auto& h : heroes) out.push_back(h.name.value_or("?"));
    return out;
}

// Kingdoms 1 and 2 in cities 1 and 2; city 3 is empty.
class StoreFilters : public ::testing::Test {
  protected:
    void SetUp() override {
        store = MemoryStore();
        // The insertion order gives the cities ids 1, 2 and 3, which the neighbour lists and the
        // heroes' city numbers refer to.
        for (auto c : {MakeCity("A", 1, "2,3"), MakeCity("B", 2, "1"), MakeCity("C", 0, "1")}) {
            store->Db();
            db::Insert(store->Db(), c);
        }
        Add("Ruler1", 1, 1, 90, [](Hero& h) { h.leader = 1; });
        Add("Officer1", 1, 1, 70);
        Add("Acted1", 1, 1, 80, [](Hero& h) { h.action = 0; });
        Add("Ruler2", 2, 1, 85, [](Hero& h) {  // ruler of 2, held in city 1
            h.leader = 1;
            h.capture = 1;
        });
        Add("Officer2", 2, 2, 60);
        Add("Prisoner2", 2, 1, 40, [](Hero& h) { h.capture = 1; });
        Add("VagrantPrisoner", 0, 1, 30, [](Hero& h) { h.capture = 1; });
        Add("Vagrant", 0, 1, 55);
        Add("Wanderer", 0, 0, 65);
        Add("Officer3", 3, 3, 50);
    }

    // The default type for F is needed because a default argument takes no part in template
    // deduction; calls without a tweak would not compile otherwise.
    template <class F = void (*)(Hero&)>
    void Add(
        const std::string& name, int country, int city, int strength, F tweak = [](Hero&) {}) {
        Hero h = MakeHero(name, country, city, strength);
        // Runs before the insert, so the changed fields are part of the stored row.
        tweak(h);
        db::Insert(store->Db(), h);
    }

    std::unique_ptr<DataService> store;
};

TEST_F(StoreFilters, HeroQueries) {
    using V = std::vector<std::string>;
    // Officer1 was inserted before Acted1 but has strength 70 against 80, so the expected order is
    // by strength, highest first. Captives and vagrants in the city are left out.
    EXPECT_EQ(Names(store->GetCityHero(1)), (V{"Ruler1", "Acted1", "Officer1"}));
    EXPECT_EQ(Names(store->GetCityActionHero(1)), (V{"Ruler1", "Officer1"}));
    EXPECT_EQ(Names(store->GetCityVagrancyHero(1)), (V{"Vagrant"}));
    EXPECT_EQ(Names(store->GetCityVagrancyHero(0)), (V{"Wanderer"}));
    // Captives are listed whatever their kingdom, including those of none.
    EXPECT_EQ(Names(store->GetCityCaptureHero(1)), (V{"Ruler2", "Prisoner2", "VagrantPrisoner"}));
    EXPECT_EQ(Names(store->GetCountryHero(2)), (V{"Officer2"}));
    EXPECT_EQ(Names(store->GetLeader()), (V{"Ruler1", "Ruler2"}));
    // Neither heroes without a kingdom nor captives count as enemies.
    EXPECT_EQ(Names(store->GetEnemyHero(1)), (V{"Officer2", "Officer3"}));
    EXPECT_EQ(Names(store->GetHeros()).size(), 10u);
}

// GetLeader still lists the captured Ruler2, but his kingdom has no king while he is held.
TEST_F(StoreFilters, CapturedRulerIsNoKing) {
    auto k1 = store->GetCountryKing(1);
    ASSERT_TRUE(k1);
    EXPECT_EQ(k1->name, "Ruler1");
    EXPECT_FALSE(store->GetCountryKing(2));
}

TEST_F(StoreFilters, CityQueries) {
    EXPECT_EQ(store->GetCity().size(), 3u);
    auto empty = store->GetCity(0);
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].name, "C");
    EXPECT_EQ(store->GetCityByCountry(2).size(), 1u);
    EXPECT_FALSE(store->GetCityDetial(99));
    // The result is copied out, so the new amount reaches the database only through UpdateCity.
    auto a = *store->GetCityDetial(1);
    a.money = 4321;
    store->UpdateCity(a);
    EXPECT_EQ(store->GetCityDetial(1)->money, 4321);
}

TEST(Store, InsertAssignsIdsAndKingKeepsItsOwn) {
    auto store = MemoryStore();
    Hero h = MakeHero("x", 1, 1);
    // The id set by the caller is ignored and replaced by the next free number.
    h.id = 500;
    db::Insert(store->Db(), h);
    EXPECT_EQ(h.id, 1);
    Hero h2 = MakeHero("y", 1, 1);
    db::Insert(store->Db(), h2);
    EXPECT_EQ(h2.id, 2);

    King k;
    k.id = 3;
    k.kingname = "slot";
    db::Insert(store->Db(), k);
    EXPECT_EQ(k.id, 3);
    EXPECT_TRUE(store->GetKing(3));
    // Without a number GetKing does not fall back to the record in slot 3.
    EXPECT_FALSE(store->GetKing());
    King again;
    again.id = 3;
    // An occupied slot is not overwritten; the old record must be deleted first.
    EXPECT_THROW(db::Insert(store->Db(), again), db::Error);
    store->DeleteKing(k);
    EXPECT_NO_THROW(db::Insert(store->Db(), again));

    King current;
    current.id = 1;
    db::Insert(store->Db(), current);
    auto kings = store->GetKings();
    ASSERT_EQ(kings.size(), 2u);
    // Slot 3 was inserted first, so the list is ordered by id.
    EXPECT_EQ(kings[0].id, 1);
    EXPECT_EQ(kings[1].id, 3);
}

// Updating or deleting an id that does not exist neither throws nor adds a row.
TEST(Store, UpdateOfAMissingRowCreatesNothing) {
    auto store = MemoryStore();
    Hero ghost = MakeHero("ghost", 1, 1);
    ghost.id = 42;
    store->UpdateHero(ghost);
    store->DeleteHero(ghost);
    EXPECT_TRUE(store->GetHeros().empty());
}

TEST(Store, ChroniclePruning) {
    auto store = MemoryStore();
    for (int i = 1; i <= 60; ++i) {
        Message m;
        m.data = std::to_string(i);
        store->AddMessage(m);
    }
    // Nothing is removed yet, as 60 is below the limit of 100.
    EXPECT_EQ(store->GetMessages().size(), 60u);
    for (int i = 61; i <= 150; ++i) {
        Message m;
        m.data = std::to_string(i);
        store->AddMessage(m);
    }
    auto all = store->GetMessages();
    ASSERT_EQ(all.size(), 100u);
    EXPECT_EQ(all.front().id, 150);
    // The newest 100 of 150 remain, so the oldest is 150 - 100 + 1 = 51.
    EXPECT_EQ(all.back().id, 51);
    // Counts the rows in the table itself, to show that old messages are deleted and not just left
    // out of the result.
    EXPECT_EQ(store->Db().ScalarInt("select count(*) from \"Message\""), 100);

    // Emptying the table keeps the numbering going; pruning works from the newest number.
    db::DeleteAll<Message>(store->Db());
    EXPECT_TRUE(store->GetMessages().empty());
    Message m;
    store->AddMessage(m);
    EXPECT_EQ(m.id, 151);
    ASSERT_EQ(store->GetMessages().size(), 1u);
}

// Adding the same item to the same city twice gives one row with count 2. Each delete takes one
// off, and the row disappears when the last one goes.
TEST(Store, CityEquipmentCountsUpAndDown) {
    auto store = MemoryStore();
    for (int i = 0; i < 2; ++i) {
        CityEquip fresh;
        fresh.city = 4;
        fresh.equip = 9;
        store->AddCityEquip(fresh);
    }
    auto rows = store->GetCityEquips(4);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].count, 2);
    store->DeleteCityEquip(rows[0]);
    rows = store->GetCityEquips(4);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].count, 1);
    store->DeleteCityEquip(rows[0]);
    EXPECT_TRUE(store->GetCityEquips().empty());
}

TEST(Store, TasksAndNotices) {
    auto store = MemoryStore();
    for (int type : {3, 114, 3}) {
        ActionTask t;
        t.type = type;
        t.sign = type * 10;
        store->AddTask(t);
    }
    EXPECT_EQ(store->GetActionTasks(3).size(), 2u);
    EXPECT_EQ(store->GetActionTask(114)->sign, 1140);
    // Tasks 1 and 3 both have sign 30; the earlier one is returned.
    EXPECT_EQ(store->GetActionBySign(30)->id, 1);
    EXPECT_FALSE(store->GetActionBySign(7));

    for (int hero : {5, 6}) {
        MessageTask n;
        n.heroid = hero;
        n.type = 2;
        store->AddMessageTask(n);
    }
    EXPECT_EQ(store->GetMessageTask()->heroid, 5);
    EXPECT_EQ(store->GetMessageTask(6, 2)->heroid, 6);
    // Without arguments the oldest notice is returned, so deleting it brings up the next.
    store->DeleteMessageTask(*store->GetMessageTask());
    EXPECT_EQ(store->GetMessageTask()->heroid, 6);
}

TEST(Store, CustomHeroesAndPlans) {
    auto store = MemoryStore();
    for (int leader : {1, 0, 1}) {
        HeroCustom c;
        c.leader = leader;
        store->AddCustomHero(c);
    }
    EXPECT_EQ(store->GetCustomHero().size(), 3u);
    EXPECT_EQ(store->GetCustomLeader().size(), 2u);
    EXPECT_EQ(store->GetCustomHero(0).size(), 1u);
    // The first entry is a leader, so the leader count drops from 2 to 1.
    store->DeleteCustomHero(store->GetCustomHero()[0]);
    EXPECT_EQ(store->GetCustomLeader().size(), 1u);

    for (int arm : {1, 2, 1}) {
        Plan p;
        p.herotype = arm;
        db::Insert(store->Db(), p);
    }
    EXPECT_EQ(store->GetPlan(1).size(), 2u);
}

// Quotes and SQL inside a name must be stored as plain text. The final count shows that the table
// and all five rows are still there.
TEST(Store, NamesWithQuotesRoundTrip) {
    auto store = MemoryStore();
    for (std::string name :
         {"O'Neil", "a\"b", "x'); drop table Hero; --", "back\\slash", "诸葛'亮"}) {
        Hero h = MakeHero(name, 1, 1);
        db::Insert(store->Db(), h);
        EXPECT_EQ(store->GetHero(h.id)->name, name);
    }
    EXPECT_EQ(store->GetHeros().size(), 5u);
}

TEST(Store, HeroDetialCarriesWornEquipment) {
    auto store = MemoryStore();
    Equip book;
    book.name = "Art of War";
    book.type = 1;
    book.add = 5;
    db::Insert(store->Db(), book);
    Hero h = MakeHero("Sun", 1, 1);
    h.equip1 = book.id;
    // The hero was never inserted: the equipment is looked up from the ids in the object passed
    // in, and an unset slot stays empty.
    auto d = store->GetHeroDetial(h);
    ASSERT_TRUE(d.equip1);
    EXPECT_EQ(d.equip1->name, "Art of War");
    EXPECT_FALSE(d.equip2);
}

TEST(Store, TwoThreadsAtOnce) {
    // Declared before the store so that the store is destroyed first.
    testing_support::TempDir dir;
    DataService store(dir.File("t.db"));
    std::atomic<int> failures{0};
    auto work = [&](int country) {
        try {
            for (int i = 0; i < 200; ++i) {
                Hero h = MakeHero("h" + std::to_string(i), country, country);
                db::Insert(store.Db(), h);
                auto back = store.GetHero(h.id);
                // Reading back by the id just assigned would reveal an id mixed up with the other
                // thread's insert.
                if (!back || back->country != country) ++failures;
                Message m;
                store.AddMessage(m);
                (void)store.GetCityHero(country);
            }
        } catch (...) {
            // An exception leaving a thread function would end the whole program, so it is counted
            // instead.
            ++failures;
        }
    };
    std::thread a(work, 1), b(work, 2);
    a.join();
    b.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(store.GetCountryHero(1).size(), 200u);
    EXPECT_EQ(store.GetCountryHero(2).size(), 200u);
    // The threads add 400 messages together, and pruning must still leave exactly 100.
    EXPECT_EQ(store.GetMessages().size(), 100u);
    std::string check;
    // SQLite answers this with the single row "ok" if it finds no damage.
    store.Db().Query("pragma integrity_check", {},
                     [&](const db::Row& r) { check = r.GetText(0).value_or(""); });
    EXPECT_EQ(check, "ok");
}

}  // namespace
