/*
 * Reads the battle record from the task, draws a seed, then runs the fight and its outcome under
 * one transaction, committed only after both have succeeded.
 */
#include "battle/headless_battle.h"

#include "db/database.h"

HeadlessBattle FightHeadless(DataService& store, Rng& rng, const ActionTask& task) {
    // A task without data is read as an empty JSON object.
    BattleData battle = BattleDataFromText(task.data.value_or("{}"));
    std::uint64_t seed = (static_cast<std::uint64_t>(rng.Next(1 << 30)) << 30) |
                         static_cast<std::uint64_t>(rng.Next(1 << 30));
    db::Transaction tx(store.Db());
    HeadlessBattle out;
    out.result = FightBattle(store, battle, task, seed);
    out.outcome = ApplyBattleOutcome(store, rng, out.result);
    tx.Commit();
    return out;
}
