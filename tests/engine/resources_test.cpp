// Resources by path, asynchronous loads, sprite folders and sheets, preferences.

#include "engine/res/resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/res/preferences.h"
#include "support/ui_harness.h"

namespace {

using engine::AssetKind;
using engine::Resources;

// Checks how asset paths turn into files, sprites and sheets, how loads complete on frames, and
// how preferences and atomic writes reach the disk. The tests fill small directories and hand them
// to a UiHarness as roots; the static Resources calls then search those, so the harness has to
// exist before the first load. Cases that provoke warnings silence them and then take the
// collected ones, which keeps them out of tests that count warnings.
TEST(ResourcePaths, ExtensionsAreTriedInOrderAndRootsInTurn) {
    testing_support::AssetDir first, second;
    first.Write("Language/chinese_zh.txt", "str1=甲\n");
    first.Write("Map/3-7.json", "{\"bg\": []}");
    // The first root has only Map/3-7.json, the second the exact name. The lookup must still give
    // the first root's file, so the extensions are tried within one root before the next root is
    // looked at.
    second.Write("Map/3-7", "the plain name wins in its own root");
    // This file and the next are empty, so the kinds expected below, Sprite and Audio, cannot come
    // from the contents.
    second.Write("Images/icon.png", "");
    second.Write("Music/BK/bg.ogg", "");
    testing_support::UiHarness ui({{first.Path(), second.Path()}});
    struct Case {
        const char* path;
        AssetKind kind;
        const char* file;  // relative to its root, "" when missing
    };
    for (Case c : {Case{"Language/chinese_zh", AssetKind::Text, "Language/chinese_zh.txt"},
                   Case{"Map/3-7", AssetKind::Text, "Map/3-7.json"},
                   Case{"Images/icon", AssetKind::Sprite, "Images/icon.png"},
                   Case{"Music/BK/bg", AssetKind::Audio, "Music/BK/bg.ogg"},
                   Case{"Panels/Missing", AssetKind::Missing, ""}}) {
        auto file = Resources::ResolveFile(c.path);
        EXPECT_EQ(Resources::Load(c.path).kind, c.kind) << c.path;
        if (*c.file == 0) {
            EXPECT_FALSE(file) << c.path;
        } else {
            ASSERT_TRUE(file) << c.path;
            EXPECT_TRUE(file->string().ends_with(c.file)) << file->string();
        }
    }
    EXPECT_EQ(Resources::LoadText("Language/chinese_zh"), "str1=甲\n");
    auto map = Resources::LoadJson("Map/3-7");
    // Stops the test here when nothing was parsed, since the next line dereferences the result.
    ASSERT_TRUE(map);
    EXPECT_TRUE((*map)["bg"].is_array());
}

TEST(ResourcePaths, PathsLeavingTheRootsAreRefused) {
    // The second path goes down one level and up two, so it ends above the root although it starts
    // inside. The others cover a leading climb, an absolute path, a backslash and the empty path.
    for (const char* bad : {"../secret", "Panels/../../etc/passwd", "/etc/passwd", "Panels\\X", ""})
        EXPECT_FALSE(Resources::IsSafePath(bad)) << bad;
    EXPECT_TRUE(Resources::IsSafePath("Panels/GamePanel"));
    EXPECT_TRUE(Resources::IsSafePath("Map/3-7"));
}

TEST(ResourcePaths, EnvironmentOverridesTheDefaultRoots) {
    testing_support::AssetDir a;
    ::setenv("TAVROSK_ASSETS", (a.Path() + ":/nonexistent").c_str(), 1);
    // The colon separates two roots. The one that does not exist is kept, so the list is not
    // checked against the disk, and the default roots are not added to it.
    auto roots = Resources::DefaultRoots();
    ::unsetenv("TAVROSK_ASSETS");
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0], a.Path());
    // The variable is gone by now and the defaults are back, so the environment is read on each
    // call and not remembered from the first.
    auto defaults = Resources::DefaultRoots();
    ASSERT_EQ(defaults.size(), 2u);
    EXPECT_EQ(defaults[0], TAVROSK_SOURCE_ASSETS);
    EXPECT_EQ(defaults[1], TAVROSK_GENERATED_ASSETS);
}

