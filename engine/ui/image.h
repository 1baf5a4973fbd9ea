#pragma once
// An image: a sprite by resource path ("Images/ui/button", "Images/colored#17" for frame 17 of
// a sheet), tinted by the colour; plain, nine-sliced or partly filled (bars, timers). Without a
// sprite it is a plain rectangle in its colour.

#include <string>

#include "engine/core/draw.h"
#include "engine/ui/graphic.h"

namespace engine {

struct SpriteInfo;

class Image : public Graphic {
  public:
    const std::string& Sprite() const { return spriteRef_; }
    // Loads the sprite by path; an unknown path is reported and leaves the image without one.
    void SetSprite(const std::string& ref);
    void SetSprite(const SpriteInfo* sprite);
    const SpriteInfo* SpriteData() const { return sprite_; }

    ImageType type = ImageType::Simple;
    float border[4] = {0, 0, 0, 0};  // left, top, right, bottom, in image pixels
    float borderScale = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // Sizes the object to the sprite's own size in pixels (when known).
    void SetNativeSize();

    void Draw(DrawContext& ctx) const override;
    void Load(const Fields& f) override;

  private:
    std::string spriteRef_;
    const SpriteInfo* sprite_ = nullptr;
};

}  // namespace engine
