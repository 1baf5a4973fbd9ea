#include "data/save_slots.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "data/data_folder.h"
#include "data/data_service.h"
#include "data/sql_builder_helper.h"
#include "db/table.h"
#include "engine/core/file_io.h"

namespace save_slots {

std::string TextDigest(std::string_view text) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return std::string("fnv1a64:") + hex;
}

namespace {

// The six lists of a snapshot, in the order they are written.
constexpr const char* kKeys[] = {"heroes",      "cities", "cityEquips",
                                 "actionTasks", "equips", "messages"};
constexpr const char* kDigestKey = "digest";

// Checks the digest that closes a snapshot's text. A text without one (written before digests)
// passes; one whose digest is damaged, misplaced or wrong is refused.
void CheckDigest(const std::string& text, const db::Json& doc) {
    static const std::string marker = std::string(",\"") + kDigestKey + "\":\"";
    size_t at = text.rfind(marker);
    bool hasKey = doc.contains(kDigestKey);
    if (!hasKey && at == std::string::npos) return;
    size_t valueStart = at == std::string::npos ? 0 : at + marker.size();
    size_t valueEnd = text.find('"', valueStart);
    if (!hasKey || at == std::string::npos || valueEnd == std::string::npos ||
        text.compare(valueEnd, std::string::npos, "\"}") != 0 || !doc[kDigestKey].is_string() ||
        doc[kDigestKey].get<std::string>() != text.substr(valueStart, valueEnd - valueStart))
        throw SnapshotError("snapshot: the digest is damaged");
    if (TextDigest(std::string_view(text).substr(0, at)) != doc[kDigestKey].get<std::string>())
        throw SnapshotError("snapshot: the content does not match its digest (changed on disk)");
}

// One record as a JSON object with its keys in column order.
template <class R>
std::string RecordText(const R& r) {
    std::string out = "{";
    bool first = true;
    for (const auto& f : R::Fields().fields) {
        if (!first) out += ",";
        first = false;
        out += db::Json(f.name).dump() + ":";
        if (auto* im = std::get_if<typename db::Field<R>::IntMember>(&f.member)) {
            out += std::to_string(r.*(*im));
        } else {
            const auto& text = r.*(std::get<typename db::Field<R>::TextMember>(f.member));
            out += text ? db::Json(*text).dump(-1, ' ', true) : "null";
        }
    }
    return out + "}";
}

// A snapshot is three levels deep (object, lists, records); anything far deeper is not one, and
// refusing it unparsed keeps a hostile file from exhausting the stack.
constexpr int kMaxDepth = 16;

// Counts open brackets in one pass over the raw text, before the parser sees it. Brackets inside
// strings do not count, so a hero named "[[[" adds no depth.
void CheckDepth(const std::string& text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the character after a backslash, so an escaped quote does not end the string
            // early.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The count rises before the comparison: sixteen open levels pass and the seventeenth
            // throws.
            if (++depth > kMaxDepth) throw SnapshotError("snapshot: nested too deeply");
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

// Reads one list that must be present. The shape of each entry is checked before conversion, so a
// bad one can be named by position, such as heroes[3]; the ids are checked afterwards, on the
// converted records.
template <class R>
std::vector<R> List(const db::Json& doc, const char* key) {
    auto it = doc.find(key);
    if (it == doc.end()) throw SnapshotError(std::string("snapshot: no \"") + key + "\" list");
    if (!it->is_array())
        throw SnapshotError(std::string("snapshot: \"") + key + "\" is not a list");
    for (size_t i = 0; i < it->size(); ++i) {
        const db::Json& r = (*it)[i];
        if (!r.is_object() || !r.contains("id"))
            throw SnapshotError(std::string("snapshot: ") + key + "[" + std::to_string(i) +
                                "] is not a record with an id");
    }
    std::vector<R> rows;
    try {
        rows = db::ListFromJson<R>(*it, key);
    } catch (const db::JsonError& e) {
        // Rethrown as SnapshotError, so that a badly typed value reaches callers as the same type
        // as the other refusals.
        throw SnapshotError(std::string("snapshot: ") + e.what());
    }
    std::set<int> ids;
    for (const R& r : rows) {
        if (r.id <= 0)
            throw SnapshotError(std::string("snapshot: ") + key + ": id " + std::to_string(r.id));
        // insert reports false when the id is already in the set: with ids 4, 7, 4 the third
        // record throws.
        if (!ids.insert(r.id).second)
            throw SnapshotError(std::string("snapshot: ") + key + ": id " + std::to_string(r.id) +
                                " twice");
    }
    return rows;
}

// The statements that put a snapshot into the emptied tables, built before anything is dropped so
// that a value no statement can carry is found while the campaign is still whole.
struct LoadStatements {
    std::string cities, actionTasks, cityEquips, heroes, messages, equips;
};

LoadStatements Statements(const History& h) {
    try {
        // The braces fill LoadStatements by position, so this order must match the order of its
        // members. All six are strings, and the compiler would not notice a swap.
        return {SqlBuilderHelper::BulkInsertSql(h.cities, City::Fields().tableName),
                SqlBuilderHelper::BulkInsertSql(h.actionTasks, ActionTask::Fields().tableName),
                SqlBuilderHelper::BulkInsertSql(h.cityEquips, CityEquip::Fields().tableName),
                SqlBuilderHelper::BulkInsertSql(h.heroes, Hero::Fields().tableName),
                SqlBuilderHelper::BulkInsertSql(h.messages, Message::Fields().tableName),
                SqlBuilderHelper::BulkInsertSql(h.equips, Equip::Fields().tableName)};
    } catch (const std::invalid_argument& e) {
        throw SnapshotError(std::string("snapshot: ") + e.what());
    }
}

std::string ReadSlotFile(const King& king) {
    if (!king.path || !DataFolder::IsPlainName(*king.path))
        throw SnapshotError("slot " + std::to_string(king.id) + " names no snapshot file");
    std::string error;
    auto text = LoadJson::LoadJsonFromFile(*king.path, kMaxSnapshotBytes, &error);
    if (!text) throw SnapshotError(error);
    return *text;
}

}  // namespace

std::string SlotFileName(int slot) {
    return "history_" + std::to_string(slot) + ".json";
}

// MessageTask is not collected, which is why ApplySnapshot has no rows to put back into that
// table.
History TakeSnapshot(DataService& store) {
    History h;
    h.heroes = store.GetHeros();
    h.cities = store.GetCity();
    h.cityEquips = store.GetCityEquips();
    h.actionTasks = store.GetActionTask();
    h.equips = store.GetEquips();
    h.messages = store.GetMessages();
    return h;
}

std::string SnapshotText(const History& snapshot) {
    // Keys in the order of the format, each record's keys in its columns' order; the writer
    // escapes everything outside printable ASCII. The digest of everything before it closes the
    // text, so a file changed on disk is found out when it is read back.
    std::string out = "{";
    auto list = [&out](const char* key, const auto& rows, bool first) {
        if (!first) out += ",";
        out += db::Json(key).dump() + ":[";
        for (size_t i = 0; i < rows.size(); ++i) {
            if (i) out += ",";
            out += RecordText(rows[i]);
        }
        out += "]";
    };
    list(kKeys[0], snapshot.heroes, true);
    list(kKeys[1], snapshot.cities, false);
    list(kKeys[2], snapshot.cityEquips, false);
    list(kKeys[3], snapshot.actionTasks, false);
    list(kKeys[4], snapshot.equips, false);
    list(kKeys[5], snapshot.messages, false);
    return out + ",\"" + kDigestKey + "\":\"" + TextDigest(out) + "\"}";
}

History ReadSnapshot(const std::string& text, std::optional<int> rulerId) {
    if (text.empty()) throw SnapshotError("snapshot: empty");
    if (text.size() > kMaxSnapshotBytes) throw SnapshotError("snapshot: too large");
    CheckDepth(text);
    db::Json doc = db::Json::parse(text, nullptr, false);
    if (doc.is_discarded()) throw SnapshotError("snapshot: not JSON (truncated or damaged)");
    if (!doc.is_object()) throw SnapshotError("snapshot: not an object");
    CheckDigest(text, doc);

    History h;
    h.heroes = List<Hero>(doc, "heroes");
    h.cities = List<City>(doc, "cities");
    h.cityEquips = List<CityEquip>(doc, "cityEquips");
    h.actionTasks = List<ActionTask>(doc, "actionTasks");
    h.equips = List<Equip>(doc, "equips");
    h.messages = List<Message>(doc, "messages");
    if (h.heroes.empty()) throw SnapshotError("snapshot: no heroes");
    if (h.cities.empty()) throw SnapshotError("snapshot: no cities");
    if (rulerId && *rulerId != 0) {
        bool found = false;
        for (const Hero& hero : h.heroes) found = found || hero.id == *rulerId;
        if (!found)
            throw SnapshotError("snapshot: the ruler " + std::to_string(*rulerId) +
                                " is not among its heroes");
    }
    Statements(h);  // a text no statement can carry refuses the file here
    return h;
}

namespace {

std::function<void(const char*)>& Probe() {
    static std::function<void(const char*)> probe;
    return probe;
}

void Step(const char* point) {
    if (Probe()) Probe()(point);
}

// Writes slot `slot`: the snapshot `text()` makes and the row `row` (its id and path set here).
SlotOutcome WriteSlot(DataService& store, int slot, const std::optional<King>& king,
                      const std::function<std::string()>& text) {
    if (!king || slot < kRunningSlot) return {false, kSaveFailed};
    // The slot's row is the one point where the save takes effect: the new snapshot is written
    // whole under the name the row does not use, the row's commit switches to it, and only then
    // is the old file dropped. Killed anywhere, the row names a whole file (the old or the new);
    // what is left over is removed by Tidy at the next start.
    std::optional<King> previousRow = store.GetKing(slot);
    std::optional<std::string> previous = previousRow ? previousRow->path : std::nullopt;
    std::string name =
        previous == SlotFileName(slot) ? AlternateSlotFileName(slot) : SlotFileName(slot);
    std::string file = DataFolder::File(name);
    namespace fs = std::filesystem;
    std::error_code ec;
    bool written = false;
    try {
        Step("before-write");
        std::string error;
        if (!engine::WriteFileAtomically(file, text(), &error)) throw std::runtime_error(error);
        written = true;
        Step("file-written");
        db::Transaction tx(store.Db());
        King row = *king;
        row.id = slot;
        row.path = name;
        store.CreateKingDB(row);
        Step("row-written");
        tx.Commit();
    } catch (const std::exception& e) {
        if (written) fs::remove(file, ec);
        std::cerr << "tavrosk: saving into slot " << slot << " failed: " << e.what() << "\n";
        return {false, kSaveFailed};
    }
    Step("committed");
    if (previous && *previous != name &&
        (*previous == SlotFileName(slot) || *previous == AlternateSlotFileName(slot)))
        fs::remove(DataFolder::File(*previous), ec);
    Step("done");
    return {true, "str244"};
}

// The slot number a snapshot file's name carries ("history_<n>.json", "history_<n>.b.json" and
// the ".old" and ".new" files earlier versions left), or 0.
int SlotOfName(const std::string& name, std::string* rest) {
    static const std::string prefix = "history_";
    if (name.compare(0, prefix.size(), prefix) != 0) return 0;
    size_t at = prefix.size();
    int slot = 0;
    while (at < name.size() && name[at] >= '0' && name[at] <= '9' && slot < 100000)
        slot = slot * 10 + (name[at++] - '0');
    if (at == prefix.size()) return 0;
    *rest = name.substr(at);
    return slot;
}

// A temporary file of an atomic write (".<name>.tmp-XXXXXX").
bool IsTemporaryName(const std::string& name) {
    size_t at = name.rfind(".tmp-");
    return name.size() > 1 && name[0] == '.' && at != std::string::npos && name.size() - at == 11;
}

}  // namespace

std::string AlternateSlotFileName(int slot) {
    return "history_" + std::to_string(slot) + ".b.json";
}

void SetProbe(std::function<void(const char* point)> probe) {
    Probe() = std::move(probe);
}

void Tidy(DataService& store) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string folder = DataFolder::Path();
    std::vector<std::string> names;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    auto isFile = [](const std::string& path) {
        std::error_code e;
        return fs::is_regular_file(fs::symlink_status(path, e));
    };
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        if (IsTemporaryName(name)) {
            if (isFile(path)) fs::remove(path, ec);
            continue;
        }
        std::string rest;
        int slot = SlotOfName(name, &rest);
        if (slot <= kRunningSlot || !isFile(path)) continue;
        const std::string plain = SlotFileName(slot), alternate = AlternateSlotFileName(slot);
        if (rest == ".json.old") {
            // Killed between the renames of an earlier version: the old file was set aside and
            // the slot's row still describes it.
            if (!fs::exists(fs::symlink_status(folder + "/" + plain, ec)))
                fs::rename(path, folder + "/" + plain, ec);
            else
                fs::remove(path, ec);
        } else if (rest == ".json.new") {
            fs::remove(path, ec);
        } else if (rest == ".json" || rest == ".b.json") {
            // The other one of the pair is stale once the row names this one's mate.
            std::optional<King> row = store.GetKing(slot);
            if (!row || !row->path) continue;
            const std::string& mate = rest == ".json" ? alternate : plain;
            if (*row->path == mate) fs::remove(path, ec);
        }
    }
}

