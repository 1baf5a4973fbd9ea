// The orders the map screen asks the hero action dialog for: the defenders of an attacked city
// (114), a new ruler (115) and a city's chief (116).

#include "campaign/task_mgr.h"
#include "commands/action_dialog.h"
#include "commands/battle_start.h"
#include "commands/rules/military.h"
#include "commands/rules/personnel.h"
#include "commands/show_command_result.h"
#include "data/data_service.h"
#include "framework/event_center.h"
#include "framework/ui/toast_mgr.h"
#include "framework/ui/ui_manager.h"

void ActionDialogScript::DeffBattle(int index) {
    const Hero* hero = RowHero(index);
    if (!hero) return;
    commands::CommandResult r = commands::AddDefender(battleHeroIds, *hero);
    if (r.done()) NoteChosen(index);
    Report(r, index, true);
    ShowChosen();
}

void ActionDialogScript::DeffBattleOK() {
    if (!actionTask) return;
    ActionTask task = *actionTask;
    BattleData battle = battleData;
    // A city with nobody left in it to choose cannot be defended: its battle is fought without
    // defenders, instead of leaving the player in front of an empty list he cannot close.
    if (battleHeroIds.empty() && heroDetials.empty() && Count == 0) {
        UIManager::GetInstance().HidePanel(Owner()->Name());
        commands::StartBattle(task, battle);
        return;
    }
    commands::CommandResult r = commands::StartDefence(*dataService, task, battle, battleHeroIds);
    if (r.refused()) return commands::ShowCommandResult(r);
    actionTask = task;
    battleData = battle;
    UIManager::GetInstance().HidePanel(Owner()->Name());
    commands::StartBattle(task, battle);
}

void ActionDialogScript::ChangeLeader(int index) {
    const Hero* hero = RowHero(index);
    if (!hero || !actionTask) return;
    commands::CommandResult r = commands::ChangeLeader(*dataService, hero->id, *actionTask);
    if (r.refused()) return commands::ShowCommandResult(r);
    actionTask.reset();
    // The map goes on with what is pending once the player has read the tip.
    int city = r.refreshCity;
    TipFace face{r.heroImgid, r.heroName};
    ToastMgr::GetInstance().ShowTipFace(face, "", commands::ResultText(r), [city] {
        EventCenter::GetInstance().EventTrigger(events::GAME_REFRESH, city);
        EventCenter::GetInstance().EventTrigger(events::RefreshFight);
        UIManager::GetInstance().HidePanel("ActionDetialDialog");
    });
    Close();
}

void ActionDialogScript::Chief(int index) {
    const Hero* hero = RowHero(index);
    if (!hero) return;
    commands::CommandResult r = commands::Chief(*dataService, hero->id, cityId);
    if (r.done()) Close();
    commands::ShowCommandResult(r);
}
