/*
 * Converts between UTF-8 bytes and code points, and reads files as raw bytes for the checks that
 * decode them. Decoding is strict and gives all or nothing: a single fault discards what was read
 * so far. Encoding and naming work on one code point at a time and are used to build readable
 * messages.
 */
#include "texts/utf8.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace text_check {

std::optional<std::u32string> DecodeUtf8(std::string_view text, size_t* badOffset) {
    std::u32string out;
    // A code point takes at least one byte, so the byte count is enough room for the result.
    out.reserve(text.size());
    size_t i = 0;
    auto fail = [&](size_t at) -> std::optional<std::u32string> {
        if (badOffset) *badOffset = at;
        return std::nullopt;
    };
    while (i < text.size()) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        int extra;
        char32_t cp;
        // The smallest value that needs this many bytes. Anything below it was written in too long
        // a form: C0 80 decodes to 0, under the 0x80 that two bytes start at.
        char32_t least;
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1, cp = b & 0x1F, least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, cp = b & 0x0F, least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, cp = b & 0x07, least = 0x10000;
        } else {
            return fail(i);
        }
        for (int k = 1; k <= extra; ++k) {
            // A sequence cut off by the end of the text is blamed on its first byte, like every
            // other fault here.
            if (i + k >= text.size()) return fail(i);
            unsigned char c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) return fail(i);
            cp = (cp << 6) | (c & 0x3F);
        }
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return fail(i);
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// Expects a valid code point: surrogates and values above 0x10FFFF are not refused here as they
// are in DecodeUtf8.
std::string EncodeUtf8(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

std::string CodePointName(char32_t cp) {
    char buf[16];
    // Four digits are the minimum, not the limit: 'A' gives "U+0041" and 0x2000B gives "U+2000B".
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

// Binary mode leaves carriage returns in place, so the checks can find them. An empty file gives
// an empty string, which callers can tell from one that could not be opened.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace text_check
