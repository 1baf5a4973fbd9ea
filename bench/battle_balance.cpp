// Balance study: AI-against-AI battles on the shipped maps (generated ones when none are shipped),
// the game's battle (FightBattle, through RunBattle) with both sides played by the battle AI.
// Prints who wins by arm mix, by attacker or defender and by who moves first, and how battles end.
// Figures only.
//
//   bench_battle_balance [--assets DIR] [--plans FILE] [--heroes FILE]
//   (default: the source tree's assets, its stratagem catalogue and its scenario heroes; a missing
//   file falls back to the generated boards, sample catalogue or generated heroes of the tests)
//   [--mixed N] [--duels N]
//                        [--seed S] [--threads T]

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "battle/battle_runner.h"
#include "bench/battle_support.h"

namespace {

// Shared by all worker threads, so Draw is const and takes its randomness from the caller's
// generator.
struct Pool {
    std::vector<Hero> heroes;  // empty: generated heroes

    // A hero at full strength by the recruiting rule; `arm` 0 keeps the hero's own arm.
    BattleHero Draw(Rng& rng, int id, int arm) const {
        if (heroes.empty()) {
            BattleHero h =
                boardgen::RandomHero(rng, id, arm ? arm : rng.Range(1, 7), {40, 100, 1, 8});
            return h;
        }
        const Hero& s = heroes[rng.Next(static_cast<int>(heroes.size()))];
        BattleHero h;
        // The id comes from the caller, not from the record: the same record can be drawn more
        // than once in a battle, and each piece still needs its own id.
        h.heroId = id;
        h.arm = arm ? arm : s.arm;
        h.strength = s.strength;
        h.wit = s.wit;
        h.lv = s.lv;
        h.exp = s.exp;
        // Example: strength 80, level 5 and wit 60 give (80 + 50 + 60) * 10 = 1900 soldiers.
        h.soldiers = (s.strength + 10 * s.lv + s.wit) * 10;
        return h;
    }
};

// The index does two things: it is mixed into the battle's random seed and it is the slot of the
// result in main's outcome list. Both arms stay 0 in a mixed battle.
struct Job {
    int index = 0;
    bool duel = false;
    int armA = 0;  // duels: the attacker's arm
    int armB = 0;  // the defender's
};

// An empty map name marks a battle that was not played. Its counters are then all zero, and the
// tallies that count battles skip it.
struct Outcome {
    Job job;
    std::string map;
    int attackerSide = 1;
    bool attackerFirst = false;
    bool attackerWon = false;
    BattleEnd end = BattleEnd::Annihilation;
    int days = 0;
    int foodDays = 0;         // days of food the attacker carried
    double attackerLeft = 0;  // share of its soldiers still standing
    double defenderLeft = 0;
    int stratagems = 0, attacks = 0;
    // Per arm, mixed battles: pieces fielded, pieces lost, soldiers removed from the enemy.
    std::array<int, 7> fielded{}, lost{};
    // Indexed by arm number, 1 to 6; slot 0 is not used.
    std::array<int, 7> attArms{}, defArms{};  // pieces of each arm on the attacking, defending side
    std::array<long, 7> dealt{};
};

int Total(const std::vector<Piece>& pieces) {
    int sum = 0;
    for (const Piece& p : pieces) sum += p.soldiers;
    return sum;
}

// Plays one battle from set-up to figures. All randomness comes from a generator local to this
// call, so a result depends on the seed, the job and the loaded data, not on the thread that ran
// it. The draws are taken in a fixed order; adding or moving one changes everything rolled after
// it.
Outcome Play(const Job& job, const benchsupport::MapSet& maps, const Pool& pool,
             const PlanBook& plans, std::uint64_t seed) {
    // The multiplier keeps the streams of neighbouring seeds apart: seed 1 with job 5 gives
    // 1000008, seed 2 with job 0 gives 2000006. Two seeds next to each other cannot meet while
    // there are fewer than 1000003 jobs.
    Rng rng(seed * 1000003 + static_cast<std::uint64_t>(job.index));
    Outcome out;
    out.job = job;
    // A map with ten start cells on each side.
    const benchsupport::NamedMap* named = nullptr;
    // Draws with replacement and gives up after 100 tries, so a set without a large enough map
    // ends the search instead of looping forever.
    for (int tries = 0; tries < 100 && !named; ++tries) {
        const auto& m = maps.maps[rng.Next(static_cast<int>(maps.maps.size()))];
        if (m.map->army1.size() >= 10 && m.map->army2.size() >= 10) named = &m;
    }
    if (!named) return out;
    out.map = named->name;

    BattleSetup setup;
    setup.UseMap(*named->map);
    setup.plans = &plans;
    setup.month = rng.Range(1, 13);
    out.attackerSide = rng.Range(1, 3);
    setup.attackerSide = out.attackerSide;
    setup.playerSide = rng.Range(1, 3);
    // The player's side stands for the side that moves first. It is rolled apart from the
    // attacking side, so the report can separate the effect of attacking from that of moving
    // first.
    out.attackerFirst = setup.playerSide == setup.attackerSide;
    // References into the setup: filling attackers and defenders below fills side1 and side2
    // directly, whichever way round the roles fell.
    auto& attackers = out.attackerSide == 1 ? setup.side1 : setup.side2;
    auto& defenders = out.attackerSide == 1 ? setup.side2 : setup.side1;
    // Attackers get ids 1 to 10 and defenders 11 to 20, so no id occurs twice in a battle.
    for (int i = 0; i < 10; ++i) {
        if (job.duel) {
            // The same heroes on both sides; only the arm differs.
            BattleHero h = pool.Draw(rng, i + 1, job.armA);
            // Stored as a copy, so the new id and arm set next reach only the defender's twin;
            // attributes and soldiers stay equal.
            attackers.push_back(h);
            h.heroId = i + 11;
            h.arm = job.armB;
            defenders.push_back(h);
        } else {
            attackers.push_back(pool.Draw(rng, i + 1, 0));
            defenders.push_back(pool.Draw(rng, i + 11, 0));
        }
    }
    // Strengths before the first move. They size the food below and later divide the survivors to
    // give each side's share left.
    int attTotal = 0, defTotal = 0;
    for (const auto& h : attackers) attTotal += h.soldiers;
    for (const auto& h : defenders) defTotal += h.soldiers;
    // A computer attack carries at least 8 days of food; duels carry plenty.
    out.foodDays = job.duel ? 1000 : rng.Range(8, 41);
    // One unit feeds 50 soldiers for a day: 10000 soldiers with 20 days carry 4000. The product is
    // formed before the division, so with the 1000 days of a duel the total must stay below about
    // 2.1 million to fit an int.
    setup.attFood = attTotal * out.foodDays / 50;
    setup.deffFood = defTotal * 40 / 50;

    for (const auto& h : setup.side1) out.fielded[h.arm]++;
    for (const auto& h : setup.side2) out.fielded[h.arm]++;
    for (const auto& h : attackers) out.attArms[h.arm]++;
    for (const auto& h : defenders) out.defArms[h.arm]++;
    // Soldiers last seen on each side, indexed by side number with slot 0 unused. It starts from
    // the set-up so that the first loss can be measured too.
    std::array<int, 3> before{0, 0, 0};
    for (const auto& h : setup.side1) before[1] += h.soldiers;
    for (const auto& h : setup.side2) before[2] += h.soldiers;
    // Measures damage as the drop in the enemy's living total since it was last looked at: 5000
    // before and 4600 now is 400 removed. With sides numbered 1 and 2, 3 - side is the enemy.
    auto observe = [&](const BattleState& st, int side, const Move& m) {
        int now = Total(st.Living(3 - side));
        int removed = before[3 - side] - now;
        // Refreshed before the attack test, so a drop noticed at a move without an attack is not
        // credited to a later attacker.
        before[3 - side] = now;
        if (!m.attackCell) return;
        // The acting piece is found by the cell its move ended on, and its arm gets the credit. If
        // no living piece of that side stands there, nothing is credited.
        for (const Piece& p : st.Living(side))
            if (p.x == m.endCell->x && p.y == m.endCell->y) out.dealt[p.arm] += removed;
    };
    BattleResult r = RunBattle(setup, rng, observe);
    out.attackerWon = r.winnerSide == out.attackerSide;
    out.end = r.end;
    out.days = r.days;
    out.attacks = r.attacks;
    out.stratagems = r.stratagems;
    out.attackerLeft = static_cast<double>(Total(r.state.Living(out.attackerSide))) / attTotal;
    out.defenderLeft = static_cast<double>(Total(r.state.Living(3 - out.attackerSide))) / defTotal;
    // The dead of both sides are counted together, to match fielded, which also covers both sides.
    for (const Piece& p : r.state.dead) out.lost[p.arm]++;
    return out;
}

double Pct(int part, int whole) {
    return whole ? 100.0 * part / whole : 0.0;
}

}  // namespace

