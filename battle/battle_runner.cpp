#include "battle/battle_runner.h"

#include <stdexcept>
#include <utility>

#include "battle/ai.h"
#include "battle/weather.h"
#include "data/hero_level.h"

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

constexpr int kMaxHeroesPerSide = 10;

class Runner {
  public:
    Runner(const BattleSetup& setup, Rng& rng, const MovePlayed& played)
        : s_(setup), rng_(rng), played_(played) {}

    BattleResult Run() {
        Place(1, s_.side1, s_.starts1);
        Place(2, s_.side2, s_.starts2);
        BattleState& st = result_.state;
        st.attFood = s_.attFood;
        st.deffFood = s_.deffFood;
        st.day = 1;
        st.weather = RollWeather(s_.month, 1, rng_);

        int player = s_.playerSide;
        int computer = 3 - player;
        if (Decided(player, computer)) return Finish();
        for (;;) {
            Phase(player);
            Phase(computer);
            if (Decided(player, computer)) return Finish();
            if (st.day > s_.dayLimit - 1) return End(Defender(), BattleEnd::DayLimit);
            ++st.day;
            st.weather = RollWeather(s_.month, st.weather, rng_);
            // Food at the new day, the player's side first; only the attacker can starve.
            for (int side : {player, computer})
                if (Eat(side) && side == s_.attackerSide)
                    return End(Defender(), BattleEnd::Starvation);
        }
    }

  private:
    int Defender() const { return 3 - s_.attackerSide; }

    void Place(int side, const std::vector<BattleHero>& heroes, const CellList& starts) {
        BattleState& st = result_.state;
        auto& heroList = side == 1 ? st.heroes1 : st.heroes2;
        auto& index = side == 1 ? heroOf1_ : heroOf2_;
        heroList = heroes;
        for (std::size_t i = 0; i < heroes.size(); ++i) {
            const BattleHero& h = heroes[i];
            Piece p;
            p.x = starts[i]->x;
            p.y = starts[i]->y;
            p.heroId = h.heroId;
            p.arm = h.arm;
            p.type = side;
            p.soldiers = h.soldiers;
            p.maxSoldiers = h.soldiers;
            p.strength = h.strength;
            p.lv = h.lv;
            p.wit = h.wit;
            p.moveAble = false;
            if (h.soldiers < 1) {
                st.dead.push_back(p);  // starts the battle destroyed
                continue;
            }
            st.Living(side).push_back(p);
            index.push_back(static_cast<int>(i));
        }
    }

    // A side without living pieces loses, the player's side tested first.
    bool Decided(int player, int computer) {
        const BattleState& st = result_.state;
        if (st.Living(player).empty()) {
            End(computer, BattleEnd::Annihilation);
            return true;
        }
        if (st.Living(computer).empty()) {
            End(player, BattleEnd::Annihilation);
            return true;
        }
        return false;
    }

    BattleResult End(int winner, BattleEnd end) {
        if (!ended_) {
            result_.winnerSide = winner;
            result_.end = end;
            result_.days = result_.state.day;
            ended_ = true;
        }
        return result_;
    }
    BattleResult Finish() { return result_; }

    // Consumes a day's food; true when the side has run out.
    bool Eat(int side) {
        BattleState& st = result_.state;
        int sum = 0;
        for (const Piece& p : st.Living(side)) sum += p.soldiers;
        int use = sum / 50;
        int& food = side == s_.attackerSide ? st.attFood : st.deffFood;
        if (use < food) {
            food -= use;
            return false;
        }
        food = 0;
        return true;
    }

    void Phase(int side) {
        BattleState& st = result_.state;
        for (Piece& p : st.Living(side)) p.moveAble = true;
        AI ai(*s_.board, st.Living(side), st.Living(3 - side), st.weather, *s_.plans, rng_);
        std::vector<Move> moves = ai.DoAI({});
        for (const Move& m : moves) Play(side, m);
        for (Piece& p : st.Living(side)) p.moveAble = false;
    }

    // The living piece on (x, y): the player's side is searched first, as the screen does.
    std::pair<int, int> Find(int x, int y) const {
        const BattleState& st = result_.state;
        for (int side : {s_.playerSide, 3 - s_.playerSide}) {
            const auto& list = st.Living(side);
            for (std::size_t i = 0; i < list.size(); ++i)
                if (list[i].x == x && list[i].y == y) return {side, static_cast<int>(i)};
        }
        return {0, -1};
    }

