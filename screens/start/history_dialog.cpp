#include "screens/start/history_dialog.h"

#include "data/data_service.h"
#include "data/save_slots.h"
#include "engine/core/stored_files.h"
#include "engine/thread/main_thread.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/hero_image_utils.h"
#include "framework/localization_manager.h"
#include "framework/ui/toast_mgr.h"
#include "screens/screen_store.h"
#include "screens/start/characters.h"
#include "screens/start/click_sound.h"
#include "screens/start/start_rules.h"

void HistoryDialogScript::Start() {
    SetText("TitleText",
            LocalizationManager::GetInstance().Text(model == kLoad ? "slotLoad" : "slotSave"));
    initData();
    Open();
}

void HistoryDialogScript::initData() {
    // The autosave row and the running campaign's row are marked by a vertical caption beside
    // them instead of a number: the running campaign is no save the player made.
    const std::string autoNumber = "Number" + std::to_string(save_slots::kAutosaveSlot);
    auto vertical = [](const std::string& key) {
        std::string mark, word = LocalizationManager::GetInstance().Text(key);
        for (const std::string& c : characters::Split(word)) mark += (mark.empty() ? "" : "\n") + c;
        return mark;
    };
    auto* autoMark = FindControl<engine::Text>(autoNumber);
    if (autoMark) SetText(autoNumber, vertical("autosave"));
    const std::string runningNumber = "Number" + std::to_string(save_slots::kRunningSlot);
    if (auto* running = FindControl<engine::Text>(runningNumber)) {
        SetText(runningNumber, vertical("runningCampaign"));
        if (autoMark) running->fontSize = autoMark->fontSize;
    }
    for (const King& row : ScreenStore().GetKings()) {
        const std::string n = std::to_string(row.id);
        // Rows beyond the layout's slots have no controls; they are not shown.
        if (auto* head = FindControl<engine::Image>("Head" + n)) {
            HeroImageUtils::GetInstance().SetSprite(head, row.imgid);
            head->color = engine::Color::White();  // an empty slot's frame shows no picture
        }
        if (FindControl<engine::Text>("Text" + n))
            SetText("Text" + n, start_rules::SlotCaption(row));
    }
}

void HistoryDialogScript::BtnOnClick(int level) {
    if (IsClosing()) return;
    if (model == kSave) Save(level);
    if (action) {
        auto listener = action;
        engine::MainThread::Post([listener, level] { listener(level); });
    }
}

void HistoryDialogScript::Save(int level) {
    SlotOutcome out = save_slots::Save(ScreenStore(), level);
    auto toast = [](const SlotOutcome& o) {
        if (!o.toastKey.empty())
            ToastMgr::GetInstance().ShowToast(LocalizationManager::GetInstance().Text(o.toastKey));
    };
    if (!out.done) {
        toast(out);
        return;
    }
    initData();
    // Saved is said once the slot is kept (in the browser, once its storage has it); a store
    // that refuses it says the save failed (and the page tells the player why).
    engine::StoreWrittenFiles([out, toast](bool stored) {
        toast(stored ? out : SlotOutcome{false, save_slots::kSaveFailed});
    });
}

void HistoryDialogScript::OnClick(const std::string& btnName) {
    if (btnName == "CloseButton") {
        PlayClick();
        Close();
    } else if (btnName.rfind("Slot", 0) == 0) {
        PlayClick();
    }
}
