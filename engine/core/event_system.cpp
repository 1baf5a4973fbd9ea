/*
 * Finds the scene object under a point and turns raw input events into pointer, drag, scroll,
 * focus and key callbacks on components. A raycast walks the scene from its roots and settles on
 * one object; a search up its parents then finds the component that handles the event. The
 * handlers found at a press are kept per pointer id, so later moves and the release go to them
 * without a new search, except that a click is checked by a second raycast. Keys and text go to
 * the focused component first, and key presses it doesn't take go on to the listeners.
 */
#include "engine/core/event_system.h"

#include <algorithm>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

namespace {

// A control is an object with a component that takes clicks or presses. A control smaller than
// the minimum touch size also takes touches around it, in a square of that size about its
// centre, as long as it is drawn above what lies under the finger there; where several such
// squares hold the point, the control nearest to it takes the touch. A control's own rectangle
// always takes its touch when it is small (neighbours on the battle board, rows of a list): the
// grown squares only win over what is not a small control.
struct RaycastWalk {
    Vec2 point;
    float minTouch = 0;
    GameObject* hit = nullptr;  // the topmost object under the point
    // Visit numbers start at 0, so with nothing hit every entry in near counts as drawn above.
    int hitOrder = -1;
    int order = 0;
    struct Near {
        GameObject* object = nullptr;
        float distance = 0;
        int order = -1;
    };
    std::vector<Near> near;  // controls whose grown square holds the point

    static bool IsControl(const GameObject* o) {
        for (const auto& c : o->Components())
            if (c->Enabled() && !c->IsDestroyed() &&
                (c->HandledPointerEvents() & (kPointerClick | kPointerDown)))
                return true;
        return false;
    }
    // Looks at the object and up to three levels of active descendants, so a control whose
    // touchable picture sits in a child still qualifies for a grown square.
    static bool TakesTouchesBelow(const GameObject* o, int depth = 0) {
        if (!o->ActiveSelf() || o->IsDestroyed()) return false;
        for (const auto& c : o->Components())
            if (c->Enabled() && !c->IsDestroyed() && c->TakesTouches()) return true;
        if (depth >= 3) return false;
        for (size_t i = 0; i < o->ChildCount(); ++i)
            if (TakesTouchesBelow(o->Child(i), depth + 1)) return true;
        return false;
    }

    // Walks depth first, parent before children. The flag through passes down by value, so a
    // component that lets touches through affects its whole subtree but no siblings.
    void Visit(GameObject* o, const Affine& parentXf, const Rect& parentRect, bool through,
               const Rect* clip) {
        if (!o->ActiveSelf() || o->IsDestroyed()) return;
        int myOrder = order++;
        const RectTransform& rt = o->Rect();
        Rect local = rt.LocalRect(parentRect.Size());
        Affine xf = parentXf * rt.ToParent(parentRect);
        bool clips = false, targets = false;
        for (const auto& c : o->Components()) {
            if (!c->Enabled() || c->IsDestroyed()) continue;
            through = through || c->LetsTouchesThrough();
            clips = clips || c->Clips();
            targets = targets || c->TakesTouches();
        }
        bool inside = false;
        if (targets || clips) inside = local.Contains(xf.Inverse().Apply(point));
        bool inClip = !clip || clip->Contains(point);
        // Objects visited later are drawn above, so each match simply replaces the one before.
        if (targets && !through && inside && inClip) {
            hit = o;
            hitOrder = myOrder;
        }
        if (minTouch > 0 && !through && inClip) {
            Rect box = xf.Bounds(local);
            // Only points outside the box matter here. With minTouch 100, a box at x 200 that is
            // 40 wide grows to 170..270; a point at x 180, level with the box, lies 20 outside it
            // and gets distance 400 (squared, which is enough for comparing).
            if ((box.w < minTouch || box.h < minTouch) && !box.Contains(point)) {
                Rect grown = box;
                if (grown.w < minTouch)
                    grown = {box.Center().x - minTouch / 2, grown.y, minTouch, grown.h};
                if (grown.h < minTouch)
                    grown = {grown.x, box.Center().y - minTouch / 2, grown.w, minTouch};
                if (grown.Contains(point) && IsControl(o) && TakesTouchesBelow(o)) {
                    float dx = std::max({box.x - point.x, 0.0f, point.x - (box.x + box.w)});
                    float dy = std::max({box.y - point.y, 0.0f, point.y - (box.y + box.h)});
                    near.push_back({o, dx * dx + dy * dy, myOrder});
                }
            }
        }
        Rect clipRect;
        if (clips) {
            // The object's own grown square has been considered above; only its children are
            // skipped.
            if (!inside) return;  // nothing below can be touched outside the clip
            clipRect = xf.Bounds(local);
            if (clip) clipRect = clipRect.Intersect(*clip);
        }
        for (size_t i = 0; i < o->ChildCount(); ++i)
            Visit(o->Child(i), xf, local, through, clips ? &clipRect : clip);
    }

