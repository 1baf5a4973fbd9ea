// Saving into a slot and loading it back: the slot row and file, what the snapshot holds, and
// that a bad file never touches the running campaign.
#include "data/save_slots.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "slot_fixture.h"

namespace {

// Reads in binary mode, so two results compare byte for byte. A file that cannot be opened gives
// an empty string rather than an error, and the failure then shows in whichever check looks at the
// content.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
// Replaces whatever the file held. Binary mode keeps line ends and zero bytes as given, which the
// damaged snapshots below depend on, and the stream closes on return, so a load that follows sees
// the whole text.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Id 1 belongs to the row that GetKing() returns without an argument, so a save into it would copy
// the campaign onto itself. Equal digests before and after show that the refusal wrote nothing to
// the store, and the folder check shows the same for the file.
TEST_F(SlotTest, SlotOneIsTheRunningCampaignAndNeverASaveTarget) {
    MakeCampaign();
    std::string before = Digest();
    SlotOutcome out = save_slots::Save(*store, 1);
    EXPECT_FALSE(out.done);
    EXPECT_EQ(out.toastKey, "str245");
    EXPECT_EQ(Digest(), before);
    EXPECT_FALSE(std::filesystem::exists(dir.File("history_1.json")));
}

TEST_F(SlotTest, TheAutosaveIsWrittenLikeASlotAndRefusedAsAManualTarget) {
    MakeCampaign();
    ASSERT_TRUE(save_slots::Autosave(*store).done);
    auto row = store->GetKing(save_slots::kAutosaveSlot);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->path, "history_99.json");
    EXPECT_EQ(row->month, 7);
    const std::string file = dir.File("history_99.json");
    const std::string written = ReadFile(file);
    EXPECT_NE(written.find("\"heroes\""), std::string::npos);
    // Looks at the whole folder, because a leftover with .tmp in its name would mean that a write
    // never reached its final rename.
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();

    // A manual save into it is refused and changes nothing.
    King running = *store->GetKing();
    // Moves the running month from 7 to 8, so a refused save that still copied the row would show
    // up as 8 in the autosave row below.
    running.month = 8;
    store->UpdateKing(running);
    SlotOutcome out = save_slots::Save(*store, save_slots::kAutosaveSlot);
    EXPECT_FALSE(out.done);
    EXPECT_EQ(out.toastKey, "autosavelocked");
    EXPECT_EQ(store->GetKing(save_slots::kAutosaveSlot)->month, 7);
    EXPECT_EQ(ReadFile(file), written);

    // It loads like any slot.
    King loaded;
    // The running row stands at month 8 here, so reading 7 afterwards proves that the load
    // replaced it with the autosaved one.
    ASSERT_TRUE(save_slots::LoadSlot(*store, *row, &loaded).done);
    EXPECT_EQ(store->GetKing()->month, 7);
}

