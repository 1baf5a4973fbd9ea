#pragma once
// Small text helpers of the screens.

#include <string>

// The first character (code point) of a UTF-8 text; empty for an empty text.
std::string FirstCharacter(const std::string& text);
