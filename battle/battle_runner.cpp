/*
 * Plays a battle from a BattleSetup by dressing it up as campaign data. Check refuses bad set-ups,
 * then Arena writes heroes, king and stratagems to an in-memory store and copies the board, and
 * FightBattle runs on those. The store gives heroes its own ids, so whatever goes back to the
 * caller passes through Arena, which translates the pieces' ids to those of the set-up.
 * RunBattle's callback counts moves while the battle runs and, if there is an observer, keeps one
 * BattleState up to date for it.
 */
#include "battle/battle_runner.h"

#include <stdexcept>
#include <utility>

#include "battle/battle_flow.h"
#include "db/database.h"
#include "db/table.h"

// The set-up borrows the map: the board and the start cells are pointers into it, so the map must
// outlive each use of the set-up.
void BattleSetup::UseMap(const BattleMap& map) {
    board = &map.board;
    starts1 = map.army1;
    starts2 = map.army2;
}

std::string BattleEndName(BattleEnd end) {
    switch (end) {
        case BattleEnd::Annihilation:
            return "annihilation";
        case BattleEnd::Starvation:
            return "starvation";
        case BattleEnd::DayLimit:
            return "day limit";
    }
    return "?";
}

namespace {

// Run before Arena is built, which dereferences the board, the plans and the start cells without
// further tests.
void Check(const BattleSetup& s) {
    if (!s.board) throw std::invalid_argument("battle: no board");
    if (!s.plans) throw std::invalid_argument("battle: no stratagem book");
    if ((s.attackerSide != 1 && s.attackerSide != 2) || (s.playerSide != 1 && s.playerSide != 2))
        throw std::invalid_argument("battle: sides are numbered 1 and 2");
    for (int side : {1, 2}) {
        const auto& heroes = side == 1 ? s.side1 : s.side2;
        const auto& starts = side == 1 ? s.starts1 : s.starts2;
        std::string name = "battle: side " + std::to_string(side);
        if (heroes.size() > static_cast<std::size_t>(BattleFlow::kMaxHeroesPerSide))
            throw std::invalid_argument(name + " has " + std::to_string(heroes.size()) +
                                        " heroes, more than " +
                                        std::to_string(BattleFlow::kMaxHeroesPerSide));
        // Hero i starts on start cell i, so there must be at least as many cells as heroes; spare
        // cells are fine.
        if (heroes.size() > starts.size())
            throw std::invalid_argument(name + " has " + std::to_string(heroes.size()) +
                                        " heroes but the map offers " +
                                        std::to_string(starts.size()) + " start cells");
        // Spare cells are tested too, because Arena copies the whole list and not just the cells
        // in use.
        for (const Cell* c : starts)
            if (!c) throw std::invalid_argument(name + ": a start cell is missing");
    }
    // The flow would put the second piece on a taken cell among the fallen; a set-up that asks
    // for it is a mistake of the caller's.
    std::vector<const Cell*> used;
    for (int side : {1, 2}) {
        const auto& heroes = side == 1 ? s.side1 : s.side2;
        const auto& starts = side == 1 ? s.starts1 : s.starts2;
        for (std::size_t i = 0; i < heroes.size(); ++i) {
            // Cells are compared by coordinates, not by pointer, since the start cells need not
            // come from the same Board object. Only cells that a hero takes count; spare ones may
            // coincide.
            for (const Cell* u : used)
                if (u->x == starts[i]->x && u->y == starts[i]->y)
                    throw std::invalid_argument("battle: two pieces would start on (" +
                                                std::to_string(u->x) + "," + std::to_string(u->y) +
                                                ")");
            used.push_back(starts[i]);
        }
    }
}

// The set-up as the flow reads it: a private store holding the heroes (side 1 from city 1, side
// 2 from city 2, so side numbers stay as given), the month and the stratagems, and the board
// with the start cells of the set-up.
class Arena {
  public:
    // Keeps a reference to the set-up, which must outlive the Arena.
    explicit Arena(const BattleSetup& s) : s_(s), store_(":memory:") {
        db::Transaction tx(store_.Db());
        King king;
        king.id = 1;
        king.kingid = 1;
        king.country = s.playerSide;
        king.month = s.month;
        store_.CreateKingDB(king);
        for (int arm = 1; arm <= 6; ++arm)
            for (Plan p : s.plans->ForArm(arm)) db::Insert(store_.Db(), p);
        for (int side : {1, 2})
            for (const BattleHero& b : side == 1 ? s.side1 : s.side2) {
                Hero h;
                // Country and city both equal the side number, which lets FillHero tell the side
                // from the stored country.
                h.country = side;
                h.city = side;
                h.arm = b.arm;
                h.soldiers = b.soldiers;
                h.strength = b.strength;
                h.lv = b.lv;
                h.wit = b.wit;
                h.exp = b.exp;
                db::Insert(store_.Db(), h);
                (side == 1 ? ids1_ : ids2_).push_back(h.id);
                // Insert has filled in h.id, which becomes the index into given_. If the store's
                // first hero gets id 1, slot 0 stays unused. Ids have to rise from hero to hero,
                // as resize would cut off entries for higher ids.
                given_.resize(h.id + 1);
                given_[h.id] = b.heroId;
            }
        tx.Commit();

        auto map = std::make_shared<BattleMap>();
        // A Board cannot be copied, so the terrain is carried over cell by cell. The start cells
        // are then looked up again by coordinates, so that they point into the new board and live
        // as long as it does.
        for (int i = 0; i < kBoardCells; ++i) {
            const Cell& c = s.board->At(i);
            map->board.SetType(c.x, c.y, c.type);
        }
        for (const Cell* c : s.starts1) map->army1.push_back(&map->board.At(c->x, c->y));
        for (const Cell* c : s.starts2) map->army2.push_back(&map->board.At(c->x, c->y));
        map_ = std::move(map);

        // City numbers are side numbers, and 3 - side is the other side: attacker 2 gives defender
        // 1. The hero lists follow the same choice.
        data_.attCityId = s.attackerSide;
        data_.deffCityId = 3 - s.attackerSide;
        data_.attHeroId = s.attackerSide == 1 ? ids1_ : ids2_;
        data_.deffHeroId = s.attackerSide == 1 ? ids2_ : ids1_;
        data_.attFood = s.attFood;
        data_.deffFood = s.deffFood;
        // True when the player's side defends; RunBattle uses this flag to sort the two food
        // stocks.
        data_.deffBattle = s.playerSide != s.attackerSide;
        data_.DayNum = 1;
    }

