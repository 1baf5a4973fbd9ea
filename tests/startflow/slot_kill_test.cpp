// A save over a slot, or the monthly autosave, killed between any two of its steps: after a
// restart the slot holds its old save or its new one, whole, and its row tells which.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "data/save_slots.h"
#include "slot_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool IsDatabaseFile(const std::string& name) {
    return name.rfind("slots.db", 0) == 0;
}

// What a player sees of one slot: its row, the bytes of the file the row names, and the other
// files of the data folder.
struct SlotState {
    std::string row;
    std::string file;
    std::set<std::string> files;
    bool operator==(const SlotState&) const = default;
};

SlotState StateOf(DataService& store, const std::string& folder, int slot) {
    SlotState s;
    if (auto row = store.GetKing(slot)) {
        s.row = std::to_string(row->year) + "/" + std::to_string(row->month) + " " +
                row->path.value_or("(no path)");
        if (row->path) s.file = ReadFile(folder + "/" + *row->path);
    } else {
        s.row = "(no row)";
    }
    for (const auto& e : fs::directory_iterator(folder)) {
        std::string name = e.path().filename().string();
        if (!IsDatabaseFile(name)) s.files.insert(name);
    }
    return s;
}

void Restore(const std::string& from, const std::string& to) {
    for (const auto& e : fs::directory_iterator(to)) fs::remove_all(e.path());
    for (const auto& e : fs::directory_iterator(from))
        fs::copy_file(e.path(), to + "/" + e.path().filename().string());
}

enum class Expect { Before, After };

struct KillPoint {
    const char* name;
    Expect expect;
};

const KillPoint kPoints[] = {
    {"before-write", Expect::Before},
    {"file-written", Expect::Before},
    {"row-written", Expect::Before},
    {"inside the commit", Expect::Before},
    {"commit in the log", Expect::After},
    {"committed", Expect::After},
    {"done", Expect::After},
};

struct Target {
    const char* name;
    int slot;
};

const Target kTargets[] = {{"save over slot 3", 3}, {"autosave", save_slots::kAutosaveSlot}};

class SlotKill : public SlotTest {
  public:
    // The campaign saved into slot 3 and autosaved in 183/7, then moved on to 183/8 with other
    // soldiers: the folder as it stands before the save that is killed.
    void MakeBase() {
        store.reset();
        store = DataService::Open("slots.db");  // the game's own journal and sync settings
        MakeCampaign();
        ASSERT_TRUE(save_slots::Save(*store, 3).done);
        ASSERT_TRUE(save_slots::Autosave(*store).done);
        King running = *store->GetKing();
        running.month = 8;
        store->UpdateKing(running);
        Hero ruler = *store->GetHero(rulerId);
        ruler.soldiers = 6543;
        store->UpdateHero(ruler);
        store.reset();
        fs::create_directory(base.Path() + "/files");
        Restore(dir.Path(), base.Path() + "/files");
    }

    SlotOutcome Run(DataService& s, int slot) {
        return slot == save_slots::kAutosaveSlot ? save_slots::Autosave(s)
                                                 : save_slots::Save(s, slot);
    }

    // The restarted program: the store opened again and the folder tidied, as at start.
    SlotState Restart(int slot) {
        auto reopened = DataService::Open("slots.db");
        save_slots::Tidy(*reopened);
        SlotState s = StateOf(*reopened, dir.Path(), slot);
        // Whatever state it is, the slot loads.
        if (auto row = reopened->GetKing(slot)) {
            EXPECT_TRUE(save_slots::LoadSlot(*reopened, *row).done) << s.row;
        }
        return s;
    }

    testing_support::TempDir base;
};

