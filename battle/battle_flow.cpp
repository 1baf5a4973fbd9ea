/*
 * Runs a battle on three piece lists: the player's living pieces, the computer's, and the fallen
 * of both sides. InitData fills them from the record and the store. For an automatic phase,
 * BeginPhase copies the living lists into a PhaseOrder, whose Decide works on those copies alone;
 * the battle itself changes only when the moves come back through PlayMove, which hands any strike
 * to Attack. AfterComputerPhase, NextDay and RefreshFood then close the day, in that order. Each
 * way a battle can finish goes through End, which gives out a result once.
 */
#include "battle/battle_flow.h"

#include <algorithm>
#include <iostream>
#include <limits>
#include <stdexcept>
#include <utility>

#include "battle/weather.h"
#include "data/hero_level.h"
#include "db/database.h"
#include "engine/res/resources.h"

const char* BattleEndReasonName(BattleEndReason reason) {
    switch (reason) {
        case BattleEndReason::PlayerDestroyed:
            return "player destroyed";
        case BattleEndReason::ComputerDestroyed:
            return "computer destroyed";
        case BattleEndReason::PlayerStarved:
            return "player starved";
        case BattleEndReason::ComputerStarved:
            return "computer starved";
        case BattleEndReason::DayLimit:
            return "day limit";
        case BattleEndReason::Retreat:
            return "retreat";
    }
    return "?";
}

// The generator is built from the order's own seed, so the same order decides the same moves on
// whatever thread it runs. The AI keeps pointers to the board, the plans and the generator; the
// order's shared pointers and the local `rng` keep these alive until DoAI returns.
std::vector<Move> PhaseOrder::Decide(const AI::MoveAction& action) const {
    Rng rng(seed);
    AI ai(map->board, acting, others, weather, *plans, rng);
    return ai.DoAI(action);
}

std::shared_ptr<const BattleMap> LoadBattleMapResource(int cityA, int cityB) {
    std::string name = BattleMapName(cityA, cityB);
    std::optional<std::string> text = engine::Resources::LoadText(name);
    if (!text) throw BattleMapError("battle map " + name + " is missing");
    try {
        return std::make_shared<const BattleMap>(BuildBattleMap(MapModelFromText(*text)));
    } catch (const BattleMapError& e) {
        // Errors in the map text don't say which map they came from, so the resource name is put
        // in front.
        throw BattleMapError(name + ": " + e.what());
    }
}

BattleFlow::BattleFlow(DataService& store, Rng& rng) : store_(&store), rng_(&rng) {}

