/*
 * Carries pixels between SDL surfaces or renderers, image files and the tightly packed RGBA bytes
 * of a Picture. Loading a file and reading the offscreen canvas share one conversion, which gives
 * a picture of width 0 when it fails: loading turns that into nullopt, while the canvas hands the
 * empty picture back. Saving copies nothing and lends the bytes to a temporary surface.
 */
#include "engine/sdl/picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine::sdl {

namespace {

Picture FromSurface(SDL_Surface* s) {
    Picture p;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return p;
    p.width = rgba->w;
    p.height = rgba->h;
    p.rgba.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4);
    SDL_LockSurface(rgba);
    // A surface row may be padded, so rows are copied singly: at width 3 each takes 12 bytes,
    // while the source advances by its own pitch.
    for (int y = 0; y < p.height; ++y)
        std::memcpy(&p.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(p.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return p;
}

}  // namespace

std::optional<Picture> LoadPicture(const std::string& file, std::string* error) {
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) {
        if (error) *error = IMG_GetError();
        return std::nullopt;
    }
    Picture p = FromSurface(s);
    SDL_FreeSurface(s);
    if (p.width == 0) {
        if (error) *error = SDL_GetError();
        return std::nullopt;
    }
    return p;
}

bool SavePicture(const Picture& picture, const std::string& file, std::string* error) {
    // The surface only borrows the vector, which must hold width * height * 4 bytes and outlive
    // it; freeing the surface leaves the bytes alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(picture.rgba.data()), picture.width, picture.height, 32,
        picture.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        if (error) *error = SDL_GetError();
        return false;
    }
    int rc = IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        if (error) *error = IMG_GetError();
        return false;
    }
    return true;
}

std::optional<Picture> ReadRenderer(SDL_Renderer* renderer, std::string* error) {
    int w = 0, h = 0;
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    if (target)
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    else
        SDL_GetRendererOutputSize(renderer, &w, &h);
    Picture p;
    p.width = w;
    p.height = h;
    p.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    // The size is tested first, so an empty output never reaches the read.
    if (w <= 0 || h <= 0 ||
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, p.rgba.data(), w * 4) !=
            0) {
        if (error) *error = SDL_GetError();
        return std::nullopt;
    }
    return p;
}

OffscreenCanvas::OffscreenCanvas(int width, int height) : width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
}

OffscreenCanvas::~OffscreenCanvas() {
    // The renderer draws into the surface, so it has to go first.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

Picture OffscreenCanvas::Read() const {
    return surface_ ? FromSurface(surface_) : Picture{};
}

}  // namespace engine::sdl
