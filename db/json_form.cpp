/*
 * Converts single JSON values into the int and optional text members of records, refusing what
 * does not fit. JsonInt and JsonText look a key up and treat a missing key and an explicit null
 * alike; JsonInt then leaves the conversion to JsonToInt. Failures are thrown as JsonError with
 * the key in front, so a caller can tell which property was wrong.
 */
#include "db/json_form.h"

#include <charconv>
#include <limits>

namespace db {

int JsonToInt(const Json& value, const char* key) {
    if (value.is_number_integer()) {
        auto v = value.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            throw JsonError(std::string(key) + ": integer out of range");
        return static_cast<int>(v);
    }
    if (value.is_number_unsigned()) {
        auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            throw JsonError(std::string(key) + ": integer out of range");
        return static_cast<int>(v);
    }
    if (value.is_number_float()) {
        // A fraction is detected by a round trip through long long: 3.0 comes back equal and gives
        // 3, while 2.5 comes back as 2 and is refused. NaN fails the range comparison.
        double d = value.get<double>();
        // The range first: casting a value beyond long long (1e300) is undefined.
        if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) ||
            d != static_cast<double>(static_cast<long long>(d)))
            throw JsonError(std::string(key) + ": not a whole number");
        return static_cast<int>(d);
    }
    if (value.is_string()) {
        const auto& s = value.get_ref<const std::string&>();
        const char* begin = s.data();
        const char* end = s.data() + s.size();
        while (begin < end && (*begin == ' ' || *begin == '\t')) ++begin;
        while (end > begin && (end[-1] == ' ' || end[-1] == '\t')) --end;
        // from_chars does not accept a leading plus, so it is skipped here: " +12 " is trimmed and
        // read as 12.
        if (begin < end && *begin == '+') ++begin;
        int v = 0;
        auto [ptr, ec] = std::from_chars(begin, end, v);
        // The whole trimmed text must be used up, so "12a", an empty text and a number too large
        // for int are all refused.
        if (begin == end || ec != std::errc() || ptr != end)
            throw JsonError(std::string(key) + ": \"" + s.substr(0, 40) +
                            "\" is not a whole number");
        return v;
    }
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    throw JsonError(std::string(key) + ": expected a number");
}

int JsonInt(const Json& object, const char* key, int fallback) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return fallback;
    return JsonToInt(*it, key);
}

std::optional<std::string> JsonText(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    // Numbers and booleans become their JSON spelling, so 7 gives "7" and true gives "true".
    if (it->is_number() || it->is_boolean()) return it->dump();
    throw JsonError(std::string(key) + ": expected a text");
}

void AssignText(std::optional<std::string>& target, std::optional<std::string> value) {
    target = std::move(value);
}

}  // namespace db