    DataService& Store() { return store_; }
    const BattleData& Data() const { return data_; }
    std::shared_ptr<const BattleMap> Map() const { return map_; }

    // The pieces as the set-up names them: its hero ids, each side's living pieces, the fallen.
    void FillPieces(BattleState& st, const std::vector<Piece>& mine,
                    const std::vector<Piece>& theirs, const std::vector<Piece>& dead) const {
        // The lists are copied before the ids are rewritten, so the flow's own pieces keep their
        // store ids. Pass only pieces that still carry store ids; translating one twice would pick
        // a wrong hero.
        int me = s_.playerSide;
        st.Living(me) = mine;
        st.Living(3 - me) = theirs;
        st.dead = dead;
        for (auto* list : {&st.living1, &st.living2, &st.dead})
            for (Piece& p : *list) p.heroId = given_[p.heroId];
    }
    // Every hero as the store holds him now.
    void FillHeroes(BattleState& st) {
        // Starts from the set-up's figures, which supply the fields that a battle leaves alone,
        // then overwrites soldiers, level and experience from the store.
        st.heroes1 = s_.side1;
        st.heroes2 = s_.side2;
        for (int side : {1, 2})
            for (int id : side == 1 ? ids1_ : ids2_) FillHero(st, id);
    }
    // One hero (by the store's id), after a move changed him.
    void FillHero(BattleState& st, int storeId) {
        // FillHeroes must have filled st first, because heroes[i] is indexed by placement order
        // without a size test. An unknown id, or a hero the store no longer has, leaves the
        // figures as they were.
        if (storeId <= 0 || storeId >= static_cast<int>(given_.size())) return;
        std::optional<Hero> h = store_.GetHero(storeId);
        if (!h) return;
        int side = h->country;
        const auto& ids = side == 1 ? ids1_ : ids2_;
        auto& heroes = side == 1 ? st.heroes1 : st.heroes2;
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == storeId) {
                heroes[i].soldiers = h->soldiers;
                heroes[i].lv = h->lv;
                heroes[i].exp = h->exp;
            }
    }

