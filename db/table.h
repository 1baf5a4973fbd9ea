#pragma once
// Typed table operations over a record's field table. A record type R provides
//   static const db::FieldTable<R>& Fields();

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "db/field_table.h"
#include "db/json_form.h"

namespace db {

struct ColumnInfo {
    int cid = 0;
    std::string name;
    std::string type;
    bool notNull = false;
    std::optional<std::string> defaultValue;
    int primaryKey = 0;
};

// Gives an empty list for a table that does not exist, which is how CreateTable tells a new table
// from an old one.
std::vector<ColumnInfo> TableInfo(Database& db, const std::string& table);
std::string Quote(const std::string& identifier);  // "name" with inner quotes doubled

template <class R>
std::string ColumnDeclaration(const Field<R>& f) {
    // An auto-increment integer key called id becomes: "id" integer primary key autoincrement not
    // null. SQLite accepts autoincrement only on a column declared as an integer primary key.
    std::string s = Quote(f.name) + (f.Type() == SqlType::Integer ? " integer " : " varchar ");
    if (f.primaryKey) {
        s += "primary key ";
        if (f.autoIncrement) s += "autoincrement ";
        s += "not null ";
    }
    return s;
}

template <class R>
std::string CreateTableSql() {
    const auto& t = R::Fields();
    std::string s = "create table if not exists " + Quote(t.tableName) + "(\n";
    for (size_t i = 0; i < t.fields.size(); ++i) {
        if (i) s += ",\n";
        s += ColumnDeclaration(t.fields[i]);
    }
    return s + ")";
}

// Creates the table, or adds the columns an existing table lacks. Returns the columns added.
template <class R>
std::vector<std::string> CreateTable(Database& db) {
    const auto& t = R::Fields();
    auto existing = TableInfo(db, t.tableName);
    std::vector<std::string> added;
    // A table created here in full also returns an empty list, so the result names only columns
    // added to a table that was already there.
    if (existing.empty()) {
        db.Execute(CreateTableSql<R>());
        return added;
    }
    for (const auto& f : t.fields) {
        bool has = false;
        // The check goes one way: columns of the table that no field names are left as they are.
        for (const auto& c : existing) has = has || c.name == f.name;
        if (has) continue;
        db.Execute("alter table " + Quote(t.tableName) + " add column " + ColumnDeclaration(f));
        added.push_back(f.name);
    }
    return added;
}

template <class R>
void DropTable(Database& db) {
    db.Execute("drop table if exists " + Quote(R::Fields().tableName));
}

// Reads a row whose columns are the record's fields in field order (as SelectColumns gives).
template <class R>
void ReadRow(const Row& row, R& r) {
    const auto& fields = R::Fields().fields;
    // With fewer columns than fields the remaining members keep their values; columns beyond the
    // last field are ignored.
    int n = std::min<int>(row.ColumnCount(), static_cast<int>(fields.size()));
    for (int col = 0; col < n; ++col) {
        const auto& f = fields[static_cast<size_t>(col)];
        if (auto* im = std::get_if<typename Field<R>::IntMember>(&f.member)) {
            r.*(*im) = static_cast<int>(row.GetInt(col));
        } else {
            AssignText(r.*(std::get<typename Field<R>::TextMember>(f.member)), row.GetText(col));
        }
    }
}

// The writing counterpart of ReadRow: the kind of member pointer in the field decides between an
// integer and a text parameter.
template <class R>
Value FieldValue(const R& r, const Field<R>& f) {
    if (auto* im = std::get_if<typename Field<R>::IntMember>(&f.member)) return Int(r.*(*im));
    return Text(r.*(std::get<typename Field<R>::TextMember>(f.member)));
}

template <class R>
std::string SelectColumns() {
    std::string cols;
    for (const auto& f : R::Fields().fields) {
        if (!cols.empty()) cols += ",";
        cols += Quote(f.name);
    }
    return cols;
}

enum class Order { Asc, Desc };

// A typed select: condition with bound parameters, at most one ordering, all rows or the first.
template <class R>
class Query {
  public:
    explicit Query(Database& db) : db_(db) {}
    // A second call replaces the condition and its parameters instead of adding to them. The
    // condition enters the SQL as written, so values belong in params, one for each "?".
    Query& Where(std::string condition, std::vector<Value> params = {}) {
        where_ = std::move(condition);
        params_ = std::move(params);
        return *this;
    }
    Query& OrderBy(const std::string& column, Order order = Order::Asc) {
        // The whole argument is quoted as one identifier, so it must be a plain column name, not
        // an expression or a list. The last call wins.
        order_ = Quote(column) + (order == Order::Desc ? " desc" : "");
        return *this;
    }
    std::vector<R> ToList() { return Run(""); }
    // Without OrderBy, which matching row comes first is up to the database.
    std::optional<R> First() {
        auto rows = Run(" limit 1");
        if (rows.empty()) return std::nullopt;
        return std::move(rows.front());
    }

