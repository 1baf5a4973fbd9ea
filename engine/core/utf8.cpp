/*
 * The readers here step through a text with DecodeAt, which judges the sequence at one offset and
 * reports how many bytes to move on. That length is at least 1 for good and bad input alike, so
 * the loops that add it reach the end. Append goes the other way and writes 1 to 4 bytes per code
 * point. DecodeAt, Next and Length read the byte at `i` unchecked, so `i` must be below the size.
 */
#include "engine/core/utf8.h"

namespace engine::utf8 {

Decoded DecodeAt(std::string_view s, std::size_t i) {
    const Decoded bad{kReplacement, 1, false};
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) return {c, 1, true};
    std::size_t extra;
    char32_t cp, least;
    if (c >= 0xC2 && c <= 0xDF) {
        extra = 1, cp = c & 0x1F, least = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2, cp = c & 0x0F, least = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        extra = 3, cp = c & 0x07, least = 0x10000;
    } else {
        return bad;  // a continuation byte, C0/C1 (always overlong), F5..FF
    }
    // `i + extra` is the last byte needed: with 2 bytes left and extra 2, that index equals the
    // size and one byte is missing.
    if (i + extra >= s.size()) return bad;  // cut short
    for (std::size_t k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return bad;
        // Six payload bits per byte: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // E0 80 80 gives 0, below 0x800: overlong. F4 90 80 80 gives 0x110000, past the last code
    // point.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return bad;
    return {cp, extra + 1, true};
}

char32_t Next(std::string_view s, std::size_t& i) {
    Decoded d = DecodeAt(s, i);
    i += d.length;
    return d.cp;
}

std::size_t Length(std::string_view s, std::size_t i) {
    return DecodeAt(s, i).length;
}

std::size_t Count(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); i += Length(s, i)) ++n;
    return n;
}

std::string_view First(std::string_view s, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t k = 0; k < n && i < s.size(); ++k) i += Length(s, i);
    return s.substr(0, i);
}

std::string_view DropLast(std::string_view s) {
    std::size_t last = 0;
    for (std::size_t i = 0; i < s.size(); i += Length(s, i)) last = i;
    return s.substr(0, last);
}

bool IsWellFormed(std::string_view s, std::size_t* badOffset) {
    for (std::size_t i = 0; i < s.size();) {
        Decoded d = DecodeAt(s, i);
        if (!d.wellFormed) {
            if (badOffset) *badOffset = i;
            return false;
        }
        i += d.length;
    }
    return true;
}

void Append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Encode(char32_t cp) {
    std::string s;
    Append(s, cp);
    return s;
}

}  // namespace engine::utf8
