/*
 * Passes files between the program and the player through the web page, or through a replacement
 * set by SetFileExchange, which is asked first. A pick is answered later: PickFile stores the
 * callback under a new id and calls the page, the page writes the chosen bytes to one fixed path
 * in memory and calls back with that id, and the exported function reads the path and posts the
 * callback to the main thread. With neither a replacement nor a browser, offers and picks do
 * nothing.
 */
#include "engine/core/file_exchange.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <map>

#include "engine/core/file_io.h"
#include "engine/thread/main_thread.h"

namespace {

std::map<int, std::function<void(std::optional<std::string>)>>& Picking() {
    static std::map<int, std::function<void(std::optional<std::string>)>> picking;
    return picking;
}

// Where the page puts a picked file for the program to read (memory only, outside the data
// folder).
constexpr const char* kPickedPath = "/tmp/tavrosk-picked";

}  // namespace

// The page's side (web/pre.js): Module.tavroskOfferFile makes the download, and
// Module.tavroskPickFile opens the picker and answers through tavrosk_file_picked.
EM_JS(int, tavrosk_can_exchange_files, (),
      { return Module.tavroskOfferFile && Module.tavroskPickFile ? 1 : 0; });
// The slice copies the bytes, so the page does not depend on the C++ string, whose pointer need
// only hold during this call.
EM_JS(void, tavrosk_offer_file, (const char* name, const char* bytes, int size),
      { Module.tavroskOfferFile(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size)); });
EM_JS(void, tavrosk_pick_file, (int id, double maxBytes, const char* path), {
    var where = UTF8ToString(path);
    Module.tavroskPickFile(
        maxBytes, function(bytes) {
            // Stays 0 when no bytes came or the write threw. The program is called either way, so
            // the waiting callback still gets its answer.
            var ok = 0;
            if (bytes) {
                try {
                    FS.writeFile(where, bytes);
                    ok = 1;
                } catch (e) {
                    console.warn('tavrosk: the picked file could not be handed over: ' + e);
                }
            }
            Module['_tavrosk_file_picked'](id, ok);
        });
});

extern "C" EMSCRIPTEN_KEEPALIVE void tavrosk_file_picked(int id, int ok) {
    auto it = Picking().find(id);
    // An id is answered once: a repeated or unknown id finds no entry.
    if (it == Picking().end()) return;
    auto done = std::move(it->second);
    Picking().erase(it);
    std::optional<std::string> bytes;
    if (ok) {
        std::string error;
        bytes = engine::ReadWholeFile(kPickedPath, &error, SIZE_MAX);
        std::remove(kPickedPath);
    }
    engine::MainThread::Post([done, bytes] { done(bytes); });
}
#endif

namespace engine {

namespace {
std::optional<FileExchange>& Installed() {
    static std::optional<FileExchange> installed;
    return installed;
}
}  // namespace

bool CanExchangeFiles() {
    if (Installed()) return true;
#ifdef __EMSCRIPTEN__
    return tavrosk_can_exchange_files() != 0;
#else
    return false;
#endif
}

void OfferFile(const std::string& name, const std::string& bytes) {
    if (Installed()) {
        // Calling an empty std::function would throw, so a replacement without this half drops the
        // request.
        if (Installed()->offer) Installed()->offer(name, bytes);
        return;
    }
#ifdef __EMSCRIPTEN__
    tavrosk_offer_file(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
#endif
}

// NOLINTNEXTLINE(performance-unnecessary-value-param)
void PickFile(std::size_t maxBytes, std::function<void(std::optional<std::string> bytes)> done) {
    if (Installed()) {
        if (Installed()->pick) Installed()->pick(maxBytes, std::move(done));
        return;
    }
#ifdef __EMSCRIPTEN__
    static int next = 0;
    int id = ++next;
    Picking()[id] = [maxBytes, done = std::move(done)](std::optional<std::string> bytes) {
        // With maxBytes 10, a file of 10 bytes passes and one of 11 arrives as nothing.
        if (bytes && bytes->size() > maxBytes) bytes.reset();
        done(std::move(bytes));
    };
    tavrosk_pick_file(id, static_cast<double>(maxBytes), kPickedPath);
#else
    (void)maxBytes;
    (void)done;
#endif
}

void SetFileExchange(std::optional<FileExchange> exchange) {
    Installed() = std::move(exchange);
}

}  // namespace engine
