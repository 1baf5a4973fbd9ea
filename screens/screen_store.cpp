/*
 * Returns the override held in an atomic pointer, or the shared instance when none is set.
 */
#include "screens/screen_store.h"

#include <atomic>

#include "data/data_service.h"

namespace {
std::atomic<DataService*> chosen{nullptr};
}

DataService& ScreenStore() {
    if (DataService* s = chosen.load()) return *s;
    return DataService::GetInstance();
}

void SetScreenStore(DataService* store) {
    chosen.store(store);
}
