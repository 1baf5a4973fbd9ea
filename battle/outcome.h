#pragma once
// What a decided battle does to the campaign: who holds the city, where the heroes go, who is
// taken prisoner, where the food goes, and whether the player's realm has fallen. Four outcomes,
// by who attacked and who won. Rules only: the battle screen shows the message and goes back to
// the map.

#include <string>
#include <vector>

#include "battle/battle_flow.h"
#include "data/battle_data.h"
#include "data/data_service.h"
#include "data/records.h"
#include "framework/random.h"

// The battle as it stood when it was decided.
struct BattleEndState {
    bool playerWon = false;
    int myFood = 0;   // food left to the player's side
    int oppFood = 0;  // and to the computer's
    int myType = 1;   // side number of the player's pieces (the other side is 3 - myType)
    std::vector<Piece> myLiving;   // the player's living pieces
    std::vector<Piece> oppLiving;  // the computer's
    std::vector<Piece> dead;       // destroyed pieces of both sides, in the order they fell
};

enum class OutcomeKind { AttGameWin, AttGameOver, DeffGameWin, DeffGameOver };

struct BattleOutcome {
    OutcomeKind kind = OutcomeKind::AttGameOver;
    std::string message;         // the tip shown to the player
    std::vector<int> captured;   // heroes taken prisoner, in order
    bool rulerCaptured = false;  // the player's ruler was taken: a task of type 115 was added
    bool realmFallen = false;    // the player has lost his last city; the campaign is over
    int myCityId = 0;
    int oppCityId = 0;
    int refreshCityId = 0;  // the city the map shows afterwards ("GAME_REFRESH")
};

namespace battle_outcome {
constexpr int kRulerLostTask = 115;  // action task type: the player's ruler was captured
// The bound a hero's strength must reach to escape capture.
constexpr int kPlayerLoses = 160;
constexpr int kRefugeFalls = 200;  // the computer's destroyed pieces when it keeps other cities
int ConquestBound(int model);      // 160 / 200 / 1000 by the campaign's level

// "“name”" for each captured hero followed by "被俘虏～"; empty when nobody was taken.
std::string CapturedPart(const std::vector<std::string>& names);
}  // namespace battle_outcome

// Applies the outcome in one transaction (on a failure nothing is written and it throws) and
// deletes the battle's task; when the player's realm has fallen, the campaign record goes in the
// same transaction. `battle` is the hand-off record the battle was fought from.
BattleOutcome ApplyBattleOutcome(DataService& store, Rng& rng, const ActionTask& task,
                                 const BattleData& battle, const BattleEndState& end);

// The same from what the battle flow hands over at the end of a battle (the record's task, or
// the record alone when the battle was not stored in one).
BattleEndState EndStateOf(const BattleEndResult& result);
BattleOutcome ApplyBattleOutcome(DataService& store, Rng& rng, const BattleEndResult& result);

// The campaign is over: its record goes (nothing when it has gone already).
void EndLostCampaign(DataService& store);
