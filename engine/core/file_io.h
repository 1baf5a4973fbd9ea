#pragma once
// Whole-file reads and atomic writes. Both fail the same way: the call returns nothing (or
// false) and, when `error` is given, puts there what failed, naming the file and the system's
// reason ("cannot open /a/b.json: No such file or directory"). Neither throws.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What ReadWholeFile reads at most unless told otherwise.
inline constexpr std::size_t kMaxReadBytes = std::size_t{64} * 1024 * 1024;

// The file's bytes, as they are. Only a regular file (or a link to one) is read, and only when
// it holds at most `maxBytes`: a device, a pipe or a folder in its place, or a larger file, is
// refused unread, so nothing can make a read endless or exhaust memory.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error = nullptr,
                                         std::size_t maxBytes = kMaxReadBytes);

// Writes `contents` to a new temporary file beside `path`, flushes it to disk and renames it
// over `path` (then flushes the folder), so a reader sees the old file or the new one, never a
// part. On failure the old file is untouched and no temporary file is left.
bool WriteFileAtomically(const std::string& path, std::string_view contents,
                         std::string* error = nullptr);

// Renames `from` (a file already flushed) over `to` and flushes the folder, so the rename
// survives a power cut.
bool RenameDurably(const std::string& from, const std::string& to, std::string* error = nullptr);

}  // namespace engine
