/*
 * Picks the form in which a command's outcome reaches the player, then raises the refresh event
 * after the message.
 */
#include "commands/show_command_result.h"

#include "framework/event_center.h"
#include "framework/localization_manager.h"
#include "framework/ui/toast_mgr.h"

namespace commands {

std::string ResultText(const CommandResult& result) {
    if (!result.textKey.empty()) return LocalizationManager::GetInstance().Text(result.textKey);
    return result.text;
}

void ShowCommandResult(const CommandResult& result) {
    std::string text = ResultText(result);
    // A refused result falls to the toast branch even with its tip flag set, and an empty text
    // shows no toast.
    if (result.done() && result.tip) {
        TipFace face;
        face.imgid = result.heroImgid;
        face.name = result.heroName;
        ToastMgr::GetInstance().ShowTipFace(face, "", text, nullptr);
    } else if (!text.empty()) {
        ToastMgr::GetInstance().ShowToast(text);
    }
    if (result.done() && result.refreshCity != 0)
        EventCenter::GetInstance().EventTrigger(events::GAME_REFRESH, result.refreshCity);
}

}  // namespace commands