  private:
    const BattleSetup& s_;
    DataService store_;
    std::vector<int> ids1_, ids2_;  // the store's hero ids, placement order
    std::vector<int> given_;        // the set-up's hero id by the store's
    std::shared_ptr<const BattleMap> map_;
    BattleData data_;
};

// Both starvation reasons fold into one; who starved can be read from the winner. Reasons not
// listed count as annihilation.
BattleEnd EndOf(BattleEndReason reason) {
    switch (reason) {
        case BattleEndReason::PlayerStarved:
        case BattleEndReason::ComputerStarved:
            return BattleEnd::Starvation;
        case BattleEndReason::DayLimit:
            return BattleEnd::DayLimit;
        default:
            return BattleEnd::Annihilation;
    }
}

}  // namespace

BattleResult RunBattle(const BattleSetup& setup, Rng& rng, const MovePlayed& played) {
    Check(setup);
    Arena arena(setup);
    // Packs two draws 30 bits apart into one seed: a high part of 1 and a low part of 5 give
    // 1073741829.
    std::uint64_t seed = (static_cast<std::uint64_t>(rng.Next(1 << 30)) << 30) |
                         static_cast<std::uint64_t>(rng.Next(1 << 30));
    BattleResult result;
    BattleState seen;  // what the observer is shown, kept from move to move
    // Sizes the hero lists that the callback later updates one hero at a time.
    if (played) arena.FillHeroes(seen);
    int computer = 3 - setup.playerSide;
    // Runs inside FightBattle after a move. The counters are kept with or without an observer; the
    // costlier copying of state is done only for one.
    auto count = [&](const BattleFlow& flow, const Move& m, const BattleFlow::PlayedMove& move,
                     bool myAI) {
        if (move.heroId == 0) return;  // nobody stood on the start cell
        ++result.moves;
        if (move.attack.result != 0) {
            ++result.attacks;
            if (move.attack.plan) ++result.stratagems;
        }
        if (!played) return;
        arena.FillPieces(seen, flow.myPieceList, flow.oppPieceList, flow.diePieceList);
        // Only an attack changes heroes: the attacker's experience, the target's soldiers.
        if (move.attack.defHeroId != 0) {
            arena.FillHero(seen, move.attack.attHeroId);
            arena.FillHero(seen, move.attack.defHeroId);
        }
        seen.day = flow.DayNum;
        seen.weather = flow.Weather;
        // The flow counts food as mine and the opponent's, the state as attacker's and defender's;
        // when the player defends, the two are swapped.
        bool myAttacks = !flow.battleData.deffBattle;
        seen.attFood = myAttacks ? flow.myFood : flow.oppFood;
        seen.deffFood = myAttacks ? flow.oppFood : flow.myFood;
        played(seen, myAI ? setup.playerSide : computer, m);
    };
    BattleEndResult end =
        FightBattle(arena.Store(), arena.Data(), std::nullopt, seed, arena.Map(), count);

    result.winnerSide = end.playerWon ? setup.playerSide : computer;
    result.end = EndOf(end.reason);
    result.days = end.day;
    BattleState& st = result.state;
    // Built afresh from the end result and the store, so it is complete even when no observer was
    // given.
    arena.FillPieces(st, end.myPieceList, end.oppPieceList, end.diePieceList);
    arena.FillHeroes(st);
    st.day = end.day;
    st.weather = seen.weather;
    bool myAttacks = !end.battleData.deffBattle;
    st.attFood = myAttacks ? end.myFood : end.oppFood;
    st.deffFood = myAttacks ? end.oppFood : end.myFood;
    return result;
}
