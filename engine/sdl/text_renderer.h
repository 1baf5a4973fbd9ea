#pragma once
// Text through SDL_ttf (shaped by HarfBuzz) with the CJK face of the display language.
//
// Lines are laid out in canvas units, with the same measurements the engine's layout sees, and
// then drawn at the output's pixel size, so a label is as sharp on a HiDPI screen as its
// pixels allow and wraps the same way at any window size. Each rendered string is kept as one
// texture; an unchanged label costs a cache look-up per frame. The least recently used textures
// are dropped once the cache is over its budget.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/draw.h"
#include "engine/sdl/font_finder.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

// A rendered label: the texture and where it goes inside the label's rectangle.
struct TextImage {
    std::shared_ptr<SDL_Texture> texture;
    struct {
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    } uv;                       // its part of the texture (an atlas page's), as fractions
    int width = 0, height = 0;  // pixels
    float pixelScale = 1;       // pixels per unit of the label's own space it was rendered for
    Vec2 offset;                // top-left of the text block relative to the rectangle's top-left
};

class TextRenderer : public TextMetrics {
  public:
    TextRenderer();
    ~TextRenderer() override;
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Finds the faces for a display language ("zh", "hk", "jp"). False, with a message naming
    // the package to install, when the language's regular face is missing.
    bool Init(std::string_view language, std::string* error);
    const std::string& Language() const;
    // The face used for a hint ("" the language's sans face, "serif", "brush" or a family name).
    const FontFace& FaceFor(std::string_view hint, bool bold) const;

    // Textures are made for this renderer; setting another one drops the cache. Labels up to
    // 512 pixels a side share atlas pages on a renderer that draws in batches (not SDL's
    // software one).
    void SetRenderer(SDL_Renderer* renderer);
    // Atlas pages on or off (drops the cache when it changes).
    void SetAtlas(bool on);

    Vec2 Measure(std::string_view text, float fontSize, float maxWidth,
                 float lineSpacing) const override;
    // The font size a best-fit label ends up with in a `box` (units).
    float FitSize(const TextDraw& t, Vec2 box) const;
    // Where the glyphs of a label drawn into a rectangle of `box` units land, relative to the
    // rectangle's top-left: the face, size, line breaks and alignment Render uses; each line as
    // wide as its advances and as high as its glyphs reach above and below the baseline. An
    // empty rectangle when nothing is drawn. Needs no renderer.
    Rect InkRect(const TextDraw& t, Vec2 box) const;

    // The texture for a label drawn into a rectangle of `box` units at `pixelScale` pixels per
    // unit; no texture when there is nothing to draw.
    TextImage Render(const TextDraw& t, Vec2 box, float pixelScale);

    // Cache figures (for tests and the benchmark).
    std::uint64_t TexturesCreated() const;
    std::size_t CachedTextures() const;
    std::size_t CachedBytes() const;
    void SetCacheBudget(std::size_t bytes);
    // Frame marks for the texture cache: textures used since BeginFrame belong to that frame;
    // ReleaseUnused drops those the last begun frame did not use (what closed screens left).
    void BeginFrame();
    std::size_t ReleaseUnused();
    void ClearCache();

  private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace engine::sdl
