// Odd files where the game reads its own: a link to an endless device, a pipe, a huge file, a
// language file cut short or starting with a byte-order mark, a damaged scenario copy. Each is
// refused with its message (or read as it was meant), and nothing aborts or hangs: every case
// runs in a child that a watchdog ends.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "data/save_slots.h"
#include "engine/core/application.h"
#include "engine/res/preferences.h"
#include "engine/res/resources.h"
#include "framework/localization_manager.h"
#include "slot_fixture.h"

namespace {

namespace fs = std::filesystem;

// Reading in binary keeps line ends and a byte-order mark as they are. A path that cannot be
// opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// How a file is made odd.
enum class Odd { LinkToZero, Pipe, Huge };

const char* OddName(Odd odd) {
    switch (odd) {
        case Odd::LinkToZero:
            return "a link to /dev/zero";
        case Odd::Pipe:
            return "a pipe";
        case Odd::Huge:
            return "a huge file";
    }
    // Each kind returns above, so this only gives the function a value on its last path.
    return "";
}

// Puts the odd thing at `path` (a huge file is sparse: it takes no room on the disk).
void MakeOdd(const std::string& path, Odd odd, off_t hugeBytes) {
    // What stood there must go first: symlink and mkfifo refuse a name in use, and opening an old
    // link or pipe to write the huge file would reach the device or block. The error code keeps a
    // path with nothing at it from throwing, and remove takes away a link itself, not its target.
    std::error_code ec;
    fs::remove(path, ec);
    switch (odd) {
        case Odd::LinkToZero:
            fs::create_symlink("/dev/zero", path);
            break;
        case Odd::Pipe:
            // A failed ASSERT here leaves only MakeOdd; the test that called it goes on.
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
            break;
        case Odd::Huge:
            // The unnamed stream closes at the end of this statement, so the brace is in the file
            // before truncate lengthens it. The rest reads as zero bytes. `hugeBytes` counts for
            // this kind alone.
            std::ofstream(path) << "{";
            ASSERT_EQ(::truncate(path.c_str(), hugeBytes), 0);
            break;
    }
}

// Runs `what` in a child under a watchdog: its answer, or how it died.
std::string Guarded(const std::function<std::string()>& what) {
    // The answer must travel through a pipe because the child works on its own copy of memory:
    // caches, preferences or texts it changes are gone when it ends, and the parent's stay as they
    // were.
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    // Output still buffered at the fork would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        ::close(fds[0]);
        ::alarm(20);
        // The alarm set just above is the watchdog: after 20 seconds SIGALRM ends the child,
        // wherever it is stuck.
        std::string answer = what();
        if (::write(fds[1], answer.data(), answer.size()) < 0) _exit(4);
        // _exit skips destructors and exit handlers, so the child does not tear down the fixture
        // and its folder, which the parent still uses.
        _exit(0);
    }
    ::close(fds[1]);
    std::string answer;
    char buffer[4096];
    // The parent has closed its own write end, so read returns 0 once the child is gone, however
    // it ended. Reading comes before waitpid because an answer larger than the pipe holds would
    // block the child.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status))
        return WTERMSIG(status) == SIGALRM ? "hung"
                                           : "died of signal " + std::to_string(WTERMSIG(status));
    // This is the raw wait status, not the exit code: on Linux the child's _exit(4) shows as "exit
    // 1024".
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "exit " + std::to_string(status);
    return answer;
}

// The slot fixture under a name of its own, so that these tests are listed and filtered as
// OddFiles.
class OddFiles : public SlotTest {};

TEST_F(OddFiles, SlotPreferencesAndScenarioFilesThatAreNoFilesAreRefused) {
    MakeCampaign();
    // Slot 3 is saved properly first, so its row exists and names a file; the loop then swaps only
    // the file.
    ASSERT_TRUE(save_slots::Save(*store, 3).done);
    const std::string before = Digest();
    for (Odd odd : {Odd::LinkToZero, Odd::Pipe, Odd::Huge}) {
        SCOPED_TRACE(OddName(odd));
        // The slot's file: the toast every unreadable slot gives, the campaign untouched.
        MakeOdd(dir.File("history_3.json"), odd, 40 << 20);
        // A hang or a crash fails this too, since Guarded then answers "hung" or "died of signal
        // ..." and not the toast key.
        EXPECT_EQ(Guarded([&] {
                      SlotOutcome out = save_slots::LoadSlot(*store, *store->GetKing(3));
                      return out.done ? std::string("loaded") : out.toastKey;
                  }),
                  save_slots::kUnreadableSlot);
        EXPECT_EQ(Digest(), before);

        // The preferences: the defaults, with a warning.
        MakeOdd(dir.File("preferences.json"), odd, 4 << 20);
        // 7 is the fallback handed to GetInt, so getting it back shows that no volume came out of
        // the odd file. Path and reload happen in the child and leave the parent's preferences
        // alone.
        EXPECT_EQ(Guarded([&] {
                      engine::Application::SetDataPath(dir.Path());
                      engine::Preferences::Reload();
                      return std::to_string(engine::Preferences::Instance().GetInt("volume", 7));
                  }),
                  "7");
    }
}