TEST_F(SlotTest, SavingWritesTheFileAndACopyOfTheRunningRow) {
    MakeCampaign();
    SlotOutcome out = save_slots::Save(*store, 3);
    EXPECT_TRUE(out.done);
    EXPECT_EQ(out.toastKey, "str244");
    auto row = store->GetKing(3);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->path, "history_3.json");
    EXPECT_EQ(row->kingid, rulerId);
    EXPECT_EQ(row->year, 183);
    EXPECT_EQ(row->month, 7);
    EXPECT_EQ(row->kingname, store->GetKing()->kingname);
    EXPECT_EQ(store->GetKing()->path, std::nullopt);  // the running row itself is unchanged

    std::string text = ReadFile(dir.File("history_3.json"));
    // The six lists in the order of the format; names outside ASCII escaped.
    size_t at = 0;
    // The first position of each name must not lie before the previous one. The check against npos
    // has to be an ASSERT: npos is the largest size_t, so a missing name would pass the comparison
    // below it.
    for (const char* key : {"\"heroes\"", "\"cities\"", "\"cityEquips\"", "\"actionTasks\"",
                            "\"equips\"", "\"messages\""}) {
        size_t p = text.find(key);
        ASSERT_NE(p, std::string::npos) << key;
        EXPECT_GE(p, at) << key;
        at = p;
    }
    // Each record's keys in its columns' order, and the digest closing the file.
    size_t hero = text.find("{", text.find("\"heroes\""));
    size_t key = hero;
    // Takes the column order from Hero::Fields(), so a new column is covered without touching the
    // test. Each search starts at the opening brace of the first hero, and the positions found may
    // not go down from one field to the next.
    for (const auto& f : Hero::Fields().fields) {
        size_t p = text.find("\"" + std::string(f.name) + "\":", hero);
        EXPECT_GE(p, key) << f.name;
        key = p;
    }
    EXPECT_NE(text.rfind(",\"digest\":\"fnv1a64:"), std::string::npos);
    EXPECT_EQ(text.back(), '}');
    EXPECT_EQ(text.find("张辽"), std::string::npos);
    // The escapes are the code points U+5F20 and U+8FBD in lower-case hex. The doubled backslash
    // in the literal stands for the single one in the file.
    EXPECT_NE(text.find("\\u5f20\\u8fbd"), std::string::npos);
    // No temporary file is left beside it.
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST_F(SlotTest, LoadingBringsBackTheSavedCampaignExactly) {
    MakeCampaign();
    ASSERT_TRUE(save_slots::Save(*store, 3).done);
    // Taken before the changes and with the same argument as the digest after the load, since only
    // then can the two texts be compared.
    std::string saved = Digest(false);

    // Play on: the campaign changes in every table, and a second slot is used.
    Hero h = *store->GetHero(rulerId);
    h.soldiers = 1;
    h.city = 2;
    store->UpdateHero(h);
    // front() needs a list that is not empty, here and for the tasks below, so MakeCampaign has to
    // leave at least one city and one pending task.
    City c = store->GetCity().front();
    c.money = 9;
    store->UpdateCity(c);
    store->DeleteActionTask(store->GetActionTask().front());
    Message m{0, 0, "later", "184年1月", std::nullopt};
    store->AddMessage(m);
    King k = *store->GetKing();
    k.year = 190;
    store->UpdateKing(k);
    // Slot 2 is saved with year 190. The check on it after the load shows that loading slot 3
    // leaves the rows of other slots alone.
    ASSERT_TRUE(save_slots::Save(*store, 2).done);

    King loaded;
    SlotOutcome out = save_slots::LoadSlot(*store, *store->GetKing(3), &loaded);
    ASSERT_TRUE(out.done) << out.toastKey;

    // Every table as saved, except the pending notices, which a snapshot does not hold.
    std::string now = Digest(false);
    std::string expected = saved;
    // Cuts the records between the two headings and keeps the headings: "[MessageTask]", a record,
    // "[Message]" becomes "[MessageTask]", "[Message]". The search for "[Message]" cannot stop at
    // "[MessageTask]", because the bracket must follow the word at once. The digest has to list
    // MessageTask before Message for the length to come out right.
    size_t from = expected.find("[MessageTask]\n") + std::string("[MessageTask]\n").size();
    expected.erase(from, expected.find("[Message]\n") - from);
    EXPECT_EQ(now, expected);
    EXPECT_TRUE(store->GetMessageTask() == std::nullopt);

    // Slot 3's row is the running campaign now, still naming its file; the slots stay.
    auto running = store->GetKing();
    ASSERT_TRUE(running);
    EXPECT_EQ(running->year, 183);
    EXPECT_EQ(running->path, "history_3.json");
    EXPECT_EQ(loaded.id, 1);
    EXPECT_EQ(store->GetKing(2)->year, 190);
    EXPECT_EQ(store->GetKing(3)->year, 183);

    // The hero table came back with its lookup indexes.
    std::vector<std::string> indexes;
    // SQLite drops a table's indexes together with the table, so a load that rebuilds it must
    // create them again. Column 1 of index_list, counted from 0, is the index name.
    store->Db().Query("pragma index_list(\"Hero\")", {},
                      [&](const db::Row& row) { indexes.push_back(row.GetText(1).value_or("")); });
    EXPECT_NE(std::find(indexes.begin(), indexes.end(), "HeroByCity"), indexes.end());
    EXPECT_NE(std::find(indexes.begin(), indexes.end(), "HeroByCountry"), indexes.end());
}

TEST_F(SlotTest, NamesWithQuotesAndAbsentTextsSurvive) {
    // The name mixes what SQL and JSON treat specially: a single quote, double quotes and a
    // backslash, with a space at the end that must not be trimmed.
    MakeCampaign("O'Neil \"the Bold\" \\ ");
    ASSERT_TRUE(save_slots::Save(*store, 2).done);
    Hero h = *store->GetHero(rulerId);
    h.name = "changed";
    store->UpdateHero(h);
    ASSERT_TRUE(save_slots::LoadSlot(*store, *store->GetKing(2)).done);
    EXPECT_EQ(store->GetHero(rulerId)->name, "O'Neil \"the Bold\" \\ ");
    EXPECT_EQ(store->GetKing()->kingname, "O'Neil \"the Bold\" \\ ");
    // An absent name must come back as absent and not as an empty text. This needs a hero without
    // a name in the campaign that MakeCampaign sets up.
    bool absentFound = false;
    for (const Hero& hero : store->GetHeros()) absentFound = absentFound || !hero.name;
    EXPECT_TRUE(absentFound);
}

