#pragma once
// The hero portraits: every image of "Images/heroimgs", in the folder's (natural) order, loaded
// once. Portrait number = image id - 1 for ids of 2 and more, else 0; numbers of 296 and more
// show portrait 290.

#include <vector>

#include "framework/base_manager.h"

namespace engine {
class Image;
struct SpriteInfo;
}  // namespace engine

class HeroImageUtils : public BaseManager<HeroImageUtils> {
  public:
    std::vector<const engine::SpriteInfo*> sprites;

    void SetSprite(engine::Image* BgImage, int ImgId);
    static int PortraitIndex(int ImgId);

  private:
    friend class BaseManager<HeroImageUtils>;
    HeroImageUtils();
};
