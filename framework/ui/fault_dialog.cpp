#include "framework/ui/fault_dialog.h"

#include <cstdio>

#include "engine/core/object.h"
#include "framework/localization_manager.h"
#include "framework/ui/checking_dialog.h"
#include "framework/ui/ui_manager.h"

namespace fault_dialog {

std::string CauseKey(const std::string& what) {
    // The store's plain causes, as db::PlainCause words them (a test holds the two together).
    struct Cause {
        const char* words;
        const char* key;
    };
    static const Cause causes[] = {
        {"the disk is full", "faultDiskFull"},
        {"the file is damaged", "faultDamaged"},
        {"the file cannot be opened", "faultCannotOpen"},  // before: its words name permission
        {"permission denied", "faultNoWrite"},
        {"the disk could not be read or written", "faultDiskError"},
        {"the file is in use by another program", "faultBusy"},
        {"out of memory", "faultNoMemory"},
        {"No space left on device", "faultDiskFull"},
    };
    for (const Cause& c : causes)
        if (what.find(c.words) != std::string::npos) return c.key;
    return "faultOther";
}

void Show(const std::string& what) {
    std::fprintf(stderr, "tavrosk: %s\n", what.c_str());
    const LocalizationManager& texts = LocalizationManager::GetInstance();
    std::string title = texts.Text("faultTitle");
    std::string body = texts.Text("faultText") + "\n" + texts.Text(CauseKey(what));
    // Its own panel built from the confirmation dialog's template, so it never takes over a
    // confirmation the player has open.
    UIManager::GetInstance().ShowPanel<CheckingDialogScript>(
        kPanelName, "CheckingDialog", E_UI_Layer::System,
        [title, body](CheckingDialogScript* dialog) {
            engine::Ref<CheckingDialogScript> d(dialog);
            dialog->SetTitle(title);
            dialog->SetContent(body);
            auto close = [d] {
                if (auto* c = d.Get()) c->Close();
            };
            dialog->SetOKOnClickListener(close);
            dialog->SetCancelOnClickListener(close);
        });
}

}  // namespace fault_dialog
