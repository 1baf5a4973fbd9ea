#pragma once
// Multi-row INSERT statements over a record's field table, used to load save slots in one
// statement. Every value is written as an SQL literal: texts in single quotes with inner quotes
// doubled, integers in decimal, absent texts as NULL; names are quoted identifiers. Nothing from a
// value can end the literal, so no text read from a file changes what the statement does.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/field_table.h"
#include "db/table.h"

class SqlBuilderHelper {
  public:
    // 'text' with every single quote doubled; NULL for an absent text. SQLite's statement text
    // cannot carry a NUL byte, so a text holding one is refused (std::invalid_argument).
    static std::string Literal(const std::optional<std::string>& text);
    static std::string Literal(int value) { return std::to_string(value); }

    // The property names of the record type in column order, joined with ","; "" for no object.
    template <class R>
    static std::string GetColmons(const R* obj) {
        if (!obj) return "";
        std::string out;
        for (const auto& f : R::Fields().fields) {
            if (!out.empty()) out += ",";
            out += f.name;
        }
        return out;
    }

    // The record's values in the same order as literals, joined with ","; "" for no object.
    template <class R>
    static std::string GetValues(const R* obj) {
        if (!obj) return "";
        std::string out;
        bool first = true;
        for (const auto& f : R::Fields().fields) {
            if (!first) out += ",";
            first = false;
            if (auto* im = std::get_if<typename db::Field<R>::IntMember>(&f.member)) {
                out += Literal(obj->*(*im));
            } else {
                const auto& text = obj->*(std::get<typename db::Field<R>::TextMember>(f.member));
                try {
                    out += Literal(text);
                } catch (const std::invalid_argument& e) {
                    throw std::invalid_argument(std::string(f.name) + ": " + e.what());
                }
            }
        }
        return out;
    }

    // One INSERT of every record (all columns, `id` included, so rows keep their numbers); "" for
    // an empty list, an empty table name or a record type without properties.
    template <class R>
    static std::string BulkInsertSql(const std::vector<R>& objs, const std::string& tableName) {
        if (objs.empty() || tableName.empty() || R::Fields().fields.empty()) return "";
        std::string sql =
            "INSERT INTO " + db::Quote(tableName) + " (" + QuotedColumns<R>() + ") VALUES ";
        bool first = true;
        for (const auto& r : objs) {
            if (!first) sql += ",";
            first = false;
            sql += "(" + GetValues(&r) + ")";
        }
        return sql;
    }
    template <class R>
    static std::string BulkInsertSql(const std::vector<R>* objs, const std::string& tableName) {
        return objs ? BulkInsertSql(*objs, tableName) : "";
    }

    // The same statement for one record.
    template <class R>
    static std::string InsertSql(const R& t, const std::string& tableName) {
        return BulkInsertSql(std::vector<R>{t}, tableName);
    }
    template <class R>
    static std::string InsertSql(const R* t, const std::string& tableName) {
        return t ? InsertSql(*t, tableName) : "";
    }

  private:
    template <class R>
    static std::string QuotedColumns() {
        std::string out;
        for (const auto& f : R::Fields().fields) {
            if (!out.empty()) out += ",";
            out += db::Quote(f.name);
        }
        return out;
    }
};
