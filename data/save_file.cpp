/*
 * Turns a save slot into one portable text, and such a text back into a checked row and snapshot.
 * Writing joins the row and the snapshot first, because the first line carries a digest of both.
 * Reading runs the other way: size and leading bytes, version, digest, row, and last the snapshot,
 * whose check needs the ruler taken from the row. Reading works on the bytes alone and changes no
 * store.
 */
#include "data/save_file.h"

#include <cstdio>
#include <string_view>

#include "data/data_service.h"
#include "db/json_form.h"

namespace save_file {

namespace {

// The explicit length keeps the closing NUL, which a view built from the bare literal would drop.
constexpr std::string_view kSqliteHeader{"SQLite format 3\0", 16};

std::string FirstLine(const std::string& rest) {
    return std::string(kMagic) + " " + std::to_string(kVersion) + " " +
           save_slots::TextDigest(rest);
}

}  // namespace

std::optional<std::string> FileOf(DataService& store, int slot) {
    std::optional<King> row = store.GetKing(slot);
    if (!row) return std::nullopt;
    std::optional<std::string> snapshot;
    if (slot == save_slots::kRunningSlot)
        snapshot = save_slots::SnapshotText(save_slots::TakeSnapshot(store));
    else
        snapshot = save_slots::SlotText(*row);
    if (!snapshot) return std::nullopt;
    row->path.reset();  // a name in this data folder means nothing in another
    // The dump has no indentation and escapes line breaks inside texts, so the row stays on one
    // line and ReadFile can split at the first newline.
    std::string rest = db::ToJson(*row).dump(-1, ' ', true) + "\n" + *snapshot;
    return FirstLine(rest) + "\n" + rest;
}

std::string FileName(const King& row, int slot) {
    std::string which = slot == save_slots::kRunningSlot    ? "campaign"
                        : slot == save_slots::kAutosaveSlot ? "autosave"
                                                            : "slot" + std::to_string(slot);
    char month[8];
    std::snprintf(month, sizeof month, "%02d", row.month);
    return "tavrosk-" + which + "-" + std::to_string(row.year) + "-" + month + kExtension;
}

SaveFile ReadFile(const std::string& bytes) {
    if (bytes.empty()) throw SnapshotError("save file: empty");
    if (bytes.size() > kMaxBytes) throw SnapshotError("save file: too large");
    if (std::string_view(bytes).substr(0, kSqliteHeader.size()) == kSqliteHeader)
        throw SnapshotError("save file: a SQLite database, not a save of this game");
    const std::string magic = std::string(kMagic) + " ";
    if (bytes.compare(0, magic.size(), magic) != 0)
        throw SnapshotError("save file: not a save of this game");
    size_t lineEnd = bytes.find('\n');
    if (lineEnd == std::string::npos)
        throw SnapshotError("save file: truncated after its first line");
    // "<magic> <version> <digest>"
    std::string head = bytes.substr(magic.size(), lineEnd - magic.size());
    size_t space = head.find(' ');
    std::string version = head.substr(0, space);
    // At most six digits keep std::stoi within int; leading zeros pass, so "000001" reads as 1.
    if (version.empty() || version.size() > 6 ||
        version.find_first_not_of("0123456789") != std::string::npos)
        throw SnapshotError("save file: no format version");
    if (std::stoi(version) != kVersion)
        throw SnapshotError("save file: format version " + version + ", this game reads " +
                            std::to_string(kVersion));
    std::string rest = bytes.substr(lineEnd + 1);
    // With no space after the version, head.substr(0, npos) above took the whole line, so the
    // missing digest is caught here.
    if (space == std::string::npos || head.substr(space + 1) != save_slots::TextDigest(rest))
        throw SnapshotError("save file: the content does not match its digest (damaged)");

    size_t rowEnd = rest.find('\n');
    if (rowEnd == std::string::npos) throw SnapshotError("save file: no snapshot after the row");
    db::Json rowJson = db::Json::parse(rest.substr(0, rowEnd), nullptr, false);
    if (rowJson.is_discarded() || !rowJson.is_object())
        throw SnapshotError("save file: the row is not a record");
    SaveFile file;
    try {
        file.row = db::FromJson<King>(rowJson);
    } catch (const db::JsonError& e) {
        throw SnapshotError(std::string("save file: the row: ") + e.what());
    }
    // ReadSnapshot skips its ruler check for id 0, so a row without a ruler has to be refused
    // before it.
    if (file.row.kingid <= 0) throw SnapshotError("save file: the row names no ruler");
    file.row.path.reset();
    file.snapshotText = rest.substr(rowEnd + 1);
    // Called only for its exceptions; the text is kept byte for byte because its own closing
    // digest covers it.
    save_slots::ReadSnapshot(file.snapshotText, file.row.kingid);
    return file;
}

}  // namespace save_file
