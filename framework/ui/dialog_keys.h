#pragma once
// The keyboard's part in dialogs, for players at a desktop: Escape does what the topmost
// dialog's close control does, and asks before leaving the game when no dialog is open; Enter
// presses the topmost dialog's OK button.

#include <functional>

#include "engine/core/input.h"

namespace engine {
class Button;
class EventSystem;
}  // namespace engine

namespace dialog_keys {

// The close control ("CloseButton", else "CancelButton", else "ContinueButton", the way back
// from the battle's pause) of the topmost open dialog, when that
// dialog has one. Dialogs with neither a close nor an OK control (toasts, fades, tips that close
// on a touch) are looked through; one with only an OK control stops the search, so Escape never
// reaches beneath a dialog that must be answered. A dialog on its way out keeps both keys until it
// has gone, so a quick second press reaches nothing beneath it.
engine::Button* EscapeTarget();
// "OKButton" of the topmost open dialog that has one, looked up the same way.
engine::Button* EnterTarget();

// Escape: presses the close control, or, with no dialog open, calls `askToLeave`. Enter: presses
// the OK button. Returns true when the key was used.
bool HandleKey(const engine::InputEvent& event, const std::function<void()>& askToLeave);

// Listens on the event system; Escape with no dialog asks with "CheckingDialog" and quits the
// application on OK (at once when no panel manager is set up). Returns the listener id.
int Install(engine::EventSystem& events);

// A screen with a way back of its own (the battle's pause dialog) takes Escape when no dialog is
// open, instead of the question to leave the game: the newest one set is asked first, and one
// that returns false (its screen not showing) passes Escape on. Returns a handle for ClearBack.
int SetBack(std::function<bool()> back);
void ClearBack(int handle);

}  // namespace dialog_keys