SlotOutcome Save(DataService& store, int slot) {
    if (slot == kRunningSlot) return {false, "str245"};
    if (slot == kAutosaveSlot) return {false, "autosavelocked"};
    return WriteSlot(store, slot, store.GetKing(),
                     [&store] { return SnapshotText(TakeSnapshot(store)); });
}

SlotOutcome Autosave(DataService& store) {
    return WriteSlot(store, kAutosaveSlot, store.GetKing(),
                     [&store] { return SnapshotText(TakeSnapshot(store)); });
}

SlotOutcome Import(DataService& store, int slot, const King& row, const std::string& snapshotText) {
    if (slot == kRunningSlot) return {false, "str245"};
    if (slot == kAutosaveSlot) return {false, "autosavelocked"};
    if (slot < kRunningSlot) return {false, kInvalidSlot};
    SlotOutcome out = WriteSlot(store, slot, row, [&snapshotText] { return snapshotText; });
    if (out.done) out.toastKey = kImported;
    return out;
}

std::optional<std::string> SlotText(const King& king) {
    try {
        std::string text = ReadSlotFile(king);
        ReadSnapshot(text, king.kingid);
        return text;
    } catch (const std::exception& e) {
        std::cerr << "tavrosk: slot " << king.id << " cannot be read: " << e.what() << "\n";
        return std::nullopt;
    }
}

