#pragma once
// What the player sees when something fails during play that no screen handles (a database that
// cannot be read or written, a full disk): a dialog on top saying the step was not completed and
// why, in the player's language. The file's path and the technical words go to standard error
// only. Closing it leaves the player on the screen below, which still works.

#include <string>

namespace fault_dialog {

inline constexpr const char* kPanelName = "FaultDialog";

// Writes the fault to standard error and shows it; a second fault while the dialog is open
// replaces its text instead of stacking dialogs.
void Show(const std::string& what);

// The text key of the cause `what` names: the plain causes the store gives (db::PlainCause: "the
// disk is full", "the file is damaged", ...) each have one; anything else is "faultOther".
std::string CauseKey(const std::string& what);

}  // namespace fault_dialog
