#pragma once
// Files the player hands to the program or takes from it, outside its data folder. In the
// browser the page offers a file as a download and asks for one through its file picker; a
// desktop build has neither (its player has the data folder), and a screen shows the controls
// for them only where CanExchangeFiles() says they work.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// What carries the files, for a platform without one of its own (tests).
struct FileExchange {
    std::function<void(const std::string& name, const std::string& bytes)> offer;
    std::function<void(std::size_t maxBytes,
                       std::function<void(std::optional<std::string> bytes)> done)>
        pick;
};

// Whether files can be offered and picked here.
bool CanExchangeFiles();

// Offers `bytes` to the player as a file named `name` (the browser's download).
void OfferFile(const std::string& name, const std::string& bytes);

// Asks the player for a file. `done` runs on the main thread, on a later frame, with its bytes,
// or with nothing when it could not be read or holds more than `maxBytes` (refused unread). A
// player who cancels the picker gets no call.
void PickFile(std::size_t maxBytes, std::function<void(std::optional<std::string> bytes)> done);

// Puts `exchange` in place of the platform's own (nothing: the platform's own again).
void SetFileExchange(std::optional<FileExchange> exchange);

}  // namespace engine