TEST_F(OddFiles, ADamagedScenarioCopyIsSetAsideAndThePackagedOneUsed) {
    PackagedAssets::SetRoots(std::nullopt);  // the shipped scenario
    LocalizationManager::UseText(1, "");
    // `what` names the case in a failure, and `make` puts the damaged copy at the path it is
    // given.
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"cut short", [](const std::string& p) { std::ofstream(p) << "{\"RECORDS\":[{\"id\":1,"; }},
        {"foreign JSON", [](const std::string& p) { std::ofstream(p) << "[1,2,3]"; }},
        {"a link to /dev/zero", [](const std::string& p) { MakeOdd(p, Odd::LinkToZero, 0); }},
        {"a pipe", [](const std::string& p) { MakeOdd(p, Odd::Pipe, 0); }},
        {"a huge file", [](const std::string& p) { MakeOdd(p, Odd::Huge, 40 << 20); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the copy and the set-aside file of the case before, so that the ".damaged" file
        // found below belongs to this case.
        for (const auto& e : fs::directory_iterator(dir.Path()))
            if (e.path().filename().string().rfind("CityBAK", 0) == 0) fs::remove(e.path());
        c.make(dir.File("CityBAK.json"));
        // An exception is turned into an answer here, so a refusal is reported with its reason.
        std::string answer = Guarded([&] {
            try {
                store->CopyTable(2);
                return std::to_string(store->GetCity().size()) + " cities";
            } catch (const std::exception& e) {
                return std::string("refused: ") + e.what();
            }
        });
        EXPECT_NE(answer.find(" cities"), std::string::npos) << answer;
        // An empty table would pass the check above, so the count itself must not be zero.
        EXPECT_NE(answer, "0 cities");
        // symlink_status looks at the entry itself. The entry set aside may be a link or a pipe,
        // while the new copy must be a plain file and not a link to one.
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir.File("CityBAK.json.damaged"))));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.File("CityBAK.json"))));
    }
}

// The language files and the long texts beside them, in an asset folder of the test's own.
class OddLanguageFiles : public ::testing::Test {
  public:
    // The tests overwrite these files, so they work on copies in a temporary folder. The former
    // roots are kept for TearDown, and the cache is emptied so that nothing loaded from them
    // answers for the new ones.
    void SetUp() override {
        saved = engine::Resources::Roots();
        fs::create_directories(assets.File("Language"));
        for (const char* name :
             {"chinese_zh.txt", "chinese_hk.txt", "chinese_jp.txt", "introduct1_zh.txt"})
            fs::copy_file(std::string(TAVROSK_SOURCE_ASSETS) + "/Language/" + name,
                          assets.File(std::string("Language/") + name));
        engine::Resources::SetRoots({assets.Path()});
        engine::Resources::ClearCache();
    }
    // Runs before the members are destroyed, so the roots point away from the temporary folder by
    // the time it goes.
    void TearDown() override {
        engine::Resources::SetRoots(saved);
        engine::Resources::ClearCache();
        LocalizationManager::Reset();
    }
    std::vector<fs::path> saved;
    testing_support::TempDir assets;
};

TEST_F(OddLanguageFiles, EachIsRefusedWithWhatIsWrongOrReadAsMeant) {
    const std::string zh = assets.File("Language/chinese_zh.txt");
    const std::string good = ReadFile(zh);
    // Cuts just after the last line end at or before the middle, so that every remaining line is
    // whole. With "a=1\nb=2\nc=3\n" the middle is 6, the line end found is at 3, and "a=1\n"
    // remains.
    const std::string cutAt = good.substr(0, good.rfind('\n', good.size() / 2) + 1);
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* says;  // empty: no fault
    } cases[] = {
        {"cut short", [&] { std::ofstream(zh, std::ios::binary) << cutAt; }, "incomplete"},
        {"cut mid-line",
         [&] { std::ofstream(zh, std::ios::binary) << good.substr(0, good.size() / 2 + 1); },
         "incomplete"},
        {"with a byte-order mark",
         [&] { std::ofstream(zh, std::ios::binary) << "\xEF\xBB\xBF" << good; }, ""},
        {"a huge file", [&] { MakeOdd(zh, Odd::Huge, 20 << 20); }, "too large"},
    };
    // The expected text comes from the good content held in memory, before a case overwrites the
    // file.
    LocalizationManager::UseText(1, good);
    const std::string str1 = LocalizationManager::GetInstance().Text("str1");
    ASSERT_FALSE(str1.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        // Must come before the fork: the child inherits the cache, and a cached text would hide
        // the changed file.
        engine::Resources::ClearCache();
        // The fault is asked for first. Without one, the manager is reset so that str1 has to come
        // from the file and not from the text handed to UseText above.
        std::string answer = Guarded([] {
            auto fault = LocalizationManager::ResourceFault(1);
            if (fault) return "fault: " + *fault;
            LocalizationManager::Reset();
            LocalizationManager::SetLanguageSource([] { return 1; });
            return "str1=" + LocalizationManager::GetInstance().Text("str1");
        });
        if (*c.says) {
            // The fault has to name the file as well as the reason.
            EXPECT_NE(answer.find(std::string("fault: the texts ") + zh), std::string::npos)
                << answer;
            EXPECT_NE(answer.find(c.says), std::string::npos) << answer;
        } else {
            // A byte-order mark left in place would become part of the first line.
            EXPECT_EQ(answer, "str1=" + str1);
        }
    }
}

// If the file were read, the answer would be "20971520 bytes read", so a failure tells how much
// was taken in.
TEST_F(OddLanguageFiles, AHugeIntroductionIsRefusedUnread) {
    MakeOdd(assets.File("Language/introduct1_zh.txt"), Odd::Huge, 20 << 20);
    EXPECT_EQ(Guarded([] {
                  auto text = engine::Resources::LoadText("Language/introduct1_zh");
                  return text ? std::to_string(text->size()) + " bytes read" : "refused";
              }),
              "refused");
}

}  // namespace
