#pragma once
// The store the screens read and write: the program's one store, unless a test gives its own.

class DataService;

DataService& ScreenStore();
// Null: back to DataService::GetInstance().
void SetScreenStore(DataService* store);
