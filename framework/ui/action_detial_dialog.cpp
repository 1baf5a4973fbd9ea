/*
 * Shows a tip in one of two layouts and closes it on a tap. Created() wires the button and Start()
 * opens the dialog. The two SetData overloads fill the layouts.
 */
#include "framework/ui/action_detial_dialog.h"

#include "engine/core/game_object.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "framework/hero_image_utils.h"
#include "framework/localization_manager.h"
#include "framework/ui/ui_manager.h"

void ActionDetialDialogScript::Created() {
    // The listener holds a reference, not a bare pointer, so a click after the dialog is gone does
    // nothing.
    engine::Ref<ActionDetialDialogScript> self(this);
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.AddListener([self] {
            if (auto* d = self.Get()) d->Tapped();
        });
}

void ActionDetialDialogScript::Start() {
    Open();
}

void ActionDetialDialogScript::SetData(int imgid, const std::string& name,
                                       const std::string& content) {
    if (auto* head = GetControl<engine::Image>("ivHeand"))
        HeroImageUtils::GetInstance().SetSprite(head, imgid);
    // Both overloads set the same four switches, so either may follow the other without leaving
    // the previous layout's texts on show.
    SetControlActive("IvHendBg", true);
    SetControlActive("Name", true);
    SetControlActive("Content", true);
    SetControlActive("Content2", false);
    SetText("Name", LocalizationManager::GetInstance().Format("speakerName", {name}));
    SetText("Content", content);
}

void ActionDetialDialogScript::SetData(const std::string& content) {
    SetControlActive("IvHendBg", false);
    SetControlActive("Name", false);
    SetControlActive("Content", false);
    SetControlActive("Content2", true);
    SetText("Content2", content);
}

void ActionDetialDialogScript::Tapped() {
    // A close action replaces the default entirely, so it has to hide the panel itself. Neither
    // branch calls Close() here.
    if (closeAction)
        closeAction();
    else
        UIManager::GetInstance().HidePanel("ActionDetialDialog");
}