SlotBackup Backup(DataService& store, int slot) {
    SlotBackup backup;
    backup.slot = slot;
    backup.row = store.GetKing(slot);
    if (backup.row && backup.row->path && DataFolder::IsPlainName(*backup.row->path)) {
        std::string error;
        backup.text = LoadJson::LoadJsonFromFile(*backup.row->path, kMaxSnapshotBytes, &error);
    }
    return backup;
}

void Restore(DataService& store, const SlotBackup& backup) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::optional<King> now = store.GetKing(backup.slot);
    try {
        if (backup.row) {
            if (backup.text && backup.row->path) {
                std::string error;
                if (!engine::WriteFileAtomically(DataFolder::File(*backup.row->path), *backup.text,
                                                 &error))
                    throw std::runtime_error(error);
            }
            store.CreateKingDB(*backup.row);
        } else if (now) {
            store.DeleteKing(*now);
        }
    } catch (const std::exception& e) {
        std::cerr << "tavrosk: slot " << backup.slot << " could not be put back: " << e.what()
                  << "\n";
        return;
    }
    if (now && now->path && DataFolder::IsPlainName(*now->path) &&
        (!backup.row || backup.row->path != now->path))
        fs::remove(DataFolder::File(*now->path), ec);
}

// The argument is evaluated first, so reading and checking are finished before ApplySnapshot
// touches a table.
void WriteHistoryTable(DataService& store, const King& king) {
    ApplySnapshot(store, ReadSnapshot(ReadSlotFile(king), king.kingid));
}

