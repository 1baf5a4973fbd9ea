#include "engine/core/stored_files.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <map>

#include "engine/thread/main_thread.h"

namespace {
std::map<int, std::function<void(bool)>>& Waiting() {
    static std::map<int, std::function<void(bool)>> waiting;
    return waiting;
}
}  // namespace

// The page's writer (web/pre.js) answers through tavrosk_files_stored; a page without one keeps
// nothing beyond memory.
EM_JS(void, tavrosk_store_files, (int id), {
    if (Module.tavroskPersist)
        Module.tavroskPersist(function(ok) { Module['_tavrosk_files_stored'](id, ok ? 1 : 0); });
    else
        Module['_tavrosk_files_stored'](id, 0);
});

extern "C" EMSCRIPTEN_KEEPALIVE void tavrosk_files_stored(int id, int stored) {
    auto it = Waiting().find(id);
    if (it == Waiting().end()) return;
    auto done = std::move(it->second);
    Waiting().erase(it);
    engine::MainThread::Post([done, stored] { done(stored != 0); });
}
#endif

namespace engine {

// The web build keeps `done` until the browser has stored the files; here it is called at once.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void StoreWrittenFiles(std::function<void(bool stored)> done) {
#ifdef __EMSCRIPTEN__
    static int next = 0;
    int id = ++next;
    Waiting()[id] = std::move(done);
    tavrosk_store_files(id);
#else
    done(true);
#endif
}

}  // namespace engine