// The order of steps matters: the king is read before the weather, which depends on his month, and
// myType is set before any piece is placed, since Place picks the list by it. Calling this again
// starts a new battle on the same object, as the lists, the end flag and the pending end are reset
// first.
void BattleFlow::InitData(const BattleData& data, std::optional<ActionTask> task,
                          std::shared_ptr<const BattleMap> map) {
    battleData = data;
    actionTask = std::move(task);
    myPieceList.clear();
    oppPieceList.clear();
    diePieceList.clear();
    ended_ = false;
    pendingEnd_.reset();
    phases = 0;
    king = store_->GetKing().value_or(King{});
    plans_ = std::make_shared<const PlanBook>(PlanBook::FromStore(*store_));
    map_ = map ? std::move(map) : LoadBattleMapResource(data.attCityId, data.deffCityId);

    int myCityId = data.deffBattle ? data.deffCityId : data.attCityId;
    int oppCityId = data.deffBattle ? data.attCityId : data.deffCityId;
    const std::vector<int>& myHeroes = data.deffBattle ? data.deffHeroId : data.attHeroId;
    const std::vector<int>& oppHeroes = data.deffBattle ? data.attHeroId : data.deffHeroId;
    myFood = data.deffBattle ? data.deffFood : data.attFood;
    oppFood = data.deffBattle ? data.attFood : data.deffFood;
    // Example: the player attacks from city 5 against city 3, so myCityId is 5, oppCityId is 3,
    // myType becomes 2 and oppType 3 - 2 = 1.
    myType = myCityId < oppCityId ? 1 : 2;
    oppType = 3 - myType;
    myCity = store_->GetCityDetial(myCityId).value_or(City{});
    oppCity = store_->GetCityDetial(oppCityId).value_or(City{});
    // A city the store doesn't have leaves an empty record; it still gets its id, so the result
    // names the right city.
    if (myCity.id == 0) myCity.id = myCityId;
    if (oppCity.id == 0) oppCity.id = oppCityId;
    DayNum = data.DayNum;
    Weather = RollWeather(king.month, 1, *rng_);

    // A battle resumes only when all three lists are present, as Save writes them together.
    // Otherwise it starts fresh from the hero ids.
    if (data.myPieces && data.oppPieces && data.diePieces) {
        PlaceSaved(*data.myPieces, myType, true, false);
        PlaceSaved(*data.oppPieces, oppType, false, false);
        PlaceSaved(*data.diePieces, 0, false, true);
    } else {
        // Both sides are checked before any piece is placed, because PlaceNew stops without a word
        // when the start cells run out.
        for (int side : {1, 2}) {
            const auto& heroes = side == myType ? myHeroes : oppHeroes;
            std::size_t starts = map_->StartCells(side).size();
            if (heroes.size() > starts)
                throw std::invalid_argument(
                    "battle " + BattleMapName(data.attCityId, data.deffCityId) + ": side " +
                    std::to_string(side) + " has " + std::to_string(heroes.size()) +
                    " heroes but the map offers " + std::to_string(starts) + " start cells");
        }
        PlaceNew(myHeroes, map_->StartCells(myType), myType, true);
        PlaceNew(oppHeroes, map_->StartCells(oppType), oppType, false);
    }
    // The battle can be over at once, for example when every hero of one side has no soldiers and
    // so went straight to the fallen. The result waits here for TakeEnd.
    pendingEnd_ = CheckGameOver();
}

// Only the cell, maxSoldiers and, for the fallen, the side come from the saved piece. Soldiers,
// level and the other figures are read from the hero in the store, which Attack keeps up to date.
void BattleFlow::PlaceSaved(const std::vector<Piece>& saved, int type, bool clickAble, bool dead) {
    for (const Piece& s : saved) {
        std::optional<Hero> hero = store_->GetHero(s.heroId);
        if (!hero) continue;  // a hero no longer in the store is left out
        if (!OnBoard(s.x, s.y)) continue;
        // The fallen list mixes both sides, so each of its pieces keeps its own type; the living
        // take the type of their list.
        Place(*hero, s.x, s.y, s.maxSoldiers, dead ? s.type : type, clickAble, dead);
    }
}

void BattleFlow::PlaceNew(const std::vector<int>& heroes, const CellList& starts, int type,
                          bool clickAble) {
    for (std::size_t i = 0; i < heroes.size() && i < starts.size(); ++i) {
        std::optional<Hero> hero = store_->GetHero(heroes[i]);
        // Hero i belongs to start cell i, so a hero missing from the store leaves its cell empty
        // and the later heroes don't move up.
        if (!hero) continue;
        Place(*hero, starts[i]->x, starts[i]->y, hero->soldiers, type, clickAble, false);
    }
}

void BattleFlow::Place(const Hero& hero, int x, int y, int maxSoldiers, int type, bool clickAble,
                       bool forceDead) {
    Piece p;
    p.x = x;
    p.y = y;
    p.heroId = hero.id;
    p.arm = hero.arm;
    p.type = type;
    p.soldiers = hero.soldiers;
    p.maxSoldiers = maxSoldiers;
    p.strength = hero.strength;
    p.lv = hero.lv;
    p.wit = hero.wit;
    p.moveAble = clickAble;
    // Two living pieces on one cell would corrupt every later search (a damaged save).
    bool taken = GetPieceByXY(x, y) != nullptr;
    // Only living pieces occupy a cell, so of two that claim the same one the first placed stays.
    // InitData places the player's side first, so a clash between the sides costs the computer its
    // piece.
    if (forceDead || hero.soldiers < 1 || taken) {
        p.moveAble = false;
        diePieceList.push_back(p);
        return;
    }
    (type == myType ? myPieceList : oppPieceList).push_back(p);
}

