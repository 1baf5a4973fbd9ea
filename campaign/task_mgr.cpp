/*
 * Turns the payloads of deferred tasks into JSON text and back, stores the tasks, and tells
 * whether an attack between two cities is already waiting. Readers go through ParseObject for the
 * outer shape and then convert the fields, so a bad payload surfaces as db::JsonError naming the
 * record. AttackPending relies on that error type to treat an unreadable battle record as a block.
 */
#include "campaign/task_mgr.h"

#include <mutex>

namespace {

// Parsing runs with exceptions off and yields a discarded value on bad text, which lets the error
// carry the record's name instead of the parser's message.
db::Json ParseObject(const std::string& text, const char* what) {
    db::Json j = db::Json::parse(text, nullptr, false);
    if (j.is_discarded()) throw db::JsonError(std::string(what) + ": not valid JSON");
    if (!j.is_object()) throw db::JsonError(std::string(what) + ": expected an object");
    return j;
}

// Puts the record's name before the error of JsonInt, so the message shows which payload failed.
int Field(const db::Json& j, const char* what, const char* key) {
    try {
        return db::JsonInt(j, key);
    } catch (const db::JsonError& e) {
        throw db::JsonError(std::string(what) + "." + e.what());
    }
}

}  // namespace

TaskMgr& TaskMgr::GetInstance() {
    static TaskMgr instance;
    return instance;
}

void TaskMgr::AddTask(ActionTask& task) {
    AddTask(DataService::GetInstance(), task);
}
void TaskMgr::AddTask(DataService& store, ActionTask& task) {
    store.AddTask(task);
}

// A plain sum, so direction does not matter: city 3 of kingdom 1 and city 7 of kingdom 2 give 13
// both ways. City 4 of kingdom 1 and city 6 of kingdom 2 also give 13, which is why AttackPending
// compares the cities as well.
int TaskMgr::AttackSign(const City& target, const City& source) {
    return target.id + target.country + source.id + source.country;
}

// The sign only narrows the search; the stored record decides. A task with the same sign but other
// cities lets the loop go on, since a later task may still match.
bool TaskMgr::AttackPending(DataService& store, int sign, int cityA, int cityB) {
    for (const auto& task : store.GetActionTask()) {
        if (task.sign != sign) continue;
        if (task.type != TaskType::kAttack && task.type != TaskType::kDefence) return true;
        try {
            BattleData b = BattleDataFromText(task.data.value_or(""));
            if ((b.attCityId == cityA && b.deffCityId == cityB) ||
                (b.attCityId == cityB && b.deffCityId == cityA))
                return true;
        } catch (const db::JsonError&) {
            return true;  // unreadable: keep treating it as the attack its sign says it is
        }
    }
    return false;
}

// Keys are written in field order (the plain json type would sort them).
std::string TaskMgr::ToJsonText(const Data& d) {
    return nlohmann::ordered_json{{"heroId", d.heroId}, {"cityId", d.cityId}}.dump();
}

std::string TaskMgr::ToJsonText(const EnemyData& d) {
    return nlohmann::ordered_json{{"heroId", d.heroId}, {"enemyHeroId", d.enemyHeroId}}.dump();
}

std::string TaskMgr::ToJsonText(const Transport& t) {
    return nlohmann::ordered_json{
        {"transportFood", t.transportFood},   {"transportSolders", t.transportSolders},
        {"transportMoney", t.transportMoney}, {"startCityId", t.startCityId},
        {"endCityId", t.endCityId},           {"heroId", t.heroId}}
        .dump();
}

std::string TaskMgr::ToJsonText(const Hero& h) {
    return db::ToJson(h).dump();
}

TaskMgr::Data TaskMgr::DataFromText(const std::string& text) {
    db::Json j = ParseObject(text, "Data");
    // Braced initialisers are evaluated left to right, so when both fields are bad the error names
    // heroId.
    return Data{Field(j, "Data", "heroId"), Field(j, "Data", "cityId")};
}

TaskMgr::EnemyData TaskMgr::EnemyDataFromText(const std::string& text) {
    db::Json j = ParseObject(text, "EnemyData");
    return EnemyData{Field(j, "EnemyData", "heroId"), Field(j, "EnemyData", "enemyHeroId")};
}

TaskMgr::Transport TaskMgr::TransportFromText(const std::string& text) {
    db::Json j = ParseObject(text, "Transport");
    Transport t;
    t.transportFood = Field(j, "Transport", "transportFood");
    t.transportSolders = Field(j, "Transport", "transportSolders");
    t.transportMoney = Field(j, "Transport", "transportMoney");
    t.startCityId = Field(j, "Transport", "startCityId");
    t.endCityId = Field(j, "Transport", "endCityId");
    t.heroId = Field(j, "Transport", "heroId");
    return t;
}

Hero TaskMgr::HeroFromText(const std::string& text) {
    db::Json j = ParseObject(text, "Hero");
    try {
        // The whole hero is converted at once, so the prefix is added here rather than through
        // Field.
        return db::FromJson<Hero>(j);
    } catch (const db::JsonError& e) {
        throw db::JsonError(std::string("Hero.") + e.what());
    }
}
