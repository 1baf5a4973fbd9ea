// The monthly turn on the full scenario: one month from the middle of a computer-only campaign,
// run again and again from the same saved state and the same seed, in three set-ups:
//   wal        the store as the game opens it (WAL, a full sync at each commit, one transaction)
//   autocommit a default-configured database file, every statement committing on its own
//   memory     an in-memory database (the floor of this design)
// Each time on a connection that has just run (and rolled back) the same month, as the game's
// connection has its statements prepared and its pages read; "prepared" counts statements the
// timed months still had to compile. Then, on one connection that lives on, how many statements
// each later month of a year prepares.
// Prints figures; never fails.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <vector>

#include "campaign/ai_manager.h"
#include "campaign/chronicle.h"
#include "data/data_folder.h"
#include "data/data_service.h"
#include "data/save_slots.h"
#include "db/sync_counter.h"
#include "db/table.h"
#include "framework/localization_manager.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWarmUpMonths = 60;  // five years in: wars under way, tables in a lived-in state
constexpr std::uint64_t kSeed = 7;
constexpr std::uint64_t kMonthSeed = 1234;

std::string benchDir;
std::string snapshot;
int rulers = 0;
std::map<std::string, std::vector<double>> samples;  // milliseconds per variant

void RemoveDatabase(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(path + suffix);
}

// A campaign five years in, saved as a closed, checkpointed database file.
bool Prepare() {
    benchDir = (fs::temp_directory_path() / "tavrosk-month-bench").string();
    fs::remove_all(benchDir);
    fs::create_directories(benchDir);
    DataFolder::SetPath(benchDir);
    LocalizationManager::SetLanguageSource([] { return 1; });
    LocalizationManager::GetInstance();
    try {
        auto store = DataService::Open("campaign.db");
        Rng rng(kSeed);
        store->CopyTable(2, rng);
        King king;
        king.id = 1;
        king.country = -1;  // every kingdom run by the computer
        king.year = 180;
        king.month = 1;
        king.model = 2;
        store->CreateKingDB(king);
        for (int m = 0; m < kWarmUpMonths; ++m) {
            AIManager(*store, rng).DoRun();
            while (MovePendingMessageToChronicle(*store)) {
            }
        }
        rulers = static_cast<int>(store->GetLeader().size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "month_bench: cannot build the campaign: %s\n", e.what());
        return false;
    }
    snapshot = benchDir + "/campaign.db";
    return true;
}

std::string Restore(const std::string& name) {
    std::string path = benchDir + "/" + name;
    RemoveDatabase(path);
    fs::copy_file(snapshot, path);
    return path;
}

// Runs the month once inside an outer transaction that is then rolled back: the connection has
// prepared its statements and read its pages, as the game's connection has when the player ends
// a month, and the state is the saved one again.
void Warm(DataService& store) {
    store.Db().SetTransactionsEnabled(true);
    db::Transaction outer(store.Db());
    Rng rng(kMonthSeed);
    AIManager(store, rng).DoRun();
}  // not committed: rolled back

std::uint64_t preparedInTimedMonths = 0;
std::vector<long> walSyncs;  // durable syncs in each timed month of the wal variant

long lastSyncs = 0;

double TimeMonth(DataService& store, bool transactions) {
    Warm(store);
    Rng rng(kMonthSeed);
    AIManager ai(store, rng);
    store.Db().SetTransactionsEnabled(transactions);
    auto prepared = store.Db().PreparedCount();
    long syncs = db::Syncs().Total();
    auto t0 = std::chrono::steady_clock::now();
    ai.DoRun();
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    lastSyncs = db::Syncs().Total() - syncs;
    store.Db().SetTransactionsEnabled(true);
    preparedInTimedMonths += store.Db().PreparedCount() - prepared;
    return s;
}

void Record(benchmark::State& state, const char* variant, double seconds) {
    state.SetIterationTime(seconds);
    samples[variant].push_back(seconds * 1000.0);
    state.counters["prepared"] = static_cast<double>(preparedInTimedMonths);
}

void BM_MonthWal(benchmark::State& state) {
    preparedInTimedMonths = 0;
    for (auto _ : state) {
        Restore("wal.db");
        auto store = DataService::Open("wal.db");
        // In the game the month's orders are in the log before the month runs: one small commit
        // starts the log, so the timed month does not pay for its header.
        store->Db().Execute(
            "PRAGMA user_version=" +
            std::to_string(store->Db().ScalarInt("PRAGMA user_version").value_or(0)));
        Record(state, "wal", TimeMonth(*store, true));
        walSyncs.push_back(lastSyncs);
    }
}

void BM_MonthAutocommit(benchmark::State& state) {
    preparedInTimedMonths = 0;
    for (auto _ : state) {
        std::string path = Restore("autocommit.db");
        {
            // The copy in SQLite's default rollback-journal mode.
            db::Database raw(path);
            raw.Execute("PRAGMA journal_mode=DELETE");
        }
        DataService store(path);
        Record(state, "autocommit", TimeMonth(store, false));
    }
}

