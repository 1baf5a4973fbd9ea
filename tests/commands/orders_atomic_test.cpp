// Every order that writes several rows writes them in one transaction: when any one of its
// writes fails (a full disk, a damaged page; here a trigger that refuses it), the store is left
// exactly as it was, nothing half done.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "command_fixture.h"
#include "commands/rules/captives.h"
#include "commands/rules/enemy_hero.h"
#include "commands/rules/interior.h"
#include "commands/rules/military.h"
#include "commands/rules/personnel.h"
#include "commands/rules/transfer_rules.h"
#include "db/json_form.h"
#include "db/table.h"
#include "support/scripted_rng.h"
#include "support/store_digest.h"

using namespace commands;

namespace {

// Runs orders against a store in which one chosen kind of write is refused, and compares digests
// from before and after. A row of kCases names the order, the table and the operation, and carries
// a Prepare that writes the order's preconditions into the fixture's store and returns the order
// as a closure. The digest is taken after this preparation, so its writes do not count as the
// order's own. Then the trigger goes in, the order must throw, the trigger is dropped and the same
// closure runs again. The closures hold the fixture by reference and must not outlive the test.
class OrderAtomicity;
// Sets up what the order needs and returns the order itself.
using Prepare = std::function<std::function<void()>(OrderAtomicity&)>;

// The order's name serves messages and test names alone; which order runs depends on prepare, so
// the two must be kept in step by hand.
struct Case {
    const char* order;
    const char* table;      // the table whose write fails
    const char* operation;  // INSERT, UPDATE or DELETE
    Prepare prepare;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.order << " " << c.table << " " << c.operation;
}

class OrderAtomicity : public CommandTest, public ::testing::WithParamInterface<Case> {
  public:
    void SetUp() override {
        CommandTest::SetUp();
        zhang = AddHero("张飞", kPlayer, beiping, 80, [](Hero& h) { h.soldiers = 900; });
        guan = AddHero("关羽", kPlayer, beiping, 90, [](Hero& h) { h.soldiers = 800; });
        liu = AddHero("刘备", kPlayer, xiangping, 70, [](Hero& h) { h.leader = 1; });
        foe = AddHero("张辽", 2, ji, 85, [](Hero& h) { h.soldiers = 700; });
        captive = AddHero("于禁", 2, beiping, 40, [](Hero& h) { h.capture = 1; });
        EditCity(beiping, [](City& c) {
            c.food = 4700;
            c.money = 900;
            c.soldiers = 600;
        });
        Equip sword;  // relief brings piece 1; the arsenal also holds a wit piece
        sword.name = "青釭剑";
        sword.type = 2;
        sword.add = 6;
        db::Insert(store->Db(), sword);
        Equip fan;
        fan.name = "羽扇";
        fan.type = 1;
        fan.add = 5;
        db::Insert(store->Db(), fan);
        fanId = fan.id;
        CityEquip stock;
        stock.city = beiping;
        stock.equip = fan.id;
        // Two pieces keep the stock row alive when one is fitted: the count falls from 2 to 1, the
        // CityEquip UPDATE that kCases refuses. A last piece would take its row with it, and the
        // trigger would not fire.
        store->AddCityEquip(stock);
        store->AddCityEquip(stock);  // two fans in 北平
    }

    // The computer's attack on 北平, waiting for its defenders.
    ActionTask Attack() {
        BattleData b;
        b.deffBattle = true;
        b.attCityId = ji;
        b.deffCityId = beiping;
        b.attHeroId = {foe};
        b.attFood = 500;
        ActionTask t;
        t.type = TaskType::kDefence;
        t.data = ToJsonText(b);
        store->AddTask(t);
        return t;
    }
    // The player's ruler taken in battle.
    ActionTask RulerLost() {
        Hero ruler = HeroRow(liu);
        ruler.capture = 1;
        ruler.leader = 0;
        store->UpdateHero(ruler);
        ActionTask t;
        t.type = TaskType::kRulerLost;
        // The snapshot is taken after the changes, so the task carries the ruler as captured and
        // no longer leader, the same as the stored row.
        t.data = db::ToJson(ruler).dump();
        store->AddTask(t);
        return t;
    }
    CityEquip FanStock() {
        for (const CityEquip& ce : store->GetCityEquips(beiping))
            if (ce.equip == fanId) return ce;
        return {};
    }