// The pointer leads into one of the living lists and is good only until that list grows or loses a
// piece. That is why moves and attacks carry hero ids or cells between calls, not pointers.
Piece* BattleFlow::GetPieceByXY(int x, int y) {
    for (auto* list : {&myPieceList, &oppPieceList})
        for (Piece& p : *list)
            if (p.x == x && p.y == y) return &p;
    return nullptr;
}

Piece* BattleFlow::FindPiece(int heroId) {
    for (auto* list : {&myPieceList, &oppPieceList})
        for (Piece& p : *list)
            if (p.heroId == heroId) return &p;
    return nullptr;
}

const Piece* BattleFlow::FindAnyPiece(int heroId) const {
    for (const auto* list : {&myPieceList, &oppPieceList, &diePieceList})
        for (const Piece& p : *list)
            if (p.heroId == heroId) return &p;
    return nullptr;
}

Rule BattleFlow::MakeRule() const {
    return Rule(map_->board, myPieceList, oppPieceList);
}

Plan BattleFlow::InspectionPlan(const std::string& name) {
    Plan p;
    p.id = 0;
    p.name = name;
    p.lv = 1;
    p.move = 8;
    return p;
}

std::vector<Plan> BattleFlow::PlansFor(const Piece& p) const {
    return plans_->ForArm(p.arm);
}

void BattleFlow::MovePiece(int heroId, int x, int y) {
    if (Piece* p = FindPiece(heroId)) {
        p->x = x;
        p->y = y;
    }
}

void BattleFlow::SetActed(int heroId) {
    if (Piece* p = FindPiece(heroId)) p->moveAble = false;
}

bool BattleFlow::CheckWarComplete() const {
    if (oppPieceList.empty()) return true;
    // With no player pieces left this is true as well, since none_of holds for an empty list.
    return std::none_of(myPieceList.begin(), myPieceList.end(),
                        [](const Piece& p) { return p.moveAble; });
}

bool BattleFlow::AddExp(Piece& piece) {
    std::optional<Hero> hero = store_->GetHero(piece.heroId);
    // The roll is drawn before the hero is tested, so a missing hero doesn't shift the random
    // numbers that follow.
    int gain = rng_->Next(10);
    if (!hero) return false;
    bool up = hero_level::GainExp(*hero, gain);
    piece.lv = hero->lv;
    store_->UpdateHero(*hero);
    return up;
}

// With no living attacker, an empty target cell or a target of the same side, result stays 0 and
// nothing is rolled or written. Otherwise the attacker gains experience even if the blow removes
// no one.
AttackOutcome BattleFlow::Attack(int attHeroId, int x, int y, int hurt,
                                 const std::optional<Plan>& plan, bool decided) {
    AttackOutcome out;
    out.attHeroId = attHeroId;
    out.plan = plan;
    Piece* att = FindPiece(attHeroId);
    Piece* def = GetPieceByXY(x, y);
    if (!att || !def || def->type == att->type) return out;
    out.defHeroId = def->heroId;

    // The attacker's experience and the defender's soldiers in one commit: half the disk
    // flushes on the main thread, and never one written without the other.
    db::Transaction tx(store_->Db());
    bool up = AddExp(*att);
    if (up && IsMine(*att)) {
        out.levelUp = true;
        if (auto h = store_->GetHero(att->heroId)) out.attName = h->name.value_or("");
    }

    // This runs after AddExp, so the attacker passed to the rule already has its new level.
    // Computer moves and decided moves keep the `hurt` they came with.
    if (IsMine(*att) && !decided) {
        Rule rule = MakeRule();
        hurt =
            plan ? rule.PlanHurt(*att, *def, Weather, *plan, *rng_) : rule.Hurt(*att, *def, *rng_);
    }
    std::optional<Hero> hero = store_->GetHero(def->heroId);
    // The store's soldier count goes before the piece's own. With 120 soldiers, a hurt of 50
    // leaves 70 and shows 50; a hurt of 150 leaves 0, shows 120 and destroys the piece.
    int before = hero ? hero->soldiers : def->soldiers;
    int after = hurt < before ? before - hurt : 0;
    def->soldiers = after;
    if (hero) {
        hero->soldiers = after;
        store_->UpdateHero(*hero);
    }
    tx.Commit();
    out.shownHurt = std::min(hurt, before);
    if (after > 0) {
        out.result = 2;
        return out;
    }
    out.result = 1;
    // The piece is copied before the erase, because afterwards `def` would point at its successor
    // or past the end. The attacker is in the other list, so `att` isn't disturbed.
    Piece fallen = *def;
    fallen.moveAble = false;
    auto& list = ListOf(*def);
    list.erase(list.begin() + (def - list.data()));
    diePieceList.push_back(fallen);
    return out;
}

