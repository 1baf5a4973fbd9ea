#pragma once
// Deferred actions: the task type codes, their JSON payloads, and the holder of the battle record
// that the player's march commands fill in.

#include <string>

#include "data/battle_data.h"
#include "data/data_service.h"
#include "data/records.h"

// ActionTask.type codes.
namespace TaskType {
constexpr int kAttack = 3;       // BattleData: the player's march
constexpr int kPlunder = 4;      // Data
constexpr int kSearch = 11;      // Data
constexpr int kDiscord = 13;     // EnemyData
constexpr int kSolicit = 14;     // EnemyData
constexpr int kIncite = 15;      // EnemyData
constexpr int kCapitulate = 16;  // EnemyData
constexpr int kPersuade = 18;    // EnemyData, the target a captive
constexpr int kTransport = 19;   // Transport
constexpr int kDefence = 114;    // BattleData: a computer kingdom attacking the player
constexpr int kRulerLost = 115;  // Hero: the player's ruler, captured in battle
}  // namespace TaskType

class TaskMgr {
  public:
    struct Data {
        int heroId = 0;
        int cityId = 0;
        bool operator==(const Data&) const = default;
    };
    struct EnemyData {
        int heroId = 0;       // the player's acting hero
        int enemyHeroId = 0;  // the target
        bool operator==(const EnemyData&) const = default;
    };
    struct Transport {
        int transportFood = 0;
        int transportSolders = 0;
        int transportMoney = 0;
        int startCityId = 0;
        int endCityId = 0;
        int heroId = 0;
        bool operator==(const Transport&) const = default;
    };

    static TaskMgr& GetInstance();

    // The record the player's march commands fill in: DayNum 1, no heroes yet.
    BattleData battleData;

    // Stores the task (in the program's store, or the one given).
    void AddTask(ActionTask& task);
    static void AddTask(DataService& store, ActionTask& task);

    // The sign of an attack: target id + target kingdom + source id + source kingdom (the same
    // in both directions between two cities).
    static int AttackSign(const City& target, const City& source);
    // True when a stored task with this sign is an attack between these two cities, in either
    // direction. Two other cities can add up to the same sign; their attack does not block this
    // one. A task with the sign that is not an attack, or whose record cannot be read, blocks.
    static bool AttackPending(DataService& store, int sign, int cityA, int cityB);

    // Payload texts. The readers take an object whose integer values are numbers or decimal texts
    // (missing keys stay 0, unknown keys are ignored) and throw db::JsonError for anything else.
    static std::string ToJsonText(const Data& d);
    static std::string ToJsonText(const EnemyData& d);
    static std::string ToJsonText(const Transport& t);
    static std::string ToJsonText(const Hero& h);
    static Data DataFromText(const std::string& text);
    static EnemyData EnemyDataFromText(const std::string& text);
    static Transport TransportFromText(const std::string& text);
    static Hero HeroFromText(const std::string& text);
};
