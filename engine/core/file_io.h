#pragma once
// Whole-file reads and atomic writes. Both fail the same way: the call returns nothing (or
// false) and, when `error` is given, puts there what failed, naming the file and the system's
// reason ("cannot open /a/b.json: No such file or directory"). Neither throws.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The file's bytes, as they are.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error = nullptr);

// Writes `contents` to a new temporary file beside `path`, flushes it to disk and renames it
// over `path` (then flushes the folder), so a reader sees the old file or the new one, never a
// part. On failure the old file is untouched and no temporary file is left.
bool WriteFileAtomically(const std::string& path, std::string_view contents,
                         std::string* error = nullptr);

// Renames `from` (a file already flushed) over `to` and flushes the folder, so the rename
// survives a power cut.
bool RenameDurably(const std::string& from, const std::string& to, std::string* error = nullptr);

}  // namespace engine
