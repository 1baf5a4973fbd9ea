/*
 * Shows the save slots as rows, saves to or picks one of them, and moves saves in and out as
 * files. Start fills the rows through initData, and a successful save or import calls it again so
 * that the rows follow the store. Save and PutImported take the same path: back up the slot,
 * change the store, redraw, then wait for the storage's answer and restore the backup if it
 * refused. The callbacks hold the dialog by engine::Ref and test it before use, while the restore
 * and the toast run even when the dialog is gone.
 */
#include "screens/start/history_dialog.h"

#include <cstdlib>
#include <iostream>

#include "data/data_service.h"
#include "data/save_slots.h"
#include "engine/core/file_exchange.h"
#include "engine/core/stored_files.h"
#include "engine/thread/main_thread.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/hero_image_utils.h"
#include "framework/localization_manager.h"
#include "framework/ui/checking_dialog.h"
#include "framework/ui/toast_mgr.h"
#include "framework/ui/ui_manager.h"
#include "screens/screen_store.h"
#include "screens/start/characters.h"
#include "screens/start/click_sound.h"
#include "screens/start/start_rules.h"

namespace {

// The slots a row of the layout shows, top to bottom.
constexpr int kSlots[] = {save_slots::kAutosaveSlot, 1, 2, 3, 4, 5, 6};

void Toast(const std::string& key) {
    if (!key.empty())
        ToastMgr::GetInstance().ShowToast(LocalizationManager::GetInstance().Text(key));
}

}  // namespace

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
    // Puts a line break between characters, not bytes: a word of three characters becomes three
    // lines. The first one gets no break because mark is still empty then.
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
        // Gives both captions the same size; without an autosave caption the running campaign's
        // keeps the size from the layout.
        if (autoMark) running->fontSize = autoMark->fontSize;
    }
    // A slot that has no row (again: a save the storage refused is taken back) shows the
    // layout's empty caption and no portrait; one that can be exchanged shows its file buttons.
    const bool files = engine::CanExchangeFiles();
    // This pass resets empty rows and sets the file buttons; the loop over the stored kings after
    // it writes the used rows.
    for (int slot : kSlots) {
        const std::string n = std::to_string(slot);
        auto* caption = FindControl<engine::Text>("Text" + n);
        if (!caption) continue;
        // The caption is remembered on the first run only, before anything is written to the
        // label, so it is still the layout's text. Read later, it could be the caption of a save
        // that has since been taken back.
        auto known = emptyCaptions_.find(slot);
        if (known == emptyCaptions_.end())
            known = emptyCaptions_.emplace(slot, caption->GetText()).first;
        const bool used = ScreenStore().GetKing(slot).has_value();
        if (!used) {
            SetText("Text" + n, known->second);
            if (auto* head = FindControl<engine::Image>("Head" + n))
                head->color = engine::Color{1, 1, 1, 0};
        }
        // An empty slot has nothing to export but can still receive a file, so only the export
        // button depends on `used`.
        if (engine::GameObject* exp = Owner()->FindDeep("Export" + n))
            exp->SetActive(files && used);
        if (engine::GameObject* imp = Owner()->FindDeep("Import" + n)) imp->SetActive(files);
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
    // In save mode the slot is written before the listener is posted, and the listener is posted
    // even if the save failed.
    if (model == kSave) Save(level);
    if (action) {
        // The posted call owns a copy of the listener, so it does not depend on this dialog still
        // existing when the main thread runs it.
        auto listener = action;
        engine::MainThread::Post([listener, level] { listener(level); });
    }
}

void HistoryDialogScript::Save(int level) {
    // Has to come before the write: Restore needs what the slot held until now.
    save_slots::SlotBackup backup = save_slots::Backup(ScreenStore(), level);
    SlotOutcome out = save_slots::Save(ScreenStore(), level);
    auto toast = [](const SlotOutcome& o) {
        if (!o.toastKey.empty())
            ToastMgr::GetInstance().ShowToast(LocalizationManager::GetInstance().Text(o.toastKey));
    };
    if (!out.done) {
        toast(out);
        return;
    }
    // Redraws from the store at once, without waiting for the storage; a refusal redraws a second
    // time below.
    initData();
    // Saved is said once the slot is kept (in the browser, once its storage has it); a store
    // that refuses it says the save failed (and the page tells the player why), and the slot is
    // put back as it was, as the storage still has it.
    engine::Ref<HistoryDialogScript> self(this);
    engine::StoreWrittenFiles([self, backup, out, toast](bool stored) {
        if (!stored) {
            save_slots::Restore(ScreenStore(), backup);
            if (auto* d = self.Get()) d->initData();
        }
        toast(stored ? out : SlotOutcome{false, save_slots::kSaveFailed});
    });
}

