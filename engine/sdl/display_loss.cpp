/*
 * Keeps the hook in a function-local static, because Xlib hands its error handler nothing but the
 * display.
 */
#include "engine/sdl/display_loss.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

#include "engine/core/application.h"

#if !defined(__EMSCRIPTEN__) && __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#define TAVROSK_HAS_X11 1
#endif

namespace engine::sdl {

namespace {

std::function<void()>& Hook() {
    static std::function<void()> hook;
    return hook;
}

#ifdef TAVROSK_HAS_X11
int OnIoError(Display*) {
    Application::Quit();  // worker tasks that look stop early
    std::fputs("tavrosk: the connection to the display was lost; the game ends\n", stderr);
    if (auto& hook = Hook()) {
        try {
            hook();
        } catch (...) {  // the process ends either way
        }
    }
    // _exit does not flush stdio buffers, so this must come first.
    std::fflush(stderr);
    // The handler must not return: Xlib would then call exit() itself.
    _exit(kExitDisplayLost);
}
#endif

}  // namespace

void GuardDisplayLoss(std::function<void()> beforeExit) {
    // Stored before the handler is installed, so the handler finds it from the start.
    Hook() = std::move(beforeExit);
#ifdef TAVROSK_HAS_X11
    XSetIOErrorHandler(OnIoError);
#endif
}

}  // namespace engine::sdl
