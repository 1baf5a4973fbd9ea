/*
 * Converts battle records and their pieces to JSON and back. Writing and reading use the same key
 * names, so a field added to one side must be added to the other. Reading goes from text to a JSON
 * value to the record, with helpers for flags, id lists and piece lists. Missing keys mostly fall
 * back to defaults, while a value of the wrong shape throws db::JsonError with the key or record
 * named.
 */
#include "data/battle_data.h"

namespace {

// A missing or null key gives the fallback. Numbers and strings are accepted as well as true and
// false: they are converted to an int, and anything but 0 counts as true, so 2 reads as true.
// Arrays and objects throw.
bool JsonBool(const db::Json& j, const char* key, bool fallback) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return fallback;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number() || it->is_string()) return db::JsonToInt(*it, key) != 0;
    throw db::JsonError(std::string(key) + ": expected true or false");
}

// Absent and null both give an empty list, so the caller cannot tell them from an empty array.
std::vector<int> IntList(const db::Json& j, const char* key) {
    std::vector<int> out;
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return out;
    if (!it->is_array()) throw db::JsonError(std::string(key) + ": expected an array");
    for (const auto& v : *it) out.push_back(db::JsonToInt(v, key));
    return out;
}

// Unlike IntList, this keeps "no list" apart from "empty list": absent or null gives nullopt, []
// gives a list with no pieces.
std::optional<std::vector<Piece>> PieceList(const db::Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return std::nullopt;
    if (!it->is_array()) throw db::JsonError(std::string(key) + ": expected an array");
    std::vector<Piece> out;
    for (size_t i = 0; i < it->size(); ++i) {
        try {
            out.push_back(PieceFromJson((*it)[i]));
        } catch (const db::JsonError& e) {
            // Puts the list's key and the index, counted from 0, before the piece's own message. A
            // second entry in myPieces that is no object reports "myPieces[1].piece: expected an
            // object".
            throw db::JsonError(std::string(key) + "[" + std::to_string(i) + "]." + e.what());
        }
    }
    return out;
}

db::Json PiecesToJson(const std::vector<Piece>& pieces) {
    db::Json a = db::Json::array();
    for (const auto& p : pieces) a.push_back(ToJson(p));
    return a;
}

}  // namespace

db::Json ToJson(const Piece& p) {
    return db::Json{{"x", p.x},
                    {"y", p.y},
                    {"heroId", p.heroId},
                    {"arm", p.arm},
                    {"type", p.type},
                    {"soldiers", p.soldiers},
                    {"maxSoldiers", p.maxSoldiers},
                    {"strength", p.strength},
                    {"lv", p.lv},
                    {"wit", p.wit},
                    {"moveAble", p.moveAble}};
}

Piece PieceFromJson(const db::Json& j) {
    if (!j.is_object()) throw db::JsonError("piece: expected an object");
    Piece p;
    p.x = db::JsonInt(j, "x");
    p.y = db::JsonInt(j, "y");
    p.heroId = db::JsonInt(j, "heroId");
    p.arm = db::JsonInt(j, "arm");
    p.type = db::JsonInt(j, "type");
    p.soldiers = db::JsonInt(j, "soldiers");
    p.maxSoldiers = db::JsonInt(j, "maxSoldiers");
    p.strength = db::JsonInt(j, "strength");
    p.lv = db::JsonInt(j, "lv");
    p.wit = db::JsonInt(j, "wit");
    p.moveAble = JsonBool(j, "moveAble", false);
    return p;
}

db::Json ToJson(const BattleData& b) {
    db::Json j{{"DayNum", b.DayNum},       {"deffBattle", b.deffBattle},
               {"attHeroId", b.attHeroId}, {"deffHeroId", b.deffHeroId},
               {"attFood", b.attFood},     {"attCityId", b.attCityId},
               {"deffFood", b.deffFood},   {"deffCityId", b.deffCityId}};
    // A list that is not set leaves its key out altogether, which PieceList reads back as nullopt;
    // an empty one is written as [] and stays empty.
    if (b.myPieces) j["myPieces"] = PiecesToJson(*b.myPieces);
    if (b.oppPieces) j["oppPieces"] = PiecesToJson(*b.oppPieces);
    if (b.diePieces) j["diePieces"] = PiecesToJson(*b.diePieces);
    return j;
}

std::string ToJsonText(const BattleData& b) {
    return ToJson(b).dump();
}

BattleData BattleDataFromJson(const db::Json& j) {
    if (!j.is_object()) throw db::JsonError("battle record: expected an object");
    BattleData b;
    // A record without a day starts at day 1.
    b.DayNum = db::JsonInt(j, "DayNum", 1);
    b.deffBattle = JsonBool(j, "deffBattle", false);
    b.attHeroId = IntList(j, "attHeroId");
    b.deffHeroId = IntList(j, "deffHeroId");
    b.attFood = db::JsonInt(j, "attFood");
    b.attCityId = db::JsonInt(j, "attCityId");
    b.deffFood = db::JsonInt(j, "deffFood");
    b.deffCityId = db::JsonInt(j, "deffCityId");
    b.myPieces = PieceList(j, "myPieces");
    b.oppPieces = PieceList(j, "oppPieces");
    b.diePieces = PieceList(j, "diePieces");
    return b;
}

BattleData BattleDataFromText(const std::string& text) {
    // Parsing with exceptions turned off returns a discarded value on bad syntax; it is turned
    // into db::JsonError here, so callers handle it like the other read errors.
    db::Json j = db::Json::parse(text, nullptr, false);
    if (j.is_discarded()) throw db::JsonError("battle record: not valid JSON");
    return BattleDataFromJson(j);
}
