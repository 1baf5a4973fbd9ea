#pragma once
// One battle as the battle screen fights it, with no view: the set-up from the hand-off record,
// the player's and the computer's phases, attacks with their experience and losses written to the
// store, the new day with weather and food, the save at the start of each day, and the end.
//
// The battle screen ("PlayingPanel") drives one of these and draws it; FightBattle runs a whole
// battle with both sides played by the battle AI (tests, `tavrosk sim`, balance runs). Both play
// every move through the same calls, so a battle watched on the screen and one fought headless
// from the same seed end alike.
//
// Sides: `my…` is the player's side, attacking or defending; `opp…` the computer's. The side
// number (Piece::type) is 1 for the lower city id, which starts on the map's "army1" cells.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/ai.h"
#include "battle/battle_map.h"
#include "battle/move.h"
#include "battle/plan_book.h"
#include "battle/rule.h"
#include "data/battle_data.h"
#include "data/data_service.h"
#include "data/records.h"
#include "framework/random.h"

// Why a battle ended.
enum class BattleEndReason {
    PlayerDestroyed,    // the player has no living piece
    ComputerDestroyed,  // the computer has none
    PlayerStarved,      // the player attacked and ran out of food
    ComputerStarved,    // the computer attacked and ran out of food
    DayLimit,           // the computer's phase of day 30 ended: the defender holds
    Retreat,            // the player gave up from the pause dialog
};

const char* BattleEndReasonName(BattleEndReason reason);

// Everything the outcome of a battle needs, as the battle stood when it was decided.
struct BattleEndResult {
    bool playerWon = false;
    BattleEndReason reason = BattleEndReason::Retreat;
    int day = 1;

    BattleData battleData;  // the hand-off record (deffBattle, the cities, the heroes)
    std::optional<ActionTask> actionTask;
    King king;
    City myCity;   // the player's city of this battle, as read at set-up
    City oppCity;  // the computer's
    int myFood = 0;
    int oppFood = 0;
    int myType = 1;
    int oppType = 2;
    std::vector<Piece> myPieceList;   // living pieces, placement order
    std::vector<Piece> oppPieceList;  //
    std::vector<Piece> diePieceList;  // destroyed pieces of both sides, in the order they fell
};

// What one attack did.
struct AttackOutcome {
    int result = 0;  // 0 nobody to attack, 1 target destroyed, 2 target damaged
    int attHeroId = 0;
    int defHeroId = 0;
    int shownHurt = 0;     // soldiers the target lost: min(hurt, soldiers before)
    bool levelUp = false;  // the attacker rose a level
    std::string attName;   // the attacker's name (for the level-up toast)
    std::optional<Plan> plan;
};

// What the start of a new day did to the food.
struct FoodOutcome {
    bool myFoodOut = false;  // the player's side has no food left (a defender fights on)
    std::optional<BattleEndResult> end;  // the attacker starved
    bool saveFailed = false;  // the new day could not be stored; the battle goes on unsaved
};

// A computer (or automatic) phase to be decided by the battle AI on a worker: private copies of
// everything the AI reads. The board is shared and kept alive by the order.
struct PhaseOrder {
    std::shared_ptr<const BattleMap> map;
    std::shared_ptr<const PlanBook> plans;
    std::vector<Piece> acting;  // the side that moves, in the battle's list order
    std::vector<Piece> others;
    int weather = 0;
    std::uint64_t seed = 0;  // the phase's own random source, drawn from the battle's
    bool myAI = false;       // the player's automatic phase

    // Runs the AI (any thread): `action` gets each move as it is decided; all are returned.
    std::vector<Move> Decide(const AI::MoveAction& action = {}) const;
};

class BattleFlow {
  public:
    static constexpr int kDayLimit = 30;
    static constexpr int kMaxHeroesPerSide = 10;

    // The store and the random source must outlive the flow.
    BattleFlow(DataService& store, Rng& rng);

    // Set-up from the record (and its task, when the battle is stored in one). The map is read
    // from "Map/<lo>-<hi>" through the resources unless one is given. Throws BattleMapError for
    // a missing or malformed map and std::invalid_argument for a side with more heroes than the
    // map has start cells. The battle may already be decided: see Ended() / TakeEnd().
    void InitData(const BattleData& data, std::optional<ActionTask> task = std::nullopt,
                  std::shared_ptr<const BattleMap> map = nullptr);

    // --- state -----------------------------------------------------------------------------
    BattleData battleData;
    std::optional<ActionTask> actionTask;
    King king;
    City myCity;
    City oppCity;
    int myFood = 0;
    int oppFood = 0;
    int myType = 1;
    int oppType = 2;
    int DayNum = 1;
    int Weather = 1;
    std::vector<Piece> myPieceList;   // living pieces of the player, in placement order
    std::vector<Piece> oppPieceList;  // living pieces of the computer
    std::vector<Piece> diePieceList;  // destroyed pieces of both sides, in the order they fell

    const Board& Cells() const { return map_->board; }
    const BattleMap& Map() const { return *map_; }
    std::shared_ptr<const BattleMap> SharedMap() const { return map_; }
    const PlanBook& Plans() const { return *plans_; }
    DataService& Store() const { return *store_; }
    Rng& Random() const { return *rng_; }

