#pragma once
// The render model. Each frame the engine walks the object tree in drawing order (parents
// before children, earlier siblings before later ones) and emits one flat list of draw commands;
// the backend draws them in list order. Text and sprite names in a command are views into the
// scene and are valid only while the backend's Render runs.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class GameObject;
struct SpriteInfo;

enum class ImageType : std::uint8_t { Simple, Sliced, Filled };
enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };
// Horizontal fill: 0 from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the
// top. Radial: 0 from the top, 1 right, 2 bottom, 3 left.

enum class HAlign : std::uint8_t { Left, Center, Right };
enum class VAlign : std::uint8_t { Top, Middle, Bottom };

struct ImageDraw {
    const SpriteInfo* sprite = nullptr;  // null: a plain rectangle in the colour
    ImageType type = ImageType::Simple;
    float border[4] = {0, 0, 0, 0};  // nine-slice borders: left, top, right, bottom (image pixels)
    float borderScale = 1;           // canvas units per image pixel of the borders
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;
};

struct TextDraw {
    std::string_view text;  // UTF-8
    float fontSize = 32;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wrap = true;
    float lineSpacing = 1;  // multiple of the font's line height
    bool bold = false;
    std::string_view font;  // a face hint ("serif", "brush"); empty: the language's default
    bool bestFit = false;   // shrink down to minSize to fit the rectangle
    float minSize = 10;
};

struct DrawCommand {
    // Layer: the picture of DrawList::layers[layer], the commands of a cached subtree.
    enum Kind : std::uint8_t { Image, Text, PushClip, PopClip, Layer } kind = Image;
    Affine transform;  // from the command's rectangle space to canvas units
    Rect rect;         // in the object's own space
    Color color;       // tint; alpha already includes the canvas groups above
    Rect clip;         // PushClip: canvas-space rectangle (already intersected with outer clips)
    ImageDraw image;
    TextDraw text;
    const GameObject* source = nullptr;
    std::uint32_t layer = 0;
};

struct DrawList;

// A cached subtree's own commands (in canvas units, like the rest). A backend keeps the subtree
// drawn into a picture of its own and draws it again only when the fingerprint changes (the
// fingerprint covers every command, so a child that moves, changes or shows or hides, or a
// scroll of the whole, changes it); otherwise it copies that picture.
struct DrawLayer {
    std::vector<DrawCommand> commands;
    std::uint64_t fingerprint = 0;
    bool opaque = false;  // its pictures cover its rectangle: copied without blending
};

struct DrawList {
    Vec2 canvasSize{1080, 1920};
    std::vector<DrawCommand> commands;
    std::vector<DrawLayer> layers;  // what the Layer commands show
    // HashDrawList of the commands, set by the engine once the list is built (0: not computed).
    std::uint64_t fingerprint = 0;
    void Clear() {
        commands.clear();
        layers.clear();
        fingerprint = 0;
    }
};

// Text measurement, supplied by the backend (a headless approximation by default).
class TextMetrics {
  public:
    virtual ~TextMetrics() = default;
    // Size of the text laid out at `fontSize`; wrapped at `maxWidth` when it is above zero.
    virtual Vec2 Measure(std::string_view text, float fontSize, float maxWidth,
                         float lineSpacing) const;
};

// What a component's Draw receives: where its object is and how opaque the subtree is.
struct DrawContext {
    DrawList& list;  // where the commands go (Emit; a cached subtree's list is not this one)
    const GameObject& object;
    Affine transform;  // object space to canvas
    Rect rect;         // the object's own rectangle
    float alpha = 1;   // product of the canvas groups above
    double time = 0;   // game time, for blinking carets and the like
    // The rectangle lies wholly outside the canvas (or the clip above): an image there shows
    // nothing and need not be listed (a board of 1,500 cells shows a few hundred).
    bool outside = false;
    std::vector<DrawCommand>* out = nullptr;  // set inside a cached subtree

    DrawCommand& Emit(DrawCommand::Kind kind, const Color& color) {
        DrawCommand& c = (out ? *out : list.commands).emplace_back();
        c.kind = kind;
        c.transform = transform;
        c.rect = rect;
        c.color = color.WithAlpha(color.a * alpha);
        c.source = &object;
        return c;
    }
};

}  // namespace engine
