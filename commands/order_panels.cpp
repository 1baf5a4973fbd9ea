/*
 * Opens a command dialog by its panel name, or shows the not-available toast and returns false, so
 * a caller can tell whether to close its own panel.
 */
#include "commands/order_panels.h"

#include "commands/show_command_result.h"
#include "engine/res/resources.h"
#include "framework/localization_manager.h"
#include "framework/ui/toast_mgr.h"
#include "framework/ui/ui_manager.h"

namespace commands {

bool ShowOrderPanel(const std::string& panelName, std::function<void(DialogScript*)> callBack,
                    const std::string& templateName) {
    const std::string path = templateName.empty() ? panelName : templateName;
    UIManager& ui = UIManager::GetInstance();
    // The template is looked for only when the name is not registered; a registered panel is shown
    // without that check.
    if (!ui.IsRegistered(panelName) && !engine::Resources::Exists("Panels/" + path)) {
        ShowNotAvailable();
        return false;
    }
    ui.ShowPanel<DialogScript>(panelName, path, E_UI_Layer::Top, std::move(callBack));
    return true;
}

void ShowNotAvailable() {
    ToastMgr::GetInstance().ShowToast(LocalizationManager::GetInstance().Text(kNotAvailableKey));
}

}  // namespace commands