void BattleFlow::Turn() {
    for (Piece& p : myPieceList) p.moveAble = false;
}

// One number from the battle's generator seeds the phase, so however many draws the AI makes, the
// battle's own sequence moves on by just one. The computer's pieces are made able to move before
// the copy, so that the AI sees the flag set.
PhaseOrder BattleFlow::BeginPhase(bool myAI) {
    PhaseOrder order;
    order.map = map_;
    order.plans = plans_;
    order.weather = Weather;
    order.myAI = myAI;
    order.seed = static_cast<std::uint64_t>(rng_->Next(std::numeric_limits<int>::max()));
    if (!myAI)
        for (Piece& p : oppPieceList) p.moveAble = true;
    order.acting = myAI ? myPieceList : oppPieceList;
    order.others = myAI ? oppPieceList : myPieceList;
    ++phases;
    return order;
}

// The piece is found by its start cell, so the moves must be played in the order they were
// decided: a later move may count on a cell an earlier one left or took.
BattleFlow::PlayedMove BattleFlow::PlayMove(const Move& m) {
    PlayedMove played;
    if (!m.startCell || !m.endCell) return played;
    Piece* p = GetPieceByXY(m.startCell->x, m.startCell->y);
    if (!p) return played;
    played.heroId = p->heroId;
    p->x = m.endCell->x;
    p->y = m.endCell->y;
    p->moveAble = false;
    if (m.attackCell)
        played.attack =
            Attack(played.heroId, m.attackCell->x, m.attackCell->y, m.attackHurt, m.plan, true);
    return played;
}

std::optional<BattleEndResult> BattleFlow::AfterComputerPhase() {
    if (auto end = CheckGameOver()) return end;
    if (ended_) return std::nullopt;
    // Day 29 goes on and day 30 ends, as 30 > 29. The defender wins, so the player wins exactly
    // when deffBattle is set. The check for a destroyed side comes first and takes precedence on
    // the last day.
    if (DayNum > kDayLimit - 1) return End(battleData.deffBattle, BattleEndReason::DayLimit);
    return std::nullopt;
}

// Call this before RefreshFood, whose save stores DayNum. Today's weather is an input to the roll
// for tomorrow's.
void BattleFlow::NextDay() {
    for (Piece& p : oppPieceList) p.moveAble = false;
    ++DayNum;
    Weather = RollWeather(king.month, Weather, *rng_);
}

FoodOutcome BattleFlow::RefreshFood() {
    FoodOutcome out;
    auto eat = [](const std::vector<Piece>& pieces, int& food) {
        int sum = 0;
        for (const Piece& p : pieces) sum += p.soldiers;
        int use = sum / 50;
        // Food must exceed the need, not just match it. 1240 soldiers eat 1240 / 50 = 24: from 25
        // one is left, while 24 counts as running out. Fewer than 50 soldiers eat nothing, yet a
        // store of 0 still counts as out.
        if (use < food) {
            food -= use;
            return false;
        }
        food = 0;
        return true;
    };
    if (eat(myPieceList, myFood)) {
        out.myFoodOut = true;
        if (!battleData.deffBattle) {
            out.end = End(false, BattleEndReason::PlayerStarved);
            return out;
        }
    }
    // `eat` stands first so that a defending computer's food is used up too; running out ends the
    // battle only when the computer is the attacker.
    if (eat(oppPieceList, oppFood) && battleData.deffBattle) {
        out.end = End(true, BattleEndReason::ComputerStarved);
        return out;
    }
    // A day that cannot be stored (a full disk) goes on all the same: the store keeps the last
    // day saved, which is whole, and the next day's save writes everything again.
    try {
        Save();
    } catch (const std::exception& e) {
        std::cerr << "tavrosk: day " << DayNum << " of the battle could not be saved: " << e.what()
                  << "\n";
        out.saveFailed = true;
    }
    // The player's phase of the new day: every piece of the player may act again.
    for (Piece& p : myPieceList) p.moveAble = true;
    return out;
}

