#include "framework/ui/ui_components.h"

#include "engine/core/component_factory.h"
#include "framework/ui/action_detial_dialog.h"
#include "framework/ui/back_dialog.h"
#include "framework/ui/base_panel.h"
#include "framework/ui/checking_dialog.h"
#include "framework/ui/dialog_script.h"
#include "framework/ui/fad_out.h"
#include "framework/ui/toast_mgr.h"
#include "framework/ui_root.h"

void RegisterUiComponents() {
    engine::RegisterEngineComponents();
    RegisterFrameworkComponents();
    auto& f = engine::ComponentFactory::Instance();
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
    f.Register<ToastScript>("ToastScript");
}
