#pragma once
// The store the commands and their dialogs read and write: the program's one store, unless a
// test gives its own. The screens use the same one (screens/screen_store.h).

class DataService;

DataService& CommandStore();
// Null: back to DataService::GetInstance().
void SetCommandStore(DataService* store);
