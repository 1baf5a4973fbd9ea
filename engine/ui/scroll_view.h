#pragma once
// A scroll view: the content object moves inside the viewport (which clips) by dragging and by
// the wheel, and is kept within bounds: content larger than the viewport cannot be pulled past
// its edges, smaller content stays at the top left.

#include "engine/core/component.h"
#include "engine/core/signal.h"

namespace engine {

class GameObject;

class ScrollView : public Component {
  public:
    GameObject* content = nullptr;
    GameObject* viewport = nullptr;  // default: this object
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity left after one second
    float scrollSensitivity = 60;     // canvas units per wheel step
    Signal<Vec2> onValueChanged;      // called with the content position when it moves

    // 1 = top (or left end), 0 = bottom (right end), as usual for scroll bars.
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float t);
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float t);
    // How far the content is scrolled from its top-left position, in canvas units (>= 0).
    Vec2 ScrollOffset() const;
    void SetScrollOffset(Vec2 offset);
    Vec2 ViewportSize() const;
    Vec2 ContentSize() const;
    bool IsDragging() const { return dragging_; }
    void StopMovement() { velocity_ = {}; }

    unsigned HandledPointerEvents() const override { return kPointerDragAll | kPointerScroll; }
    bool TakesTouches() const override { return true; }
    bool Clips() const override;
    void OnBeginDrag(PointerEventData&) override;
    void OnDrag(PointerEventData&) override;
    void OnEndDrag(PointerEventData&) override;
    void OnScroll(PointerEventData&) override;
    void Awake() override;
    void Update(double dt) override;
    bool WantsFrames() const override;  // gliding after a fling
    void Layout(Vec2 ownSize) override;
    void Load(const Fields& f) override;

  private:
    GameObject* Viewport() const;
    // Moves the content by `delta` in viewport space, kept within bounds.
    void MoveBy(Vec2 delta);
    Vec2 ClampDelta() const;
    Vec2 CanvasToViewport(Vec2 canvasDelta) const;
    bool dragging_ = false;
    Vec2 velocity_;
};

}  // namespace engine
