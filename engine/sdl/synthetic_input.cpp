/*
 * Each function fills a zeroed SDL_Event and hands it to SDL_PushEvent, which copies it into the
 * queue, so the program meets it in its ordinary event loop. Every event except quit carries the
 * id of the window that has the focus at that moment. Nothing is handled until the queue is next
 * polled, and a press and its release are separate calls that the caller has to pair.
 */
#include "engine/sdl/synthetic_input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::sdl {

namespace {
// Falls back to the window under the mouse when none has the keyboard, and to 0 when there is
// neither.
Uint32 WindowId() {
    SDL_Window* w = SDL_GetKeyboardFocus();
    if (!w) w = SDL_GetMouseFocus();
    return w ? SDL_GetWindowID(w) : 0;
}
}  // namespace

void PushMouseButton(float x, float y, bool down, int button) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = WindowId();
    e.button.which = 0;
    e.button.button = static_cast<Uint8>(button);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    // SDL2 takes whole mouse positions; lround moves halves away from zero, so 10.5 becomes 11.
    e.button.x = static_cast<Sint32>(std::lround(x));
    e.button.y = static_cast<Sint32>(std::lround(y));
    SDL_PushEvent(&e);
}

void PushMouseMotion(float x, float y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    // The relative motion and the button mask stay zero, so a receiver can rely on the position
    // alone.
    e.motion.windowID = WindowId();
    e.motion.x = static_cast<Sint32>(std::lround(x));
    e.motion.y = static_cast<Sint32>(std::lround(y));
    SDL_PushEvent(&e);
}

void PushWheel(float dx, float dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = WindowId();
    // The cast truncates: a step of 0.5 is 0 here and survives only in the precise fields.
    e.wheel.x = static_cast<Sint32>(dx);
    e.wheel.y = static_cast<Sint32>(dy);
    e.wheel.preciseX = dx;
    e.wheel.preciseY = dy;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&e);
}

void PushKey(SyntheticKey key, bool down, bool alt) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = WindowId();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_Keycode k = SDLK_a;
    switch (key) {
        case SyntheticKey::Escape:
            k = SDLK_ESCAPE;
            break;
        case SyntheticKey::Enter:
            k = SDLK_RETURN;
            break;
        case SyntheticKey::Backspace:
            k = SDLK_BACKSPACE;
            break;
        case SyntheticKey::Left:
            k = SDLK_LEFT;
            break;
        case SyntheticKey::F11:
            k = SDLK_F11;
            break;
        case SyntheticKey::A:
            k = SDLK_a;
            break;
    }
    e.key.keysym.sym = k;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
    e.key.keysym.mod = alt ? KMOD_LALT : KMOD_NONE;
    SDL_PushEvent(&e);
}

void PushTextInput(const std::string& utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = WindowId();
    // The last byte is held back because the zeroed event supplies the terminator there; longer
    // text is cut to fit.
    std::size_t n = std::min(utf8.size(), sizeof(e.text.text) - 1);
    std::memcpy(e.text.text, utf8.data(), n);
    SDL_PushEvent(&e);
}

void PushWindowExposed() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    e.window.windowID = WindowId();
    SDL_PushEvent(&e);
}

void PushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

}  // namespace engine::sdl