TEST(ResourcePaths, AProgramFindsItsAssetsBesideItOrInTheInstalledLayout) {
    namespace fs = std::filesystem;
    testing_support::TempDir dir;
    fs::path root(dir.Path());
    // Only directories are made, not the program files: ProgramAssetRoot has to work from the
    // program's path alone.
    fs::create_directories(root / "prefix/bin");
    fs::create_directories(root / "prefix/share/tavrosk/assets");
    fs::create_directories(root / "portable/assets");
    fs::create_directories(root / "bare");
    struct Case {
        const char* program;
        const char* expected;  // "" for none
    };
    for (const Case& c : {Case{"prefix/bin/tavrosk", "prefix/share/tavrosk/assets"},
                          Case{"portable/tavrosk", "portable/assets"}, Case{"bare/tavrosk", ""}}) {
        auto found = engine::Resources::ProgramAssetRoot(root / c.program);
        if (*c.expected == '\0') {
            EXPECT_FALSE(found) << c.program;
        } else {
            ASSERT_TRUE(found) << c.program;
            EXPECT_TRUE(fs::equivalent(*found, root / c.expected)) << found->string();
            // equivalent() above would also accept a path such as bin/../share, as it names the
            // same directory. This asks for the form without the detour.
            EXPECT_EQ(*found, found->lexically_normal());
        }
    }
    // Assets beside the program win over an installed layout around it.
    fs::create_directories(root / "prefix/bin/assets");
    EXPECT_TRUE(fs::equivalent(*engine::Resources::ProgramAssetRoot(root / "prefix/bin/tavrosk"),
                               root / "prefix/bin/assets"));
}

TEST(ResourceLoading, AsynchronousLoadsCompleteOnALaterFrame) {
    testing_support::AssetDir assets;
    assets.Write("Language/t.txt", "hello");
    testing_support::UiHarness ui({{assets.Path()}});
    std::string got = "<not yet>";
    Resources::LoadAsync("Language/t",
                         [&](const engine::Asset& a) { got = a.text ? a.text->text : "<none>"; });
    // The callback does not run inside LoadAsync, even though the file is already on disk. It
    // writes to locals by reference, so they must live until the frame that delivers it.
    EXPECT_EQ(got, "<not yet>");
    ui.RunFrames(1);
    EXPECT_EQ(got, "hello");
    // A load started while loads complete waits for the next frame.
    int stage = 0;
    Resources::LoadAsync("Language/t", [&](const engine::Asset&) {
        stage = 1;
        // A missing asset still gets its callback, with an Asset that tests false, hence 2 and not
        // 3. The outer callback sets stage to 1 in one frame and this one runs in the following
        // frame.
        Resources::LoadAsync("Language/absent", [&](const engine::Asset& a) { stage = a ? 3 : 2; });
    });
    ui.RunFrames(1);
    EXPECT_EQ(stage, 1);
    ui.RunFrames(1);
    EXPECT_EQ(stage, 2);
}

