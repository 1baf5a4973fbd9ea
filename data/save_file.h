#pragma once
// A save as one file the player keeps outside the game (a download in the browser) and brings
// back, in another browser or on another phone: the slot's row and its snapshot, under a first
// line that names the format, its version and the digest of everything after that line.
//
//   tavrosk-save 1 fnv1a64:0123456789abcdef
//   {"id":2,"kingid":1,...}            the slot's row (its id and path are not used on import)
//   {"heroes":[...],...,"digest":"..."} the snapshot, as the slot's file holds it
//
// A file is read whole and checked before anything in the store changes.

#include <cstddef>
#include <optional>
#include <string>

#include "data/records.h"
#include "data/save_slots.h"

class DataService;

namespace save_file {

inline constexpr int kVersion = 1;
// The first line's first word.
inline constexpr const char* kMagic = "tavrosk-save";
inline constexpr const char* kExtension = ".tavrosk";
// A file is a snapshot and a row: anything larger than the largest snapshot is no save.
inline constexpr std::size_t kMaxBytes = save_slots::kMaxSnapshotBytes + std::size_t{64} * 1024;

// A save read from a file and checked: the row and the snapshot's text as it stands.
struct SaveFile {
    King row;
    std::string snapshotText;
};

// The file for slot `slot` (1: the running campaign as it is now); nothing when the slot is
// empty or its snapshot cannot be read.
std::optional<std::string> FileOf(DataService& store, int slot);

// The file's name: the game, the slot ("campaign" for the running one, "autosave", "slot2"),
// the campaign's year and month: "tavrosk-slot2-180-01.tavrosk".
std::string FileName(const King& row, int slot);

// Reads and checks a file: its first line (magic, version, digest), the row (a record with a
// ruler) and the snapshot (ReadSnapshot, with that ruler among its heroes). Throws SnapshotError
// saying what is wrong: too large, a SQLite database or any other file that is not a save, a
// format version this game does not read, a digest that does not match, a row or snapshot that
// does not hold.
SaveFile ReadFile(const std::string& bytes);

}  // namespace save_file
