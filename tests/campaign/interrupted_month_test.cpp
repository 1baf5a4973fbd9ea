// A month that is killed or fails part-way leaves the campaign as it was before the month; one
// killed after its commit leaves it as after. Never anything between.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "campaign/task_mgr.h"
#include "campaign_fixture.h"
#include "data/data_folder.h"
#include "support/store_digest.h"

namespace {

// The reference run and every killed run share this seed, so that row change number n is the same
// write in both and their digests can be compared.
constexpr std::uint64_t kSeed = 20240607;

using testing_support::Digest;
using testing_support::IntegrityCheck;

// SetUp fills base.db once per test in a temporary data folder; the tests open only copies of it,
// so each run starts from the same campaign.
class InterruptedMonth : public ::testing::Test {
  public:
    void SetUp() override {
        LocalizationManager::UseText(1, KeyTexts());
        DataFolder::SetPath(dir.Path());
        // The store closes when SetUp returns. Copy takes base.db alone, without any log beside
        // it, so nothing may still be pending by then.
        auto store = DataService::Open("base.db");
        Populate(*store);
    }
    void TearDown() override { DataFolder::SetPath(""); }

    // Four kingdoms round a ring of eight cities, six heroes each, a few pending orders: a month
    // with a few hundred row changes, harvest and taxes included.
    static void Populate(DataService& store) {
        King king;
        king.id = 1;
        king.country = 1;
        king.year = 181;
        // The turn moves the calendar from 5 to 6, a month with both harvest and taxes.
        king.month = 5;
        king.model = 2;
        store.CreateKingDB(king);
        for (int i = 0; i < 8; ++i) {
            // Ids run from 1 while i runs from 0: City1 (i = 0) gets neighbours 8 and 2, City8 (i
            // = 7) gets 7 and 1.
            int left = (i + 7) % 8 + 1, right = (i + 1) % 8 + 1;
            City c = testing_support::MakeCity("City" + std::to_string(i + 1), i / 2 + 1,
                                               std::to_string(left) + "," + std::to_string(right));
            c.farming = 600;
            c.business = 600;
            c.soldiers = 3000;
            db::Insert(store.Db(), c);
        }
        for (int city = 1; city <= 8; ++city) {
            for (int k = 0; k < 6; ++k) {
                Hero h =
                    testing_support::MakeHero("H" + std::to_string(city) + "_" + std::to_string(k),
                                              (city - 1) / 2 + 1, city, 40 + 9 * k);
                // One ruler per kingdom: the sixth hero of cities 1, 3, 5 and 7, the first city of
                // each pair.
                h.leader = (city % 2 == 1 && k == 5) ? 1 : 0;
                h.charcter = city % 5;
                h.soldiers = 400 + 100 * k;
                db::Insert(store.Db(), h);
            }
        }
        // A hero of kingdom 3 held in city 1, which belongs to kingdom 1.
        Hero captive = testing_support::MakeHero("Captive", 3, 1, 80);
        captive.capture = 1;
        db::Insert(store.Db(), captive);
        ActionTask plunder{0, TaskType::kPlunder, TaskMgr::ToJsonText(TaskMgr::Data{1, 1}), 0};
        ActionTask transport{0, TaskType::kTransport,
                             TaskMgr::ToJsonText(TaskMgr::Transport{100, 100, 100, 1, 2, 2}), 0};
        ActionTask discord{0, TaskType::kDiscord, TaskMgr::ToJsonText(TaskMgr::EnemyData{3, 20}),
                           0};
        store.AddTask(plunder);
        store.AddTask(transport);
        store.AddTask(discord);
        City governed = *store.GetCityDetial(2);
        // Hero 7 is the first one inserted for city 2, after the six of city 1, so the chief
        // stands in the city he governs.
        governed.chief = 7;
        store.UpdateCity(governed);
    }

    // Returns the bare name, which DataService::Open looks up in the data folder; db::Database
    // needs the full path from dir.File instead.
    std::string Copy(const std::string& name) {
        std::filesystem::copy_file(dir.File("base.db"), dir.File(name),
                                   std::filesystem::copy_options::overwrite_existing);
        return name;
    }

