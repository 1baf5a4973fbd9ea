#pragma once
// The store the screens read and write: the program's one store, unless a test gives its own.
// It is the commands' store (commands/rules/command_store.h), so a map screen and the command
// dialogs over it always see the same records.

class DataService;

DataService& ScreenStore();
// Null: back to DataService::GetInstance().
void SetScreenStore(DataService* store);
