// The hero action dialog's military and captive orders: each checks and acts through its rule
// (commands/rules/military.h, captives.h) and then opens the next dialog, takes the row off or
// shows the result. The orders the map screen asks for (114 to 116) are in
// action_dialog_defence.cpp.

#include "campaign/task_mgr.h"
#include "commands/action_dialog.h"
#include "commands/order_panels.h"
#include "commands/rules/captives.h"
#include "commands/rules/command_result.h"
#include "commands/rules/military.h"
#include "commands/show_command_result.h"
#include "commands/transfer_dialogs.h"
#include "data/data_service.h"
#include "engine/core/game_object.h"
#include "framework/call_native.h"
#include "framework/localization_manager.h"
#include "framework/ui/checking_dialog.h"
#include "framework/ui/panel_params.h"
#include "framework/ui/toast_mgr.h"
#include "framework/ui/ui_manager.h"

namespace {
std::string T(const std::string& key) {
    return LocalizationManager::GetInstance().Text(key);
}
}  // namespace

// The order is not carried out here: once the check passes, a sub-menu made from "MenuDialog"
// takes over for this hero. Its parameters are set before initData, so the menu already knows its
// hero and action type when it loads the city.
void ActionDialogScript::Change(int index) {
    const Hero* hero = RowHero(index);
    if (!hero) return;
    commands::CommandResult r = commands::CheckChange(*hero);
    if (r.refused()) return commands::ShowCommandResult(r);
    int heroId = hero->id, city = cityId;
    commands::ShowOrderPanel(
        "ChangeMenuDialog",
        [heroId, city](DialogScript* menu) {
            SetPanelParam(*menu, "heroId", heroId);
            SetPanelParam(*menu, "actionType", 4);
            menu->initData(city);
        },
        "MenuDialog");
}

// Only checks the order and opens the amount dialog; the change itself is made by
// ChangeDialogScript::OKOnClick. Until then the hero keeps his row, and the events sent from there
// take it off or have the list read again. A missing hero or city record ends the tap without a
// message.
void ActionDialogScript::Conscription(int index) {
    const Hero* hero = RowHero(index);
    auto city = dataService->GetCityDetial(cityId);
    if (!hero || !city) return;
    commands::CommandResult r = commands::CheckConscription(*city, *hero);
    if (r.refused()) return commands::ShowCommandResult(r);
    commands::OpenChangeDialog(102, *hero, cityId);
}

void ActionDialogScript::Allocation(int index) {
    const Hero* hero = RowHero(index);
    auto city = dataService->GetCityDetial(cityId);
    if (!hero || !city) return;
    commands::CommandResult r = commands::CheckAllocation(*city, *hero);
    if (r.refused()) return commands::ShowCommandResult(r);
    commands::OpenChangeDialog(103, *hero, cityId);
}

// The check takes the city and not the hero, so its answer does not depend on the row tapped;
// Unload checks the hero instead. Both lead to the same dialog, opened with 1 here and with 2
// there.
void ActionDialogScript::OnEquip(int index) {
    const Hero* hero = RowHero(index);
    if (!hero) return;
    commands::CommandResult r = commands::CheckEquip(*dataService, cityId);
    if (r.refused()) return commands::ShowCommandResult(r);
    commands::OpenEquipDialog(1, *hero, cityId);
}

void ActionDialogScript::Unload(int index) {
    const Hero* hero = RowHero(index);
    if (!hero) return;
    commands::CommandResult r = commands::CheckUnload(*hero);
    if (r.refused()) return commands::ShowCommandResult(r);
    commands::OpenEquipDialog(2, *hero, cityId);
}

// The destination is MoveCityId, which the opener has to set, not the dialog's own cityId.
void ActionDialogScript::Move(int index) {
    const Hero* hero = RowHero(index);
    if (!hero) return;
    Report(commands::Move(*dataService, hero->id, MoveCityId), index, true);
}

void ActionDialogScript::Transport(int index) {
    if (const Hero* hero = RowHero(index)) commands::OpenTransportDialog(*hero, cityId);
}