    // A defending player with no food: shown as unlimited, never starves.
    bool MyFoodUnlimited() const { return battleData.deffBattle && myFood < 1; }
    bool IsMine(const Piece& p) const { return p.type == myType; }

    // The first living piece on (x, y), the player's first; null when the cell is empty.
    Piece* GetPieceByXY(int x, int y);
    // The living piece of a hero; null when it has fallen or is not in the battle.
    Piece* FindPiece(int heroId);
    // Any piece of a hero, fallen ones too.
    const Piece* FindAnyPiece(int heroId) const;
    // A rule over the living pieces (player's first).
    Rule MakeRule() const;
    // Today's stratagems of the piece's arm, the inspection first.
    std::vector<Plan> PlansFor(const Piece& p) const;
    // The inspection offered with the stratagems: id 0, range 8; `name` is its label.
    static Plan InspectionPlan(const std::string& name);

    // --- the player's phase ------------------------------------------------------------------
    // Moves a living piece (a tentative move or its undo; no test).
    void MovePiece(int heroId, int x, int y);
    // Ends a piece's action: it may not act again today.
    void SetActed(int heroId);
    // No piece of the player may still act, or the computer has no piece left.
    bool CheckWarComplete() const;

    // Resolves an attack of the hero's piece on (x, y). Player's pieces roll their damage here
    // unless `decided` (a move of the automatic phase, decided by the AI); computer pieces always
    // use `hurt`. Experience first, then the damage, written to the store at once.
    AttackOutcome Attack(int attHeroId, int x, int y, int hurt, const std::optional<Plan>& plan,
                         bool decided);

    // End of the player's phase: every piece of the player has acted.
    void Turn();

    // --- AI phases -----------------------------------------------------------------------------
    // Marks the acting side able to move and makes its order. The player's automatic phase
    // (myAI) leaves the pieces that already acted today as they are, so the AI skips them.
    PhaseOrder BeginPhase(bool myAI);
    // Plays one decided move: the living piece on the start cell moves to the end cell and acts,
    // then attacks with the move's damage. Nothing when no living piece stands on the start cell.
    // Returns the piece's hero id (0 when skipped) and the attack.
    struct PlayedMove {
        int heroId = 0;
        AttackOutcome attack;
    };
    PlayedMove PlayMove(const Move& m);
    // The computer's phase has been played: the end checks (a side without pieces, then the day
    // limit). The result comes once.
    std::optional<BattleEndResult> AfterComputerPhase();

    // --- the new day ---------------------------------------------------------------------------
    // The day grows by one and the weather is rolled; every computer piece rests.
    void NextDay();
    // Each side eats soldiers / 50; an attacker that cannot eat loses. Otherwise the day is saved.
    FoodOutcome RefreshFood();
    // Writes the day, the food and the three piece lists into the record and the record into its
    // task (when the battle has one).
    void Save();

    // --- the end -------------------------------------------------------------------------------
    // A side without living pieces ends the battle (the player's side tested first).
    std::optional<BattleEndResult> CheckGameOver();
    std::optional<BattleEndResult> Retreat();
    bool Ended() const { return ended_; }
    // The end found by InitData, once.
    std::optional<BattleEndResult> TakeEnd();

    // Phases played so far (both sides), for tests and figures.
    int phases = 0;

  private:
    void PlaceSaved(const std::vector<Piece>& saved, int type, bool clickAble, bool dead);
    void PlaceNew(const std::vector<int>& heroes, const CellList& starts, int type, bool clickAble);
    void Place(const Hero& hero, int x, int y, int maxSoldiers, int type, bool clickAble,
               bool forceDead);
    bool AddExp(Piece& piece);
    std::optional<BattleEndResult> End(bool playerWon, BattleEndReason reason);
    std::vector<Piece>& ListOf(const Piece& p) {
        return p.type == myType ? myPieceList : oppPieceList;
    }

    DataService* store_;
    Rng* rng_;
    std::shared_ptr<const BattleMap> map_;
    std::shared_ptr<const PlanBook> plans_;
    bool ended_ = false;
    std::optional<BattleEndResult> pendingEnd_;
};

// The map of a battle from the resources ("Map/<lo>-<hi>"). Throws BattleMapError.
std::shared_ptr<const BattleMap> LoadBattleMapResource(int cityA, int cityB);

// A whole battle, both sides played by the battle AI each day (the player's side as its automatic
// phase plays it, then the computer's), seeded and reproducible, writing to the store as the
// screen does (losses, experience, the daily save into the task). `played` is called after each
// decided move with what playing it did (a hero id of 0: nobody stood on its start cell).
using FlowMovePlayed =
    std::function<void(const BattleFlow&, const Move&, const BattleFlow::PlayedMove&, bool myAI)>;
BattleEndResult FightBattle(DataService& store, const BattleData& data,
                            std::optional<ActionTask> task, std::uint64_t seed,
                            std::shared_ptr<const BattleMap> map = nullptr,
                            const FlowMovePlayed& played = {});

// The outcomes seam. The battle screen hands every decided battle, exactly once, to the handler
// installed here (which writes the outcome, shows its tip and returns to the map). Until one is
// installed the screen only closes and redraws the map; the battle's task stays as last saved.
using BattleEndHandler = std::function<void(const BattleEndResult&)>;
void SetBattleEndHandler(BattleEndHandler handler);
const BattleEndHandler& GetBattleEndHandler();
