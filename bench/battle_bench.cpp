// Speed of one battle AI phase and of one path search on full 10-against-10 boards, each against
// its straightforward version in the same run, over positions taken from battles on the shipped
// maps (generated ones when none are shipped). Also checks that both versions decide the same.
//
//   bench_battle_bench [--assets DIR] [--plans FILE] [--heroes FILE]
//   (default: the source tree's assets, its stratagem catalogue and its scenario heroes; a missing
//   file falls back to the generated boards, sample catalogue or generated heroes of the tests)
//   [benchmark flags]

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "battle/ai.h"
#include "battle/battle_runner.h"
#include "bench/battle_support.h"
#include "tests/battle/reference_battle.h"

namespace {

// Times the battle AI and its path search against plain reference versions and checks that the two
// agree. main loads the catalogue, heroes and maps, then CollectPositions plays battles and
// records phase starts in a global list, and main adds each acting piece's target. PrintFigures
// and PrintStress time both versions by hand and count differences; after them the registered
// Google Benchmark functions run over the same list. Positions point to boards owned by main's map
// set, which must therefore stay alive, and the targets must be filled before any path search is
// timed.
struct Position {
    const Board* board = nullptr;
    std::string map;
    std::vector<Piece> acting;
    std::vector<Piece> waiting;
    int weather = 0;
    std::vector<int> targets;  // each acting piece's target, index into waiting
};

// Global because the benchmark functions receive nothing but their State. main fills it before
// collecting positions, as each battle set-up points to it.
PlanBook g_plans;
// Must not be empty when the benchmarks run, since they take an index modulo its size; main leaves
// early in that case.
std::vector<Position> g_positions;

using Clock = std::chrono::steady_clock;

// Converts through a double, so fractions of a microsecond survive: 1500 ns gives 1.5.
double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// Works on a copy and marks every piece as free to move, whatever flag the recorded state left on
// it, so each run starts a full phase and the stored position stays unchanged.
std::vector<Piece> Acting(std::vector<Piece> pieces) {
    for (Piece& p : pieces) p.moveAble = true;
    return pieces;
}

// Heroes for a side: the scenario's when given, with full troops by the recruiting rule.
std::vector<BattleHero> Army(Rng& rng, const std::vector<Hero>& pool, int firstId) {
    // Heroes are drawn with replacement, so one may appear twice, but ids run on from firstId and
    // stay distinct.
    std::vector<BattleHero> out;
    for (int i = 0; i < 10; ++i) {
        if (pool.empty()) {
            out.push_back(boardgen::RandomHero(rng, firstId + i, rng.Range(1, 7), {40, 100, 1, 8}));
            continue;
        }
        const Hero& h = pool[rng.Next(static_cast<int>(pool.size()))];
        BattleHero b;
        b.heroId = firstId + i;
        b.arm = h.arm;
        b.strength = h.strength;
        b.wit = h.wit;
        b.lv = h.lv;
        b.exp = h.exp;
        // Strength 80, level 5 and wit 60 give (80 + 50 + 60) * 10 = 1900 soldiers.
        b.soldiers = (h.strength + 10 * h.lv + h.wit) * 10;
        out.push_back(b);
    }
    return out;
}

// Phase starts of battles on the maps while both sides still field all ten pieces.
void CollectPositions(const benchsupport::MapSet& maps, const std::vector<Hero>& heroes,
                      std::size_t wanted) {
    // The fixed seed yields the same armies on every run with the same maps and heroes, which
    // keeps timings comparable between runs.
    Rng rng(20240601);
    for (std::size_t m = 0; m < maps.maps.size() && g_positions.size() < wanted; ++m) {
        const BattleMap& map = *maps.maps[m].map;
        // Maps short of ten start cells on a side are passed over, because the opening below reads
        // cells 0 to 9 of both armies.
        if (map.army1.size() < 10 || map.army2.size() < 10) continue;
        BattleSetup setup;
        setup.UseMap(map);
        setup.plans = &g_plans;
        setup.side1 = Army(rng, heroes, 1);
        setup.side2 = Army(rng, heroes, 11);
        // A very large stock for both sides, so that hunger does not cut the recorded battles
        // short.
        setup.attFood = setup.deffFood = 1000000;
        // The month cycles through 1 to 12 with the map number (map 0 and map 12 both get 1), and
        // the player's side alternates, so the positions vary without using random draws.
        setup.month = 1 + static_cast<int>(m % 12);
        setup.playerSide = 1 + static_cast<int>(m % 2);
        // The opening position: both armies on their start cells.
        Position open;
        // The address stays valid because the map set holds each map through a unique_ptr.
        open.board = &map.board;
        open.map = maps.maps[m].name;
        // Hero i stands on start cell i of its side, and the player's side becomes the acting one.
        // The opening is built by hand because the observer below sees nothing before the first
        // move.
        for (int i = 0; i < 10; ++i) {
            for (int side : {1, 2}) {
                const BattleHero& h = side == 1 ? setup.side1[i] : setup.side2[i];
                const Cell* c = (side == 1 ? map.army1 : map.army2)[i];
                Piece p;
                p.x = c->x;
                p.y = c->y;
                p.heroId = h.heroId;
                p.arm = h.arm;
                p.type = side;
                p.soldiers = p.maxSoldiers = h.soldiers;
                p.strength = h.strength;
                p.lv = h.lv;
                p.wit = h.wit;
                (side == setup.playerSide ? open.acting : open.waiting).push_back(p);
            }
        }
        g_positions.push_back(open);
        int lastSide = 0;
        BattleState last;
        bool haveLast = false;
        // Finds phase starts by a change of mover. With movers 1, 1, 2, the third call sees side 2
        // after side 1, and the state kept from the second call is the board before side 2 has
        // moved. It is kept if both sides still have ten pieces and the list has room.
        auto observe = [&](const BattleState& st, int side, const Move&) {
            if (haveLast && side != lastSide && last.living1.size() == 10 &&
                last.living2.size() == 10 && g_positions.size() < wanted) {
                Position p;
                p.board = &map.board;
                p.map = maps.maps[m].name;
                p.acting = last.Living(side);
                p.waiting = last.Living(3 - side);
                p.weather = last.weather;
                g_positions.push_back(std::move(p));
            }
            // The kept state must be replaced after the test above, not before, or the position
            // would already contain the new side's first move.
            last = st;
            haveLast = true;
            lastSide = side;
        };
        // The battle has its own generator seeded by the map number, so the number of draws it
        // makes does not alter the armies of later maps.
        Rng battle(m + 1);
        RunBattle(setup, battle, observe);
    }
}

struct Stats {
    double median = 0, p95 = 0, max = 0;
};

// Takes the samples by value because it sorts them. For an even count the median is the upper
// middle value, v[2] of four. The 95th percentile of 30 samples is index 30 * 95 / 100 = 28, and
// no samples give all zeros.
Stats Summarise(std::vector<double> v) {
    Stats s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.median = v[v.size() / 2];
    s.p95 = v[std::min(v.size() - 1, v.size() * 95 / 100)];
    s.max = v.back();
    return s;
}

void PrintFigures() {
    std::vector<double> fast, slow;
    int mismatches = 0, moves = 0;
    for (const Position& pos : g_positions) {
        std::vector<Move> a, b;
        for (int rep = 0; rep < 30; ++rep) {
            // Each repetition gets a generator with the same seed as the reference run, so both
            // versions meet the same draws and a differing result comes from the decisions
            // themselves.
            Rng rng(99);
            AI ai(*pos.board, Acting(pos.acting), pos.waiting, pos.weather, g_plans, rng);
            // The clock starts after the AI is built, so copying the pieces and constructing it
            // are left out of this figure.
            auto t0 = Clock::now();
            a = ai.DoAI({});
            fast.push_back(Micros(Clock::now() - t0));
        }
        // Two repetitions against thirty for the fast version; the medians are still comparable,
        // though this one rests on fewer samples.
        for (int rep = 0; rep < 2; ++rep) {
            Rng rng(99);
            reference::ListAI ai(*pos.board, Acting(pos.acting), pos.waiting, pos.weather, g_plans,
                                 rng);
            auto t0 = Clock::now();
            b = ai.DoAI({});
            slow.push_back(Micros(Clock::now() - t0));
        }
        // Compares the last result of each version and counts a position once, however many of its
        // moves differ.
        mismatches += a != b;
        moves += static_cast<int>(a.size());
    }
    Stats f = Summarise(fast), s = Summarise(slow);
    std::printf(
        "AI phase, %zu positions (10 against 10), %d moves decided, %d positions decided "
        "differently\n",
        g_positions.size(), moves, mismatches);
    std::printf("  fast:            median %9.1f us   p95 %9.1f us   max %9.1f us\n", f.median,
                f.p95, f.max);
    std::printf("  straightforward: median %9.1f us   p95 %9.1f us   max %9.1f us\n", s.median,
                s.p95, s.max);
    // Guards against a median of zero, which a coarse clock could give.
    std::printf("  speed-up (medians) %.0fx\n", f.median > 0 ? s.median / f.median : 0.0);

    std::vector<double> heap, list;
    int searches = 0, found = 0, different = 0;
    for (const Position& pos : g_positions) {
        Rng rng(1);
        AI ai(*pos.board, Acting(pos.acting), pos.waiting, pos.weather, g_plans, rng);
        reference::ListAI ref(*pos.board, Acting(pos.acting), pos.waiting, pos.weather, g_plans,
                              rng);
        for (std::size_t i = 0; i < ai.aiPieceList.size(); ++i) {
            // Targets were chosen per piece in the order of the AI's own list, so index i must
            // mean the same piece here and in both AIs.
            int t = pos.targets[i];
            // An empty optional means that no path was found, which is a valid result to compare.
            std::optional<std::vector<AStarNode>> a, b;
            for (int rep = 0; rep < 5; ++rep) {
                auto t0 = Clock::now();
                a = ai.GetAStarNodes(ai.aiPieceList[i], ai.oppPieceList[t]);
                heap.push_back(Micros(Clock::now() - t0));
            }
            auto t0 = Clock::now();
            b = ref.GetAStarNodes(ref.aiPieceList[i], ref.oppPieceList[t]);
            list.push_back(Micros(Clock::now() - t0));
            ++searches;
            found += a.has_value();
            // Both must find a path or both fail, and found paths must be equally long; two
            // different routes of one length count as agreement. b is dereferenced after both are
            // known to hold a value.
            different += a.has_value() != b.has_value() || (a && a->size() != b->size());
        }
    }
    Stats h = Summarise(heap), l = Summarise(list);
    std::printf(
        "Path search (grid set-up included), %d searches, %d paths found, %d of different length\n",
        searches, found, different);
    std::printf("  heap:            median %9.1f us   p95 %9.1f us   max %9.1f us\n", h.median,
                h.p95, h.max);
    std::printf("  list:            median %9.1f us   p95 %9.1f us   max %9.1f us\n", l.median,
                l.p95, l.max);
    std::printf("  speed-up (medians) %.0fx\n\n", h.median > 0 ? l.median / h.median : 0.0);
}

// The hardest phases there are: ten heroes a side at the range caps (move 8, attack 6), armies
// interleaved across the middle of the board, every piece with a stratagem or an attack to weigh.
void PrintStress(const benchsupport::MapSet& maps) {
    std::vector<double> fast, slow;
    int mismatches = 0, positions = 0;
    Rng rng(77);
    // Takes every eleventh map up to six, so 12 generated maps give two positions, from maps 0 and
    // 11.
    for (std::size_t m = 0; m < maps.maps.size() && positions < 6; m += 11, ++positions) {
        const Board& board = maps.maps[m].map->board;
        // Passed to both placements, so that the second army is placed with the first one's cells
        // known.
        std::vector<Piece> taken;
        boardgen::StatRange strong{100, 150, 15, 20};
        auto a = Acting(boardgen::PlacePieces(board, rng, taken, 1, 10, 2, 18, 26, 14, strong));
        auto b = boardgen::PlacePieces(board, rng, taken, 2, 10, 2, 18, 26, 14, strong);
        std::vector<Move> x, y;
        for (int rep = 0; rep < 20; ++rep) {
            Rng r(5);
            AI ai(board, a, b, 0, g_plans, r);
            auto t0 = Clock::now();
            x = ai.DoAI({});
            fast.push_back(Micros(Clock::now() - t0));
        }
        // The slow version runs once per position, so its median and percentile rest on six
        // samples at most.
        Rng r(5);
        reference::ListAI ai(board, a, b, 0, g_plans, r);
        auto t0 = Clock::now();
        y = ai.DoAI({});
        slow.push_back(Micros(Clock::now() - t0));
        mismatches += x != y;
    }
    Stats f = Summarise(fast), s = Summarise(slow);
    std::printf(
        "AI phase, stress: %d positions of heroes at the range caps, %d decided differently\n",
        positions, mismatches);
    std::printf("  fast:            median %9.1f us   p95 %9.1f us   max %9.1f us\n", f.median,
                f.p95, f.max);
    std::printf("  straightforward: median %9.1f us   p95 %9.1f us   max %9.1f us\n\n", s.median,
                s.p95, s.max);
}

// Goes round the positions in turn. Unlike the printed figures, the timed loop here includes
// copying the pieces and building the AI, so the ratio between the two benchmarks can differ from
// the printed speed-up.
void BM_AIPhase_Fast(benchmark::State& state) {
    std::size_t k = 0;
    for (auto _ : state) {
        const Position& pos = g_positions[k++ % g_positions.size()];
        Rng rng(99);
        AI ai(*pos.board, Acting(pos.acting), pos.waiting, pos.weather, g_plans, rng);
        benchmark::DoNotOptimize(ai.DoAI({}));
    }
}

void BM_AIPhase_Straightforward(benchmark::State& state) {
    std::size_t k = 0;
    for (auto _ : state) {
        const Position& pos = g_positions[k++ % g_positions.size()];
        Rng rng(99);
        reference::ListAI ai(*pos.board, Acting(pos.acting), pos.waiting, pos.weather, g_plans,
                             rng);
        benchmark::DoNotOptimize(ai.DoAI({}));
    }
}

// One search as the AI makes it (its grid set up from the model, then the search), each AI built
// once per position as a phase builds one for its ten searches.
template <bool Heap>
void BM_PathSearch(benchmark::State& state) {
    // Declared before the AIs that receive it, so it is destroyed after them.
    Rng rng(1);
    std::vector<std::unique_ptr<AI>> fast;
    std::vector<std::unique_ptr<reference::ListAI>> slow;
    // Both kinds of AI are built for every position in either instantiation, but before the timed
    // loop, so this cost stays out of the figures.
    for (const Position& pos : g_positions) {
        fast.push_back(
            std::make_unique<AI>(*pos.board, pos.acting, pos.waiting, pos.weather, g_plans, rng));
        slow.push_back(std::make_unique<reference::ListAI>(*pos.board, pos.acting, pos.waiting,
                                                           pos.weather, g_plans, rng));
    }
    std::size_t k = 0;
    for (auto _ : state) {
        std::size_t n = k % g_positions.size();
        const Position& pos = g_positions[n];
        // Moves to the next piece after a full round of positions. With 48 positions, k = 47 is
        // piece 0 of the last one, k = 48 is piece 1 of the first, and k = 480 starts over. This
        // way the searches are spread evenly over boards and pieces.
        std::size_t i = (k / g_positions.size()) % pos.acting.size();
        ++k;
        int t = pos.targets[i];
        if (Heap) {
            AI& ai = *fast[n];
            benchmark::DoNotOptimize(ai.GetAStarNodes(ai.aiPieceList[i], ai.oppPieceList[t]));
        } else {
            reference::ListAI& ai = *slow[n];
            benchmark::DoNotOptimize(ai.GetAStarNodes(ai.aiPieceList[i], ai.oppPieceList[t]));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The program's own flags are taken out of argv first, so that what remains can go to the
    // benchmark library.
    std::string assets = benchsupport::TakeFlag(argc, argv, "--assets", TAVROSK_SOURCE_ASSETS);
    // By default the shipped catalogue and scenario heroes, read from the committed sources.
    std::string plansFile =
        benchsupport::TakeFlag(argc, argv, "--plans", benchsupport::DefaultPlans(assets));
    std::string heroesFile =
        benchsupport::TakeFlag(argc, argv, "--heroes", assets + "/HeroBAK2.json");

    auto catalogue =
        plansFile.empty() ? std::vector<Plan>{} : benchsupport::LoadRecords<Plan>(plansFile);
    g_plans = PlanBook(catalogue.empty() ? boardgen::SampleCatalogue() : catalogue);
    auto heroes =
        heroesFile.empty() ? std::vector<Hero>{} : benchsupport::LoadRecords<Hero>(heroesFile);
    // Drops heroes whose arm lies outside 1 to 6, the range generated heroes also use. If none
    // remain, Army generates its heroes.
    heroes.erase(std::remove_if(heroes.begin(), heroes.end(),
                                [](const Hero& h) { return h.arm < 1 || h.arm > 6; }),
                 heroes.end());

    // Has to live until the benchmarks are done, since every position points into these boards.
    benchsupport::MapSet maps = benchsupport::LoadMaps(assets);
    std::printf("Boards: %zu %s maps; stratagems: %s; heroes: %s\n", maps.maps.size(),
                maps.shipped ? "shipped" : "generated (no shipped maps found)",
                catalogue.empty() ? "sample catalogue" : plansFile.c_str(),
                heroes.empty() ? "generated" : heroesFile.c_str());
    CollectPositions(maps, heroes, 48);
    if (g_positions.empty()) {
        std::printf("no map with 10 start cells per side\n");
        return 0;
    }
    // Targets are worked out once, outside any timing, so both searches solve the same pairs and
    // the choice of target adds nothing to their figures.
    for (Position& pos : g_positions) {
        Rng rng(1);
        AI ai(*pos.board, pos.acting, pos.waiting, pos.weather, g_plans, rng);
        for (const Piece& p : ai.aiPieceList) pos.targets.push_back(ai.ChooseTarget(p));
    }
    PrintFigures();
    PrintStress(maps);

    benchmark::RegisterBenchmark("AIPhase/fast", BM_AIPhase_Fast)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("AIPhase/straightforward", BM_AIPhase_Straightforward)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("PathSearch/heap", BM_PathSearch<true>)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("PathSearch/list", BM_PathSearch<false>)
        ->Unit(benchmark::kMicrosecond);
    // Reads the benchmark flags, such as a filter, so it comes after registration and before the
    // run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
