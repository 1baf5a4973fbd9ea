#pragma once
// Puts input into SDL's event queue as if the window system had sent it: for tests of the input
// mapping and for scripted demonstrations. Positions are in window points.

#include <string>

namespace engine::sdl {

enum class SyntheticKey { Escape, Enter, Backspace, Left, F11, A };

void PushMouseButton(float x, float y, bool down, int button = 1);
void PushMouseMotion(float x, float y);
void PushWheel(float dx, float dy);
void PushKey(SyntheticKey key, bool down, bool alt = false);
void PushTextInput(const std::string& utf8);
void PushQuit();
// The window was uncovered and has to be painted again.
void PushWindowExposed();

}  // namespace engine::sdl
