/*
 * Holds a label's string and style, measures it and emits it for drawing. Load and SetText set the
 * state; PreferredSize asks the engine's metrics for the size, and Draw passes the string and
 * style on in one draw command, leaving line breaking and fitting to whatever handles that
 * command.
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
    // Without wrapping the given width is ignored: 0 is passed, so only line feeds break lines.
    return Engine::Get().Metrics().Measure(text_, fontSize, wrap ? width : 0, lineSpacing);
}

void Text::Draw(DrawContext& ctx) const {
    if (text_.empty()) return;
    Color c = DrawColor();
    // The label's alpha is multiplied by the context's, so a label of alpha 1 in a context of
    // alpha 0 emits nothing.
    if (c.a * ctx.alpha <= 0) return;
    DrawCommand& cmd = ctx.Emit(DrawCommand::Text, c);
    cmd.text.text = text_;
    cmd.text.fontSize = fontSize;
    cmd.text.hAlign = hAlign;
    cmd.text.vAlign = vAlign;
    cmd.text.wrap = wrap;
    cmd.text.lineSpacing = lineSpacing;
    cmd.text.bold = bold;
    cmd.text.font = font;
    cmd.text.bestFit = bestFit;
    cmd.text.minSize = minSize;
}

void Text::Load(const Fields& f) {
    Graphic::Load(f);
    std::string s;
    // SetText asserts the main thread, so loading a label that has a text field must happen there
    // too.
    if (f.Read("text", s)) SetText(s);
    f.Read("fontSize", fontSize);
    std::string align;
    if (f.Read("align", align)) {
        struct A {
            const char* name;
            HAlign h;
            VAlign v;
        };
        // Names must match exactly, including case. "center" is a second name for "middleCenter".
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
        // An unknown name leaves both alignments as they were.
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
