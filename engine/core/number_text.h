#pragma once
// Numbers as the player reads them: a whole value as plain digits ("100000", "6000", never
// "1e+05"), any other in the shortest form that reads back as the same value ("12719.5"). The
// same on every platform: the form is chosen here, not by the library's to_chars.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>

namespace engine {

// With `toChars` (the standard's, or the web build's stand-in in a test) for what is not whole.
template <class F, class ToChars>
std::string NumberTextWith(F value, ToChars toChars) {
    if (value == 0) return "0";  // also for -0
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e18) {
        char digits[32];
        int n = std::snprintf(digits, sizeof digits, "%.0f", static_cast<double>(value));
        return std::string(digits, static_cast<size_t>(n));
    }
    char buffer[64];
    auto result = toChars(buffer, buffer + sizeof buffer, value);
    if (result.ec != std::errc()) return std::to_string(value);
    return std::string(buffer, result.ptr);
}

std::string NumberText(float value);
std::string NumberText(double value);

}  // namespace engine
