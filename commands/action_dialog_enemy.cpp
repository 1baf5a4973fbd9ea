// The hero action dialog's orders against enemy heroes: the four schemes open the enemy hero
// list (commands/enemy_dialog.h) for the chosen hero; investigation opens its sub-menu.

#include "commands/action_dialog.h"
#include "commands/enemy_dialog.h"
#include "commands/order_panels.h"
#include "framework/ui/panel_params.h"
#include "framework/ui/ui_manager.h"

void ActionDialogScript::Discord(int index, int type) {
    const Hero* hero = RowHero(index);
    if (!hero) return;
    Hero actor = *hero;
    int city = cityId;
    UIManager::GetInstance().ShowPanel<EnemyDialogScript>(
        "EnemyDialog", E_UI_Layer::Top, [actor, type, city](EnemyDialogScript* list) {
            list->hero = actor;
            list->ActionType = type;
            list->initData(city);
        });
}

void ActionDialogScript::Investigate(int index) {
    const Hero* hero = RowHero(index);
    if (!hero) return;
    int heroId = hero->id, city = cityId;
    commands::ShowOrderPanel(
        "InveMenuDialog",
        [heroId, city](DialogScript* menu) {
            SetPanelParam(*menu, "heroId", heroId);
            SetPanelParam(*menu, "actionType", 6);
            menu->initData(city);
        },
        "MenuDialog");
}
