#pragma once
// Texts counted in characters (UTF-8 code points), as names, keys and typed text are.

#include <string>
#include <string_view>
#include <vector>

namespace characters {

// Each character of `text` as its own UTF-8 string. A broken sequence counts as one character
// per byte, so nothing is lost or read past the end.
std::vector<std::string> Split(std::string_view text);
size_t Count(std::string_view text);
// The first `n` characters (all of them when there are fewer).
std::string First(std::string_view text, size_t n);
// Without its last character (unchanged when empty).
std::string DropLast(std::string_view text);

}  // namespace characters