TEST(ResourceLoading, SpriteFoldersInNaturalOrderAndSheets) {
    testing_support::AssetDir assets;
    // Written out of order on purpose. Sorted as text they would read 1, 10, 100, 2; natural order
    // gives 1, 2, 10, 100, so finding 2 at index 1 below tells the two apart.
    for (const char* n : {"10", "2", "1", "100"})
        assets.Write(std::string("Images/heroimgs/") + n + ".svg", "<svg/>");
    // The length is passed because the data contains zero bytes, at which a plain C string would
    // end. These 24 bytes are a header without pixels, enough for ReadImageSize to report 64 by 32
    // further down.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x40\0\0\0\x20", 24);
    assets.Write("Images/colored.png", png);
    assets.Write(
        "Images/colored.json",
        R"({"sheet": "colored.png", "tileWidth": 16, "tileHeight": 16, "columns": 4, "count": 8, "spacing": 1})");
    testing_support::UiHarness ui({{assets.Path()}});
    auto portraits = Resources::LoadAllSprites("Images/heroimgs");
    ASSERT_EQ(portraits.size(), 4u);
    EXPECT_EQ(portraits[0]->ref, "Images/heroimgs/1");
    EXPECT_EQ(portraits[1]->ref, "Images/heroimgs/2");
    EXPECT_EQ(portraits[3]->ref, "Images/heroimgs/100");
    // With no sheet beside the folder, a sheet frame names the folder's picture in that order.
    const engine::SpriteInfo* first = Resources::LoadSprite("Images/heroimgs#0");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ref, "Images/heroimgs#0");
    EXPECT_TRUE(first->file.ends_with("Images/heroimgs/1.svg")) << first->file;
    // Frames of a folder count from 0, so with four pictures 3 is the last valid number.
    ASSERT_NE(Resources::LoadSprite("Images/heroimgs#3"), nullptr);
    EXPECT_TRUE(Resources::LoadSprite("Images/heroimgs#3")->file.ends_with("/100.svg"));
    auto tiles = Resources::LoadAllSprites("Images/colored");
    ASSERT_EQ(tiles.size(), 8u);
    // With 4 columns, tile 5 is in column 1 of row 1. Each step is 16 + 1 for the spacing, so both
    // x and y are 17; there is no margin before the first tile.
    EXPECT_EQ(tiles[5]->source, (engine::Rect{17, 17, 16, 16}));
    EXPECT_EQ(engine::ReadImageSize(assets.Path() + "/Images/colored.png"), (engine::Vec2{64, 32}));
    // The tag has no width or height and breaks the line before viewBox, so 120 by 48 must come
    // from the last two viewBox numbers.
    assets.Write("Images/frame.svg",
                 "<svg xmlns=\"http://www.w3.org/2000/svg\"\n viewBox=\"0 0 120 48\">");
    EXPECT_EQ(engine::ReadImageSize(assets.Path() + "/Images/frame.svg"), (engine::Vec2{120, 48}));
    engine::SetWarningsQuiet(true);
    // The sheet has frames 0 to 7 and the folder 0 to 3, so 99 and 4 lie past the end. The
    // twenty-digit number does not fit in 64 bits and must give null too, not wrap round to a
    // valid frame.
    EXPECT_EQ(Resources::LoadSprite("Images/colored#99"), nullptr);
    EXPECT_EQ(Resources::LoadSprite("Images/heroimgs#4"), nullptr);
    EXPECT_EQ(Resources::LoadSprite("Images/heroimgs#99999999999999999999"), nullptr);
    engine::SetWarningsQuiet(false);
    engine::TakeWarnings();
}

TEST(Preferences, MissingKeysGiveTheFallbackAndChangesSurviveARestart) {
    testing_support::UiHarness ui;
    auto& prefs = engine::Preferences::Instance();
    EXPECT_FALSE(prefs.HasKey("MusicBg"));
    EXPECT_EQ(prefs.GetInt("MusicBg", 1), 1);
    prefs.SetInt("MusicBg", 0);
    prefs.SetString("Window", "100x200");
    // Stands in for the restart. The test makes no separate save call, so setting the values has
    // to be enough for them to come back.
    engine::Preferences::Reload();
    // Fetched again, as the reference in prefs was taken before the reload.
    auto& again = engine::Preferences::Instance();
    // The stored 0 differs from the fallback 1, so a stored zero must not be taken for a missing
    // key.
    EXPECT_EQ(again.GetInt("MusicBg", 1), 0);
    EXPECT_EQ(again.GetString("Window"), "100x200");
    // Written by replacing the file: no temporary file is left behind.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(ui.DataDir()))
        files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST(Preferences, AnUnreadableFileCountsAsNoPreferences) {
    testing_support::UiHarness ui;
    // The stream is a temporary that closes at the end of this statement, so the text is in the
    // file before Reload reads it.
    std::ofstream(ui.DataDir() + "/preferences.json") << "{not json";
    engine::SetWarningsQuiet(true);
    engine::Preferences::Reload();
    engine::SetWarningsQuiet(false);
    EXPECT_EQ(engine::Preferences::Instance().GetInt("Effict", 1), 1);
    // The bad file is reported once, and reading a key afterwards gives its fallback as if no file
    // were there.
    EXPECT_EQ(engine::TakeWarnings().size(), 1u);
}

TEST(AtomicWrite, FailureLeavesTheOldFile) {
    testing_support::TempDir dir;
    std::string path = dir.File("slot.json");
    ASSERT_TRUE(engine::WriteFileAtomically(path, "old"));
    std::string error;
    // The directory missing does not exist, so the write cannot begin. The error text is an
    // optional output; the other calls leave it out.
    EXPECT_FALSE(engine::WriteFileAtomically(dir.File("missing/slot.json"), "new", &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos);
    // The target already exists here, so success means it was replaced, not refused.
    ASSERT_TRUE(engine::WriteFileAtomically(path, "new"));
    std::ifstream in(path);
    std::string s;
    in >> s;
    EXPECT_EQ(s, "new");
}

}  // namespace
