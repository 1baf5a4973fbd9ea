#include "framework/ui/dialog_keys.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/event_system.h"
#include "engine/core/game_object.h"
#include "engine/ui/controls.h"
#include "framework/localization_manager.h"
#include "framework/ui/checking_dialog.h"
#include "framework/ui/ui_manager.h"

namespace dialog_keys {
namespace {

struct Back {
    int handle;
    std::function<bool()> back;
};
std::vector<Back>& Backs() {
    static std::vector<Back> backs;
    return backs;
}

// Finds a button by object name, but only if a player could press it now: active in the scene and
// interactable. A disabled OK button therefore counts as absent.
engine::Button* ActiveButton(engine::GameObject* root, const char* name) {
    for (auto* button : root->GetComponentsInChildren<engine::Button>()) {
        engine::GameObject* owner = button->Owner();
        if (owner && owner->Name() == name && owner->ActiveInHierarchy() &&
            button->IsInteractable())
            return button;
    }
    return nullptr;
}

enum class Want { Close, Ok };

// Walks the open dialogs from the topmost down.
engine::Button* Target(Want want, bool* anyDialog) {
    if (anyDialog) *anyDialog = false;
    auto& ui = UIManager::GetInstance();
    for (E_UI_Layer layer :
         {E_UI_Layer::System, E_UI_Layer::Top, E_UI_Layer::Mid, E_UI_Layer::Bot}) {
        engine::GameObject* father = ui.GetLayerFather(layer);
        if (!father) continue;
        auto children = father->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            engine::GameObject* panel = *it;
            if (!panel->ActiveInHierarchy()) continue;
            // A panel that is no dialog can still stand over one with its own close control
            // (the name keyboard over the hero form): Escape is its, not the form's.
            auto* script = panel->GetComponent<BasePanel>();
            if (!script) continue;
            // A dialog on its way out keeps the keys until it has gone: a second Escape pressed
            // quickly must not reach the screen beneath and ask to leave the game.
            if (auto* dialog = panel->GetComponent<DialogScript>(); dialog && dialog->IsClosing()) {
                if (anyDialog) *anyDialog = true;
                return nullptr;
            }
            engine::Button* close = ActiveButton(panel, "CloseButton");
            if (!close) close = ActiveButton(panel, "CancelButton");
            if (!close) close = ActiveButton(panel, "ContinueButton");  // the battle's pause
            engine::Button* ok = ActiveButton(panel, "OKButton");
            if (!close && !ok) continue;  // a toast, a fade or a tip: look beneath it
            if (anyDialog) *anyDialog = true;
            return want == Want::Close ? close : ok;
        }
    }
    return nullptr;
}

}  // namespace

engine::Button* EscapeTarget() {
    return Target(Want::Close, nullptr);
}
engine::Button* EnterTarget() {
    return Target(Want::Ok, nullptr);
}

bool HandleKey(const engine::InputEvent& event, const std::function<void()>& askToLeave) {
    if (event.type != engine::InputEvent::KeyDown) return false;
    if (event.key == engine::Key::Enter) {
        engine::Button* ok = EnterTarget();
        // Without an OK button Enter is reported as unused, unlike Escape, which is always
        // reported as used.
        if (!ok) return false;
        ok->Press();
        return true;
    }
    if (event.key != engine::Key::Escape) return false;
    // Separates the two reasons for a null result: an open dialog without a close control, or no
    // dialog at all.
    bool anyDialog = false;
    engine::Button* close = Target(Want::Close, &anyDialog);
    if (close) {
        close->Press();
        return true;
    }
    if (anyDialog) return true;  // a dialog that must be answered keeps Escape
    if (askToLeave) askToLeave();
    return true;
}

int SetBack(std::function<bool()> back) {
    static int next = 0;
    Backs().push_back({++next, std::move(back)});
    return next;
}

void ClearBack(int handle) {
    auto& backs = Backs();
    backs.erase(std::remove_if(backs.begin(), backs.end(),
                               [handle](const Back& b) { return b.handle == handle; }),
                backs.end());
}

int Install(engine::EventSystem& events) {
    return events.AddKeyListener([](const engine::InputEvent& e) {
        return HandleKey(e, [] {
            auto backs = Backs();  // a copy: one may clear itself
            for (auto it = backs.rbegin(); it != backs.rend(); ++it)
                if (it->back()) return;
            if (!UIManager::GetInstance().Canvas()) {  // no panels yet (a bare title screen)
                engine::Application::Quit();
                return;
            }
            UIManager::GetInstance().ShowPanel<CheckingDialogScript>(
                "CheckingDialog", E_UI_Layer::System, [](CheckingDialogScript* dialog) {
                    dialog->SetContent(LocalizationManager::GetInstance().Text("quitgame"));
                    dialog->SetOKOnClickListener([dialog] {
                        dialog->Close();
                        engine::Application::Quit();
                    });
                    dialog->SetCancelOnClickListener([dialog] { dialog->Close(); });
                });
        });
    });
}

}  // namespace dialog_keys
