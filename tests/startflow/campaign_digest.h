/*
 * Writes the chosen tables as text, row by row in rowid order, so that two states of a campaign
 * can be compared as strings.
 */
#pragma once
// A campaign's tables as text: equal digests mean equal contents.

#include <string>
#include <vector>

#include "db/database.h"

// King and MessageTask are not in the default list; pass them to compare those too.
inline std::string CampaignDigest(db::Database& db, const std::vector<std::string>& tables = {
                                                        "City", "CityEquip", "ActionTask",
                                                        "Message", "Hero", "Equip"}) {
    std::string out;
    for (const auto& t : tables) {
        out += "[" + t + "]\n";
        db.Query("select * from \"" + t + "\" order by rowid", {}, [&](const db::Row& r) {
            for (int col = 0; col < r.ColumnCount(); ++col)
                out += (r.IsNull(col) ? "NULL" : r.GetText(col).value_or("")) + "|";
            out += "\n";
        });
    }
    return out;
}
