#pragma once
// The web toolchain's stand-in for the floating-point std::to_chars(first, last, value): the
// shortest digits that read back as the same value, written in fixed or in scientific form,
// whichever is shorter (fixed on a tie), as the standard's overload does ("100000" is longer
// than "1e+05"). Plain C++, so a desktop test runs it against the desktop library.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace tavrosk_compat {

template <class F>
inline std::to_chars_result ShortestToChars(char* first, char* last, F value) {
    char sci[64];
    std::string out;
    if (value != value) {
        out = "nan";
    } else if (value == static_cast<F>(1) / static_cast<F>(0) ||
               value == -static_cast<F>(1) / static_cast<F>(0)) {
        out = value < 0 ? "-inf" : "inf";
    } else if (value == 0) {
        out = std::signbit(value) ? "-0" : "0";
    } else {
        // The fewest significant digits that read back as `value`, as d.ddde+XX.
        int digits = 1;
        for (; digits <= 17; ++digits) {
            std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
            if (static_cast<F>(std::strtod(sci, nullptr)) == value) break;
        }
        const char* s = sci;
        std::string sign;
        if (*s == '-') {
            sign = "-";
            ++s;
        }
        std::string mantissa;  // the digits without the point
        const char* e = std::strchr(s, 'e');
        for (const char* p = s; p < e; ++p)
            if (*p != '.') mantissa += *p;
        int exponent = std::atoi(e + 1);
        int n = static_cast<int>(mantissa.size());
        std::string fixed;
        if (exponent >= n - 1) {
            // A whole number: as long as the digits padded with zeros, and of the forms that
            // long the one nearest the value, which is the value itself.
            char whole[400];
            std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
            fixed = whole;
        } else if (exponent < 0) {
            fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
        } else {
            fixed = mantissa.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                    mantissa.substr(static_cast<size_t>(exponent + 1));
        }
        std::string scientific = sign + s;
        fixed = sign + fixed;
        out = fixed.size() <= scientific.size() ? fixed : scientific;
    }
    if (static_cast<long>(out.size()) > last - first) return {last, std::errc::value_too_large};
    for (size_t i = 0; i < out.size(); ++i) first[i] = out[i];
    return {first + out.size(), std::errc{}};
}

}  // namespace tavrosk_compat
