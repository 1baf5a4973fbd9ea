/*
 * Place scans recent calls from newest to oldest, stopping at the first with the same texture or
 * the first that draws under the new box. `into` still equal to n afterwards means a new call.
 */
#include "engine/sdl/batch_plan.h"

#include <algorithm>

namespace engine::sdl {

std::size_t BatchPlan::Place(const void* texture, const PixelBox& box) {
    std::size_t n = calls_.size();
    std::size_t into = n;
    // With 40 calls, indexes 39 down to 8 are examined; the test keeps the unsigned subtraction
    // from wrapping.
    std::size_t oldest = n > kLookBack ? n - kLookBack : 0;
    for (std::size_t j = n; j-- > oldest;) {
        const Call& c = calls_[j];
        if (c.texture == texture) {
            into = j;
            break;
        }
        // Drawn after the call looked for: the drawing may not pass under any of these.
        if (c.bounds.Overlaps(box) &&
            std::any_of(c.boxes.begin(), c.boxes.end(),
                        [&](const PixelBox& b) { return b.Overlaps(box); }))
            break;
    }
    if (into == n) {
        calls_.push_back({texture, {}, box});
    } else {
        PixelBox& b = calls_[into].bounds;
        b = {std::min(b.x0, box.x0), std::min(b.y0, box.y0), std::max(b.x1, box.x1),
             std::max(b.y1, box.y1)};
    }
    calls_[into].boxes.push_back(box);
    return into;
}

}  // namespace engine::sdl