  private:
    std::vector<R> Run(const char* limit) {
        // The statement texts of a record type never change: build them once.
        static const std::string select =
            "select " + SelectColumns<R>() + " from " + Quote(R::Fields().tableName);
        // SQL fixes the order of these parts: where, order by, limit. Where("\"id\" = ?") followed
        // by First() ends in: where "id" = ? limit 1.
        std::string sql = select;
        if (!where_.empty()) sql += " where " + where_;
        if (!order_.empty()) sql += " order by " + order_;
        sql += limit;
        std::vector<R> out;
        db_.Query(sql, params_, [&](const Row& row) {
            R r{};
            ReadRow(row, r);
            out.push_back(std::move(r));
        });
        return out;
    }

    Database& db_;
    std::string where_;
    std::vector<Value> params_;
    std::string order_;
};

// The record type's key field; a type whose table has none is refused with a clear error
// instead of reaching a statement that names no column.
template <class R>
const Field<R>& KeyOf(const char* operation) {
    const auto* key = R::Fields().Key();
    if (!key)
        throw Error("table " + Quote(R::Fields().tableName) + " has no key: cannot " + operation +
                    " a row by its key");
    return *key;
}

template <class R>
std::optional<R> FindByKey(Database& db, int key) {
    return Query<R>(db).Where(Quote(KeyOf<R>("find").name) + " = ?", {Int(key)}).First();
}

// Inserts the record. An auto-increment key is left to the database and the new number is
// stored in the record; any other key is written as set. Returns the row's key.
template <class R>
int Insert(Database& db, R& r) {
    const auto& t = R::Fields();
    // For fields id (auto-increment key), a and b this gives ("a","b") values (?,?).
    static const std::string sql = [&t] {
        std::string cols, marks;
        for (const auto& f : t.fields) {
            if (f.primaryKey && f.autoIncrement) continue;
            if (!cols.empty()) {
                cols += ",";
                marks += ",";
            }
            cols += Quote(f.name);
            marks += "?";
        }
        return "insert into " + Quote(t.tableName) + "(" + cols + ") values (" + marks + ")";
    }();
    std::vector<Value> params;
    params.reserve(t.fields.size());
    for (const auto& f : t.fields) {
        // Must skip the same field as the statement text does, or the values would shift against
        // their placeholders.
        if (f.primaryKey && f.autoIncrement) continue;
        params.push_back(FieldValue(r, f));
    }
    std::lock_guard lock(db.Mutex());  // the new row id must be this statement's
    db.Run(sql, params);
    const auto* key = t.Key();
    int id = static_cast<int>(db.LastInsertRowId());
    if (key && key->autoIncrement) r.*(std::get<typename Field<R>::IntMember>(key->member)) = id;
    // A record type without a key gets the row id the database reported.
    return key ? r.*(std::get<typename Field<R>::IntMember>(key->member)) : id;
}

// Rewrites the whole row with the record's key; a missing row is not created.
template <class R>
int Update(Database& db, const R& r) {
    const auto& t = R::Fields();
    const auto* key = &KeyOf<R>("update");
    static const std::string sql = [&t, key] {
        std::string sets;
        for (const auto& f : t.fields) {
            if (f.primaryKey) continue;
            if (!sets.empty()) sets += ",";
            sets += Quote(f.name) + " = ?";
        }
        return "update " + Quote(t.tableName) + " set " + sets + " where " + Quote(key->name) +
               " = ?";
    }();
    std::vector<Value> params;
    params.reserve(t.fields.size());
    for (const auto& f : t.fields) {
        if (f.primaryKey) continue;
        params.push_back(FieldValue(r, f));
    }
    params.push_back(FieldValue(r, *key));
    return db.Run(sql, params);
}

template <class R>
int Delete(Database& db, const R& r) {
    const auto& t = R::Fields();
    const auto* key = &KeyOf<R>("delete");
    static const std::string sql =
        "delete from " + Quote(t.tableName) + " where " + Quote(key->name) + " = ?";
    return db.Run(sql, {FieldValue(r, *key)});
}

// The rows are not const because Insert stores new auto-increment keys in them. An exception from
// Insert leaves the function before Commit is reached.
template <class R>
void InsertAll(Database& db, std::vector<R>& rows) {
    Transaction tx(db);
    for (auto& r : rows) Insert(db, r);
    tx.Commit();
}

template <class R>
void UpdateAll(Database& db, const std::vector<R>& rows) {
    Transaction tx(db);
    for (const auto& r : rows) Update(db, r);
    tx.Commit();
}

// Empties the table but keeps its definition, unlike DropTable.
template <class R>
int DeleteAll(Database& db) {
    return db.Run("delete from " + Quote(R::Fields().tableName));
}

}  // namespace db
