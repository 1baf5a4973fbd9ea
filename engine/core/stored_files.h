#pragma once
// Whether what the program wrote to its data folder is kept. A desktop's files are kept as they
// are written (WriteFileAtomically flushes them). In the browser the data folder lives in memory
// and the page writes it back to the browser's storage (IndexedDB), which can fail: the site's
// data cleared with the page open, the quota, an eviction.

#include <functional>

namespace engine {

// Asks for everything written so far to be stored now; `done` runs on the main thread, on a
// later frame in the browser, with whether it was stored. Elsewhere `done(true)` runs at once.
void StoreWrittenFiles(std::function<void(bool stored)> done);

}  // namespace engine
