// The real program under Xvfb: its start panel as a picture, and its exit statuses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "data/data_service.h"
#include "db/database.h"
#include "db/table.h"
#include "sdl_test_support.h"
#include "support/test_db.h"

namespace {

// Where the start panel draws the game's name, and its ink, as its layout gives them (the
// label's box on the 1080 x 1920 canvas, placed by its pivot).
struct Title {
    engine::Rect box;
    engine::Color ink;
};

const nlohmann::json* FindNamed(const nlohmann::json& node, const std::string& name) {
    if (node.is_object() && node.value("name", "") == name) return &node;
    if (node.is_object() || node.is_array())
        for (const auto& child : node)
            if (const auto* found = FindNamed(child, name)) return found;
    return nullptr;
}

Title StartPanelTitle() {
    std::ifstream in(std::string(TAVROSK_TEST_ASSETS) + "/Panels/StartPanel.json");
    auto layout = nlohmann::json::parse(in);
    const nlohmann::json* label = FindNamed(layout, "TitleText");
    if (!label) throw std::runtime_error("the start panel has no TitleText");
    const auto& rect = (*label)["rect"];
    float w = rect["size"][0], h = rect["size"][1];
    float x = float(rect["position"][0]) - float(rect["pivot"][0]) * w;
    float y = float(rect["position"][1]) - float(rect["pivot"][1]) * h;
    std::string hex = (*label)["components"][0]["color"];
    auto channel = [&](int i) { return std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16) / 255.0f; };
    return {{x, y, w, h}, {channel(0), channel(1), channel(2), 1}};
}

struct Outcome {
    int status = -1;
    std::string err;
};

// Runs the program with `args` (after `env` assignments), its standard error kept.
Outcome RunProgram(const testing_support::TempDir& dir, const std::string& args,
                   const std::string& env = "") {
    std::string errFile = dir.File("stderr.txt");
    std::string cmd = env + (env.empty() ? "" : " ") + "'" TAVROSK_PROGRAM "' " + args +
                      " >/dev/null 2>'" + errFile + "'";
    int rc = std::system(cmd.c_str());
    Outcome o;
    o.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    o.err = ss.str();
    return o;
}

TEST(Program, TitleScreenShowsTheNameOverTheArt) {
    testing_support::TempDir dir;
    std::string shot = dir.File("title.png");
    Outcome o = RunProgram(
        dir, "--screenshot '" + shot + "' --frames 20 --data-dir '" + dir.File("data") + "'");
    ASSERT_EQ(o.status, 0) << o.err;
    auto p = engine::sdl::LoadPicture(shot);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width, 1080);
    EXPECT_EQ(p->height, 1920);
    // Art, not one flat colour.
    EXPECT_GT(sdl_testing::DistinctColours(*p, 0, 0, p->width, p->height), 1000);
    // The name's ink inside its box: a good part of it, but not all of it (glyphs, not a block).
    const Title title = StartPanelTitle();
    const engine::Rect& box = title.box;
    int x0 = int(box.x), y0 = int(box.y), x1 = int(box.x + box.w), y1 = int(box.y + box.h);
    int area = (x1 - x0) * (y1 - y0);
    int ink = sdl_testing::CountNear(*p, x0, y0, x1, y1, sdl_testing::ToRgba(title.ink), 30);
    EXPECT_GT(ink, area / 20) << ink << " of " << area;
    EXPECT_LT(ink, area / 2) << ink << " of " << area;
    // The window's preferences are left alone by a screenshot run.
    EXPECT_FALSE(std::filesystem::exists(dir.File("data/preferences.json")));
}

struct StatusCase {
    const char* args;
    int status;
    const char* message;
};

TEST(Program, ExitStatusSaysWhatWentWrong) {
    testing_support::TempDir dir;
    std::string data = " --data-dir '" + dir.File("data") + "'";
    const StatusCase usage[] = {
        {"--frames 0", 2, "--frames"},
        {"--frames", 2, "--frames"},
        {"--bogus", 2, "unknown option"},
        {"--windowed --fullscreen", 2, "exclude"},
        {"--screenshot", 2, "--screenshot"},
        {"--lang fr", 2, "--lang"},
        {"--frames 3x", 2, "--frames"},
        {"conquer", 2, "unknown option"},
        {"--version", 0, ""},
        // An option is not the value of the one before it; scene names are checked before the
        // display opens.
        {"--data-dir --fullscreen", 2, "--data-dir needs a value"},
        {"--screenshot --windowed", 2, "--screenshot needs a value"},
        {"--scene nowhere", 2, "unknown scene 'nowhere'"},
    };
    for (const auto& c : usage) {
        Outcome o = RunProgram(dir, c.args);
        EXPECT_EQ(o.status, c.status) << c.args << ": " << o.err;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << c.args << ": " << o.err;
    }

    // No window system at all (SDL would fall back to drawing nowhere), and a named one that is
    // not there.
    for (const char* env : {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                            "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11"}) {
        Outcome noDisplay = RunProgram(dir, "--frames 1" + data, env);
        EXPECT_EQ(noDisplay.status, 1) << env;
        EXPECT_NE(noDisplay.err.find("no display"), std::string::npos) << noDisplay.err;
    }

    std::filesystem::create_directories(dir.File("empty"));
    Outcome noAssets =
        RunProgram(dir, "--frames 1" + data, "TAVROSK_ASSETS='" + dir.File("empty") + "'");
    EXPECT_EQ(noAssets.status, 1);
    EXPECT_NE(noAssets.err.find("no assets"), std::string::npos) << noAssets.err;

    // A fontconfig that knows no fonts at all.
    std::ofstream(dir.File("fonts.conf")) << "<?xml version=\"1.0\"?><fontconfig><cachedir>"
                                          << dir.File("fc") << "</cachedir></fontconfig>\n";
    Outcome noFont =
        RunProgram(dir, "--frames 1" + data, "FONTCONFIG_FILE='" + dir.File("fonts.conf") + "'");
    EXPECT_EQ(noFont.status, 1);
    EXPECT_NE(noFont.err.find("no font"), std::string::npos) << noFont.err;
    EXPECT_NE(noFont.err.find("fonts-noto-cjk"), std::string::npos) << noFont.err;

    Outcome ok = RunProgram(dir, "--frames 2" + data);
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_FALSE(std::filesystem::exists("--fullscreen"));
}

