/*
 * Turns catalogue JSON into Plan records and writes them to a new database file. ReadPlans checks
 * the document's shape and numbering without touching the disk; Build does no such check and
 * inserts the records in the order given.
 */
#include "tools/packaged_db/packaged_db.h"

#include <cstdio>
#include <filesystem>

#include "db/table.h"

namespace packaged_db {

std::vector<Plan> ReadPlans(const std::string& jsonText) {
    db::Json doc;
    try {
        doc = db::Json::parse(jsonText);
    } catch (const db::Json::parse_error& e) {
        throw db::JsonError(std::string("Plan catalogue: ") + e.what());
    }
    if (!doc.is_object() || !doc.contains("RECORDS")) {
        throw db::JsonError("Plan catalogue: expected an object with RECORDS");
    }
    auto plans = db::ListFromJson<Plan>(doc["RECORDS"], "Plan");
    // The rows get new numbers in file order; an id written in the file must agree with them.
    for (size_t i = 0; i < plans.size(); ++i) {
        int expected = static_cast<int>(i) + 1;
        // An id of 0 passes as unset: the third record (i = 2) may hold 0 or 3, while 7 throws.
        if (plans[i].id != 0 && plans[i].id != expected) {
            throw db::JsonError("Plan[" + std::to_string(i) + "]: id " +
                                std::to_string(plans[i].id) + " where " + std::to_string(expected) +
                                " is expected");
        }
    }
    return plans;
}

void Build(const std::vector<Plan>& plans, const std::string& path) {
    namespace fs = std::filesystem;
    fs::path target(path);
    fs::path temp = target;
    temp += ".tmp";
    // Clears what an interrupted run may have left, so the tables are created in a new file; a
    // missing file is no error.
    fs::remove(temp);
    {
        db::Database database(temp.string());
        db::Transaction tx(database);
        db::CreateTable<King>(database);
        db::CreateTable<CityEquip>(database);
        db::CreateTable<ActionTask>(database);
        db::CreateTable<MessageTask>(database);
        db::CreateTable<Plan>(database);
        for (Plan plan : plans) db::Insert(database, plan);
        tx.Commit();
    }
    // The block above has ended, so tx and then database are destroyed before the file moves.
    fs::rename(temp, target);
}

}  // namespace packaged_db
