#pragma once
// Image textures by file. PNG files become one texture each (small ones a part of a shared
// atlas page); SVG files are rasterised at the
// size they are drawn (in steps of a quarter octave, so a slowly growing image is not redrawn
// every frame). The least recently used textures go once the cache is over its budget.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/res/resources.h"
#include "engine/sdl/geometry.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

struct ImageTexture {
    std::shared_ptr<SDL_Texture> texture;  // null: the image could not be loaded
    UvRect uv;                             // the sprite's part of the texture
    Vec2 spriteSize;                       // the sprite's own size in pixels
};

class ImageCache {
  public:
    ImageCache();
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // Textures are made for this renderer; setting another one drops the cache. Pictures up to
    // 256 pixels a side share atlas pages on a renderer that draws in batches (not SDL's
    // software one), so a screen of small pictures needs few draw calls.
    void SetRenderer(SDL_Renderer* renderer);
    // Atlas pages on or off (drops the cache when it changes).
    void SetAtlas(bool on);
    std::size_t AtlasPages() const;

    // The texture of `sprite` drawn `drawPixels` large on the output.
    ImageTexture Get(const SpriteInfo& sprite, Vec2 drawPixels);

    std::uint64_t TexturesCreated() const;
    std::size_t CachedTextures() const;
    std::size_t CachedBytes() const;
    void SetBudget(std::size_t bytes);
    // As TextRenderer: textures the last begun frame did not use are dropped by ReleaseUnused.
    void BeginFrame();
    std::size_t ReleaseUnused();
    void Clear();

    // Counts the files the page fetched on demand that arrived (or failed and may be asked for
    // again): a screen that has not changed is drawn again when it moves.
    static std::uint64_t Arrivals();

    // The raster scale an SVG drawn at `scale` times its own size is made at.
    static float SvgRasterScale(float scale);

  private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace engine::sdl
