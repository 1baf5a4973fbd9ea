#pragma once
// The JSON form of a record: keys are the property names. Integers are read from JSON numbers
// or from texts holding a decimal number; unknown keys are ignored; a missing key keeps the
// default; an absent text is null.

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/field_table.h"

namespace db {

using Json = nlohmann::json;

// A value in a JSON document that cannot become the property it names.
class JsonError : public std::runtime_error {
  public:
    explicit JsonError(const std::string& what) : std::runtime_error(what) {}
};

// Integer from a number or a decimal text; throws JsonError naming the key otherwise.
int JsonToInt(const Json& value, const char* key);
// The integer under `key`, or `fallback` when the key is missing or null.
int JsonInt(const Json& object, const char* key, int fallback = 0);
std::optional<std::string> JsonText(const Json& object, const char* key);
// Out of line on purpose: inlined into records without text fields, the never-taken text branch
// draws false array-bounds warnings from the optimiser.
void AssignText(std::optional<std::string>& target, std::optional<std::string> value);

// A record type described by a field table.
template <class R>
concept Tabled = requires {
    R::Fields();
};

template <Tabled R>
Json ToJson(const R& r) {
    Json j = Json::object();
    for (const auto& f : R::Fields().fields) {
        if (auto* im = std::get_if<typename Field<R>::IntMember>(&f.member)) {
            j[f.name] = r.*(*im);
        } else {
            const auto& text = r.*(std::get<typename Field<R>::TextMember>(f.member));
            j[f.name] = text ? Json(*text) : Json(nullptr);
        }
    }
    return j;
}

template <Tabled R>
R FromJson(const Json& j) {
    if (!j.is_object()) throw JsonError("expected an object");
    R r{};
    for (const auto& f : R::Fields().fields) {
        if (auto* im = std::get_if<typename Field<R>::IntMember>(&f.member)) {
            r.*(*im) = JsonInt(j, f.name, r.*(*im));
        } else {
            AssignText(r.*(std::get<typename Field<R>::TextMember>(f.member)), JsonText(j, f.name));
        }
    }
    return r;
}

template <class R>
Json ListToJson(const std::vector<R>& rows) {
    Json a = Json::array();
    for (const auto& r : rows) a.push_back(ToJson(r));
    return a;
}

template <class R>
std::vector<R> ListFromJson(const Json& a, const char* what) {
    std::vector<R> out;
    if (a.is_null()) return out;
    if (!a.is_array()) throw JsonError(std::string(what) + ": expected an array");
    out.reserve(a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        try {
            out.push_back(FromJson<R>(a[i]));
        } catch (const JsonError& e) {
            throw JsonError(std::string(what) + "[" + std::to_string(i) + "]: " + e.what());
        }
    }
    return out;
}

}  // namespace db
