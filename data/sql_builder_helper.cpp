/*
 * Turns an optional text into an SQL literal by doubling its single quotes: it's becomes 'it''s',
 * and an empty text becomes ''.
 */
#include "data/sql_builder_helper.h"

std::string SqlBuilderHelper::Literal(const std::optional<std::string>& text) {
    if (!text) return "NULL";
    std::string out;
    // The two extra characters are the enclosing quotes; doubled quotes inside may still make the
    // string grow.
    out.reserve(text->size() + 2);
    out += '\'';
    for (char c : *text) {
        if (c == '\0') throw std::invalid_argument("a text holding a NUL byte cannot be written");
        out += c;
        if (c == '\'') out += '\'';
    }
    out += '\'';
    return out;
}