// Food is kept by player and computer here but by attacker and defender in the record, so it is
// mapped back, the reverse of InitData. A task with id 0 gets the new text but isn't written to
// the store.
void BattleFlow::Save() {
    if (battleData.deffBattle) {
        battleData.deffFood = myFood;
        battleData.attFood = oppFood;
    } else {
        battleData.attFood = myFood;
        battleData.deffFood = oppFood;
    }
    battleData.DayNum = DayNum;
    battleData.myPieces = Rule::PiecesClone(myPieceList);
    battleData.oppPieces = Rule::PiecesClone(oppPieceList);
    battleData.diePieces = Rule::PiecesClone(diePieceList);
    if (actionTask) {
        actionTask->data = ToJsonText(battleData);
        if (actionTask->id != 0) store_->UpdateActionTask(*actionTask);
    }
}

std::optional<BattleEndResult> BattleFlow::CheckGameOver() {
    if (myPieceList.empty()) return End(false, BattleEndReason::PlayerDestroyed);
    if (oppPieceList.empty()) return End(true, BattleEndReason::ComputerDestroyed);
    return std::nullopt;
}

std::optional<BattleEndResult> BattleFlow::Retreat() {
    return End(false, BattleEndReason::Retreat);
}

std::optional<BattleEndResult> BattleFlow::TakeEnd() {
    return std::exchange(pendingEnd_, std::nullopt);
}

// The first call sets the flag and later ones return nothing, so one battle can't be settled
// twice. The lists, the food and the day are those of this moment, while battleData and the task
// are as the last Save left them, or as InitData took them if there was none.
std::optional<BattleEndResult> BattleFlow::End(bool playerWon, BattleEndReason reason) {
    if (ended_) return std::nullopt;
    ended_ = true;
    BattleEndResult r;
    r.playerWon = playerWon;
    r.reason = reason;
    r.day = DayNum;
    r.battleData = battleData;
    r.actionTask = actionTask;
    r.king = king;
    r.myCity = myCity;
    r.oppCity = oppCity;
    r.myFood = myFood;
    r.oppFood = oppFood;
    r.myType = myType;
    r.oppType = oppType;
    r.myPieceList = myPieceList;
    r.oppPieceList = oppPieceList;
    r.diePieceList = diePieceList;
    return r;
}

// The loop must finish: DayNum grows by one each round, and AfterComputerPhase ends the battle at
// the day limit at the latest. A side wiped out in the first phase is noticed only after the
// second.
BattleEndResult FightBattle(DataService& store, const BattleData& data,
                            std::optional<ActionTask> task, std::uint64_t seed,
                            std::shared_ptr<const BattleMap> map, const FlowMovePlayed& played) {
    Rng rng(seed);
    BattleFlow flow(store, rng);
    flow.InitData(data, std::move(task), std::move(map));
    if (auto end = flow.TakeEnd()) return *end;
    for (;;) {
        for (bool myAI : {true, false}) {
            PhaseOrder order = flow.BeginPhase(myAI);
            for (const Move& m : order.Decide()) {
                BattleFlow::PlayedMove move = flow.PlayMove(m);
                if (played) played(flow, m, move, myAI);
            }
            if (myAI) flow.Turn();
        }
        if (auto end = flow.AfterComputerPhase()) return *end;
        flow.NextDay();
        if (auto food = flow.RefreshFood(); food.end) return *food.end;
    }
}

namespace {
// A static inside the function is built on first use, so a handler can be installed even during
// static initialisation. Until then it is empty, and calling an empty std::function throws, so
// test it first.
BattleEndHandler& Handler() {
    static BattleEndHandler handler;
    return handler;
}
}  // namespace

void SetBattleEndHandler(BattleEndHandler handler) {
    Handler() = std::move(handler);
}

const BattleEndHandler& GetBattleEndHandler() {
    return Handler();
}
