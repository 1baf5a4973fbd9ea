#pragma once
// Save slots. Slot n (n >= 2) is the King row with id n plus the snapshot file its path names in
// the data folder, "history_<n>.json" or "history_<n>.b.json"; slot 1 is the running campaign
// itself (King row 1) and is never a save target.
//
// Saving writes the whole snapshot under the one of the two names the slot's row does not use,
// flushed, and then commits the row naming it: a crash at any point leaves the row naming a whole
// file, the old save or the new one. Tidy, at start, drops what a crash left over. Loading reads
// and checks the whole snapshot before anything is dropped and replaces the campaign tables and the
// running campaign's row in one transaction: a missing, truncated or malformed file, or a failing
// statement, leaves the running campaign exactly as it was.

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "data/records.h"

class DataService;

// A snapshot that cannot be loaded; the message says why (for standard error, not the player).
class SnapshotError : public std::runtime_error {
  public:
    explicit SnapshotError(const std::string& what) : std::runtime_error(what) {}
};

// What a save or a load tells the player: a toast by text key (`toastKey`, fetched when shown;
// empty for none).
struct SlotOutcome {
    bool done = false;
    std::string toastKey;
};

namespace save_slots {

constexpr int kRunningSlot = 1;
// The slot the game writes itself once each month's turn has committed (above any slot a
// layout numbers); the load list shows it first, and it is never the target of a manual save.
constexpr int kAutosaveSlot = 99;
// Larger files are refused unread: a whole campaign is a few hundred kilobytes.
constexpr std::size_t kMaxSnapshotBytes = std::size_t{32} * 1024 * 1024;

// Text keys of the toasts a save or a load can end with.
inline constexpr const char* kInvalidSlot = "slotInvalid";        // no row for the slot
inline constexpr const char* kUnreadableSlot = "slotUnreadable";  // its file is missing or damaged
inline constexpr const char* kSaveFailed = "saveFailed";          // the file could not be written
inline constexpr const char* kImported = "slotImported";          // a save file went into a slot

// FNV-1a over 64 bits of `text`, written "fnv1a64:" and 16 hex digits: any changed byte changes
// it, and the chance that random damage keeps it is negligible.
std::string TextDigest(std::string_view text);

// "history_" + slot + ".json", and the other name a slot's saves alternate with.
std::string SlotFileName(int slot);
std::string AlternateSlotFileName(int slot);

// Removes what an interrupted save left in the data folder: temporary files, the snapshot a slot's
// row no longer names, and the files earlier versions set aside (an old save set aside and never
// put back is put back). Run at start, before any save.
void Tidy(DataService& store);

// Tests: called with the name of each step of a save as it is reached ("before-write",
// "file-written", "row-written", "committed", "done").
void SetProbe(std::function<void(const char* point)> probe);

// Every hero, city, city equipment row, pending task, the equipment catalogue and the newest
// chronicle entries (at most 100, newest first).
History TakeSnapshot(DataService& store);
std::string SnapshotText(const History& snapshot);

// Reads a whole snapshot and checks it: a JSON object with the six lists (and, in files written
// since, the digest of the text before it, which must match), every record an object
// whose values fit its columns, positive ids without repeats, at least one hero and one city, and
// (when `rulerId` is given and not 0) that hero among the heroes. Throws SnapshotError.
History ReadSnapshot(const std::string& text, std::optional<int> rulerId = std::nullopt);

// Replaces the campaign tables with `snapshot` (already read and checked), in one transaction;
// every row keeps the id it was saved with.
void ApplySnapshot(DataService& store, const History& snapshot);

// Saving into slot `slot`: refused for slot 1 ("str245"); otherwise the snapshot file and the
// slot's row (a copy of the running campaign's with id = slot and path = the file's name),
// together: "str244" when done. A file or a row that cannot be written gives kSaveFailed and
// leaves the slot's previous file and row exactly as they were.
// The autosave slot is refused ("autosavelocked") like slot 1.
SlotOutcome Save(DataService& store, int slot);
// Writes the autosave slot exactly as Save writes a slot (file and row together).
SlotOutcome Autosave(DataService& store);

// Replaces City, CityEquip, ActionTask, MessageTask, Message, Hero and Equip with the snapshot
// named by king.path (a plain file name of the data folder). MessageTask ends empty; King,
// HeroCustom and Plan are not touched. Every row keeps the id it was saved with. Throws
// SnapshotError, before anything changes, when the file is missing, unreadable or malformed.
void WriteHistoryTable(DataService& store, const King& king);

// Puts a save brought from elsewhere (a file, already read and checked) into slot `slot`: the
// snapshot text as it stands and `row` as the slot's row, written as Save writes a slot (and
// failing the same way). Refused for slot 1 and the autosave slot; kImported when done.
SlotOutcome Import(DataService& store, int slot, const King& row, const std::string& snapshotText);

// The snapshot text of a saved slot's row, read and checked; nothing (and the reason on standard
// error) when its file is missing or damaged.
std::optional<std::string> SlotText(const King& king);

// A slot as it was before a save into it: its row and its snapshot's text (none for an empty
// slot). Restore puts it back when the save is not to stay (the browser's storage refused it),
// and drops the file that save wrote.
struct SlotBackup {
    int slot = 0;
    std::optional<King> row;
    std::optional<std::string> text;
};
SlotBackup Backup(DataService& store, int slot);
void Restore(DataService& store, const SlotBackup& backup);

// Loading a slot: WriteHistoryTable(king), then king becomes the running campaign (id 1, its
// path still naming the slot's file), all in one transaction. On failure the store is as it was
// and the outcome carries kUnreadableSlot; `loaded` receives the new running row when done.
SlotOutcome LoadSlot(DataService& store, const King& king, King* loaded = nullptr);

}  // namespace save_slots