    BattleHero& HeroOf(int side, int index) {
        BattleState& st = result_.state;
        auto& heroes = side == 1 ? st.heroes1 : st.heroes2;
        auto& map = side == 1 ? heroOf1_ : heroOf2_;
        return heroes[map[index]];
    }

    void Play(int side, const Move& m) {
        BattleState& st = result_.state;
        auto [who, at] = Find(m.startCell->x, m.startCell->y);
        if (who == 0) return;  // nobody left on the start cell
        Piece& piece = st.Living(who)[at];
        piece.x = m.endCell->x;
        piece.y = m.endCell->y;
        piece.moveAble = false;
        ++result_.moves;
        if (m.attackCell) Attack(who, at, m);
        if (played_) played_(st, side, m);
    }

    void Attack(int side, int attacker, const Move& m) {
        BattleState& st = result_.state;
        auto [defSide, def] = Find(m.attackCell->x, m.attackCell->y);
        if (defSide == 0 || defSide == side) return;
        ++result_.attacks;
        if (m.plan) ++result_.stratagems;

        // Experience before the damage, as every attack that finds a target gives it.
        BattleHero& hero = HeroOf(side, attacker);
        hero_level::GainExp(hero, rng_.Next(10));
        st.Living(side)[attacker].lv = hero.lv;

        // The damage the AI decided, for both sides. Rolling it again for the player's pieces
        // would let the AI's model part from the board: a piece the model saw destroyed could
        // survive, and a later piece of the same phase be sent onto its cell.
        Piece& target = st.Living(defSide)[def];
        int hurt = m.attackHurt;
        target.soldiers = hurt < target.soldiers ? target.soldiers - hurt : 0;
        HeroOf(defSide, def).soldiers = target.soldiers;
        if (target.soldiers == 0) {
            st.dead.push_back(target);
            auto& list = st.Living(defSide);
            auto& map = defSide == 1 ? heroOf1_ : heroOf2_;
            list.erase(list.begin() + def);
            map.erase(map.begin() + def);
        }
    }

    const BattleSetup& s_;
    Rng& rng_;
    const MovePlayed& played_;
    BattleResult result_;
    std::vector<int> heroOf1_;  // hero index of each living piece, side 1
    std::vector<int> heroOf2_;
    bool ended_ = false;
};

void Check(const BattleSetup& s) {
    if (!s.board) throw std::invalid_argument("battle: no board");
    if (!s.plans) throw std::invalid_argument("battle: no stratagem book");
    if ((s.attackerSide != 1 && s.attackerSide != 2) || (s.playerSide != 1 && s.playerSide != 2))
        throw std::invalid_argument("battle: sides are numbered 1 and 2");
    for (int side : {1, 2}) {
        const auto& heroes = side == 1 ? s.side1 : s.side2;
        const auto& starts = side == 1 ? s.starts1 : s.starts2;
        std::string name = "battle: side " + std::to_string(side);
        if (heroes.size() > static_cast<std::size_t>(kMaxHeroesPerSide))
            throw std::invalid_argument(name + " has " + std::to_string(heroes.size()) +
                                        " heroes, more than " + std::to_string(kMaxHeroesPerSide));
        if (heroes.size() > starts.size())
            throw std::invalid_argument(name + " has " + std::to_string(heroes.size()) +
                                        " heroes but the map offers " +
                                        std::to_string(starts.size()) + " start cells");
        for (const Cell* c : starts)
            if (!c) throw std::invalid_argument(name + ": a start cell is missing");
    }
    // Two pieces on one cell would corrupt every later search.
    std::vector<const Cell*> used;
    for (int side : {1, 2}) {
        const auto& heroes = side == 1 ? s.side1 : s.side2;
        const auto& starts = side == 1 ? s.starts1 : s.starts2;
        for (std::size_t i = 0; i < heroes.size(); ++i) {
            for (const Cell* u : used)
                if (u->x == starts[i]->x && u->y == starts[i]->y)
                    throw std::invalid_argument("battle: two pieces would start on (" +
                                                std::to_string(u->x) + "," + std::to_string(u->y) +
                                                ")");
            used.push_back(starts[i]);
        }
    }
}

}  // namespace

BattleResult RunBattle(const BattleSetup& setup, Rng& rng, const MovePlayed& played) {
    Check(setup);
    return Runner(setup, rng, played).Run();
}
