/*
 * Lets the player pick one level: a tap counts only when a listener is set and the dialog has
 * finished opening. After a choice the close button is ignored too.
 */
#include "screens/start/lv_select_dialog.h"

#include "engine/thread/main_thread.h"
#include "screens/start/click_sound.h"

void LvSelectDialogScript::Start() {
    Open();
}

void LvSelectDialogScript::BtnOnClick(int level) {
    if (!action || !open_ || chosen_ || IsClosing()) return;
    chosen_ = true;
    auto listener = action;
    engine::MainThread::Post([listener, level] { listener(level); });
}

void LvSelectDialogScript::OnClick(const std::string& btnName) {
    if (btnName == "CloseButton" && !chosen_) {
        PlayClick();
        Close();
    }
}
