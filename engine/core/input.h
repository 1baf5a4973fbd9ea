#pragma once
// Input as the backends deliver it, in canvas units, and what pointer handlers receive.

#include <cstdint>
#include <string>

#include "engine/core/math.h"

namespace engine {

class GameObject;

enum class Key : int {
    Unknown = 0,
    Escape,
    Enter,
    Backspace,
    Delete,
    Tab,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    Space,
    F1,
};

struct InputEvent {
    enum Type {
        PointerDown,
        PointerMove,
        PointerUp,
        Wheel,
        KeyDown,
        KeyUp,
        TextInput
    } type = PointerMove;
    Vec2 position;      // pointer events and the wheel: where the pointer is
    int pointerId = 0;  // several fingers; the mouse is 0
    Vec2 wheel;  // wheel: the amount in wheel steps (scroll views multiply by their sensitivity);
                 // positive y turned away from the user (shows what lies above)
    Key key = Key::Unknown;
    std::string text;  // text input: UTF-8

    static InputEvent Down(Vec2 p, int id = 0) {
        InputEvent e;
        e.type = PointerDown;
        e.position = p;
        e.pointerId = id;
        return e;
    }
    static InputEvent Move(Vec2 p, int id = 0) {
        InputEvent e;
        e.type = PointerMove;
        e.position = p;
        e.pointerId = id;
        return e;
    }
    static InputEvent Up(Vec2 p, int id = 0) {
        InputEvent e;
        e.type = PointerUp;
        e.position = p;
        e.pointerId = id;
        return e;
    }
    static InputEvent Scroll(Vec2 p, Vec2 amount) {
        InputEvent e;
        e.type = Wheel;
        e.position = p;
        e.wheel = amount;
        return e;
    }
    static InputEvent Press(Key k) {
        InputEvent e;
        e.type = KeyDown;
        e.key = k;
        return e;
    }
    static InputEvent Release(Key k) {
        InputEvent e;
        e.type = KeyUp;
        e.key = k;
        return e;
    }
    static InputEvent Text(std::string t) {
        InputEvent e;
        e.type = TextInput;
        e.text = std::move(t);
        return e;
    }
};

// Which pointer events a component handles (a bit set).
enum PointerEventMask : unsigned {
    kPointerNone = 0,
    kPointerDown = 1u << 0,
    kPointerUp = 1u << 1,
    kPointerClick = 1u << 2,
    kPointerBeginDrag = 1u << 3,
    kPointerDrag = 1u << 4,
    kPointerEndDrag = 1u << 5,
    kPointerScroll = 1u << 6,
    kPointerDragAll = kPointerBeginDrag | kPointerDrag | kPointerEndDrag,
};

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;  // canvas units
    Vec2 pressPosition;
    Vec2 delta;  // movement since the last event of this pointer
    Vec2 scrollDelta;
    bool dragging = false;
    GameObject* hit = nullptr;    // topmost object that takes touches under the pointer
    GameObject* press = nullptr;  // object whose handler received the press
    bool used = false;            // set by a handler to stop further handling
};

}  // namespace engine
