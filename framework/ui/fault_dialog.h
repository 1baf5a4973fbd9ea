#pragma once
// What the player sees when something fails during play that no screen handles (a database that
// cannot be read or written, a full disk): a dialog on top with the cause in plain words. Closing
// it leaves the player on the screen below, which still works; the failed step changed nothing
// (its transaction was rolled back).

#include <string>

namespace fault_dialog {

inline constexpr const char* kPanelName = "FaultDialog";

// Writes the fault to standard error and shows it; a second fault while the dialog is open
// replaces its text instead of stacking dialogs.
void Show(const std::string& what);

}  // namespace fault_dialog