TEST_F(SlotTest, OnlyTheNewestHundredChronicleEntriesAreKept) {
    MakeCampaign();
    // Clears the entries the campaign came with, so that the 140 added below are the only ones.
    // Ids are checked relative to the first new one, which Insert writes back into m.
    db::DeleteAll<Message>(store->Db());
    int firstId = 0;
    for (int i = 1; i <= 140; ++i) {
        Message m{0, 0, "entry " + std::to_string(i), "date", std::nullopt};
        db::Insert(store->Db(),
                   m);  // past the trimming of AddMessage, as a long campaign leaves it
        if (i == 1) firstId = m.id;
    }
    ASSERT_TRUE(save_slots::Save(*store, 4).done);
    ASSERT_TRUE(save_slots::LoadSlot(*store, *store->GetKing(4)).done);
    auto rows = db::Query<Message>(store->Db()).OrderBy("id").ToList();
    ASSERT_EQ(rows.size(), 100u);
    // Entry n has the id firstId + n - 1. Of 140 entries the newest hundred are 41 to 140, so the
    // ids run from firstId + 40 to firstId + 139.
    EXPECT_EQ(rows.front().id, firstId + 40);
    EXPECT_EQ(rows.back().id, firstId + 139);
    auto newest = store->GetMessages();
    ASSERT_EQ(newest.size(), 100u);
    // GetMessages lists the newest first, the reverse of the query by id above.
    EXPECT_EQ(newest.front().data, "entry 140");
    EXPECT_EQ(newest.back().data, "entry 41");
}

TEST_F(SlotTest, LoadingOneSlotAndSavingIntoAnotherKeepsBoth) {
    MakeCampaign();
    ASSERT_TRUE(save_slots::Save(*store, 3).done);
    std::string slot3 = ReadFile(dir.File("history_3.json"));
    ASSERT_TRUE(save_slots::LoadSlot(*store, *store->GetKing(3)).done);
    // After the load the running row carries the path of slot 3. The save must name its file after
    // the target slot and not after that path, or it would overwrite history_3.json.
    ASSERT_TRUE(save_slots::Save(*store, 4).done);
    EXPECT_EQ(store->GetKing(4)->path, "history_4.json");
    EXPECT_EQ(store->GetKing(3)->path, "history_3.json");
    EXPECT_EQ(ReadFile(dir.File("history_3.json")), slot3);
    EXPECT_EQ(store->GetKing()->path, "history_3.json");
}

TEST_F(SlotTest, ACampaignWithoutPendingTasksLoadsWithNone) {
    MakeCampaign();
    // Empties two lists before the save, so the snapshot has to carry them as empty ones and the
    // load has to accept that.
    db::DeleteAll<ActionTask>(store->Db());
    db::DeleteAll<CityEquip>(store->Db());
    ASSERT_TRUE(save_slots::Save(*store, 2).done);
    ActionTask later{0, 3, "{}", 1};
    // Added after the save, so it must be gone after the load: an empty list replaces the table's
    // rows instead of leaving them as they are.
    store->AddTask(later);
    ASSERT_TRUE(save_slots::LoadSlot(*store, *store->GetKing(2)).done);
    EXPECT_TRUE(store->GetActionTask().empty());
    EXPECT_TRUE(store->GetCityEquips().empty());
}

TEST_F(SlotTest, AFileThatCannotBeWrittenChangesNothing) {
    MakeCampaign();
    // A folder where the file should go: the rename over it fails.
    std::filesystem::create_directory(dir.File("history_5.json"));
    std::string before = Digest();
    SlotOutcome out = save_slots::Save(*store, 5);
    EXPECT_FALSE(out.done);
    EXPECT_EQ(out.toastKey, save_slots::kSaveFailed);
    EXPECT_EQ(Digest(), before);
    // Slot 5 had no row before, and a failed write must not leave one that names a file which was
    // never saved.
    EXPECT_FALSE(store->GetKing(5));
}