    // The object that takes the touch: a small control under the point, else the nearest grown
    // control drawn above what is under the point, else what is under it.
    GameObject* Result() const {
        // The nearest control at or above the hit decides. If it is small, the hit stands; if it
        // is large, or there is none, the grown squares compete.
        if (hit) {
            for (GameObject* o = hit; o; o = o->Parent())
                if (IsControl(o)) {
                    Rect r = o->CanvasRect();
                    if (r.w < minTouch || r.h < minTouch) return hit;
                    break;
                }
        }
        const Near* best = nullptr;
        for (const Near& n : near) {
            // A descendant has a higher number than its ancestor, so order alone would drop a
            // control whose own descendant lies under the point.
            if (n.order <= hitOrder && !(hit && hit->IsDescendantOf(n.object))) continue;
            if (!best || n.distance < best->distance ||
                (n.distance == best->distance && n.order > best->order))
                best = &n;
        }
        return best ? best->object : hit;
    }
};

}  // namespace

// One walk covers all roots, so the numbering runs on and a later root covers earlier ones.
GameObject* EventSystem::Raycast(Vec2 point) const {
    Engine& e = Engine::Get();
    Vec2 canvas = e.CanvasSize();
    RaycastWalk walk;
    walk.point = point;
    walk.minTouch = minTouchSize;
    for (GameObject* root : e.Roots())
        walk.Visit(root, Affine{}, {0, 0, canvas.x, canvas.y}, false, nullptr);
    return walk.Result();
}

// Returns the first enabled component, from the object upwards, that handles at least one event in
// mask. A destroyed object on the way ends the search with null.
Component* EventSystem::FindHandler(GameObject* from, unsigned mask) {
    for (GameObject* o = from; o; o = o->Parent()) {
        if (o->IsDestroyed()) return nullptr;
        for (const auto& c : o->Components())
            if (!c->IsDestroyed() && c->Enabled() && (c->HandledPointerEvents() & mask))
                return c.get();
    }
    return nullptr;
}

void EventSystem::Process(const std::vector<InputEvent>& events) {
    for (const InputEvent& e : events) {
        switch (e.type) {
            case InputEvent::PointerDown:
                Down(e);
                break;
            case InputEvent::PointerMove:
                Move(e);
                break;
            case InputEvent::PointerUp:
                Up(e);
                break;
            case InputEvent::Wheel:
                Wheel(e);
                break;
            case InputEvent::KeyDown:
            case InputEvent::KeyUp:
            case InputEvent::TextInput:
                KeyOrText(e);
                break;
        }
    }
}

// Leaves pointerId and delta for the caller to fill in.
PointerEventData EventSystem::Data(const PointerState& s, Vec2 position) const {
    PointerEventData d;
    d.position = position;
    d.pressPosition = s.pressPosition;
    d.dragging = s.dragging;
    d.hit = s.hit.Get();
    d.press = s.press ? s.press->Owner() : nullptr;
    return d;
}

void EventSystem::Down(const InputEvent& e) {
    PointerState s;
    s.pressPosition = s.last = e.position;
    GameObject* hit = Raycast(e.position);
    s.hit = hit;
    // Focus is dropped before OnPointerDown runs, so a handler that sets focus there keeps it.
    if (Component* f = focus_.Get()) {
        bool inside = hit && (hit == f->Owner() || hit->IsDescendantOf(f->Owner()));
        if (!inside) SetFocus(nullptr);
    }
    if (hit) {
        Component* down = FindHandler(hit, kPointerDown);
        Component* click = FindHandler(hit, kPointerClick);
        // A component that only takes clicks becomes the press target too, and so also gets
        // OnPointerUp.
        s.press = down ? down : click;
        s.click = click;
        s.eligibleForClick = true;
        s.drag = FindHandler(hit, kPointerDragAll);
        PointerEventData d = Data(s, e.position);
        d.pointerId = e.pointerId;
        if (down) down->OnPointerDown(d);
    }
    // Stored even when nothing was hit, so PointerDown reports such a press as well.
    pointers_[e.pointerId] = s;
}

