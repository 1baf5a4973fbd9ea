#pragma once
// Pointer and keyboard dispatch. A press goes to the topmost object that takes touches under the
// pointer (in drawing order; objects with touches switched off, or inside a canvas group that
// lets touches through, are skipped; scroll views clip). Handlers are looked up from that
// object towards the root: the first component that takes an event type receives it.
// A click is a press and release over the same click handler without a drag; a drag starts
// once the pointer has moved the drag threshold (in screen pixels) and, when another object
// took the press, cancels its click.

#include <functional>
#include <map>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/object.h"

namespace engine {

class Component;

class EventSystem {
  public:
    void Process(const std::vector<InputEvent>& events);
    // The object that takes a touch at a canvas point, or null: the topmost object taking
    // touches there, unless a control smaller than `minTouchSize` lies near (see the source).
    GameObject* Raycast(Vec2 point) const;
    // Every control takes touches over at least this many canvas units each way, about its
    // centre, without being drawn larger (0: only over its own rectangle).
    float minTouchSize = 120;
    // The first component from `from` towards the root that handles `mask`.
    static Component* FindHandler(GameObject* from, unsigned mask);

    // In screen pixels; the start scene sets it from the screen density.
    float dragThreshold = 10;

    // Keyboard focus (an input field being edited).
    void SetFocus(Component* c);
    Component* Focus() const { return focus_.Get(); }

    // Listeners for keys nobody focused used (Escape, Enter...). Return true to stop others.
    int AddKeyListener(std::function<bool(const InputEvent&)> fn);
    void RemoveKeyListener(int id);

    // True while the pointer is down.
    bool PointerDown(int pointerId = 0) const;
    void Reset();

  private:
    struct PointerState {
        Vec2 pressPosition;
        Vec2 last;
        Ref<GameObject> hit;
        Ref<Component> press;  // took the press
        Ref<Component> click;  // candidate for the click
        Ref<Component> drag;   // candidate for the drag
        bool dragging = false;
        bool eligibleForClick = false;
    };
    void Down(const InputEvent& e);
    void Move(const InputEvent& e);
    void Up(const InputEvent& e);
    void Wheel(const InputEvent& e);
    void KeyOrText(const InputEvent& e);
    PointerEventData Data(const PointerState& s, Vec2 position) const;

    std::map<int, PointerState> pointers_;
    Ref<Component> focus_;
    std::vector<std::pair<int, std::function<bool(const InputEvent&)>>> keyListeners_;
    int lastKeyId_ = 0;
};

}  // namespace engine
