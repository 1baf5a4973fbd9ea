/*
 * Moves a content object inside a viewport and keeps it within bounds. Dragging, the wheel,
 * gliding and offsets set from code all go through MoveBy, which shifts the content, corrects it
 * by ClampDelta and signals a net change. A drag leaves its speed in velocity_, which Update uses
 * up once the drag has ended. Layout applies the same correction on its own when sizes have
 * changed.
 */
#include "engine/ui/scroll_view.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/ui/graphic.h"

namespace engine {

GameObject* ScrollView::Viewport() const {
    return viewport ? viewport : Owner();
}

// A separate viewport does the clipping itself, through the RectMask that Awake makes sure it has.
bool ScrollView::Clips() const {
    return !viewport || viewport == Owner();
}

void ScrollView::Awake() {
    if (viewport && viewport != Owner() && !viewport->GetComponent<RectMask>())
        viewport->AddComponent<RectMask>();
}

Vec2 ScrollView::ViewportSize() const {
    return Viewport()->Size();
}

Vec2 ScrollView::ContentSize() const {
    return content ? content->Size() : Vec2{};
}

namespace {
// The content's bounding box in the viewport's space.
Rect ContentBounds(const GameObject* viewport, const GameObject* content) {
    Rect vr = viewport->LocalRect();
    return content->Rect().ToParent(vr).Bounds(content->Rect().LocalRect(vr.Size()));
}
}  // namespace

Vec2 ScrollView::ClampDelta() const {
    if (!content) return {};
    GameObject* vp = Viewport();
    Rect vr = vp->LocalRect();
    Rect cb = ContentBounds(vp, content);
    // For a viewport from 0 to 400 and content 1000 long: a start at 30 gives -30, and a start at
    // -700 ends at 300 and gives +100.
    auto axis = [](float cMin, float cSize, float vMin, float vSize) {
        if (cSize <= vSize) return vMin - cMin;  // small content: at the start
        if (cMin > vMin) return vMin - cMin;
        if (cMin + cSize < vMin + vSize) return (vMin + vSize) - (cMin + cSize);
        return 0.0f;
    };
    Vec2 d;
    if (horizontal) d.x = axis(cb.x, cb.w, vr.x, vr.w);
    if (vertical) d.y = axis(cb.y, cb.h, vr.y, vr.h);
    return d;
}

void ScrollView::MoveBy(Vec2 delta) {
    if (!content) return;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    Vec2 before = content->Rect().anchoredPosition;
    content->Rect().anchoredPosition += delta;
    Vec2 fix = ClampDelta();
    content->Rect().anchoredPosition += fix;
    // Hitting an edge ends the glide on that axis only.
    if (fix.x != 0) velocity_.x = 0;
    if (fix.y != 0) velocity_.y = 0;
    if (content->Rect().anchoredPosition != before)
        onValueChanged.Invoke(content->Rect().anchoredPosition);
}

Vec2 ScrollView::CanvasToViewport(Vec2 canvasDelta) const {
    // Only scale and rotation matter for a movement: in a viewport drawn at twice its size, 20
    // canvas units become 10.
    Affine inv = Viewport()->LocalToCanvas().Inverse();
    return inv.ApplyVector(canvasDelta);
}

Vec2 ScrollView::ScrollOffset() const {
    if (!content) return {};
    GameObject* vp = Viewport();
    Rect vr = vp->LocalRect();
    Rect cb = ContentBounds(vp, content);
    return {vr.x - cb.x, vr.y - cb.y};
}

void ScrollView::SetScrollOffset(Vec2 offset) {
    if (!content) return;
    Vec2 now = ScrollOffset();
    // Scrolling further moves the content backwards: going from offset 100 to 250 gives -150.
    Vec2 d = now - offset;
    bool h = horizontal, v = vertical;
    horizontal = vertical = true;  // setting from code moves either axis
    MoveBy(d);
    horizontal = h;
    vertical = v;
}

float ScrollView::VerticalNormalizedPosition() const {
    float range = ContentSize().y - ViewportSize().y;
    if (range <= 0) return 1;
    // Content 1000 high in a viewport of 400 has a range of 600, so offset 150 gives 0.75.
    return 1 - ScrollOffset().y / range;
}

void ScrollView::SetVerticalNormalizedPosition(float t) {
    float range = std::max(0.0f, ContentSize().y - ViewportSize().y);
    SetScrollOffset({ScrollOffset().x, (1 - t) * range});
}

// Runs from 0 at the left end to 1 at the right end; content that fits gives 0.
float ScrollView::HorizontalNormalizedPosition() const {
    float range = ContentSize().x - ViewportSize().x;
    if (range <= 0) return 0;
    return ScrollOffset().x / range;
}

void ScrollView::SetHorizontalNormalizedPosition(float t) {
    float range = std::max(0.0f, ContentSize().x - ViewportSize().x);
    SetScrollOffset({t * range, ScrollOffset().y});
}

void ScrollView::OnBeginDrag(PointerEventData&) {
    dragging_ = true;
    velocity_ = {};
}

void ScrollView::OnDrag(PointerEventData& e) {
    Vec2 d = CanvasToViewport(e.delta);
    MoveBy(d);
    double dt = Engine::Get().DeltaTime();
    // A frame with no elapsed time keeps the previous speed, which avoids dividing by zero.
    if (dt > 0) velocity_ = d / static_cast<float>(dt);
}

void ScrollView::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollView::OnScroll(PointerEventData& e) {
    Vec2 d = e.scrollDelta * scrollSensitivity;
    // A view that scrolls only sideways is driven by the vertical wheel.
    if (!vertical && horizontal) d = {d.y, 0};
    velocity_ = {};
    MoveBy(d);
}

void ScrollView::Update(double dt) {
    if (dragging_ || !inertia || !content) return;
    if (std::abs(velocity_.x) < 1 && std::abs(velocity_.y) < 1) {
        velocity_ = {};
        return;
    }
    MoveBy(velocity_ * static_cast<float>(dt));
    // The power makes the slowdown independent of the frame rate: at 0.135, a speed of 1000 falls
    // to 135 after one second, however many steps that took.
    velocity_ = velocity_ * static_cast<float>(std::pow(decelerationRate, dt));
}

bool ScrollView::WantsFrames() const {
    return !dragging_ && inertia && content &&
           (std::abs(velocity_.x) >= 1 || std::abs(velocity_.y) >= 1);
}

void ScrollView::Layout(Vec2) {
    if (!content || dragging_) return;
    Vec2 fix = ClampDelta();
    // This sends no onValueChanged, so code that follows the position has to compare offsets, as
    // RecyclingList::Update does.
    if (fix.x != 0 || fix.y != 0) content->Rect().anchoredPosition += fix;
}

void ScrollView::Load(const Fields& f) {
    f.Read("content", content);
    f.Read("viewport", viewport);
    f.Read("horizontal", horizontal);
    f.Read("vertical", vertical);
    f.Read("inertia", inertia);
    f.Read("decelerationRate", decelerationRate);
    f.Read("scrollSensitivity", scrollSensitivity);
}

}  // namespace engine
