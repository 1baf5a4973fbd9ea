/*
 * Moves an object by drag deltas and corrects its position after each move; separately, runs
 * pointer handlers added at run time. OnDrag converts the delta to the parent's space and hands it
 * to MoveBy, which applies it and calls Clamp. EventTrigger shares no state with this: Add records
 * a handler with its bit, and Fire runs the handlers that match.
 */
#include "engine/ui/map_drag_area.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/game_object.h"

namespace engine {

void MapDragArea::MoveBy(Vec2 delta) {
    Owner()->Rect().anchoredPosition += delta;
    Clamp();
}

void MapDragArea::Clamp() {
    RectTransform& r = Owner()->Rect();
    // Explicit limits replace the parent test below. Each minimum must not exceed its maximum, as
    // std::clamp requires.
    if (useBounds) {
        r.anchoredPosition.x = std::clamp(r.anchoredPosition.x, boundsMin.x, boundsMax.x);
        r.anchoredPosition.y = std::clamp(r.anchoredPosition.y, boundsMin.y, boundsMax.y);
        return;
    }
    GameObject* parent = Owner()->Parent();
    if (!parent) return;
    Rect pr = parent->LocalRect();
    Rect b = r.ToParent(pr).Bounds(r.LocalRect(pr.Size()));
    // Returns the shift that corrects one axis. With a view from 0 to 100 and a picture of size
    // 200 starting at 10, it returns -10.
    auto axis = [](float bMin, float bSize, float pMin, float pSize) {
        if (bSize >= pSize) {  // larger than the view: no edge may come into view
            if (bMin > pMin) return pMin - bMin;
            if (bMin + bSize < pMin + pSize) return (pMin + pSize) - (bMin + bSize);
        } else {  // smaller: stays inside
            if (bMin < pMin) return pMin - bMin;
            if (bMin + bSize > pMin + pSize) return (pMin + pSize) - (bMin + bSize);
        }
        return 0.0f;
    };
    r.anchoredPosition.x += axis(b.x, b.w, pr.x, pr.w);
    r.anchoredPosition.y += axis(b.y, b.h, pr.y, pr.h);
}

void MapDragArea::OnDrag(PointerEventData& e) {
    if (!enable) return;
    GameObject* parent = Owner()->Parent();
    Vec2 d = parent ? parent->LocalToCanvas().Inverse().ApplyVector(e.delta) : e.delta;
    MoveBy(d);
}

void MapDragArea::Load(const Fields& f) {
    f.Read("enable", enable);
    std::vector<float> b;
    if (f.Read("bounds", b)) {
        if (b.size() == 4) {
            useBounds = true;
            boundsMin = {b[0], b[1]};
            boundsMax = {b[2], b[3]};
        } else {
            f.Warn("'bounds' should be [minX, minY, maxX, maxY]");
        }
    }
}

void EventTrigger::Add(unsigned type, Handler fn) {
    handlers_.emplace_back(type, std::move(fn));
    mask_ |= type;
}

void EventTrigger::Fire(unsigned type, PointerEventData& e) {
    // Looping over a copy lets a handler call Add without invalidating the iteration; the added
    // one waits for a later event.
    auto list = handlers_;
    for (auto& [t, fn] : list)
        if ((t & type) && fn) fn(e);
}

}  // namespace engine
