#pragma once
// The store the battle screen reads and writes: the program's, unless a test or the screens
// chose another (SetScreenStore passes its choice on).

class DataService;

DataService& BattleStore();
void SetBattleStore(DataService* store);
