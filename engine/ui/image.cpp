/*
 * Holds a sprite with its drawing options and turns them into one draw command per Draw call. Both
 * SetSprite overloads keep the sprite pointer and its reference string in step. Load goes through
 * the string overload, so a loaded image is in the same state as one set from code.
 */
#include "engine/ui/image.h"

#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/res/resources.h"

namespace engine {

void Image::SetSprite(const std::string& ref) {
    TAVROSK_ASSERT_MAIN_THREAD();
    spriteRef_ = ref;
    // An empty reference clears the sprite without asking Resources for anything.
    sprite_ = ref.empty() ? nullptr : Resources::LoadSprite(ref);
}

void Image::SetSprite(const SpriteInfo* sprite) {
    TAVROSK_ASSERT_MAIN_THREAD();
    sprite_ = sprite;
    spriteRef_ = sprite ? sprite->ref : std::string();
}

void Image::SetNativeSize() {
    if (!sprite_ || sprite_->size.x <= 0 || !Owner()) return;
    RectTransform& rt = Owner()->Rect();
    // Collapses the anchors to one point, so the parent's size no longer stretches the image and
    // sizeDelta holds the sprite's size.
    rt.anchorMax = rt.anchorMin;
    rt.sizeDelta = sprite_->size;
}

void Image::Draw(DrawContext& ctx) const {
    if (ctx.outside) return;
    Color c = DrawColor();
    // Emits nothing when the result would be invisible, by colour or inherited opacity. A null
    // sprite does not stop the command.
    if (c.a * ctx.alpha <= 0) return;
    if (type == ImageType::Filled && fillAmount <= 0) return;
    DrawCommand& cmd = ctx.Emit(DrawCommand::Image, c);
    cmd.image.sprite = sprite_;
    cmd.image.type = type;
    for (int i = 0; i < 4; ++i) cmd.image.border[i] = border[i];
    cmd.image.borderScale = borderScale;
    cmd.image.fillMethod = fillMethod;
    cmd.image.fillOrigin = fillOrigin;
    cmd.image.fillAmount = fillAmount;
    cmd.image.fillClockwise = fillClockwise;
    cmd.image.preserveAspect = preserveAspect;
}

void Image::Load(const Fields& f) {
    Graphic::Load(f);
    std::string sprite;
    if (f.Read("sprite", sprite)) SetSprite(sprite);
    f.ReadEnum("imageType", type,
               {{"simple", ImageType::Simple},
                {"sliced", ImageType::Sliced},
                {"filled", ImageType::Filled}});
    std::vector<float> b;
    if (f.Read("border", b)) {
        // A single number applies to all four sides: [8] becomes 8, 8, 8, 8. Other lengths leave
        // the border as it was and warn.
        if (b.size() == 1) b = {b[0], b[0], b[0], b[0]};
        if (b.size() == 4)
            for (int i = 0; i < 4; ++i) border[i] = b[i];
        else
            f.Warn("'border' should be [left, top, right, bottom]");
    }
    f.Read("borderScale", borderScale);
    f.ReadEnum("fillMethod", fillMethod,
               {{"horizontal", FillMethod::Horizontal},
                {"vertical", FillMethod::Vertical},
                {"radial", FillMethod::Radial360}});
    f.Read("fillOrigin", fillOrigin);
    f.Read("fillAmount", fillAmount);
    f.Read("fillClockwise", fillClockwise);
    f.Read("preserveAspect", preserveAspect);
    bool native = false;
    // Comes after the sprite is set, since SetNativeSize does nothing without one.
    if (f.Read("nativeSize", native) && native) SetNativeSize();
}

}  // namespace engine
