/*
 * Turns a label's settings into a text draw command and measures the space its text needs. Both
 * Describe and PreferredSize apply the engine's global text scale, so a layout based on the
 * measured size matches the enlarged text.
 */
#include "engine/ui/text.h"

#include "engine/core/engine.h"
#include "engine/core/fields.h"

namespace engine {

void Text::SetText(std::string text) {
    TAVROSK_ASSERT_MAIN_THREAD();
    text_ = std::move(text);
}

Vec2 Text::PreferredSize(float width) const {
    float size = fontSize * Engine::Get().TextScale();
    // A width of 0 switches off line breaking, so the given width is ignored when wrap is off.
    return Engine::Get().Metrics().Measure(text_, size, wrap ? width : 0, lineSpacing);
}

TextDraw Text::Describe() const {
    TextDraw t;
    t.text = text_;
    t.fontSize = fontSize;
    t.hAlign = hAlign;
    t.vAlign = vAlign;
    t.wrap = wrap;
    t.lineSpacing = lineSpacing;
    t.bold = bold;
    t.font = font;
    t.bestFit = bestFit;
    t.minSize = minSize;
    if (float scale = Engine::Get().TextScale(); scale != 1) {
        // Larger text: as large as the box allows, down to the label's own size.
        t.fontSize = fontSize * scale;
        // At scale 1.5 a label of size 32 asks for 48 and may shrink back to 32 to fit its box. A
        // label that already uses bestFit keeps its own minSize.
        if (!bestFit) {
            t.bestFit = true;
            t.minSize = fontSize;
        }
    }
    return t;
}

void Text::Draw(DrawContext& ctx) const {
    if (text_.empty()) return;
    Color c = DrawColor();
    // A label that is fully transparent, by itself or through the context's alpha, emits no
    // command.
    if (c.a * ctx.alpha <= 0) return;
    DrawCommand& cmd = ctx.Emit(DrawCommand::Text, c);
    cmd.text = Describe();
}

void Text::Load(const Fields& f) {
    Graphic::Load(f);
    std::string s;
    // Going through SetText means that loading a label with text must also happen on the main
    // thread.
    if (f.Read("text", s)) SetText(s);
    f.Read("fontSize", fontSize);
    std::string align;
    if (f.Read("align", align)) {
        struct A {
            const char* name;
            HAlign h;
            VAlign v;
        };
        static const A kAligns[] = {
            {"upperLeft", HAlign::Left, VAlign::Top},
            {"upperCenter", HAlign::Center, VAlign::Top},
            {"upperRight", HAlign::Right, VAlign::Top},
            {"middleLeft", HAlign::Left, VAlign::Middle},
            {"middleCenter", HAlign::Center, VAlign::Middle},
            {"middleRight", HAlign::Right, VAlign::Middle},
            {"lowerLeft", HAlign::Left, VAlign::Bottom},
            {"lowerCenter", HAlign::Center, VAlign::Bottom},
            {"lowerRight", HAlign::Right, VAlign::Bottom},
            {"center", HAlign::Center, VAlign::Middle},
        };
        bool found = false;
        for (const auto& a : kAligns)
            if (align == a.name) {
                hAlign = a.h;
                vAlign = a.v;
                found = true;
            }
        // Names must match exactly, including case; an unknown one leaves the alignment as it was.
        if (!found) f.Warn("unknown alignment '" + align + "'");
    }
    f.Read("wrap", wrap);
    f.Read("lineSpacing", lineSpacing);
    f.Read("bold", bold);
    f.Read("font", font);
    f.Read("bestFit", bestFit);
    f.Read("minSize", minSize);
}

}  // namespace engine
