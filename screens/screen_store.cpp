#include "screens/screen_store.h"

#include "battle/screen/battle_store.h"
#include "commands/rules/command_store.h"

DataService& ScreenStore() {
    return CommandStore();
}

void SetScreenStore(DataService* store) {
    SetCommandStore(store);
    SetBattleStore(store);  // the battle screen uses the same store
}
