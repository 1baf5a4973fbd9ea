/*
 * Cuts the fill by one cover at a time, each pass working on the pieces the previous one left.
 */
#include "engine/sdl/cover.h"

#include <algorithm>

namespace engine::sdl {

std::vector<PixelBox> Uncovered(const PixelBox& fill, const std::vector<PixelBox>& covers) {
    std::vector<PixelBox> parts;
    if (fill.x1 > fill.x0 && fill.y1 > fill.y0) parts.push_back(fill);
    std::vector<PixelBox> next;
    for (const PixelBox& c : covers) {
        // An empty cover lying inside a piece would still pass Overlaps and split it for nothing.
        if (c.x1 <= c.x0 || c.y1 <= c.y0) continue;
        next.clear();
        for (const PixelBox& p : parts) {
            if (!p.Overlaps(c)) {
                next.push_back(p);
                continue;
            }
            // Left and right pieces keep to the rows shared with the cover, since those above and
            // below already take the full width, corners included.
            float top = std::max(p.y0, c.y0), bottom = std::min(p.y1, c.y1);
            if (p.y0 < c.y0) next.push_back({p.x0, p.y0, p.x1, c.y0});
            if (c.y1 < p.y1) next.push_back({p.x0, c.y1, p.x1, p.y1});
            if (p.x0 < c.x0) next.push_back({p.x0, top, c.x0, bottom});
            if (c.x1 < p.x1) next.push_back({c.x1, top, p.x1, bottom});
        }
        parts.swap(next);
    }
    return parts;
}

}  // namespace engine::sdl