// Each damaged file is refused before anything is dropped: the campaign stays exactly as it was.
TEST_F(SlotTest, ABadSnapshotLeavesTheRunningCampaignAsItWas) {
    MakeCampaign();
    ASSERT_TRUE(save_slots::Save(*store, 3).done);
    const std::string good = ReadFile(dir.File("history_3.json"));
    std::string flipped = good;
    // Searching from the middle puts the damage deep in the file, where a reader has already taken
    // in much good data. 0x3A with its lowest bit flipped is 0x3B.
    flipped[good.find(':', good.size() / 2)] ^= 0x01;  // ':' becomes ';'
    std::string bitInName = good;
    // The position found is that of the quote, so two further on is the first e: 0x65 turns into
    // 0x64 and the key reads "hdroes".
    bitInName[good.find("\"heroes\"") + 2] ^= 0x01;  // "heroes" becomes another key
    // A digit changed: still a well-formed snapshot, only its digest tells.
    std::string digitChanged = good;
    size_t soldiersAt = good.find("\"soldiers\":") + std::string("\"soldiers\":").size();
    // Picks a digit that differs from the present one in either case, so 1500 becomes 2500 and 900
    // becomes 100.
    digitChanged[soldiersAt] = good[soldiersAt] == '1' ? '2' : '1';
    std::string noRuler = good;
    // The comma belongs to the search text, so that an id of 1 does not match the start of 12. The
    // slot's row goes on naming the old id as its ruler.
    const std::string rulerKey = "\"id\":" + std::to_string(rulerId) + ",";
    noRuler.replace(noRuler.find(rulerKey), rulerKey.size(), "\"id\":99,");

    // A missing file and an empty one are separate cases, hence the optional. The picture header
    // is built with its length of 11, as its zero bytes would otherwise end the string early. The
    // 100000 open brackets would exhaust the stack of a reader that recursed without a limit.
    struct Case {
        const char* what;
        std::optional<std::string> file;  // nothing: no file at all
    } cases[] = {
        {"missing", std::nullopt},
        {"empty", std::string()},
        {"truncated", good.substr(0, good.size() / 2)},
        {"last byte cut", good.substr(0, good.size() - 1)},
        {"bit flipped", flipped},
        {"a list renamed", bitInName},
        {"a digit changed", digitChanged},
        {"foreign JSON", std::string(R"({"RECORDS":[{"id":1,"name":"x"}]})")},
        {"an empty object", std::string("{}")},
        {"no heroes",
         std::string(
             R"({"heroes":[],"cities":[{"id":1}],"cityEquips":[],"actionTasks":[],"equips":[],"messages":[]})")},
        {"a record that is not one",
         std::string(
             R"({"heroes":[1],"cities":[{"id":1}],"cityEquips":[],"actionTasks":[],"equips":[],"messages":[]})")},
        {"the ruler missing", noRuler},
        {"not text", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11)},
        {"nested deep", std::string(100000, '[')},
    };
    // Moves the campaign away from the saved state, so that even a load that took over only part
    // of a file would change the digest. The notice added below matters as well: a successful load
    // clears such notices.
    Hero h = *store->GetHero(rulerId);
    h.soldiers = 4321;  // the campaign has moved on since the save
    store->UpdateHero(h);
    MessageTask pending{0, 1, 9, "still pending"};
    store->AddMessageTask(pending);
    const std::string before = Digest();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the previous case's file first, without which the case with no file would read
        // an older one.
        std::filesystem::remove(dir.File("history_3.json"));
        if (c.file) WriteFile(dir.File("history_3.json"), *c.file);
        SlotOutcome out = save_slots::LoadSlot(*store, *store->GetKing(3));
        EXPECT_FALSE(out.done);
        EXPECT_EQ(out.toastKey, save_slots::kUnreadableSlot);
        EXPECT_EQ(Digest(), before);
    }
    // And the good file still loads, as does one written before saves carried a digest.
    WriteFile(dir.File("history_3.json"), good);
    EXPECT_TRUE(save_slots::LoadSlot(*store, *store->GetKing(3)).done);
    // Cuts from the digest's comma to the end and puts the closing brace back. A snapshot without
    // a digest is therefore accepted, while one whose digest does not match is refused, as the
    // changed digit shows.
    std::string older = good.substr(0, good.rfind(",\"digest\":")) + "}";
    WriteFile(dir.File("history_3.json"), older);
    EXPECT_TRUE(save_slots::LoadSlot(*store, *store->GetKing(3)).done);
}