    testing_support::TempDir dir;
};

TEST_F(InterruptedMonth, KilledAtEveryPointTheDatabaseIsBeforeOrAfter) {
    // The month as it runs undisturbed: its digests and the number of row changes it makes.
    std::string before, after;
    int changes = 0;
    {
        auto store = DataService::Open(Copy("reference.db"));
        before = Digest(store->Db());
        // Set after the first digest and cleared before the second, so only the month's own
        // changes are counted.
        store->Db().SetRowChangeObserver([&] { ++changes; });
        Rng rng(kSeed);
        AIManager(*store, rng).DoRun();
        store->Db().SetRowChangeObserver({});
        after = Digest(store->Db());
    }
    ASSERT_NE(before, after);
    // With more than 100 changes the first, middle and last write are well apart.
    ASSERT_GT(changes, 100);

    enum class Expect { Before, After };
    struct Point {
        const char* name;
        Expect expect;
    };
    const Point points[] = {
        {"before the transaction", Expect::Before},
        {"after the first write", Expect::Before},
        {"mid-way", Expect::Before},
        {"at the last write", Expect::Before},
        {"inside the commit", Expect::Before},
        {"commit written to the log", Expect::After},
        {"after the commit", Expect::After},
    };
    int n = 0;
    for (const auto& point : points) {
        SCOPED_TRACE(point.name);
        std::string file = Copy("killed-" + std::to_string(n++) + ".db");  // fresh log files too
        std::fflush(nullptr);
        // The reference store is closed by now, and each reopened database closes at the end of
        // its round: an SQLite connection must not be carried across a fork.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child: run the same month and die at the point.
            auto die = [] { kill(getpid(), SIGKILL); };
            auto store = DataService::Open(file);
            std::string name = point.name;
            int seen = 0;
            // With 300 changes, say, the kills fall at 1, 150 and 300; -1 leaves the row observer
            // unset for the points that die elsewhere.
            int at = name == "after the first write" ? 1
                     : name == "mid-way"             ? changes / 2
                     : name == "at the last write"   ? changes
                                                     : -1;
            if (at > 0)
                store->Db().SetRowChangeObserver([&] {
                    if (++seen == at) die();
                });
            // Dying in this callback leaves the commit unfinished, so the month must vanish; the
            // log callback below comes once the commit is in the log, so there the month must
            // survive.
            if (name == "inside the commit") store->Db().SetCommitObserver(die);
            if (name == "commit written to the log") store->Db().SetWalObserver(die);
            Rng rng(kSeed);
            AIManager ai(*store, rng);
            ai.SetProbe([&](const char* p) {
                if ((name == "before the transaction" && std::string(p) == "before-transaction") ||
                    (name == "after the commit" && std::string(p) == "after-commit"))
                    die();
            });
            ai.DoRun();
            // An ordinary exit fails the parent's signal check. Using _exit also skips the
            // destructors and exit handlers of the copied test process, which shares the parent's
            // temporary folder.
            _exit(3);  // not reached: every point kills
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "child status " << status;
        // Opening the file makes SQLite recover from whatever log the dead child left.
        db::Database reopened(dir.File(file));
        EXPECT_EQ(IntegrityCheck(reopened), "ok");
        std::string now = Digest(reopened);
        // Tells a half-written month apart from a whole one on the wrong side of the commit, which
        // only the next check catches.
        EXPECT_TRUE(now == before || now == after) << "a state between before and after";
        EXPECT_EQ(now, point.expect == Expect::Before ? before : after);
    }
}

TEST_F(InterruptedMonth, AMonthThatFailsIsRolledBackAndReported) {
    auto store = DataService::Open(Copy("failing.db"));
    std::string before = Digest(store->Db());
    // Half-way through (the calendar, after the computer kingdoms have acted) the month trips
    // over a broken row.
    store->Db().Execute(
        "CREATE TRIGGER broken BEFORE UPDATE ON \"King\" "
        "BEGIN SELECT RAISE(ABORT, 'broken calendar'); END");
    // Taken again with the trigger in place, so the comparison after the failure holds even if the
    // digest covers the schema.
    std::string withTrigger = Digest(store->Db());
    Rng rng(kSeed);
    try {
        AIManager(*store, rng).DoRun();
        ADD_FAILURE() << "the month went through";
    } catch (const db::Error& e) {
        // The error must be the planted one, not some other failure of the month.
        EXPECT_NE(std::string(e.what()).find("broken calendar"), std::string::npos);
    }
    EXPECT_EQ(Digest(store->Db()), withTrigger);
    // A transaction left open would swallow the statements that follow, and the retry with them.
    EXPECT_FALSE(store->Db().InTransaction());
    store->Db().Execute("DROP TRIGGER broken");
    EXPECT_EQ(Digest(store->Db()), before);
    // The failed run has used up draws from the first generator, so the retry gets a new one.
    Rng again(kSeed);
    AIManager(*store, again).DoRun();  // and the next try runs normally
    EXPECT_EQ(store->GetKing()->month, 6);
}

TEST_F(InterruptedMonth, TheSameSeedGivesTheSameMonth) {
    std::string first, second;
    for (std::string* out : {&first, &second}) {
        // Both rounds use the same file name; Copy overwrites the month just played with the
        // untouched base.
        auto store = DataService::Open(Copy("replay.db"));
        Rng rng(kSeed);
        AIManager(*store, rng).DoRun();
        *out = Digest(store->Db());
    }
    EXPECT_EQ(first, second);
}

}  // namespace
