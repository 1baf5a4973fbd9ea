#pragma once
// A record's field table: one entry a property (name, member, SQL type, key flags), in column
// order. Table text, row reading and writing, and the JSON form all come from this one list.

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace db {

enum class SqlType { Integer, Varchar };

template <class R>
struct Field {
    using IntMember = int R::*;
    using TextMember = std::optional<std::string> R::*;

    const char* name;
    std::variant<IntMember, TextMember> member;
    bool primaryKey = false;
    bool autoIncrement = false;

    SqlType Type() const {
        return std::holds_alternative<IntMember>(member) ? SqlType::Integer : SqlType::Varchar;
    }
};

template <class R>
Field<R> IntField(const char* name, int R::*m) {
    return Field<R>{name, m};
}
template <class R>
Field<R> TextField(const char* name, std::optional<std::string> R::*m) {
    return Field<R>{name, m};
}
template <class R>
Field<R> KeyField(const char* name, int R::*m, bool autoIncrement) {
    return Field<R>{name, m, true, autoIncrement};
}

template <class R>
struct FieldTable {
    std::string tableName;
    std::vector<Field<R>> fields;

    const Field<R>* Key() const {
        for (const auto& f : fields)
            if (f.primaryKey) return &f;
        return nullptr;
    }
};

// The same columns for a derived record that adds nothing (HeroBAK and HeroCustom of Hero).
template <class Derived, class Base>
FieldTable<Derived> DerivedTable(const FieldTable<Base>& base, std::string name) {
    FieldTable<Derived> out{std::move(name), {}};
    for (const auto& f : base.fields) {
        Field<Derived> d{f.name, typename Field<Derived>::IntMember{}, f.primaryKey,
                         f.autoIncrement};
        if (auto* im = std::get_if<typename Field<Base>::IntMember>(&f.member)) {
            d.member = static_cast<typename Field<Derived>::IntMember>(*im);
        } else {
            d.member = static_cast<typename Field<Derived>::TextMember>(
                std::get<typename Field<Base>::TextMember>(f.member));
        }
        out.fields.push_back(d);
    }
    return out;
}

}  // namespace db