// Loads the data, lists every battle as a job, lets the worker threads play them, and only then
// builds the tables, each by its own pass over the outcomes.
int main(int argc, char** argv) {
    std::string assets = benchsupport::TakeFlag(argc, argv, "--assets", TAVROSK_SOURCE_ASSETS);
    // By default the shipped catalogue and scenario heroes, read from the committed sources.
    std::string plansFile =
        benchsupport::TakeFlag(argc, argv, "--plans", benchsupport::DefaultPlans(assets));
    std::string heroesFile =
        benchsupport::TakeFlag(argc, argv, "--heroes", assets + "/HeroBAK2.json");
    int mixed = std::stoi(benchsupport::TakeFlag(argc, argv, "--mixed", "180"));
    int duelsPerPair = std::stoi(benchsupport::TakeFlag(argc, argv, "--duels", "4"));
    std::uint64_t seed = std::stoull(benchsupport::TakeFlag(argc, argv, "--seed", "1"));
    // Half the hardware threads, but at least one: hardware_concurrency may return 0 when the
    // count is unknown, and half of 1 rounds down to 0.
    int threads = std::stoi(benchsupport::TakeFlag(
        argc, argv, "--threads",
        std::to_string(std::max(1u, std::thread::hardware_concurrency() / 2))));

    auto catalogue =
        plansFile.empty() ? std::vector<Plan>{} : benchsupport::LoadRecords<Plan>(plansFile);
    PlanBook plans(catalogue.empty() ? boardgen::SampleCatalogue() : catalogue);
    Pool pool;
    if (!heroesFile.empty()) pool.heroes = benchsupport::LoadRecords<Hero>(heroesFile);
    // The arm indexes arrays of seven slots and the tables print arms 1 to 6, so other records are
    // dropped. If none remain, Draw generates heroes instead.
    pool.heroes.erase(std::remove_if(pool.heroes.begin(), pool.heroes.end(),
                                     [](const Hero& h) { return h.arm < 1 || h.arm > 6; }),
                      pool.heroes.end());
    benchsupport::MapSet maps = benchsupport::LoadMaps(assets);
    std::printf("Boards: %zu %s maps; stratagems: %s; heroes: %s\n\n", maps.maps.size(),
                maps.shipped ? "shipped" : "generated (no shipped maps found)",
                catalogue.empty() ? "sample catalogue" : plansFile.c_str(),
                pool.heroes.empty() ? "generated" : heroesFile.c_str());

    std::vector<Job> jobs;
    // The list's size at the moment of the push becomes the index, so a job's index always equals
    // its position.
    for (int i = 0; i < mixed; ++i) jobs.push_back({static_cast<int>(jobs.size()), false, 0, 0});
    // All 36 ordered pairs, mirror matches included. With the defaults that makes 144 duels after
    // 180 mixed battles.
    for (int a = 1; a <= 6; ++a)
        for (int b = 1; b <= 6; ++b)
            for (int k = 0; k < duelsPerPair; ++k)
                jobs.push_back({static_cast<int>(jobs.size()), true, a, b});

    // Sized before the threads start and never resized, so each worker can write its own slot
    // without a lock.
    std::vector<Outcome> outcomes(jobs.size());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            // The atomic increment hands each index to exactly one worker; a slow battle holds up
            // only the thread playing it.
            for (std::size_t i = next++; i < jobs.size(); i = next++)
                outcomes[i] = Play(jobs[i], maps, pool, plans, seed);
        });
    // The outcomes may be read only after every worker has been joined.
    for (auto& w : workers) w.join();

    auto report = [&](const char* title, auto keep) {
        int n = 0, attWins = 0, firstN = 0, firstWins = 0, secondN = 0, secondWins = 0;
        // Indexed by the numeric value of BattleEnd, which must stay within 0 to 2 in the order
        // printed below: a side destroyed, starvation, day limit.
        int byEnd[3] = {0, 0, 0}, attWinsByEnd[3] = {0, 0, 0};
        long days = 0;
        for (const Outcome& o : outcomes) {
            if (!keep(o) || o.map.empty()) continue;
            ++n;
            attWins += o.attackerWon;
            (o.attackerFirst ? firstN : secondN)++;
            (o.attackerFirst ? firstWins : secondWins) += o.attackerWon;
            byEnd[static_cast<int>(o.end)]++;
            attWinsByEnd[static_cast<int>(o.end)] += o.attackerWon;
            days += o.days;
        }
        std::printf(
            "%s: %d battles, attacker wins %.0f%% (moving first %.0f%% of %d, second %.0f%% of "
            "%d); "
            "mean length %.1f days\n",
            title, n, Pct(attWins, n), Pct(firstWins, firstN), firstN, Pct(secondWins, secondN),
            secondN, n ? static_cast<double>(days) / n : 0.0);
        std::printf(
            "  ends: a side destroyed %d (%.0f%%, attacker won %d), attacker starved %d (%.0f%%), "
            "day 30 %d (%.0f%%)\n",
            byEnd[0], Pct(byEnd[0], n), attWinsByEnd[0], byEnd[1], Pct(byEnd[1], n), byEnd[2],
            Pct(byEnd[2], n));
    };
    report("All", [](const Outcome&) { return true; });
    report("Mixed armies (each side 10 heroes with their own arms)",
           [](const Outcome& o) { return !o.job.duel; });
    report("Arm duels (10 of one arm against 10 of another, same heroes)",
           [](const Outcome& o) { return o.job.duel; });

    // Mixed armies: how each arm fares.
    std::array<long, 7> fielded{}, lost{}, dealt{};
    // No test for an unplayed battle is needed here, since its arrays add only zeros.
    for (const Outcome& o : outcomes) {
        if (o.job.duel) continue;
        for (int a = 1; a <= 6; ++a) {
            fielded[a] += o.fielded[a];
            lost[a] += o.lost[a];
            dealt[a] += o.dealt[a];
        }
    }
    std::printf(
        "\nMixed armies by arm: pieces fielded, share destroyed, soldiers removed per piece "
        "fielded\n");
    for (int a = 1; a <= 6; ++a)
        std::printf("  arm %d: %5ld fielded, %3.0f%% destroyed, %6.0f removed per piece\n", a,
                    fielded[a], Pct(static_cast<int>(lost[a]), static_cast<int>(fielded[a])),
                    fielded[a] ? static_cast<double>(dealt[a]) / fielded[a] : 0.0);

    std::printf(
        "\nMixed armies by arm mix: sides with 3 or more pieces of the arm, and their wins\n");
    // A side of ten can hold three or more of up to three arms, as in 4 + 3 + 3, so one battle may
    // count in several rows and the rows do not add up to the number of battles.
    for (int a = 1; a <= 6; ++a) {
        int att = 0, attWins = 0, def = 0, defWins = 0;
        for (const Outcome& o : outcomes) {
            if (o.job.duel || o.map.empty()) continue;
            if (o.attArms[a] >= 3) {
                ++att;
                attWins += o.attackerWon;
            }
            if (o.defArms[a] >= 3) {
                ++def;
                defWins += !o.attackerWon;
            }
        }
        std::printf(
            "  arm %d: attacking %3d battles, won %3.0f%%; defending %3d battles, won %3.0f%%\n", a,
            att, Pct(attWins, att), def, Pct(defWins, def));
    }

    // Duels: attacker's win rate and soldiers left, attacker arm by row, defender arm by column.
    std::printf(
        "\nArm duels: attacker wins / battles (mean share of own soldiers left, attacker vs "
        "defender)\n");
    std::printf("  att\\def");
    for (int b = 1; b <= 6; ++b) std::printf("          %d        ", b);
    std::printf("\n");
    // Filled while the grid below is printed and read by the per-arm table after it, so the two
    // loops must keep this order.
    std::array<double, 7> leftAsAtt{}, leftAsDef{}, enemyLeftAsAtt{}, enemyLeftAsDef{};
    std::array<int, 7> nAtt{}, nDef{}, winsAtt{}, winsDef{};
    for (int a = 1; a <= 6; ++a) {
        std::printf("  arm %d  ", a);
        for (int b = 1; b <= 6; ++b) {
            int n = 0, wins = 0;
            double al = 0, dl = 0;
            for (const Outcome& o : outcomes) {
                if (!o.job.duel || o.job.armA != a || o.job.armB != b || o.map.empty()) continue;
                ++n;
                wins += o.attackerWon;
                al += o.attackerLeft;
                dl += o.defenderLeft;
                // Each duel is booked twice, under the attacker's arm and under the defender's. In
                // a mirror match both bookings go to the same arm.
                leftAsAtt[a] += o.attackerLeft;
                enemyLeftAsAtt[a] += o.defenderLeft;
                nAtt[a]++;
                winsAtt[a] += o.attackerWon;
                leftAsDef[b] += o.defenderLeft;
                enemyLeftAsDef[b] += o.attackerLeft;
                nDef[b]++;
                winsDef[b] += !o.attackerWon;
            }
            std::printf("  %d/%d (%3.0f%% v %3.0f%%)", wins, n, n ? 100 * al / n : 0.0,
                        n ? 100 * dl / n : 0.0);
        }
        std::printf("\n");
    }
    std::printf(
        "\nArm duels by arm: wins as attacker, wins as defender, mean share of own / enemy "
        "soldiers left\n");
    // Shares are averaged over both roles: with 4 duels per pair an arm has 24 as attacker and 24
    // as defender, so the sum is divided by 48. The floor of 1 avoids dividing by zero when no
    // duels were played.
    for (int a = 1; a <= 6; ++a)
        std::printf(
            "  arm %d: attacking %3.0f%%, defending %3.0f%%, left %3.0f%% own v %3.0f%% enemy\n", a,
            Pct(winsAtt[a], nAtt[a]), Pct(winsDef[a], nDef[a]),
            100 * (leftAsAtt[a] + leftAsDef[a]) / std::max(1, nAtt[a] + nDef[a]),
            100 * (enemyLeftAsAtt[a] + enemyLeftAsDef[a]) / std::max(1, nAtt[a] + nDef[a]));

    // Mixed battles by the food the attacker carried.
    std::printf("\nMixed armies by attacker's food: battles, attacker wins, starved\n");
    // Both bounds are inclusive, and together the ranges cover the 8 to 40 days a mixed battle can
    // roll. Only the first element names the pair type; the others take it from there.
    for (auto [lo, hi] : {std::pair{8, 15}, {16, 29}, {30, 40}}) {
        int n = 0, wins = 0, starved = 0;
        for (const Outcome& o : outcomes) {
            if (o.job.duel || o.map.empty() || o.foodDays < lo || o.foodDays > hi) continue;
            ++n;
            wins += o.attackerWon;
            starved += o.end == BattleEnd::Starvation;
        }
        std::printf("  %2d-%2d days: %3d battles, attacker wins %3.0f%%, starved %3.0f%%\n", lo, hi,
                    n, Pct(wins, n), Pct(starved, n));
    }
    long attacks = 0, stratagems = 0;
    for (const Outcome& o : outcomes) {
        attacks += o.attacks;
        stratagems += o.stratagems;
    }
    std::printf(
        "\nHits: %ld, of which stratagems %.0f%%\n", attacks,
        attacks ? 100.0 * static_cast<double>(stratagems) / static_cast<double>(attacks) : 0.0);
    return 0;
}
