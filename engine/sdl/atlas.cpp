/*
 * Finds room for a surface in three steps: the current or next shelf of a page in use, then a page
 * nobody else holds, then a newly created page. The picture is converted to ARGB8888, padded in a
 * buffer kept between calls and uploaded. The page's position advances only once the upload has
 * succeeded, and `out` is written only then.
 */
#include "engine/sdl/atlas.h"

#include <SDL.h>

#include <algorithm>

namespace engine::sdl {

bool Atlas::Place(SDL_Renderer* renderer, SDL_Surface* surface, Placed& out) {
    int w = surface->w, h = surface->h;
    if (!renderer || w > largest_ || h > largest_ || w <= 0 || h <= 0) return false;
    int pw = w + 2 * kPad, ph = h + 2 * kPad;
    Page* page = nullptr;
    for (Page& p : pages_) {
        // With x at 1000, a picture 30 wide needs 34 and would end at 1034, past 1024, so the
        // shelf closes. It stays closed even when the page then proves too short.
        if (p.x + pw > kPage) {  // the next shelf
            p.y += p.shelf;
            p.x = p.shelf = 0;
        }
        if (p.y + ph <= kPage) {
            page = &p;
            break;
        }
    }
    if (!page)
        for (Page& p : pages_)
            if (p.texture.use_count() == 1) {
                p.x = p.y = p.shelf = 0;
                page = &p;
                break;
            }
    if (!page) {
        if (pages_.size() >= maxPages_) return false;
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, kPage, kPage);
        if (!t) return false;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        pages_.push_back({std::shared_ptr<SDL_Texture>(t, SDL_DestroyTexture)});
        page = &pages_.back();
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return false;
    padded_.assign(static_cast<std::size_t>(pw) * static_cast<std::size_t>(ph), 0);
    SDL_LockSurface(argb);
    for (int y = 0; y < ph; ++y) {
        // Clamping repeats the edge rows: with h = 16, y = 0, 1 and 2 all read row 0, and 17, 18
        // and 19 read row 15.
        int sy = std::clamp(y - kPad, 0, h - 1);
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                            static_cast<std::ptrdiff_t>(sy) * argb->pitch);
        Uint32* to = padded_.data() + static_cast<std::ptrdiff_t>(y) * pw;
        for (int x = 0; x < pw; ++x) to[x] = row[std::clamp(x - kPad, 0, w - 1)];
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    SDL_Rect at{page->x, page->y, pw, ph};
    if (SDL_UpdateTexture(page->texture.get(), &at, padded_.data(), pw * 4) != 0) return false;
    page->x += pw;
    page->shelf = std::max(page->shelf, ph);
    out.texture = page->texture;
    out.x = at.x + kPad;
    out.y = at.y + kPad;
    return true;
}

}  // namespace engine::sdl