    int zhang = 0, guan = 0, liu = 0, foe = 0, captive = 0, fanId = 0;
    ScriptedRng rng{std::vector<int>{3, 2, 1, 4}};
};

const Prepare kMarch = [](OrderAtomicity& t) {
    return [&t] {
        // Built inside the closure, so the retry starts from fresh battle data whatever the
        // refused run did to its own.
        BattleData b;
        b.attHeroId = {t.zhang, t.guan};
        b.attFood = 300;
        LeaveMarch(*t.store, b, t.beiping, t.ji);
    };
};
const Prepare kDefence = [](OrderAtomicity& t) {
    // The attack is stored during preparation and so belongs to the first digest. The shared
    // pointer keeps the task alive after the preparation returns and lets the const closure pass
    // it on as a mutable object.
    auto task = std::make_shared<ActionTask>(t.Attack());
    return [&t, task] {
        BattleData b = BattleDataFromText(task->data.value_or("{}"));
        StartDefence(*t.store, *task, b, {t.zhang, t.guan});
    };
};
const Prepare kRelief = [](OrderAtomicity& t) {
    return [&t] { GrantRelief(*t.store, t.beiping, t.zhang); };
};
const Prepare kTransport = [](OrderAtomicity& t) {
    return [&t] {
        TaskMgr::Transport c;
        c.startCityId = t.beiping;
        c.transportFood = 1000;
        c.transportMoney = 200;
        c.transportSolders = 100;
        c.heroId = t.zhang;
        SendTransport(*t.store, c, t.xiangping);
    };
};
const Prepare kPersuade = [](OrderAtomicity& t) {
    return [&t] { ActionDrop(*t.store, t.guan, t.captive); };
};
const Prepare kSuccession = [](OrderAtomicity& t) {
    auto task = std::make_shared<ActionTask>(t.RulerLost());
    return [&t, task] { ChangeLeader(*t.store, t.zhang, *task); };
};
const Prepare kScheme = [](OrderAtomicity& t) {
    return [&t] { LeaveScheme(*t.store, kSolicit, t.zhang, t.foe); };
};
const Prepare kTrade = [](OrderAtomicity& t) {
    // Against SetUp's city of 900 money and 4700 food, 400 and 5200 amount to giving 500 money for
    // 500 food.
    return [&t] { ConfirmChange(*t.store, kBuyFood, t.zhang, t.beiping, {400, 5200, 0}); };
};
const Prepare kFit = [](OrderAtomicity& t) {
    return [&t] { FitEquip(*t.store, t.guan, t.FanStock()); };
};
const Prepare kUnfit = [](OrderAtomicity& t) {
    // Dresses the hero by hand: the fan in equip1 and its 5 points on wit, so that taking it off
    // has something to undo. Two fans stay in stock, which makes the return an UPDATE of their row
    // and not an INSERT.
    t.EditHero(t.zhang, [&t](Hero& h) {
        h.equip1 = t.fanId;
        h.wit += 5;
    });
    return [&t] { RemoveEquip(*t.store, t.zhang, t.beiping, t.fanId); };
};
const Prepare kSearch = [](OrderAtomicity& t) {
    return [&t] { Search(*t.store, t.rng, t.zhang, t.beiping); };
};

TEST_P(OrderAtomicity, OneFailedWriteLeavesTheStoreAsItWas) {
    const Case& c = GetParam();
    std::function<void()> order = c.prepare(*this);
    const std::string before = testing_support::Digest(store->Db());
    // ABORT undoes the refused statement alone and leaves an open transaction, with the order's
    // earlier writes, in place. An unchanged digest afterwards therefore shows that the order
    // itself rolled back.
    store->Db().Execute(std::string("CREATE TRIGGER refused BEFORE ") + c.operation + " ON \"" +
                        c.table + "\" BEGIN SELECT RAISE(ABORT, 'the disk is full'); END");
    try {
        order();
        ADD_FAILURE() << c.order << " went through without its " << c.operation << " on "
                      << c.table;
    } catch (const db::Error& e) {
        // The text tells the trigger's refusal from another database error, which would prove
        // nothing about this write.
        EXPECT_NE(std::string(e.what()).find("the disk is full"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(store->Db().InTransaction());
    store->Db().Execute("DROP TRIGGER refused");
    EXPECT_EQ(testing_support::Digest(store->Db()), before) << "a half-written " << c.order;

    // Tried again once the write can be made, the order goes through whole.
    order();
    // Guards against a setup in which the order changes nothing, for then the equal digests above
    // would mean nothing.
    EXPECT_NE(testing_support::Digest(store->Db()), before);
}

const Case kCases[] = {
    {"LeaveMarch", "ActionTask", "INSERT", kMarch},
    {"LeaveMarch", "Hero", "UPDATE", kMarch},
    {"LeaveMarch", "City", "UPDATE", kMarch},
    {"StartDefence", "City", "UPDATE", kDefence},
    {"StartDefence", "ActionTask", "UPDATE", kDefence},
    {"GrantRelief", "Hero", "UPDATE", kRelief},
    {"GrantRelief", "City", "UPDATE", kRelief},
    {"GrantRelief", "CityEquip", "INSERT", kRelief},
    {"SendTransport", "ActionTask", "INSERT", kTransport},
    {"SendTransport", "City", "UPDATE", kTransport},
    {"SendTransport", "Hero", "UPDATE", kTransport},
    {"ActionDrop", "Hero", "UPDATE", kPersuade},
    {"ActionDrop", "ActionTask", "INSERT", kPersuade},
    {"ChangeLeader", "Hero", "UPDATE", kSuccession},
    {"ChangeLeader", "King", "UPDATE", kSuccession},
    {"ChangeLeader", "ActionTask", "DELETE", kSuccession},
    {"LeaveScheme", "ActionTask", "INSERT", kScheme},
    {"LeaveScheme", "Hero", "UPDATE", kScheme},
    {"ConfirmChange", "City", "UPDATE", kTrade},
    {"ConfirmChange", "Hero", "UPDATE", kTrade},
    {"FitEquip", "Hero", "UPDATE", kFit},
    {"FitEquip", "CityEquip", "UPDATE", kFit},
    {"RemoveEquip", "CityEquip", "UPDATE", kUnfit},
    {"RemoveEquip", "Hero", "UPDATE", kUnfit},
    {"Search", "Hero", "UPDATE", kSearch},
    {"Search", "ActionTask", "INSERT", kSearch},
};

INSTANTIATE_TEST_SUITE_P(Orders, OrderAtomicity, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string op = info.param.operation;
                             // Lowers the letters after the first, so INSERT ends up in a name
                             // like LeaveMarch_ActionTask_Insert. The arithmetic holds for capital
                             // ASCII letters, and the whole name must stay unique and keep to
                             // letters, digits and underscores.
                             for (size_t i = 1; i < op.size(); ++i)
                                 op[i] = static_cast<char>(op[i] - 'A' + 'a');
                             return std::string(info.param.order) + "_" + info.param.table + "_" +
                                    op;
                         });

}  // namespace