TEST_F(SlotKill, KilledBetweenAnyTwoStepsTheSlotIsItsOldSaveOrItsNewOne) {
    MakeBase();
    const std::string files = base.Path() + "/files";
    for (const Target& target : kTargets) {
        SCOPED_TRACE(target.name);
        // The slot before and after the save, undisturbed.
        Restore(files, dir.Path());
        SlotState before, after;
        {
            auto s = DataService::Open("slots.db");
            before = StateOf(*s, dir.Path(), target.slot);
            ASSERT_TRUE(Run(*s, target.slot).done);
            after = StateOf(*s, dir.Path(), target.slot);
        }
        ASSERT_NE(before.row, after.row);
        ASSERT_NE(before.file, after.file);

        for (const KillPoint& point : kPoints) {
            SCOPED_TRACE(point.name);
            Restore(files, dir.Path());
            // A temporary file of an earlier write that was itself cut short.
            std::ofstream(dir.File(".history_3.json.tmp-a1B2c3")) << "{\"heroes\":[";
            std::fflush(nullptr);
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                auto die = [] { kill(getpid(), SIGKILL); };
                auto s = DataService::Open("slots.db");
                std::string name = point.name;
                save_slots::SetProbe([&](const char* p) {
                    if (name == p) die();
                });
                if (name == "inside the commit") s->Db().SetCommitObserver(die);
                if (name == "commit in the log") s->Db().SetWalObserver(die);
                Run(*s, target.slot);
                _exit(3);  // not reached: every point kills
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << "child status " << status;
            SlotState now = Restart(target.slot);
            EXPECT_TRUE(now == before || now == after) << "a slot between old and new: " << now.row;
            EXPECT_EQ(now == before, point.expect == Expect::Before) << now.row;
            EXPECT_EQ(now.row, point.expect == Expect::Before ? before.row : after.row);
        }
    }
}

// What an earlier version left when it was killed between its two renames, or before its commit,
// is put right at start.
TEST_F(SlotKill, TidyPutsBackWhatEarlierVersionsSetAside) {
    MakeCampaign();
    ASSERT_TRUE(save_slots::Save(*store, 3).done);
    ASSERT_TRUE(save_slots::Save(*store, 4).done);
    const std::string saved3 = ReadFile(dir.File("history_3.json"));
    // Slot 3: killed between the renames, its file set aside as ".old", the new one pending.
    fs::rename(dir.File("history_3.json"), dir.File("history_3.json.old"));
    std::ofstream(dir.File("history_3.json.new")) << "new";
    // Slot 4: killed after the rename, before removing the old one.
    std::ofstream(dir.File("history_4.json.old")) << "old";
    std::ofstream(dir.File(".preferences.json.tmp-Zz9yX8")) << "{";
    save_slots::Tidy(*store);
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.Path()))
        if (!IsDatabaseFile(e.path().filename().string()))
            names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"history_3.json", "history_4.json"}));
    EXPECT_EQ(ReadFile(dir.File("history_3.json")), saved3);
    EXPECT_TRUE(save_slots::LoadSlot(*store, *store->GetKing(3)).done);
}

// Saving over a slot twice and three times: each save names its own file, and the one before is
// gone, so the folder holds one file per slot.
TEST_F(SlotKill, SavesOverASlotAlternateTwoNamesAndKeepOneFile) {
    MakeCampaign();
    std::vector<std::string> paths;
    for (int month = 7; month <= 9; ++month) {
        King running = *store->GetKing();
        running.month = month;
        store->UpdateKing(running);
        ASSERT_TRUE(save_slots::Save(*store, 3).done);
        paths.push_back(store->GetKing(3)->path.value_or(""));
        int slotFiles = 0;
        for (const auto& e : fs::directory_iterator(dir.Path()))
            slotFiles += e.path().filename().string().rfind("history_3.", 0) == 0;
        EXPECT_EQ(slotFiles, 1) << "month " << month;
        King loaded;
        ASSERT_TRUE(save_slots::LoadSlot(*store, *store->GetKing(3), &loaded).done);
        EXPECT_EQ(loaded.month, month);
    }
    EXPECT_EQ(paths,
              (std::vector<std::string>{"history_3.json", "history_3.b.json", "history_3.json"}));
}

}  // namespace
