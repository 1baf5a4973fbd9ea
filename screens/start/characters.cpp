/*
 * Splits, counts and trims text by UTF-8 character, leaving the decoding to engine::utf8. Split
 * advances by the byte length reported at each position, so a character of several bytes stays in
 * one string.
 */
#include "screens/start/characters.h"

#include "engine/core/utf8.h"

namespace characters {

std::vector<std::string> Split(std::string_view text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        size_t n = engine::utf8::Length(text, i);
        out.emplace_back(text.substr(i, n));
        i += n;
    }
    return out;
}

size_t Count(std::string_view text) {
    return engine::utf8::Count(text);
}

std::string First(std::string_view text, size_t n) {
    return std::string(engine::utf8::First(text, n));
}

std::string DropLast(std::string_view text) {
    return std::string(engine::utf8::DropLast(text));
}

}  // namespace characters
