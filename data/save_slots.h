#pragma once
// Save slots. Slot n (n >= 2) is the King row with id n plus the snapshot file "history_<n>.json"
// in the data folder; slot 1 is the running campaign itself (King row 1) and is never a save
// target.
//
// Saving writes the snapshot through a temporary file that is flushed and renamed over the slot's
// file (and the folder flushed), so a crash never leaves half a slot. Loading reads and checks the
// whole snapshot before anything is dropped and replaces the campaign tables and the running
// campaign's row in one transaction: a missing, truncated or malformed file, or a failing
// statement, leaves the running campaign exactly as it was.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

#include "data/records.h"

class DataService;

// A snapshot that cannot be loaded; the message says why (for standard error, not the player).
class SnapshotError : public std::runtime_error {
  public:
    explicit SnapshotError(const std::string& what) : std::runtime_error(what) {}
};

// What a save or a load tells the player: a toast by text key (`toastKey`, fetched when shown)
// or, for the game's fixed texts, the text itself (`toastText`).
struct SlotOutcome {
    bool done = false;
    std::string toastKey;
    std::string toastText;
};

namespace save_slots {

constexpr int kRunningSlot = 1;
// The slot the game writes itself once each month's turn has committed (above any slot a
// layout numbers); the load list shows it first, and it is never the target of a manual save.
constexpr int kAutosaveSlot = 99;
// Larger files are refused unread: a whole campaign is a few hundred kilobytes.
constexpr std::size_t kMaxSnapshotBytes = 32u * 1024u * 1024u;

// Fixed texts of the game.
inline constexpr const char* kInvalidSlot = "无效存档～";  // no row for the slot
inline constexpr const char* kUnreadableSlot =
    "存档无法读取～";                                     // the slot's file is missing or damaged
inline constexpr const char* kSaveFailed = "存档失败～";  // the file could not be written

// "history_" + slot + ".json".
std::string SlotFileName(int slot);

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

// Loading a slot: WriteHistoryTable(king), then king becomes the running campaign (id 1, its
// path still naming the slot's file), all in one transaction. On failure the store is as it was
// and the outcome carries kUnreadableSlot; `loaded` receives the new running row when done.
SlotOutcome LoadSlot(DataService& store, const King& king, King* loaded = nullptr);

}  // namespace save_slots
