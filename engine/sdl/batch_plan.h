#pragma once
// Which geometry call a drawing goes into. Drawings that do not overlap may be drawn in either
// order with the same result, so a drawing joins the latest earlier call with its texture when
// nothing listed since that call overlaps it: a board of pieces, bars and flags, each with its
// own texture, goes out as one call per texture instead of one per drawing. Wherever two
// drawings overlap, the later one still goes out later.

#include <cstddef>
#include <vector>

namespace engine::sdl {

struct PixelBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Boxes that only touch do not overlap: a pixel is covered by the triangles on one side of
    // an edge only.
    bool Overlaps(const PixelBox& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
};

class BatchPlan {
  public:
    // The calls looked back over for one with the texture; beyond them a new call is opened.
    static constexpr std::size_t kLookBack = 32;

    // The call (0, 1, ... in drawing order) that a drawing with `texture` (null: plain colour)
    // covering `box` goes into; a new one is opened at the end when no earlier one may take it.
    std::size_t Place(const void* texture, const PixelBox& box);
    std::size_t Calls() const { return calls_.size(); }
    const void* Texture(std::size_t call) const { return calls_[call].texture; }
    void Clear() { calls_.clear(); }

  private:
    struct Call {
        const void* texture;
        std::vector<PixelBox> boxes;  // what it draws, one box a drawing
        PixelBox bounds;              // around all of them, for a quick miss
    };
    std::vector<Call> calls_;
};

}  // namespace engine::sdl
