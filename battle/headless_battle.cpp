#include "battle/headless_battle.h"

#include "battle/plan_book.h"
#include "db/database.h"
#include "engine/res/resources.h"

namespace {

constexpr int kMaxLevel = 20;

std::vector<BattleHero> HeroesOf(DataService& store, const std::vector<int>& ids) {
    std::vector<BattleHero> out;
    for (int id : ids) {
        auto h = store.GetHero(id);
        if (!h) continue;
        BattleHero b;
        b.heroId = h->id;
        b.arm = h->arm;
        b.soldiers = h->soldiers;
        b.strength = h->strength;
        b.lv = h->lv;
        b.wit = h->wit;
        b.exp = h->exp;
        out.push_back(b);
    }
    return out;
}

// What the battle screen writes as the battle goes: soldiers after each attack, experience and
// level after each attack that found a target.
void WriteHeroes(DataService& store, const std::vector<BattleHero>& heroes) {
    for (const BattleHero& b : heroes) {
        auto h = store.GetHero(b.heroId);
        if (!h) continue;
        h->soldiers = b.soldiers;
        h->exp = b.exp;
        h->lv = std::min(b.lv, kMaxLevel);
        store.UpdateHero(*h);
    }
}

}  // namespace

BattleMap LoadCampaignMap(int cityA, int cityB) {
    std::string name = BattleMapName(cityA, cityB);
    std::optional<std::string> text = engine::Resources::LoadText(name);
    if (!text) throw BattleMapError("no battle map " + name);
    return BuildBattleMap(MapModelFromText(*text));
}

BattleEndState EndStateOf(const BattleResult& result, const BattleData& battle, int myType) {
    BattleEndState end;
    end.myType = myType;
    end.playerWon = result.winnerSide == myType;
    const BattleState& st = result.state;
    end.myLiving = st.Living(myType);
    end.oppLiving = st.Living(3 - myType);
    end.dead = st.dead;
    end.myFood = battle.deffBattle ? st.deffFood : st.attFood;
    end.oppFood = battle.deffBattle ? st.attFood : st.deffFood;
    return end;
}

HeadlessBattle FightHeadless(DataService& store, Rng& rng, const ActionTask& task) {
    BattleData battle = BattleDataFromText(task.data.value_or("{}"));
    int myCity = battle.deffBattle ? battle.deffCityId : battle.attCityId;
    int oppCity = battle.deffBattle ? battle.attCityId : battle.deffCityId;
    int myType = myCity < oppCity ? 1 : 2;
    const std::vector<int>& myIds = battle.deffBattle ? battle.deffHeroId : battle.attHeroId;
    const std::vector<int>& oppIds = battle.deffBattle ? battle.attHeroId : battle.deffHeroId;

    BattleMap map = LoadCampaignMap(battle.attCityId, battle.deffCityId);
    PlanBook plans = PlanBook::FromStore(store);
    std::optional<King> king = store.GetKing();

    BattleSetup setup;
    setup.UseMap(map);
    setup.plans = &plans;
    auto mine = HeroesOf(store, myIds);
    auto theirs = HeroesOf(store, oppIds);
    setup.side1 = myType == 1 ? mine : theirs;
    setup.side2 = myType == 1 ? theirs : mine;
    setup.playerSide = myType;
    setup.attackerSide = battle.deffBattle ? 3 - myType : myType;
    setup.attFood = battle.attFood;
    setup.deffFood = battle.deffFood;
    setup.month = king ? king->month : 1;

    db::Transaction tx(store.Db());
    HeadlessBattle out;
    out.result = RunBattle(setup, rng);
    WriteHeroes(store, out.result.state.heroes1);
    WriteHeroes(store, out.result.state.heroes2);
    out.outcome =
        ApplyBattleOutcome(store, rng, task, battle, EndStateOf(out.result, battle, myType));
    tx.Commit();
    return out;
}
