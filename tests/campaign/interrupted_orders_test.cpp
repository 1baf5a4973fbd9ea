// The game killed (kill -9, a power cut) while it starts a defence or a march, at a march's tip,
// during a battle's first day and at the tip that says the realm has fallen: after a restart the
// store is exactly as before the work or as after it, never between, and the chain picks up
// from there as it should.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "battle/battle_flow.h"
#include "battle/outcome.h"
#include "campaign/task_mgr.h"
#include "campaign_fixture.h"
#include "commands/rules/military.h"
#include "data/data_folder.h"
#include "month_end/month_end_rules.h"
#include "support/scripted_rng.h"
#include "support/store_digest.h"
#include "tests/battle/flow_fixture.h"

namespace {

using testing_support::DiesAtKillPoint;
using testing_support::Digest;
using testing_support::IntegrityCheck;
using testing_support::KillNow;

using Arm = std::function<void()>;

struct Scenario {
    const char* name;
    // Builds the campaign the work starts from.
    std::function<void(DataService&)> setup;
    // The work. It calls `arm` where the kill points begin (the moment "before" is taken) and
    // returns what it hands on to the screens, for the check after the restart.
    std::function<std::string(DataService&, const Arm& arm)> work;
    // What the screens do once the work is done (a tip dismissed): part of "after" only.
    std::function<void(DataService&)> finish;
    // The tables "before or after" is judged on; all when empty.
    std::vector<std::string> tables;
    // After the restart: the chain over the store the kill left (`after`: it holds the work).
    std::function<void(DataService&, bool after, const std::string& handedOn)> restarted;
};

void PrintTo(const Scenario& c, std::ostream* os) {
    *os << c.name;
}

// --- the campaigns -----------------------------------------------------------------------

// The player (kingdom 1) holds 北平 (1) with 4,700 food; kingdom 2 holds 蓟 (2) with 13,566,
// and 襄平 (3) when `enemyRefuge`. Three heroes of the player in 北平, three of kingdom 2's in 蓟.
void World(DataService& store, bool enemyRefuge = true) {
    King king;
    king.id = 1;
    king.country = 1;
    king.year = 184;
    king.month = 3;
    king.model = 2;
    store.CreateKingDB(king);
    City beiping = testing_support::MakeCity("北平", 1, "2");
    beiping.food = 4700;
    db::Insert(store.Db(), beiping);
    City ji = testing_support::MakeCity("蓟", 2, "1,3");
    ji.food = 13566;
    db::Insert(store.Db(), ji);
    City xiangping = testing_support::MakeCity("襄平", enemyRefuge ? 2 : 0, "2");
    db::Insert(store.Db(), xiangping);
    const char* players[] = {"张飞", "关羽", "赵云"};
    for (int i = 0; i < 3; ++i) {
        Hero h = testing_support::MakeHero(players[i], 1, 1, 70 + i);
        h.soldiers = 900 + 100 * i;
        h.leader = i == 0 ? 1 : 0;
        db::Insert(store.Db(), h);
    }
    const char* theirs[] = {"曹操", "张辽", "徐晃"};
    for (int i = 0; i < 3; ++i) {
        Hero h = testing_support::MakeHero(theirs[i], 2, 2, 75 + i);
        h.soldiers = 800 + 150 * i;
        h.leader = i == 0 ? 1 : 0;
        db::Insert(store.Db(), h);
    }
}

// Kingdom 2's attack from 蓟 on 北平, carrying 2,000 food; defenders not chosen yet.
void ComputerAttack(DataService& store) {
    BattleData b;
    b.deffBattle = true;
    b.attCityId = 2;
    b.deffCityId = 1;
    b.attHeroId = {5, 6};
    b.attFood = 2000;
    ActionTask t;
    t.type = TaskType::kDefence;
    t.data = ToJsonText(b);
    store.AddTask(t);
}

// The player's march from 北平 on 蓟 with two heroes and 300 food, taken from 北平.
void PlayersMarch(DataService& store) {
    BattleData b;
    b.attCityId = 1;
    b.deffCityId = 2;
    b.attHeroId = {1, 2};
    b.attFood = 300;
    ActionTask t;
    t.type = TaskType::kAttack;
    t.data = ToJsonText(b);
    store.AddTask(t);
}

// The march's tip: the defenders and the target's food go into the task.
std::string PrepareMarch(DataService& store) {
    std::optional<month_end::March> march = month_end::NextMarch(store);
    if (!march || march->kind != month_end::March::Battle) return "no battle";
    return ToJsonText(march->battle);
}

// After a restart the march's battle comes back as its tip first showed it, whatever the kill.
void ResumesAsPrepared(DataService& store, bool, const std::string& handedOn) {
    std::optional<month_end::March> march = month_end::NextMarch(store);
    ASSERT_TRUE(march.has_value());
    ASSERT_EQ(march->kind, month_end::March::Battle);
    BattleData prepared = BattleDataFromText(handedOn);
    EXPECT_EQ(ToJsonText(march->battle), handedOn);
    EXPECT_EQ(prepared.deffFood, 13566);
    EXPECT_EQ(store.GetCityDetial(2)->food, 0);
    EXPECT_EQ(store.GetCityDetial(1)->food, 4700);
}

const Scenario kScenarios[] = {
    {"the start of a defence",
     [](DataService& store) {
         World(store);
         ComputerAttack(store);
     },
     [](DataService& store, const Arm& arm) {
         std::optional<month_end::Defence> d = month_end::NextDefence(store);
         if (!d) return std::string("no defence");
         arm();
         commands::StartDefence(store, d->task, d->battle, {1, 2, 3});
         return ToJsonText(d->battle);
     },
     nullptr,
     {},
     [](DataService& store, bool after, const std::string& handedOn) {
         std::optional<month_end::Defence> d = month_end::NextDefence(store);
         ASSERT_TRUE(d.has_value());
         EXPECT_EQ(d->NeedsDefenders(), !after);
         if (after) {
             EXPECT_EQ(ToJsonText(d->battle), handedOn);
         }
         EXPECT_EQ(store.GetCityDetial(1)->food + (after ? d->battle.deffFood : 0), 4700)
             << "北平's food is in the city or in the battle, once";
     }},
    {"the start of a march",
     [](DataService& store) { World(store); },
     [](DataService& store, const Arm& arm) {
         BattleData chosen;
         chosen.attHeroId = {1, 2};
         chosen.attFood = 3842;
         arm();
         commands::LeaveMarch(store, chosen, 1, 2);
         return std::string();
     },
     nullptr,
     {},
     [](DataService& store, bool after, const std::string&) {
         std::vector<ActionTask> marches = store.GetActionTasks(TaskType::kAttack);
         ASSERT_EQ(marches.size(), after ? 1u : 0u);
         int carried = after ? BattleDataFromText(marches[0].data.value_or("{}")).attFood : 0;
         EXPECT_EQ(store.GetCityDetial(1)->food + carried, 4700)
             << "the food is in the city or on the march, once";
     }},
    {"a march's tip",
     [](DataService& store) {
         World(store);
         PlayersMarch(store);
     },
     [](DataService& store, const Arm& arm) {
         arm();
         return PrepareMarch(store);
     },
     nullptr,
     {},
     ResumesAsPrepared},
    {"a battle's first day",
     [](DataService& store) {
         World(store);
         PlayersMarch(store);
     },
     [](DataService& store, const Arm& arm) {
         std::string prepared = PrepareMarch(store);
         ActionTask task = store.GetActionTasks(TaskType::kAttack).at(0);
         Rng rng(23);
         BattleFlow flow(store, rng);
         flow.InitData(BattleDataFromText(prepared), task, flowtest::OpenField(8));
         // The heroes' losses and experience are written blow by blow as the day is fought;
         // the battle's record and the granaries change only with the day's save.
         arm();
         for (bool myAI : {true, false}) {
             PhaseOrder order = flow.BeginPhase(myAI);
             for (const Move& m : order.Decide()) flow.PlayMove(m);
             if (myAI) flow.Turn();
         }
         if (flow.AfterComputerPhase()) return std::string("ended on day one");
         flow.NextDay();
         if (flow.RefreshFood().end) return std::string("starved on day one");
         return prepared;
     },
     nullptr,
     {"ActionTask", "City", "King"},
     [](DataService& store, bool after, const std::string& handedOn) {
         std::optional<month_end::March> march = month_end::NextMarch(store);
         ASSERT_TRUE(march.has_value());
         BattleData prepared = BattleDataFromText(handedOn);
         EXPECT_EQ(march->battle.deffHeroId, prepared.deffHeroId);
         EXPECT_EQ(march->battle.attHeroId, prepared.attHeroId);
         EXPECT_EQ(march->battle.DayNum, after ? 2 : 1);
         EXPECT_EQ(march->battle.myPieces.has_value(), after);
         if (!after) {
             EXPECT_EQ(march->battle.deffFood, 13566);
         }
         if (after) {
             EXPECT_GT(march->battle.deffFood, 13000);
         }
         EXPECT_EQ(store.GetCityDetial(2)->food, 0);
     }},
    {"the realm-fallen tip",
     [](DataService& store) {
         World(store, false);
         ComputerAttack(store);
         std::optional<month_end::Defence> d = month_end::NextDefence(store);
         if (d) commands::StartDefence(store, d->task, d->battle, {1, 2, 3});
     },
     [](DataService& store, const Arm& arm) {
         ActionTask task = store.GetActionTasks(TaskType::kDefence).at(0);
         BattleEndState lost;  // 北平, the player's last city, falls
         lost.playerWon = false;
         lost.myType = 1;
         lost.oppFood = 1500;
         ScriptedRng rng;
         arm();
         BattleOutcome out = ApplyBattleOutcome(store, rng, task,
                                                BattleDataFromText(task.data.value_or("{}")), lost);
         return std::string(out.realmFallen ? "fallen" : "not fallen");
         // ... and the tip "北平失守，我方势力灭亡" is on the screen.
     },
     EndLostCampaign,
     {},
     [](DataService& store, bool after, const std::string& handedOn) {
         EXPECT_EQ(handedOn, "fallen");
         EXPECT_EQ(store.GetKing().has_value(), !after) << "a fallen realm stays fallen";
         EXPECT_EQ(store.GetActionTasks(TaskType::kDefence).size(), after ? 0u : 1u);
     }},
};

// --- the harness -----------------------------------------------------------------------

enum class Expect { Before, After };
struct KillPoint {
    std::string name;
    int atWrite = 0;   // the row change it dies in, 1 for the first
    int atCommit = 0;  // the commit it dies in (the work's last)
    int atLog = 0;     // the commit it dies after, once in the log (the work's last)
    Expect expect;
};

class Interrupted : public ::testing::TestWithParam<Scenario> {
  public:
    void SetUp() override {
        LocalizationManager::UseText(1, KeyTexts());
        DataFolder::SetPath(dir.Path());
        auto store = DataService::Open("base.db");
        GetParam().setup(*store);
    }
    void TearDown() override { DataFolder::SetPath(""); }

