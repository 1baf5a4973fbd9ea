/*
 * Fills two tables that the UI relies on. The component factory learns which type, base and
 * callable methods stand behind each script name, and the panel catalogue learns which template
 * each panel or item uses, the script on its root and the controls that must be found in it. A new
 * panel script therefore usually needs an entry in both, with the same script name.
 */
#include "framework/ui/ui_components.h"

#include "engine/core/component_factory.h"
#include "framework/ui/action_detial_dialog.h"
#include "framework/ui/back_dialog.h"
#include "framework/ui/base_panel.h"
#include "framework/ui/checking_dialog.h"
#include "framework/ui/dialog_script.h"
#include "framework/ui/fad_out.h"
#include "framework/ui/panel_catalogue.h"
#include "framework/ui/toast_mgr.h"
#include "framework/ui_root.h"

void RegisterUiComponents() {
    engine::RegisterEngineComponents();
    RegisterFrameworkComponents();
    auto& f = engine::ComponentFactory::Instance();
    // Each base is registered ahead of the scripts that extend it: BasePanel, then DialogScript,
    // then the dialogs.
    f.Register<BasePanel>("BasePanel");
    f.Register<DialogScript>("DialogScript")
        .Extends<BasePanel>()
        .Method("Open", &DialogScript::Open)
        .Method("Close", &DialogScript::Close);
    f.Register<CheckingDialogScript>("CheckingDialogScript").Extends<DialogScript>();
    f.Register<ActionDetialDialogScript>("ActionDetialDialogScript").Extends<DialogScript>();
    f.Register<BackDialogScript>("BackDialogScript")
        .Extends<DialogScript>()
        .Method("TurnOnClick", &BackDialogScript::TurnOnClick)
        .Method("BackOnClick", &BackDialogScript::BackOnClick)
        .Method("CloseOnClick", &BackDialogScript::CloseOnClick);
    f.Register<FadOutScript>("FadOutScript").Extends<BasePanel>();
    // No Extends here: ToastScript derives straight from engine::Component, as toasts come from
    // the pool and are not panels of UIManager.
    f.Register<ToastScript>("ToastScript");

    using K = ControlKind;
    // Add replaces an entry that has the same template path, so calling this function again does
    // not double the table.
    PanelCatalogue::Add({"CheckingDialog",
                         "Panels/CheckingDialog",
                         "CheckingDialogScript",
                         {{"OKButton", K::Button},
                          {"CancelButton", K::Button},
                          {"ContentText", K::Text},
                          {"TitleText", K::Text},
                          {"TitleBg", K::Image}}});
    // Control names are matched as text, so spellings such as "ivHeand" and "IvHendBg" have to
    // stay the same in the template and here.
    PanelCatalogue::Add({"ActionDetialDialog",
                         "Panels/ActionDetialDialog",
                         "ActionDetialDialogScript",
                         {{"ActionDetialDialog", K::Button},
                          {"ivHeand", K::Image},
                          {"IvHendBg", K::Image},
                          {"Name", K::Text},
                          {"Content", K::Text},
                          {"Content2", K::Text}}});
    PanelCatalogue::Add({"FadOut", "Panels/FadOut", "FadOutScript", {{"FadOut", K::Animator}}});
    // With an empty list Missing has no control to report for this template.
    PanelCatalogue::Add({"BackDialog", "Panels/BackDialog", "BackDialogScript", {}});
    // The path repeats ToastMgr::kToastPrefab; the two have to change together.
    PanelCatalogue::Add({"Toast", "Prefabs/Toast", "ToastScript", {{"MsgText", K::Text}}});
    // Icon captions, built into other layouts under an icon (framework/localization_text.h).
    PanelCatalogue::Add({"IconCaption", "Prefabs/IconCaption", "Text", {}});
    PanelCatalogue::Add({"IconCaptionInk", "Prefabs/IconCaptionInk", "Text", {}});
}
