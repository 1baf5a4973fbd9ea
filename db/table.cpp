#include "db/table.h"

namespace db {

std::string Quote(const std::string& identifier) {
    std::string s = "\"";
    for (char c : identifier) {
        s += c;
        if (c == '"') s += '"';
    }
    return s + "\"";
}

std::vector<ColumnInfo> TableInfo(Database& db, const std::string& table) {
    std::vector<ColumnInfo> cols;
    db.Query("pragma table_info(" + Quote(table) + ")", {}, [&](const Row& row) {
        ColumnInfo c;
        c.cid = static_cast<int>(row.GetInt(0));
        c.name = row.GetText(1).value_or("");
        c.type = row.GetText(2).value_or("");
        c.notNull = row.GetInt(3) != 0;
        // Left optional, so a column without a default differs from one whose default is empty
        // text.
        c.defaultValue = row.GetText(4);
        c.primaryKey = static_cast<int>(row.GetInt(5));
        cols.push_back(std::move(c));
    });
    return cols;
}

}  // namespace db
