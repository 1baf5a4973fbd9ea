#include "engine/sdl/line_break.h"

#include <algorithm>
#include <string>

#include "engine/core/utf8.h"

namespace engine::sdl {

namespace {

constexpr std::u32string_view kNoStart =
    U"、。，．・：；？！‼⁇⁈⁉）］｝〕〉》」』】〙〗〟’”｠»ゝゞ々ーヽヾ"
    U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ"
    U"…‥〜～﹐﹑﹒﹔﹕﹖﹗﹚﹜﹞｡｣､･ｰ゛゜"
    U",.:;!?)]}%";
constexpr std::u32string_view kNoEnd = U"（［｛〔〈《「『【〘〖〝‘“｟«([{｢";

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

struct Unit {
    std::size_t begin;     // first byte
    std::size_t end;       // after the last byte of the visible part
    std::size_t spaceEnd;  // after the spaces that follow it
    bool noStart;
    bool noEnd;
};

bool IsSign(char32_t c) {
    return c == U'+' || c == U'-' || c == U'\u2212' || c == U'\uFF0B' || c == U'\uFF0D';
}
bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// A sign with a digit after it, as in "+84" or "-12".
bool StartsSignedFigure(std::string_view text, std::size_t at, std::size_t to) {
    if (at >= to) return false;
    std::size_t i = at;
    if (!IsSign(utf8::Next(text, i)) || i >= to) return false;
    return IsDigit(utf8::Next(text, i));
}

// A character a name can be written in: ideographs, kana, Hangul.
bool IsNameCharacter(char32_t c) {
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) ||
           (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

// The longest name a hero or a city can have, in characters.
constexpr int kLongestName = 4;

// Keeps a name and the signed figure after it ("曹操 +84") on one line: the figure may not start
// a line after a word or a name, and the name's characters (up to the longest name, written
// together) may not be parted from one another. Where the name and its figure do not fit a line
// together the ordinary breaks come back (the carrying over gives up).
void GlueSignedFigures(std::string_view text, std::vector<Unit>& units) {
    auto nameCharacter = [&text](const Unit& u) {
        std::size_t i = u.begin;
        return IsNameCharacter(utf8::Next(text, i)) && i == u.end;
    };
    for (std::size_t k = 1; k < units.size(); ++k) {
        if (!StartsSignedFigure(text, units[k].begin, units[k].end)) continue;
        const Unit& before = units[k - 1];
        std::size_t i = before.begin;
        char32_t c = utf8::Next(text, i);
        bool word = !IsSpace(c) && !IsBreakAnywhere(c) && !before.noStart && !before.noEnd;
        if (!word && !nameCharacter(before)) continue;
        units[k].noStart = true;
        if (word) continue;
        std::size_t first = k - 1;
        while (first > 0 && static_cast<int>(k - first) < kLongestName &&
               nameCharacter(units[first - 1]) && units[first - 1].spaceEnd == units[first - 1].end)
            --first;
        for (std::size_t j = first + 1; j < k; ++j) units[j].noStart = true;
    }
}

// Splits one paragraph (no line feeds) into units: single CJK characters, Latin words, and the
// punctuation that sits between them. Leading spaces form a unit of their own (kept visible).
std::vector<Unit> Units(std::string_view text, std::size_t from, std::size_t to) {
    std::vector<Unit> units;
    std::size_t i = from;
    while (i < to) {
        std::size_t start = i;
        char32_t c = utf8::Next(text, i);
        Unit u{start, i, i, IsNoLineStart(c), IsNoLineEnd(c)};
        if (IsSpace(c)) {
            while (i < to) {
                std::size_t j = i;
                if (!IsSpace(utf8::Next(text, j))) break;
                i = j;
            }
            u.end = u.spaceEnd = i;
            u.noStart = u.noEnd = false;
            units.push_back(u);
            continue;
        }
        bool figure = IsSign(c) && StartsSignedFigure(text, start, to);
        if (figure || (!IsBreakAnywhere(c) && !IsNoLineStart(c) && !IsNoLineEnd(c))) {
            // A Latin word: up to the next space, CJK character or bracket.
            while (i < to) {
                std::size_t j = i;
                char32_t d = utf8::Next(text, j);
                if (IsSpace(d) || IsBreakAnywhere(d) || IsNoLineEnd(d)) break;
                i = j;  // trailing punctuation such as "," stays with its word
            }
            u.end = i;
        }
        u.spaceEnd = i;
        while (u.spaceEnd < to) {
            std::size_t j = u.spaceEnd;
            if (!IsSpace(utf8::Next(text, j))) break;
            u.spaceEnd = j;
        }
        i = u.spaceEnd;
        units.push_back(u);
    }
    GlueSignedFigures(text, units);
    return units;
}

// Splits the unit at `k` into one unit per code point (for a word wider than the box).
bool SplitUnit(std::string_view text, std::vector<Unit>& units, std::size_t k) {
    Unit u = units[k];
    std::vector<Unit> parts;
    for (std::size_t i = u.begin; i < u.end;) {
        std::size_t start = i;
        char32_t c = utf8::Next(text, i);
        parts.push_back({start, i, i, IsNoLineStart(c), IsNoLineEnd(c)});
    }
    if (parts.size() < 2) return false;
    parts.back().spaceEnd = u.spaceEnd;
    parts.front().noStart = false;
    units.erase(units.begin() + static_cast<std::ptrdiff_t>(k));
    units.insert(units.begin() + static_cast<std::ptrdiff_t>(k), parts.begin(), parts.end());
    return true;
}

void BreakParagraph(std::string_view text, std::size_t from, std::size_t to, float maxWidth,
                    const MeasureFn& measure, std::vector<LineSpan>& out) {
    if (maxWidth <= 0 || from == to) {
        out.push_back({from, to});
        return;
    }
    std::vector<Unit> units = Units(text, from, to);
    std::size_t start = 0;
    while (start < units.size()) {
        std::size_t j = start;
        std::size_t breakAt = 0;  // 0: the rest fits
        for (; j < units.size(); ++j) {
            float w = measure(text.substr(units[start].begin, units[j].end - units[start].begin));
            if (w <= maxWidth) continue;
            if (j == start) {
                if (SplitUnit(text, units, j)) {
                    --j;  // measure the first letter again
                    continue;
                }
                continue;  // a single character wider than the box: it gets the line alone
            }
            breakAt = j;
            break;
        }
        if (breakAt == 0) {
            breakAt = units.size();  // counted after any split of a long word
        } else {
            // Keep closing punctuation off the start of the next line and opening brackets off the
            // end of this one, by carrying characters over; give up when the line would empty.
            std::size_t b = breakAt;
            while (b > start + 1 && (units[b].noStart || units[b - 1].noEnd)) --b;
            if (units[b].noStart || units[b - 1].noEnd) b = breakAt;
            breakAt = b;
        }
        std::size_t last = breakAt - 1;
        out.push_back({units[start].begin, units[last].end});
        start = breakAt;
    }
}

}  // namespace

bool IsNoLineStart(char32_t c) {
    return kNoStart.find(c) != std::u32string_view::npos;
}
bool IsNoLineEnd(char32_t c) {
    return kNoEnd.find(c) != std::u32string_view::npos;
}

bool IsBreakAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) ||    // radicals, CJK punctuation, kana, ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||    // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||    // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||    // CJK compatibility forms
           (c >= 0xFF00 && c <= 0xFFEF) ||    // full-width and half-width forms
           (c >= 0x20000 && c <= 0x3FFFF) ||  // ideograph extensions
           (c >= 0x2010 && c <= 0x2027);      // dashes, quotes, ellipsis
}

std::vector<LineSpan> BreakLines(std::string_view text, float maxWidth, const MeasureFn& measure) {
    std::vector<LineSpan> lines;
    std::size_t from = 0;
    while (true) {
        std::size_t nl = text.find('\n', from);
        std::size_t to = nl == std::string_view::npos ? text.size() : nl;
        std::size_t end = to;
        if (end > from && text[end - 1] == '\r') --end;
        BreakParagraph(text, from, end, maxWidth, measure, lines);
        if (nl == std::string_view::npos) break;
        from = nl + 1;
    }
    return lines;
}

}  // namespace engine::sdl
