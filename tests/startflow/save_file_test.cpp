// A save taken out of the game as a file and brought back: the round trip into another data
// folder, and every kind of file that is no good save refused before any slot changes.
#include "data/save_file.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "slot_fixture.h"

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The slot's row and file as they stand, as one text.
std::string SlotState(DataService& store, int slot) {
    std::optional<King> row = store.GetKing(slot);
    if (!row) return "(empty)";
    return db::ToJson(*row).dump() + "\n" + Slurp(DataFolder::File(row->path.value_or("")));
}

TEST_F(SlotTest, ASaveFileLoadsInAnotherDataFolderAsTheCampaignItWasSavedFrom) {
    MakeCampaign();
    ASSERT_TRUE(save_slots::Save(*store, 2).done);
    std::optional<std::string> file = save_file::FileOf(*store, 2);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->rfind("tavrosk-save 1 fnv1a64:", 0), 0u);
    EXPECT_EQ(save_file::FileName(*store->GetKing(2), 2), "tavrosk-slot2-183-07.tavrosk");
    EXPECT_EQ(save_file::FileName(*store->GetKing(), 1), "tavrosk-campaign-183-07.tavrosk");
    // The running campaign is a file too, the same save as slot 2 while nothing has moved.
    std::optional<std::string> running = save_file::FileOf(*store, save_slots::kRunningSlot);
    ASSERT_TRUE(running);
    EXPECT_EQ(save_file::ReadFile(*running).snapshotText, save_file::ReadFile(*file).snapshotText);
    EXPECT_FALSE(save_file::FileOf(*store, 4)) << "an empty slot has no file";
    // The campaign as slot 2 loads here (a load leaves no pending notices).
    ASSERT_TRUE(save_slots::LoadSlot(*store, *store->GetKing(2)).done);
    const std::string campaign = Digest(false);

    // Another browser: a data folder of its own with nothing in it but a campaign of its own.
    store.reset();
    testing_support::TempDir other;
    DataFolder::SetPath(other.Path());
    store = std::make_unique<DataService>(other.File("slots.db"));
    MakeCampaign("Someone else");
    ASSERT_NE(Digest(false), campaign);
    save_file::SaveFile read = save_file::ReadFile(*file);
    SlotOutcome out = save_slots::Import(*store, 4, read.row, read.snapshotText);
    ASSERT_TRUE(out.done);
    EXPECT_EQ(out.toastKey, save_slots::kImported);
    std::optional<King> row = store->GetKing(4);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->path, "history_4.json");
    EXPECT_EQ(row->kingname, "O'Neil \"the Bold\"");
    EXPECT_EQ(row->year, 183);
    King loaded;
    ASSERT_TRUE(save_slots::LoadSlot(*store, *row, &loaded).done);
    EXPECT_EQ(Digest(false), campaign);
    EXPECT_EQ(loaded.kingid, rulerId);
    store.reset();
    DataFolder::SetPath(dir.Path());
    store = std::make_unique<DataService>(dir.File("slots.db"));
}

TEST_F(SlotTest, AnImportIsRefusedForTheRunningCampaignAndTheAutosave) {
    MakeCampaign();
    ASSERT_TRUE(save_slots::Save(*store, 2).done);
    save_file::SaveFile read = save_file::ReadFile(*save_file::FileOf(*store, 2));
    EXPECT_EQ(save_slots::Import(*store, 1, read.row, read.snapshotText).toastKey, "str245");
    EXPECT_EQ(save_slots::Import(*store, 99, read.row, read.snapshotText).toastKey,
              "autosavelocked");
    EXPECT_FALSE(store->GetKing(99));
}

// A file that is no good save, made from a good one.
struct BadFile {
    const char* name;
    const char* why;  // a part of the reason given
    std::function<std::string(const std::string& good, const std::string& sqlitePath)> make;
};

void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.name;
}

// The first line rebuilt over `rest` with a right digest, so only what the case changes is wrong.
std::string Sealed(const std::string& version, const std::string& rest) {
    return "tavrosk-save " + version + " " + save_slots::TextDigest(rest) + "\n" + rest;
}
std::string Rest(const std::string& good) {
    return good.substr(good.find('\n') + 1);
}