// A save whose row cannot be written leaves the slot's previous save exactly as it was.
TEST_F(SlotTest, ASaveWhoseRowFailsKeepsThePreviousSave) {
    MakeCampaign();
    ASSERT_TRUE(save_slots::Save(*store, 3).done);
    const std::string oldFile = ReadFile(dir.File("history_3.json"));
    const King oldRow = *store->GetKing(3);
    Hero h = *store->GetHero(rulerId);
    h.soldiers = 777;  // the campaign moves on
    store->UpdateHero(h);
    // Makes SQLite abort each insert of a slot row. The running row has id 1 and is not covered by
    // the condition, so the failure strikes the save's own row.
    store->Db().Execute(
        "CREATE TRIGGER no_slots BEFORE INSERT ON \"King\" WHEN NEW.\"id\" > 1 "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    const std::string before = Digest();
    SlotOutcome out = save_slots::Save(*store, 3);
    EXPECT_FALSE(out.done);
    EXPECT_EQ(out.toastKey, save_slots::kSaveFailed);
    EXPECT_EQ(ReadFile(dir.File("history_3.json")), oldFile);
    EXPECT_EQ(Digest(), before);
    // A name that starts with history_3.json must be exactly that, so a leftover such as
    // history_3.json.bak fails. For other files both sides are false and the check passes.
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(e.path().filename().string().rfind("history_3.json", 0) == 0,
                  e.path().filename() == "history_3.json")
            << e.path();
    store->Db().Execute("DROP TRIGGER no_slots");
    // The old save still loads, with the old soldiers.
    ASSERT_TRUE(save_slots::LoadSlot(*store, oldRow).done);
    EXPECT_NE(store->GetHero(rulerId)->soldiers, 777);
}

TEST_F(SlotTest, ASlotRowNamingAnotherPathIsRefused) {
    MakeCampaign();
    ASSERT_TRUE(save_slots::Save(*store, 3).done);
    std::filesystem::create_directory(dir.File("sub"));
    // The copy in the subfolder is a good snapshot, so its refusal can only come from the path and
    // not from a missing or damaged file.
    std::filesystem::copy_file(dir.File("history_3.json"), dir.File("sub/history_3.json"));
    const std::string before = Digest();
    for (const char* path : {"../history_3.json", "sub/history_3.json", "/etc/passwd", ""}) {
        // Changes a copy of the row in memory. The store keeps its own, which is why the digest at
        // the end can still be equal.
        King row = *store->GetKing(3);
        row.path = std::string(path);
        EXPECT_FALSE(save_slots::LoadSlot(*store, row).done) << path;
    }
    King row = *store->GetKing(3);
    row.path = std::nullopt;
    EXPECT_FALSE(save_slots::LoadSlot(*store, row).done);
    EXPECT_EQ(Digest(), before);
}

TEST(SnapshotReader, AcceptsAnyStandardJsonAndRefusesWhatIsNoSnapshot) {
    // Unescaped characters, texts for integers, keys in another order and unknown keys are fine.
    History h = save_slots::ReadSnapshot(
        R"({"messages":[],"equips":[],"actionTasks":[],"cityEquips":[],"cities":[{"id":2,"name":"许昌","money":"120"}],)"
        R"("heroes":[{"id":5,"name":"张辽","extra":true}],"note":"x"})",
        5);
    ASSERT_EQ(h.heroes.size(), 1u);
    EXPECT_EQ(h.heroes[0].name, "张辽");
    EXPECT_EQ(h.cities[0].money, 120);

    const char* refused[] = {
        R"({"heroes":[{"id":1},{"id":1}],"cities":[{"id":1}],"cityEquips":[],"actionTasks":[],"equips":[],"messages":[]})",
        R"({"heroes":[{"id":0}],"cities":[{"id":1}],"cityEquips":[],"actionTasks":[],"equips":[],"messages":[]})",
        R"({"heroes":[{"id":1,"strength":1e300}],"cities":[{"id":1}],"cityEquips":[],"actionTasks":[],"equips":[],"messages":[]})",
        R"({"heroes":[{"id":1,"name":[1]}],"cities":[{"id":1}],"cityEquips":[],"actionTasks":[],"equips":[],"messages":[]})",
        R"({"heroes":[{"id":1,"name":"a\u0000b"}],"cities":[{"id":1}],"cityEquips":[],"actionTasks":[],"equips":[],"messages":[]})",
        R"({"heroes":[{"id":1}],"cities":{},"cityEquips":[],"actionTasks":[],"equips":[],"messages":[]})",
        R"([])",
    };
    for (const char* text : refused)
        EXPECT_THROW(save_slots::ReadSnapshot(text), SnapshotError) << text;
}

}  // namespace
