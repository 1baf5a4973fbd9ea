/*
 * Serves the store set through one shared atomic pointer, or the DataService instance while none
 * is set.
 */
#include "battle/screen/battle_store.h"

#include <atomic>

#include "data/data_service.h"

namespace {
std::atomic<DataService*> chosen{nullptr};
}

DataService& BattleStore() {
    if (DataService* s = chosen.load()) return *s;
    return DataService::GetInstance();
}

void SetBattleStore(DataService* store) {
    chosen.store(store);
}