    std::string Copy(const std::string& name) {
        std::filesystem::copy_file(dir.File("base.db"), dir.File(name),
                                   std::filesystem::copy_options::overwrite_existing);
        return name;
    }
    std::string DigestOf(const std::string& file) {
        db::Database db(dir.File(file));
        EXPECT_EQ(IntegrityCheck(db), "ok");
        return Digest(db, GetParam().tables);
    }

    testing_support::TempDir dir;
};

TEST_P(Interrupted, KilledAtEveryPointTheStoreIsBeforeOrAfter) {
    const Scenario& s = GetParam();
    // The work as it runs undisturbed: "before" where it arms, "after" once the screens have
    // done their part, and the number of row changes and commits between.
    std::string before, after, handedOn;
    int writes = 0, commits = 0, logged = 0;
    {
        auto store = DataService::Open(Copy("reference.db"));
        handedOn = s.work(*store, [&] {
            before = Digest(store->Db(), s.tables);
            store->Db().SetRowChangeObserver([&] { ++writes; });
            store->Db().SetCommitObserver([&] { ++commits; });
            store->Db().SetWalObserver([&] { ++logged; });
        });
        store->Db().SetRowChangeObserver({});
        store->Db().SetCommitObserver({});
        store->Db().SetWalObserver({});
        if (s.finish) s.finish(*store);
        after = Digest(store->Db(), s.tables);
    }
    ASSERT_FALSE(before.empty()) << "the work never armed its kill points";
    ASSERT_NE(before, after);
    ASSERT_GT(writes, 0);
    ASSERT_GT(commits, 0);
    ASSERT_EQ(logged, commits);

    std::vector<KillPoint> points;
    for (int k = 1; k <= writes; ++k)
        points.push_back({"at write " + std::to_string(k), k, 0, 0, Expect::Before});
    points.push_back({"inside the last commit", 0, commits, 0, Expect::Before});
    points.push_back({"last commit written to the log", 0, 0, logged, Expect::After});
    points.push_back({"after the work", 0, 0, 0, Expect::After});

    int n = 0;
    for (const KillPoint& point : points) {
        SCOPED_TRACE(point.name);
        std::string file = Copy("killed-" + std::to_string(n++) + ".db");
        bool died = DiesAtKillPoint([&] {
            auto store = DataService::Open(file);
            int seen = 0;
            s.work(*store, [&] {
                db::Database& db = store->Db();
                auto dieAt = [&seen](int at) {
                    return [&seen, at] {
                        if (++seen == at) KillNow();
                    };
                };
                if (point.atWrite > 0) db.SetRowChangeObserver(dieAt(point.atWrite));
                if (point.atCommit > 0) db.SetCommitObserver(dieAt(point.atCommit));
                if (point.atLog > 0) db.SetWalObserver(dieAt(point.atLog));
            });
            KillNow();  // after the work, or the point was never reached
        });
        ASSERT_TRUE(died);
        std::string now = DigestOf(file);
        EXPECT_TRUE(now == before || now == after) << "a state between before and after";
        EXPECT_EQ(now, point.expect == Expect::Before ? before : after);
        if (s.restarted) {
            auto restarted = DataService::Open(file);
            s.restarted(*restarted, now == after, handedOn);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Work, Interrupted, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                             std::string name;
                             bool up = true;
                             for (char ch : std::string(info.param.name)) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     up = true;
                                     continue;
                                 }
                                 name += up ? static_cast<char>(std::toupper(ch)) : ch;
                                 up = false;
                             }
                             return name;
                         });

}  // namespace
