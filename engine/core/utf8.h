#pragma once
// The one UTF-8 decoder. A well-formed sequence is one character; every byte that does not start
// a well-formed sequence (a stray continuation byte, a cut-short sequence, an overlong form, a
// surrogate, a value above U+10FFFF, 0xF8..0xFF) is a character of its own that decodes to
// U+FFFD. Counting, splitting and cutting texts all follow this one rule.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// The code point at `i` and the bytes it takes (1 for an ill-formed byte).
struct Decoded {
    char32_t cp;
    std::size_t length;
    bool wellFormed;
};
Decoded DecodeAt(std::string_view s, std::size_t i);

// The code point at `i`, moving `i` past it; U+FFFD for an ill-formed byte.
char32_t Next(std::string_view s, std::size_t& i);
// Bytes of the character at `i`.
std::size_t Length(std::string_view s, std::size_t i);

// Characters in `s`.
std::size_t Count(std::string_view s);
// The first `n` characters of `s`.
std::string_view First(std::string_view s, std::size_t n);
// `s` without its last character.
std::string_view DropLast(std::string_view s);
// Whether every byte of `s` belongs to a well-formed sequence; `badOffset` receives the offset
// of the first that does not.
bool IsWellFormed(std::string_view s, std::size_t* badOffset = nullptr);

// Appends `cp` as UTF-8 (U+FFFD for a surrogate or a value above U+10FFFF).
void Append(std::string& out, char32_t cp);
std::string Encode(char32_t cp);

}  // namespace engine::utf8