void ApplySnapshot(DataService& store, const History& h) {
    // Built again although ReadSnapshot did so as a test, because only the History is handed over.
    // It must stay above the transaction, so that a refusal comes before the first drop.
    LoadStatements sql = Statements(h);

    db::Database& db = store.Db();
    db::Transaction tx(db);
    db::DropTable<City>(db);
    db::DropTable<CityEquip>(db);
    db::DropTable<ActionTask>(db);
    db::DropTable<MessageTask>(db);
    db::DropTable<Message>(db);
    db::DropTable<Hero>(db);
    db::DropTable<Equip>(db);
    db::CreateTable<City>(db);
    db::CreateTable<CityEquip>(db);
    db::CreateTable<ActionTask>(db);
    db::CreateTable<MessageTask>(db);
    db::CreateTable<Message>(db);
    db::CreateTable<Hero>(db);
    db::CreateTable<Equip>(db);
    // Seven tables were recreated but only six are filled; MessageTask stays empty.
    store.InsertAll(sql.cities);
    store.InsertAll(sql.actionTasks);
    store.InsertAll(sql.cityEquips);
    store.InsertAll(sql.heroes);
    store.InsertAll(sql.messages);
    // The catalogue keeps its saved ids too: heroes' equip1/equip2 refer to them.
    store.InsertAll(sql.equips);
    store.EnsureIndexes();  // dropping Hero dropped its lookup indexes with it
    tx.Commit();
}

SlotOutcome LoadSlot(DataService& store, const King& king, King* loaded) {
    try {
        db::Transaction tx(store.Db());
        WriteHistoryTable(store, king);
        King running = king;
        running.id = kRunningSlot;
        store.CreateKingDB(running);
        tx.Commit();
        if (loaded) *loaded = running;
    } catch (const std::exception& e) {
        std::cerr << "tavrosk: slot " << king.id << " cannot be loaded: " << e.what() << "\n";
        return {false, kUnreadableSlot};
    }
    return {true, ""};
}

}  // namespace save_slots
