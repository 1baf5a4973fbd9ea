#pragma once
// The record a war travels in between the campaign and the tactical battle. It is stored as JSON
// in the data of the battle's action task and written back each day of the battle.

#include <optional>
#include <string>
#include <vector>

#include "db/json_form.h"

struct Piece {
    int x = 0;
    int y = 0;
    int heroId = 0;
    int arm = 0;
    int type = 0;  // side: 1 or 2
    int soldiers = 0;
    int maxSoldiers = 0;
    int strength = 0;
    int lv = 0;
    int wit = 0;
    bool moveAble = false;

    Piece Clone() const { return *this; }
    bool operator==(const Piece&) const = default;
};

struct BattleData {
    int DayNum = 1;
    bool deffBattle = false;
    std::vector<int> attHeroId;
    std::vector<int> deffHeroId;
    int attFood = 0;
    int attCityId = 0;
    int deffFood = 0;
    int deffCityId = 0;
    // Absent until the battle has been saved once; an empty list is a saved battle without pieces.
    std::optional<std::vector<Piece>> myPieces;
    std::optional<std::vector<Piece>> oppPieces;
    std::optional<std::vector<Piece>> diePieces;
};

db::Json ToJson(const Piece& p);
Piece PieceFromJson(const db::Json& j);

// Absent piece lists are left out of the text.
db::Json ToJson(const BattleData& b);
std::string ToJsonText(const BattleData& b);
// Throws db::JsonError with the offending key on a malformed record.
BattleData BattleDataFromJson(const db::Json& j);
BattleData BattleDataFromText(const std::string& text);
