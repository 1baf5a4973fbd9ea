#include "engine/core/draw.h"

#include <algorithm>

#include "engine/core/utf8.h"

namespace engine {

namespace {
// Advance of one code point, as a fraction of the font size: narrow for ASCII, square for the
// rest (CJK).
float Advance(unsigned cp) {
    return cp < 0x80 ? 0.55f : 1.0f;
}

}  // namespace

Vec2 TextMetrics::Measure(std::string_view text, float fontSize, float maxWidth,
                          float lineSpacing) const {
    float lineHeight = fontSize * 1.2f * lineSpacing;
    if (text.empty()) return {0, 0};
    float width = 0, line = 0;
    int lines = 1;
    for (size_t i = 0; i < text.size();) {
        unsigned cp = utf8::Next(text, i);
        if (cp == '\n') {
            width = std::max(width, line);
            line = 0;
            ++lines;
            continue;
        }
        float adv = Advance(cp) * fontSize;
        if (maxWidth > 0 && line > 0 && line + adv > maxWidth) {
            width = std::max(width, line);
            line = 0;
            ++lines;
        }
        line += adv;
    }
    width = std::max(width, line);
    return {width, lines * lineHeight};
}

}  // namespace engine