void BM_MonthMemory(benchmark::State& state) {
    preparedInTimedMonths = 0;
    for (auto _ : state) {
        DataService store(":memory:");
        db::Database source(snapshot);
        source.CopyTo(store.Db());
        Record(state, "memory", TimeMonth(store, true));
    }
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One connection through a year of months: the statements each month still has to prepare.
void PreparedStatements() {
    Restore("cache.db");
    auto store = DataService::Open("cache.db");
    Rng rng(kMonthSeed);
    std::vector<std::uint64_t> perMonth;
    std::vector<long> syncs;
    for (int m = 0; m < 12; ++m) {
        auto before = store->Db().PreparedCount();
        long syncsBefore = db::Syncs().Total();
        AIManager(*store, rng).DoRun();
        syncs.push_back(db::Syncs().Total() - syncsBefore);
        while (MovePendingMessageToChronicle(*store)) {
        }
        perMonth.push_back(store->Db().PreparedCount() - before);
    }
    std::printf("statements prepared in the first month: %llu; in each later month:",
                static_cast<unsigned long long>(perMonth[0]));
    for (size_t i = 1; i < perMonth.size(); ++i)
        std::printf(" %llu", static_cast<unsigned long long>(perMonth[i]));
    std::printf(" (texts met for the first time; none is prepared twice)\n");
    std::printf("durable syncs in each month of that year (the log's and the database's):");
    for (long n : syncs) std::printf(" %ld", n);
    std::printf(" (target one a month)\n");
}

// Saving into a slot and loading it back on the same lived-in campaign, as the game's store
// does it (WAL, full sync): each a file written and synced and a row committed.
void SavesAndLoads() {
    Restore("slots.db");
    auto store = DataService::Open("slots.db");
    std::vector<double> saves, loads, saveSyncs;
    for (int i = 0; i < 15; ++i) {
        long syncs = db::Syncs().Total();
        auto t0 = std::chrono::steady_clock::now();
        SlotOutcome saved = save_slots::Save(*store, 3);
        auto t1 = std::chrono::steady_clock::now();
        saveSyncs.push_back(static_cast<double>(db::Syncs().Total() - syncs));
        auto slot = store->GetKing(3);
        if (!saved.done || !slot) {
            std::printf("save: not done (%s)\n", saved.toastKey.c_str());
            return;
        }
        SlotOutcome loaded = save_slots::LoadSlot(*store, *slot);
        auto t2 = std::chrono::steady_clock::now();
        if (!loaded.done) {
            std::printf("load: not done (%s)\n", loaded.toastKey.c_str());
            return;
        }
        saves.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        loads.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    std::printf(
        "save into a slot: median %.2f ms, max %.2f ms; load: median %.2f ms, max %.2f ms "
        "(15 each; targets 10 / 15 ms)\n",
        Median(saves), *std::max_element(saves.begin(), saves.end()), Median(loads),
        *std::max_element(loads.begin(), loads.end()));
    std::printf("durable syncs in a save: median %.0f\n", Median(saveSyncs));
}

}  // namespace

BENCHMARK(BM_MonthWal)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_MonthMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_MonthAutocommit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!db::CountSyncs()) std::fprintf(stderr, "month_bench: syncs not counted\n");
    if (!Prepare()) return 0;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    double wal = Median(samples["wal"]);
    double memory = Median(samples["memory"]);
    double autocommit = Median(samples["autocommit"]);
    double dialog = (rulers + 1) * 100.0;
    std::printf("\nmonth %d of a computer-only campaign, %d rulers\n", kWarmUpMonths + 1, rulers);
    std::printf("median DoRun: wal %.2f ms, in-memory %.2f ms, autocommit %.2f ms\n", wal, memory,
                autocommit);
    if (wal > 0 && memory > 0)
        std::printf("wal / in-memory: %.2f (target at most 1.5)\n", wal / memory);
    if (!walSyncs.empty()) {
        std::vector<double> counts(walSyncs.begin(), walSyncs.end());
        std::printf("durable syncs in a timed wal month: median %.0f, max %.0f\n", Median(counts),
                    *std::max_element(counts.begin(), counts.end()));
    }
    if (wal > 0 && autocommit > 0)
        std::printf("autocommit / wal: %.0f (target at least 100)\n", autocommit / wal);
    if (wal > 0)
        std::printf(
            "loading dialog's shortest showing (%d + 1) x 0.1 s = %.0f ms: %.0f times the month "
            "(target at least 20)\n",
            rulers, dialog, dialog / wal);
    {
        DataService defaults(Restore("defaults.db"));
        std::string mode;
        defaults.Db().Execute("PRAGMA journal_mode=DELETE");
        defaults.Db().Query("PRAGMA journal_mode", {},
                            [&](const db::Row& r) { mode = r.GetText(0).value_or(""); });
        std::printf(
            "autocommit database: journal_mode %s, synchronous %lld\n", mode.c_str(),
            static_cast<long long>(defaults.Db().ScalarInt("PRAGMA synchronous").value_or(-1)));
    }
    PreparedStatements();
    SavesAndLoads();
    fs::remove_all(benchDir);
    return 0;
}