// A campaign database the program cannot use ends the start with status 1 and one line that
// names the file and the cause; the file is left as it was.
TEST(Program, ABadDatabaseEndsTheStartWithOneClearLine) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        const char* cause;
    };
    auto write = [](const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    };
    auto campaign = [](const std::string& path) {
        DataService store(path);
        King k;
        k.id = 1;
        store.CreateKingDB(k);
        for (int i = 0; i < 200; ++i) {
            Hero h = testing_support::MakeHero("Hero" + std::to_string(i), 1, 1);
            db::Insert(store.Db(), h);
        }
    };
    const Case cases[] = {
        {"empty", [&](const std::string& p) { write(p, ""); }, "the file is empty"},
        {"not a database", [&](const std::string& p) { write(p, std::string(4096, 'x')); },
         "not a game database"},
        {"a folder", [](const std::string& p) { std::filesystem::create_directories(p); },
         "not a file"},
        {"truncated",
         [&](const std::string& p) {
             campaign(p);
             std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2);
         },
         "damaged"},
        {"a table missing",
         [&](const std::string& p) {
             campaign(p);
             db::Database(p).Execute("drop table \"Plan\"");
         },
         "the table Plan is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        std::filesystem::create_directories(dir.File("data"));
        std::string path = dir.File("data/TavroskDB.db");
        c.make(path);
        Outcome o = RunProgram(dir, "--frames 2 --data-dir '" + dir.File("data") + "'");
        EXPECT_EQ(o.status, 1) << o.err;
        EXPECT_NE(o.err.find("tavrosk: cannot start: " + path + ": "), std::string::npos) << o.err;
        EXPECT_NE(o.err.find(c.cause), std::string::npos) << o.err;
        EXPECT_EQ(o.err.find('['), std::string::npos) << "no statement: " << o.err;
    }
}

}  // namespace

namespace {

// A process of our own, started with fork and exec and ended by its id.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& errFile,
            const std::string& display = "") {
    pid_t pid = fork();
    if (pid == 0) {
        if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
        FILE* err = std::fopen(errFile.c_str(), "w");
        if (err) dup2(fileno(err), 2);
        FILE* out = std::fopen("/dev/null", "w");
        if (out) dup2(fileno(out), 1);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    return pid;
}

// The exit status within `seconds`, or -1 (the process then killed) when it did not end.
int WaitFor(pid_t pid, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 20); ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
        usleep(50000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

std::string ReadAll(const std::string& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The program's window is up once its store exists (the start panel opens it).
bool StartedIn(const testing_support::TempDir& dir, pid_t pid) {
    for (int i = 0; i < 400; ++i) {
        if (std::filesystem::exists(dir.File("data/TavroskDB.db"))) {
            usleep(1500000);  // and its first frames are drawn
            return true;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
        usleep(50000);
    }
    return false;
}

}  // namespace

// Asked to end by the system (kill, Ctrl+C in the terminal), the window ends at once and well.
TEST(Program, EndsCleanlyOnSigtermAndSigint) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
        testing_support::TempDir dir;
        std::string err = dir.File("stderr.txt");
        pid_t pid = Spawn({TAVROSK_PROGRAM, "--windowed", "--data-dir", dir.File("data")}, err);
        ASSERT_TRUE(StartedIn(dir, pid)) << ReadAll(err);
        kill(pid, sig);
        EXPECT_EQ(WaitFor(pid, 10), 0) << ReadAll(err);
        EXPECT_FALSE(std::filesystem::exists(dir.File("data/TavroskDB.db-wal")) &&
                     std::filesystem::file_size(dir.File("data/TavroskDB.db-wal")) > 0)
            << "the store was closed";
    }
}

// The display going away under the window (the X server ends): the program ends with one line
// instead of hanging in the window's teardown, and a later start finds its store whole.
TEST(Program, EndsWhenTheDisplayIsLost) {
    testing_support::TempDir dir;
    std::string fifo = dir.File("displayfd");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    pid_t xvfb = fork();
    if (xvfb == 0) {
        int fd = open(fifo.c_str(), O_WRONLY);
        dup2(fd, 3);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "800x1000x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string display;
    {
        std::ifstream in(fifo);
        std::getline(in, display);
    }
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    std::string err = dir.File("stderr.txt");
    pid_t pid =
        Spawn({TAVROSK_PROGRAM, "--windowed", "--data-dir", dir.File("data")}, err, ":" + display);
    ASSERT_TRUE(StartedIn(dir, pid)) << ReadAll(err);
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    EXPECT_EQ(WaitFor(pid, 10), 1) << ReadAll(err);
    EXPECT_NE(ReadAll(err).find("connection to the display was lost"), std::string::npos)
        << ReadAll(err);
    db::Database store(dir.File("data/TavroskDB.db"));
    EXPECT_GT(store.ScalarInt("select count(*) from sqlite_master").value_or(0), 5)
        << "the store's tables are all there";
}
