#pragma once
// Line breaking for labels that mix Chinese, Japanese and Latin text. A line may break between
// any two CJK characters and at spaces between Latin words; closing punctuation ("、。」！？" and
// the like) never starts a line and opening brackets never end one: the character before is
// carried over to the next line with it. A signed figure ("+84") stays with the name or word
// before it when the two fit a line. A word wider than the box is broken between letters.

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace engine::sdl {

struct LineSpan {
    std::size_t begin = 0;  // byte offsets into the text; trailing spaces are left out
    std::size_t end = 0;
    std::string_view Of(std::string_view text) const { return text.substr(begin, end - begin); }
};

// Width of a piece of text, in the same units as `maxWidth`.
using MeasureFn = std::function<float(std::string_view)>;

// Splits `text` into lines at line feeds and, when `maxWidth` is above zero, wherever the next
// piece would not fit.
std::vector<LineSpan> BreakLines(std::string_view text, float maxWidth, const MeasureFn& measure);

// Characters that may not begin a line (closing punctuation, small kana, iteration marks).
bool IsNoLineStart(char32_t c);
// Characters that may not end a line (opening brackets and quotes).
bool IsNoLineEnd(char32_t c);
// Characters between any two of which a line may break (CJK ideographs, kana, full-width forms).
bool IsBreakAnywhere(char32_t c);

}  // namespace engine::sdl
