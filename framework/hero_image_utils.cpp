/*
 * Loads the portrait set once, at construction, and maps an image id to an entry of it in two
 * steps: the fixed numbering rule, then a clamp to what was loaded.
 */
#include "framework/hero_image_utils.h"

#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "framework/res_mgr.h"

HeroImageUtils::HeroImageUtils() {
    sprites = ResMgr::GetInstance().LoadAll("Images/heroimgs");
    if (sprites.empty()) engine::LogWarning("no hero portraits in Images/heroimgs");
}

int HeroImageUtils::PortraitIndex(int ImgId) {
    // Ids 0 and 1 share portrait 0. Id 296 gives 295, while id 297 gives 296 and so becomes 290.
    int index = ImgId >= 2 ? ImgId - 1 : 0;
    return index >= 296 ? 290 : index;
}

void HeroImageUtils::SetSprite(engine::Image* BgImage, int ImgId) {
    if (!BgImage || sprites.empty()) return;
    // PortraitIndex is never negative, so this cast cannot wrap to a huge index.
    size_t index = static_cast<size_t>(PortraitIndex(ImgId));
    // A short portrait set (missing art) shows its last portrait rather than nothing.
    if (index >= sprites.size()) index = sprites.size() - 1;
    BgImage->SetSprite(sprites[index]);
}
