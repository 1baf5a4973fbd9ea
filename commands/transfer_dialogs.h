#pragma once
// Opening the amount, transport, map and equipment dialogs. Each is a panel on layer Top, opened
// by name through UIManager; a caller that does not know the dialog's type hands it what it
// needs as panel parameters (framework/ui/panel_params.h) in the show callback, then calls
// initData(city) on it (a DialogScript):
//
//   "ChangeDialog"     "heroId", "type" (100 buy food ... 104 march food, commands::ChangeType;
//                      gives the type's title too), then initData(city)
//   "TransportDialog"  "heroId", then initData(city)
//   "MapDialog"        "ActionType" (commands::MapPurpose), "heroId" where the purpose needs
//                      the hero (enemy information), then set cityId or call initData(city).
//                      The march (2) takes its attackers and food from
//                      TaskMgr::GetInstance().battleData; the transport (5) is opened by the
//                      transport dialog itself.
//   "EquipDialog"      "ActionType" (1 fit, 2 remove), "heroId", then initData(city): the rows
//                      are the city's stock (fit) or the hero's two pieces (remove), unless the
//                      opener gives its own lists with initData(equipIds, equipCount).
//
// What follows a choice on the map that belongs to other dialogs: a chosen own city of a move
// opens "ActionDialog" with the parameters "ActionType" 14 and "MoveCityId" and initData(the
// map's city); enemy hero information opens "EnemyActionDialog" (template "ActionDialog") with
// "ActionType" 24 and initData(the chosen city); enemy city information opens "CityInfoDialog"
// with initData(the chosen city). The dialogs raise "ActionDialogRemoveHero" (a Hero),
// "ActionDialogRefresh", "MenuDialogClose" and "GAME_REFRESH" (a city id) as the orders need.

#include "data/records.h"

namespace commands {

// The typed forms of the above.
void OpenChangeDialog(int type, const Hero& hero, int cityId);
void OpenTransportDialog(const Hero& hero, int cityId);
void OpenMapDialog(int purpose, int cityId, const Hero* hero);
void OpenEquipDialog(int action, const Hero& hero, int cityId);

}  // namespace commands