// The attacker is added to the battle record shared through TaskMgr, the same one
// ChangeDialogScript reads later to work out how long the march's food lasts.
void ActionDialogScript::Battle(int index) {
    const Hero* hero = RowHero(index);
    if (!hero) return;
    commands::CommandResult r = commands::AddAttacker(TaskMgr::GetInstance().battleData, *hero);
    if (r.refused()) return commands::ShowCommandResult(r);
    // NoteChosen takes the row by its index, so it must run while the row is still in the list.
    // `hero` points to the list's own data, hence the copy for RemoveHero: it keeps its values
    // while the row goes.
    NoteChosen(index);
    RemoveHero(Hero(*hero));
    ShowChosen();
}

void ActionDialogScript::Sescue(int index) {
    if (!RowHero(index)) return;
    // The question box can stay open longer than this list, so the callbacks hold handles and test
    // them instead of using a bare `this`.
    engine::Ref<ActionDialogScript> self(this);
    UIManager::GetInstance().ShowPanel<CheckingDialogScript>(
        "CheckingDialog", E_UI_Layer::Top, [self, index](CheckingDialogScript* check) {
            check->SetContent(T("str64"));
            engine::Ref<CheckingDialogScript> c(check);
            check->SetOKOnClickListener([self, c, index] {
                // The row first: a host may answer before this call returns.
                if (auto* d = self.Get()) {
                    d->heroIndex = index;
                    const Hero* caller = d->RowHero(index);
                    // 0 stands for a row that has gone in the meantime.
                    d->sescueHeroId = caller ? caller->id : 0;
                }
                CallNative::ShowReward();
                if (auto* box = c.Get()) box->Close();
            });
            check->SetCancelOnClickListener([c] {
                if (auto* box = c.Get()) box->Close();
            });
        });
}

void ActionDialogScript::OnSescure() {
    // The caller is looked for by the row noted and then by his id, so a list that changed in
    // the meantime never uses up the wrong hero.
    std::optional<int> heroId;
    int index = heroIndex;
    // Example: id 7 was noted at row 3, and a row above it has gone since. Row 3 now shows another
    // id, so the search runs and finds 7 at row 2. If he is no longer listed, index stays -1 and
    // heroId stays empty.
    if (const Hero* hero = RowHero(index); !hero || hero->id != sescueHeroId) {
        index = -1;
        for (size_t i = 0; i < heroDetials.size(); ++i)
            if (heroDetials[i].hero.id == sescueHeroId) index = static_cast<int>(i);
    }
    if (const Hero* hero = RowHero(index)) heroId = hero->id;
    commands::CommandResult r = commands::GrantRelief(*dataService, cityId, heroId);
    if (heroId) {
        // A set heroId means RowHero accepted this index, so the erase stays inside the list.
        heroDetials.erase(heroDetials.begin() + index);
        RefreshData(index);
    }
    heroIndex = -1;
    sescueHeroId = 0;
    commands::ShowCommandResult(r);
}

// No hero is used up: the noted caller is forgotten and his row stays.
void ActionDialogScript::OnSescureFail() {
    heroIndex = -1;
    sescueHeroId = 0;
    commands::ShowCommandResult(commands::ReliefRefused());
}

// Nothing happens to the captive yet. His id goes along to a further hero list, where the player
// picks who acts on him; ActionDrop needs both.
void ActionDialogScript::Drop(int index) {
    const Hero* captive = RowHero(index);
    if (!captive) return;
    int captiveId = captive->id, city = cityId;
    commands::ShowOrderPanel("ActionDialog", [captiveId, city](DialogScript* d) {
        SetPanelParam(*d, "ActionType", 11);
        SetPanelParam(*d, "dropHeroId", captiveId);
        d->initData(city);
    });
}

// The row's hero acts and dropHero, set by the opener, is the target; without a target the tap
// does nothing. The row taken off is that of the acting hero.
void ActionDialogScript::ActionDrop(int index) {
    const Hero* hero = RowHero(index);
    if (!hero || !dropHero) return;
    Report(commands::ActionDrop(*dataService, hero->id, dropHero->id), index, true);
}

// Here, as in Kill, the row is the captive himself: no acting hero is passed, and a done order
// takes the captive off the list.
void ActionDialogScript::Exile(int index) {
    const Hero* captive = RowHero(index);
    if (!captive) return;
    Report(commands::Exile(*dataService, captive->id), index, true);
}

void ActionDialogScript::Kill(int index) {
    const Hero* captive = RowHero(index);
    if (!captive) return;
    Report(commands::Kill(*dataService, captive->id), index, true);
}
