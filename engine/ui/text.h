#pragma once
// A text label: UTF-8 string, font size, colour, alignment and wrapping. Labels let touches
// through unless told otherwise.

#include <string>

#include "engine/core/draw.h"
#include "engine/ui/graphic.h"

namespace engine {

class Text : public Graphic {
  public:
    Text() { raycastTarget = false; }

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);

    float fontSize = 32;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wrap = true;
    float lineSpacing = 1;
    bool bold = false;
    std::string font;
    bool bestFit = false;
    float minSize = 10;

    // Size of the text laid out in a box `width` wide (0: one line per line feed).
    Vec2 PreferredSize(float width) const;
    // The label as the backend draws it (the text view lives as long as the label's text).
    TextDraw Describe() const;

    void Draw(DrawContext& ctx) const override;
    void Load(const Fields& f) override;

  private:
    std::string text_;
};

}  // namespace engine
