#pragma once
// Opening the dialog of the next step of an order by its panel name. The command dialogs come
// from several folders of the game; where a dialog's template is not in the game (yet), the
// player gets the toast that the order is not available instead of nothing.

#include <functional>
#include <string>

#include "framework/ui/base_panel.h"
#include "framework/ui/dialog_script.h"

namespace commands {

// Shows `panelName` (built from "Panels/" + `templateName`, default the same name) on the Top
// layer; `callBack` receives it as a DialogScript. False, with the toast, when there is no such
// template.
bool ShowOrderPanel(const std::string& panelName, std::function<void(DialogScript*)> callBack,
                    const std::string& templateName = "");

// The toast of an order that is not in the game yet.
void ShowNotAvailable();

}  // namespace commands
