/*
 * Holds, without owning it, an atomic pointer to a substitute store; while null, callers get the
 * singleton.
 */
#include "commands/rules/command_store.h"

#include <atomic>

#include "data/data_service.h"

namespace {
std::atomic<DataService*> chosen{nullptr};
}

DataService& CommandStore() {
    if (DataService* s = chosen.load()) return *s;
    return DataService::GetInstance();
}

void SetCommandStore(DataService* store) {
    chosen.store(store);
}
