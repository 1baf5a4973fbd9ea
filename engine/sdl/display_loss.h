#pragma once
// The window system's connection breaking under the program (the X server ended, the session
// closed). Xlib's own answer is exit() from inside the failed call: the program's static objects
// are then torn down, the window among them, and closing a window on a dead connection waits
// for ever. Instead the program ends here, at once: the hook given (the store's last words) runs,
// one line goes to standard error, and the process ends with kExitDisplayLost without running
// anything else that could touch the display.

#include <functional>

namespace engine::sdl {

constexpr int kExitDisplayLost = 1;

// Installs the guard for the connection SDL opened (X11 only; elsewhere nothing to do). The hook
// runs on the thread whose call found the connection broken.
void GuardDisplayLoss(std::function<void()> beforeExit);

}  // namespace engine::sdl
