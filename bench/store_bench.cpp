// Store figures on full-size tables (about 300 heroes, 39 cities) in a database file with the
// library's default settings: a typical city query, single-row updates in autocommit against the
// same updates in one transaction, and inserting all heroes at once.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "data/data_service.h"
#include "db/table.h"

namespace {

constexpr int kHeroes = 300;
constexpr int kCities = 39;

// Each field follows from the index, so every run works on the same rows. Hero 45 gets country 5,
// city 1 + 45 % 39 = 7, strength 75, wit 30 + 315 % 70 = 65 and action 0.
std::vector<Hero> MakeHeroes() {
    std::vector<Hero> heroes;
    for (int i = 0; i < kHeroes; ++i) {
        Hero h;
        h.name = "hero" + std::to_string(i);
        h.country = i % 20;
        h.city = 1 + i % kCities;
        h.strength = 30 + i % 70;
        h.wit = 30 + (i * 7) % 70;
        h.lv = 1 + i % 10;
        h.arm = 1 + i % 6;
        h.soldiers = 1000 + i;
        h.action = i % 3 ? 1 : 0;
        h.loyal = 80;
        h.ap = 100;
        h.imgid = i + 1;
        heroes.push_back(h);
    }
    return heroes;
}

// Owns the database file for the whole run; the process id in its name keeps two runs at the same
// time apart.
struct Fixture {
    std::filesystem::path file;
    std::unique_ptr<DataService> store;
    Fixture() {
        file = std::filesystem::temp_directory_path() /
               ("tavrosk-bench-" + std::to_string(::getpid()) + ".db");
        // A leftover file of the same name would add its old rows to the counts.
        std::filesystem::remove(file);
        store = std::make_unique<DataService>(file.string());
        auto heroes = MakeHeroes();
        db::InsertAll(store->Db(), heroes);
        std::vector<City> cities;
        for (int i = 0; i < kCities; ++i) {
            City c;
            c.name = "city" + std::to_string(i + 1);
            c.country = i % 20;
            cities.push_back(c);
        }
        db::InsertAll(store->Db(), cities);
    }
    ~Fixture() {
        // Members are destroyed only after this body ends, so the store must be closed by hand
        // before its file is removed.
        store.reset();
        std::filesystem::remove(file);
    }
};

// Built on the first call, which each benchmark makes before its timed loop. The database is
// shared, so the exp added by one benchmark is still there for the next.
Fixture& Shared() {
    static Fixture f;
    return f;
}

void BM_CityHeroQuery(benchmark::State& state) {
    auto& f = Shared();
    int city = 1;
    for (auto _ : state) {
        auto heroes = f.store->GetCityHero(city);
        benchmark::DoNotOptimize(heroes);
        // Walks the cities 1 to 39 and starts again: 39 % 39 + 1 = 1.
        city = city % kCities + 1;
    }
}
BENCHMARK(BM_CityHeroQuery);

void BM_300UpdatesAutocommit(benchmark::State& state) {
    auto& f = Shared();
    auto heroes = f.store->GetHeros();
    for (auto _ : state) {
        for (auto& h : heroes) {
            h.exp += 1;
            f.store->UpdateHero(h);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(heroes.size()));
}
// Five fixed rounds, 1,500 single-row updates for 300 heroes, instead of a count chosen by the
// library.
BENCHMARK(BM_300UpdatesAutocommit)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_300UpdatesOneTransaction(benchmark::State& state) {
    auto& f = Shared();
    auto heroes = f.store->GetHeros();
    for (auto _ : state) {
        for (auto& h : heroes) h.exp += 1;
        f.store->UpDateHeros(heroes);
    }
    // Counts rows, not rounds, so the rate compares directly with the autocommit benchmark.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(heroes.size()));
}
BENCHMARK(BM_300UpdatesOneTransaction)->Unit(benchmark::kMillisecond);

void BM_InsertAll300Heroes(benchmark::State& state) {
    auto& f = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        // Each round inserts into an empty table, and clearing it is not timed. Using HeroBAK
        // leaves the Hero rows of the other benchmarks alone.
        f.store->Db().Execute("delete from \"HeroBAK\"");
        std::vector<HeroBAK> rows;
        for (const auto& h : MakeHeroes()) {
            HeroBAK b;
            static_cast<Hero&>(b) = h;
            rows.push_back(b);
        }
        state.ResumeTiming();
        db::InsertAll(f.store->Db(), rows);
    }
}
BENCHMARK(BM_InsertAll300Heroes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