const BadFile kBadFiles[] = {
    {"empty", R"(empty)", [](const std::string&, const std::string&) { return std::string(); }},
    {"truncated", R"(digest)",
     [](const std::string& good, const std::string&) { return good.substr(0, good.size() / 2); }},
    {"first_line_only", R"(truncated)",
     [](const std::string& good, const std::string&) { return good.substr(0, good.find('\n')); }},
    {"one_byte_changed", R"(digest)",
     [](const std::string& good, const std::string&) {
         std::string bad = good;
         size_t at = bad.find("\"year\":183");
         bad[at + 7] = '4';
         return bad;
     }},
    {"random_bytes", R"(not a save)",
     [](const std::string& good, const std::string&) {
         std::mt19937 rng(7);
         std::string bad(good.size(), '\0');
         for (char& c : bad) c = static_cast<char>(rng() & 0xff);
         return bad;
     }},
    {"foreign_sqlite", R"(SQLite)",
     [](const std::string&, const std::string& sqlitePath) { return Slurp(sqlitePath); }},
    {"plain_snapshot", R"(not a save)",
     [](const std::string& good, const std::string&) {
         return Rest(good).substr(Rest(good).find('\n') + 1);
     }},
    {"newer_version", R"(version 2)",
     [](const std::string& good, const std::string&) { return Sealed("2", Rest(good)); }},
    {"no_version", R"(no format version)",
     [](const std::string& good, const std::string&) { return Sealed("", Rest(good)); }},
    {"row_without_ruler", R"(no ruler)",
     [](const std::string& good, const std::string&) {
         std::string rest = Rest(good);
         size_t at = rest.find("\"kingid\":");
         size_t end = rest.find(',', at);
         return Sealed("1", rest.replace(at, end - at, "\"kingid\":0"));
     }},
    {"ruler_not_among_heroes", R"(ruler 777)",
     [](const std::string& good, const std::string&) {
         std::string rest = Rest(good);
         size_t at = rest.find("\"kingid\":");
         size_t end = rest.find(',', at);
         return Sealed("1", rest.replace(at, end - at, "\"kingid\":777"));
     }},
    {"snapshot_damaged_under_a_right_seal", "snapshot: the content",
     [](const std::string& good, const std::string&) {
         std::string rest = Rest(good);
         rest.replace(rest.find("\"heroes\""), 8, "\"heroez\"");
         return Sealed("1", rest);
     }},
    {"too_large", R"(too large)",
     [](const std::string& good, const std::string&) {
         std::string rest = Rest(good);
         rest.insert(rest.find('\n') + 1, std::string(save_file::kMaxBytes, ' '));
         return Sealed("1", rest);
     }},
};

class BadSaveFile : public SlotTest, public testing::WithParamInterface<BadFile> {};

TEST_P(BadSaveFile, IsRefusedAndTheSlotMeantForItKeepsItsSave) {
    MakeCampaign();
    ASSERT_TRUE(save_slots::Save(*store, 2).done);
    ASSERT_TRUE(save_slots::Save(*store, 3).done);
    const std::string good = *save_file::FileOf(*store, 2);
    ASSERT_NO_THROW(save_file::ReadFile(good));
    const std::string before = SlotState(*store, 3);
    const std::string bytes = GetParam().make(good, dir.File("slots.db"));
    try {
        save_file::ReadFile(bytes);
        ADD_FAILURE() << "read as a save";
    } catch (const SnapshotError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().why), std::string::npos) << e.what();
    }
    EXPECT_EQ(SlotState(*store, 3), before);
}

INSTANTIATE_TEST_SUITE_P(Files, BadSaveFile, testing::ValuesIn(kBadFiles),
                         [](const testing::TestParamInfo<BadFile>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SlotTest, ASaveTheStorageRefusedIsTakenBackAndTheSlotIsAsBefore) {
    MakeCampaign();
    ASSERT_TRUE(save_slots::Save(*store, 3).done);
    const std::string before = SlotState(*store, 3);
    // Over a used slot: the old row and file come back, the new file goes.
    save_slots::SlotBackup backup = save_slots::Backup(*store, 3);
    King running = *store->GetKing();
    running.month = 9;
    store->UpdateKing(running);
    ASSERT_TRUE(save_slots::Save(*store, 3).done);
    ASSERT_EQ(store->GetKing(3)->path, "history_3.b.json");
    save_slots::Restore(*store, backup);
    EXPECT_EQ(SlotState(*store, 3), before);
    EXPECT_FALSE(std::filesystem::exists(dir.File("history_3.b.json")));

    // Into an empty slot: it is empty again, with no file left.
    save_slots::SlotBackup empty = save_slots::Backup(*store, 5);
    ASSERT_TRUE(save_slots::Save(*store, 5).done);
    save_slots::Restore(*store, empty);
    EXPECT_FALSE(store->GetKing(5));
    EXPECT_FALSE(std::filesystem::exists(dir.File("history_5.json")));
}

}  // namespace