void HistoryDialogScript::Export(int slot) {
    std::optional<King> row = ScreenStore().GetKing(slot);
    // An empty slot and a row whose file cannot be built end in the same message. `file` is only
    // filled when `row` is, so both can be dereferenced after the test.
    std::optional<std::string> file = row ? save_file::FileOf(ScreenStore(), slot) : std::nullopt;
    if (!file) {
        Toast(save_slots::kUnreadableSlot);
        return;
    }
    engine::OfferFile(save_file::FileName(*row, slot), *file);
    Toast("slotExported");
}

void HistoryDialogScript::Import(int slot) {
    engine::Ref<HistoryDialogScript> self(this);
    // The pick is answered in a callback, and the dialog may be closing or gone by then, in which
    // case the file is dropped. The file is read before the player is asked anything, so an
    // unreadable one never leads to the overwrite question, and an empty slot is filled without
    // asking.
    engine::PickFile(save_file::kMaxBytes, [self, slot](std::optional<std::string> bytes) {
        auto* dialog = self.Get();
        if (!dialog || dialog->IsClosing()) return;
        std::optional<save_file::SaveFile> file;
        if (!bytes) {
            std::cerr << "tavrosk: the picked file could not be read or is too large\n";
        } else {
            try {
                // A file that is no save is reported by an exception; catching it leaves `file`
                // empty, so it ends in the same toast as a failed pick.
                file = save_file::ReadFile(*bytes);
            } catch (const SnapshotError& e) {
                std::cerr << "tavrosk: the picked file is no save: " << e.what() << "\n";
            }
        }
        if (!file) {
            Toast(save_slots::kUnreadableSlot);
            return;
        }
        if (!ScreenStore().GetKing(slot)) {
            dialog->PutImported(slot, *file);
            return;
        }
        // Copied for the confirm dialog, whose answer comes after this callback has returned and
        // its local `file` is gone.
        save_file::SaveFile picked = *file;
        UIManager::GetInstance().ShowPanel<CheckingDialogScript>(
            "CheckingDialog", E_UI_Layer::Top, [self, slot, picked](CheckingDialogScript* ask) {
                engine::Ref<CheckingDialogScript> a(ask);
                ask->SetContent(LocalizationManager::GetInstance().Format("slotImportOverwrite",
                                                                          {std::to_string(slot)}));
                // Either dialog may have been destroyed before the tap, so each is tested on its
                // own; the import goes ahead only while the slot list exists.
                ask->SetOKOnClickListener([a, self, slot, picked] {
                    if (auto* c = a.Get()) c->Close();
                    if (auto* d = self.Get()) d->PutImported(slot, picked);
                });
                ask->SetCancelOnClickListener([a] {
                    if (auto* c = a.Get()) c->Close();
                });
            });
    });
}

void HistoryDialogScript::PutImported(int slot, const save_file::SaveFile& file) {
    save_slots::SlotBackup backup = save_slots::Backup(ScreenStore(), slot);
    SlotOutcome out = save_slots::Import(ScreenStore(), slot, file.row, file.snapshotText);
    if (!out.done) {
        Toast(out.toastKey);
        return;
    }
    initData();
    engine::Ref<HistoryDialogScript> self(this);
    // `file` is the caller's object, so the delayed callback takes only the backup and the
    // outcome, both by value.
    engine::StoreWrittenFiles([self, backup, out](bool stored) {
        if (!stored) {
            save_slots::Restore(ScreenStore(), backup);
            if (auto* d = self.Get()) d->initData();
        }
        Toast(stored ? out.toastKey : save_slots::kSaveFailed);
    });
}

void HistoryDialogScript::OnClick(const std::string& btnName) {
    if (btnName == "CloseButton") {
        PlayClick();
        Close();
    } else if (btnName.rfind("Slot", 0) == 0) {
        PlayClick();
    } else if (IsClosing()) {
        return;
    } else if (btnName.rfind("Export", 0) == 0) {
        PlayClick();
        // The number follows the six letters of the prefix: "Export3" gives "3", so slot 3.
        // "Import" has the same length.
        Export(std::atoi(btnName.c_str() + 6));
    } else if (btnName.rfind("Import", 0) == 0) {
        PlayClick();
        Import(std::atoi(btnName.c_str() + 6));
    }
}
