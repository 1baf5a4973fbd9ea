#pragma once
// Bounded dragging of a picture (the campaign map, the battle board): while `enable` is on, a
// drag moves this object; its rectangle (scaled) is kept covering its parent's, so no edge comes
// into view. Explicit bounds for the position may be set instead.

#include <functional>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class MapDragArea : public Component {
  public:
    bool enable = true;
    bool useBounds = false;
    Vec2 boundsMin, boundsMax;  // anchoredPosition limits when useBounds

    // Moves by `delta` (parent space) and clamps.
    void MoveBy(Vec2 delta);
    // Puts the position back within the bounds.
    void Clamp();

    unsigned HandledPointerEvents() const override {
        return enable ? kPointerDragAll : kPointerNone;
    }
    void OnDrag(PointerEventData& e) override;
    void Load(const Fields& f) override;
};

// Pointer handlers added at run time (press, release, drag...) for any object.
class EventTrigger : public Component {
  public:
    using Handler = std::function<void(PointerEventData&)>;
    // `type` is one kPointer... bit.
    void Add(unsigned type, Handler fn);
    unsigned HandledPointerEvents() const override { return mask_; }
    void OnPointerDown(PointerEventData& e) override { Fire(kPointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Fire(kPointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Fire(kPointerClick, e); }
    void OnBeginDrag(PointerEventData& e) override { Fire(kPointerBeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Fire(kPointerDrag, e); }
    void OnEndDrag(PointerEventData& e) override { Fire(kPointerEndDrag, e); }
    void OnScroll(PointerEventData& e) override { Fire(kPointerScroll, e); }

  private:
    void Fire(unsigned type, PointerEventData& e);
    std::vector<std::pair<unsigned, Handler>> handlers_;
    unsigned mask_ = 0;
};

}  // namespace engine