void EventSystem::Move(const InputEvent& e) {
    auto it = pointers_.find(e.pointerId);
    if (it == pointers_.end()) return;  // hovering: nothing to do
    PointerState& s = it->second;
    Vec2 delta = e.position - s.last;
    s.last = e.position;
    if (!s.dragging && s.drag) {
        // The threshold is in screen pixels, not canvas units: 20 units at 0.5 pixels per unit
        // count as 10.
        float pixels =
            (e.position - s.pressPosition).Length() * Engine::Get().Screen().pixelsPerUnit;
        if (pixels >= dragThreshold) {
            s.dragging = true;
            PointerEventData d = Data(s, e.position);
            d.pointerId = e.pointerId;
            d.delta = delta;
            if (Component* drag = s.drag.Get()) drag->OnBeginDrag(d);
            // When another component takes the drag, as when a list scrolls under a pressed
            // button, the pressed one is released now and the click is cancelled. If both are the
            // same component, it keeps the press and may still get a click.
            if (s.press.Get() != s.drag.Get()) {
                if (Component* press = s.press.Get()) press->OnPointerUp(d);
                s.eligibleForClick = false;
                s.press = nullptr;
            }
        }
    }
    // The move that crosses the threshold sends OnBeginDrag and then OnDrag, both with the same
    // delta.
    if (s.dragging) {
        PointerEventData d = Data(s, e.position);
        d.pointerId = e.pointerId;
        d.delta = delta;
        if (Component* drag = s.drag.Get()) drag->OnDrag(d);
    }
}

void EventSystem::Up(const InputEvent& e) {
    auto it = pointers_.find(e.pointerId);
    if (it == pointers_.end()) return;
    // Copied and erased before the callbacks, so they already see this pointer as up. They run in
    // the order up, click, end of drag.
    PointerState s = it->second;
    pointers_.erase(it);
    PointerEventData d = Data(s, e.position);
    d.pointerId = e.pointerId;
    d.delta = e.position - s.last;
    if (Component* press = s.press.Get()) press->OnPointerUp(d);
    if (s.eligibleForClick) {
        // The release must lead to the same click handler as the press. Moving between two
        // children of one button still clicks it.
        GameObject* now = Raycast(e.position);
        Component* click = now ? FindHandler(now, kPointerClick) : nullptr;
        if (click && click == s.click.Get()) click->OnPointerClick(d);
    }
    if (s.dragging)
        if (Component* drag = s.drag.Get()) drag->OnEndDrag(d);
}

void EventSystem::Wheel(const InputEvent& e) {
    GameObject* hit = Raycast(e.position);
    if (!hit) return;
    if (Component* c = FindHandler(hit, kPointerScroll)) {
        PointerEventData d;
        d.position = e.position;
        d.scrollDelta = e.wheel;
        d.hit = hit;
        c->OnScroll(d);
    }
}

void EventSystem::KeyOrText(const InputEvent& e) {
    if (Component* f = focus_.Get())
        if (f->IsActiveAndEnabled() && f->OnKeyInput(e)) return;
    if (e.type != InputEvent::KeyDown) return;
    // Iterates over a copy, so a listener may add or remove listeners while it runs; changes count
    // from the next key. The first to return true stops the rest.
    auto listeners = keyListeners_;
    for (auto& [id, fn] : listeners)
        if (fn && fn(e)) return;
}

void EventSystem::SetFocus(Component* c) {
    Component* old = focus_.Get();
    if (old == c) return;
    // Changed before OnFocusLost, so the old component sees the new focus in its callback.
    focus_ = c;
    if (old) old->OnFocusLost();
}

int EventSystem::AddKeyListener(std::function<bool(const InputEvent&)> fn) {
    // Listeners are called in the order they were added. Reset leaves the id counter alone, so an
    // id from before it can't remove a newer listener.
    keyListeners_.emplace_back(++lastKeyId_, std::move(fn));
    return lastKeyId_;
}

void EventSystem::RemoveKeyListener(int id) {
    for (auto it = keyListeners_.begin(); it != keyListeners_.end(); ++it)
        if (it->first == id) {
            keyListeners_.erase(it);
            return;
        }
}

bool EventSystem::PointerDown(int pointerId) const {
    return pointers_.count(pointerId) > 0;
}

// Drops presses, drags and focus silently: no OnPointerUp, OnEndDrag or OnFocusLost is sent.
void EventSystem::Reset() {
    pointers_.clear();
    focus_ = nullptr;
    keyListeners_.clear();
}

}  // namespace engine
