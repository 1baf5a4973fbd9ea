#pragma once
// Draws the engine's draw list with an SDL renderer: every command becomes textured triangles
// through the command's transform, so rotation and scale need nothing special; commands
// with the same texture go out as one batch (BatchPlan: across other textures where
// nothing in between overlaps); clip rectangles nest. A cached subtree (DrawCommand::Layer) is
// kept drawn in a picture of its own and copied while it is unchanged; a plain fill under an
// opaque one is filled only around it.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/draw.h"
#include "engine/sdl/canvas_fit.h"
#include "engine/sdl/image_cache.h"
#include "engine/sdl/text_renderer.h"

struct SDL_Renderer;

namespace engine::sdl {

struct RenderStats {
    std::size_t commands = 0;
    std::size_t culled = 0;   // outside the clip, not drawn
    std::size_t batches = 0;  // geometry calls
    std::size_t copies = 0;   // rectangle copies (SDL's software renderer)
    std::size_t vertices = 0;
    std::size_t layersDrawn = 0;  // cached subtrees drawn again into their pictures
    std::size_t fillsCut = 0;     // plain fills drawn only around the opaque layers over them
};

// The scale a label under a scaled transform is rendered at: its own size at scale 1, otherwise
// the next eighth of an octave up, so a label growing in an opening animation makes a few
// textures rather than one per frame.
float TextScaleStep(float scale);

class Renderer {
  public:
    Renderer(TextRenderer& text, ImageCache& images);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Also chooses rectangle copies for SDL's software renderer, geometry batches otherwise.
    void SetTarget(SDL_Renderer* renderer);
    SDL_Renderer* Target() const;
    // Axis-aligned quads as rectangle copies (corners on whole pixels) instead of triangles.
    void SetRectCopies(bool on);

    // Clears the output (`outW` x `outH` pixels) to the bar colour and draws the list with the
    // canvas placed by `viewport`. Nothing is drawn outside the canvas.
    void Draw(const DrawList& list, const Viewport& viewport, int outW, int outH);

    // Lets go of what the software renderer kept ready for pictures the last frame did not draw.
    void ReleaseUnused();
    // The renderer lost what its target textures held (SDL_RENDER_TARGETS_RESET): every kept
    // picture is made again.
    void TargetsLost();

    const RenderStats& LastStats() const;
    Color barColor = Color::Black();

  private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace engine::sdl
