// A save slot's snapshot, read and checked as a load reads it, then stored as a load stores it.
// What is accepted must store without an error and read back from the store as it was read.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "data/data_service.h"
#include "data/save_slots.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

template <class R>
std::string ById(std::vector<R> rows) {
    std::sort(rows.begin(), rows.end(), [](const R& a, const R& b) { return a.id < b.id; });
    return db::ListToJson(rows).dump();
}

DataService& Store() {
    static auto store = std::make_unique<DataService>(":memory:");
    return *store;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    Refused<SnapshotError>([&] {
        History h = save_slots::ReadSnapshot(text);
        FUZZ_CHECK(!h.heroes.empty() && !h.cities.empty());
        // What the writer makes of it reads back the same.
        std::string written = save_slots::SnapshotText(h);
        FUZZ_CHECK(save_slots::SnapshotText(save_slots::ReadSnapshot(written)) == written);
        // And the store takes it whole.
        DataService& store = Store();
        save_slots::ApplySnapshot(store, h);
        FUZZ_CHECK(ById(store.GetHeros()) == ById(h.heroes));
        FUZZ_CHECK(ById(store.GetCity()) == ById(h.cities));
        FUZZ_CHECK(ById(store.GetCityEquips()) == ById(h.cityEquips));
        FUZZ_CHECK(ById(store.GetActionTask()) == ById(h.actionTasks));
        FUZZ_CHECK(ById(store.GetEquips()) == ById(h.equips));
        FUZZ_CHECK(!store.GetMessageTask());
    });
    return 0;
}
