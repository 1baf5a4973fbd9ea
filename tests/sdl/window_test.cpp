// The window itself, under Xvfb (a 1280 x 1024 screen, see CMakeLists.txt).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/res/preferences.h"
#include "engine/sdl/picture.h"
#include "engine/sdl/renderer_choice.h"
#include "engine/sdl/renderer_probe.h"
#include "engine/sdl/sdl_backend.h"
#include "engine/sdl/synthetic_input.h"
#include "sdl_test_support.h"
#include "support/test_db.h"
#include "text_scene.h"

namespace {

using namespace engine::sdl;
using engine::InputEvent;
using engine::Key;
using engine::Vec2;

// GoogleTest builds a fresh fixture object for each test, so changes to the options or files in
// the folder do not leak into the next one. A test changes the options before it calls Open, which
// passes them to Create.
class WindowTest : public ::testing::Test {
  protected:
    // The data path moves to the temporary folder before the preferences are reloaded; in the
    // other order the reload would still go by the previous path.
    void SetUp() override {
        engine::Application::SetDataPath(dir.Path());
        engine::Preferences::Reload();
        options.mode = WindowMode::Windowed;
        options.rememberWindow = false;
        options.audio = false;
        options.vsync = false;
    }
    // The failure code starts as Other, so finding None afterwards proves that Create set it. A
    // fatal ASSERT cannot be used in a function that returns a value, so a failed start still
    // returns here and the caller must check the pointer before using it.
    std::unique_ptr<SdlBackend> Open() {
        StartFailure failure = StartFailure::Other;
        std::string error;
        auto b = SdlBackend::Create(options, &failure, &error);
        EXPECT_TRUE(b) << error;
        EXPECT_EQ(failure, StartFailure::None);
        return b;
    }
    // The vector starts empty, so the result holds just the events of this call. Several tests
    // ignore the result and poll to drain the queue or to let the backend act on an event.
    std::vector<InputEvent> Poll(SdlBackend& b) {
        std::vector<InputEvent> out;
        b.PollInput(out);
        return out;
    }
    // The backends are locals of the test bodies or handed to the engine and reset there, so they
    // close while this folder still exists.
    testing_support::TempDir dir;
    SdlOptions options;
};

TEST_F(WindowTest, OpensInPortraitAtNinetyPercentOfTheScreenHeight) {
    auto b = Open();
    ASSERT_TRUE(b);
    // 1024 x 0.9 is 921.6, which becomes 922; 9/16 of that height is a little over 518.
    EXPECT_EQ(b->OutputHeight(), 922);  // 90 % of 1024
    EXPECT_EQ(b->OutputWidth(), 518);   // in the canvas's 9:16 shape
    engine::ScreenInfo s = b->Screen();
    EXPECT_EQ(s.width, 518);
    // The width gives 518 / 1080 = 0.4796 and the height 922 / 1920 = 0.4802; the tolerance
    // accepts either as the scale.
    EXPECT_NEAR(s.pixelsPerUnit, 922.0 / 1920, 0.002);
    EXPECT_GT(s.dpi, 0);
}

// Xvfb's OpenGL is Mesa's software rasteriser: the check is made in a child process and this
// process draws with SDL's software renderer without ever mapping the GL driver.
TEST_F(WindowTest, ASoftwareRasteriserIsFoundWithoutLoadingTheGlDriverHere) {
    // With either variable set, the renderer's name would no longer follow from the probe's
    // answer.
    if (std::getenv("TAVROSK_RENDERER") || std::getenv("SDL_RENDER_DRIVER"))
        GTEST_SKIP() << "the renderer is chosen by the environment";
    auto probe = ProbeAcceleratedRenderer();
    ASSERT_TRUE(probe);
    EXPECT_FALSE(probe->rendererName.empty());
    EXPECT_TRUE(IsSoftwareRasteriser(probe->glRenderer)) << probe->glRenderer;
    auto b = Open();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->RendererName(), "software");
    // Linux lists the files mapped into this process here, so a driver loaded at run time would
    // show up by name. The window is still open while the list is read.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        for (const char* driver : {"_dri.so", "libGLX_mesa", "libLLVM", "libgallium"})
            EXPECT_EQ(line.find(driver), std::string::npos) << line;
}

TEST_F(WindowTest, TheMouseActsAsAFingerInCanvasUnits) {
    auto b = Open();
    ASSERT_TRUE(b);
    Poll(*b);  // the window's own start-up events
    // Input is pushed in window pixels and comes back in canvas units: w / 2 = 259 of 518 pixels
    // becomes 540 of 1080 units. One pixel is about 2.1 units, hence the tolerance of 3.
    float w = static_cast<float>(b->OutputWidth()), h = static_cast<float>(b->OutputHeight());
    PushMouseMotion(10, 10);  // hovering: nothing
    PushMouseButton(w / 2, h / 2, true);
    PushMouseMotion(w / 4, h / 2);
    PushMouseButton(w / 4, h / 4, false);
    PushMouseMotion(5, 5);                   // hovering again
    PushMouseButton(w / 2, h / 2, true, 3);  // the right button is no finger
    PushWheel(0, 1);
    auto events = Poll(*b);
    // Seven inputs were pushed and four events must come out. The check is fatal because the lines
    // below index the vector.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].type, InputEvent::PointerDown);
    EXPECT_NEAR(events[0].position.x, 540, 3);
    EXPECT_NEAR(events[0].position.y, 960, 3);
    EXPECT_EQ(events[0].pointerId, 0);
    EXPECT_EQ(events[1].type, InputEvent::PointerMove);
    EXPECT_NEAR(events[1].position.x, 270, 3);
    EXPECT_EQ(events[2].type, InputEvent::PointerUp);
    EXPECT_NEAR(events[2].position.y, 480, 3);
    EXPECT_EQ(events[3].type, InputEvent::Wheel);
    EXPECT_EQ(events[3].wheel, (Vec2{0, 1}));  // one step, turned away from the user
}

TEST_F(WindowTest, KeysTextAndAltEnter) {
    auto b = Open();
    ASSERT_TRUE(b);
    Poll(*b);
    PushKey(SyntheticKey::Escape, true);
    PushKey(SyntheticKey::Escape, false);
    PushKey(SyntheticKey::Enter, true);
    PushKey(SyntheticKey::A, true);  // letters arrive as text, not as keys
    PushTextInput("汉字");
    auto events = Poll(*b);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].type, InputEvent::KeyDown);
    EXPECT_EQ(events[0].key, Key::Escape);
    EXPECT_EQ(events[1].type, InputEvent::KeyUp);
    EXPECT_EQ(events[2].key, Key::Enter);
    EXPECT_EQ(events[3].type, InputEvent::TextInput);
    EXPECT_EQ(events[3].text, "汉字");

    // Alt+Enter switches to desktop full screen and back, and the game never sees the key.
    EXPECT_FALSE(b->IsFullscreen());
    PushKey(SyntheticKey::Enter, true, true);
    PushKey(SyntheticKey::Enter, false, true);
    // The result must be empty for the release as well as the press, or the game would see a key
    // go up that never went down.
    EXPECT_TRUE(Poll(*b).empty());
    EXPECT_TRUE(b->IsFullscreen());
    // F11 leaves the full screen that Alt+Enter entered, so both keys switch the same state.
    PushKey(SyntheticKey::F11, true);
    Poll(*b);
    EXPECT_FALSE(b->IsFullscreen());
}

TEST_F(WindowTest, AnUnchangedFrameIsNotDrawnAgain) {
    auto b = Open();
    ASSERT_TRUE(b);
    engine::DrawList list;
    auto& c = list.commands.emplace_back();
    c.kind = engine::DrawCommand::Text;
    std::string label = "第1日";
    c.text.text = label;
    b->Render(list);
    b->Render(list);
    EXPECT_EQ(b->FramesDrawn(), 1);
    // Both labels take 7 bytes in UTF-8, so comparing lengths alone would miss the change.
    std::string other = "第2日";  // same length, other text
    list.commands[0].text.text = other;
    b->Render(list);
    EXPECT_EQ(b->FramesDrawn(), 2);
    list.commands[0].color.a = 0.5f;
    b->Render(list);
    EXPECT_EQ(b->FramesDrawn(), 3);
    PushWindowExposed();  // covered and uncovered: it must be painted again
    Poll(*b);
    // The list is the same as in the previous call, so the extra frame can come only from the
    // exposure that Poll took in.
    b->Render(list);
    EXPECT_EQ(b->FramesDrawn(), 4);
}

TEST_F(WindowTest, ClosingTheWindowEndsTheRun) {
    auto b = Open();
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->QuitRequested());
    PushQuit();
    Poll(*b);
    EXPECT_TRUE(b->QuitRequested());
}

TEST_F(WindowTest, ScreenshotOfTheLastFrameAtTheCanvasSize) {
    options.frames = 3;
    options.fixedStep = true;
    options.screenshot = dir.File("shot.png");
    auto b = Open();
    ASSERT_TRUE(b);
    EXPECT_DOUBLE_EQ(b->NextFrameDelta(), 1.0 / 60);
    engine::DrawList list;
    // The bar is 100, 200, then 300 units wide. The pixel at x = 250 is therefore red in the third
    // frame alone, and x = 350 stays black, which tells the last frame from the earlier ones.
    for (int frame = 1; frame <= 3; ++frame) {
        ASSERT_FALSE(b->QuitRequested());
        EXPECT_FALSE(std::filesystem::exists(options.screenshot));
        list.commands.clear();
        auto& c = list.commands.emplace_back();
        c.kind = engine::DrawCommand::Image;
        c.rect = {0, 0, 100.0f * frame, 100};
        c.color = {1, 0, 0, 1};
        b->Render(list);
    }
    EXPECT_TRUE(b->QuitRequested());
    ASSERT_TRUE(b->ScreenshotDone()) << b->ScreenshotError();
    auto p = LoadPicture(options.screenshot);
    ASSERT_TRUE(p);
    // The picture has the full canvas size although the window is opened smaller.
    EXPECT_EQ(p->width, 1080);
    EXPECT_EQ(p->height, 1920);
    EXPECT_EQ(p->At(250, 50),
              (std::array<std::uint8_t, 4>{255, 0, 0, 255}));  // the third frame's bar
    EXPECT_EQ(p->At(350, 50), (std::array<std::uint8_t, 4>{0, 0, 0, 255}));
}

TEST_F(WindowTest, RemembersItsPlaceAndSize) {
    options.rememberWindow = true;
    auto& prefs = engine::Preferences::Instance();
    prefs.SetInt("WindowX", 60);
    prefs.SetInt("WindowY", 40);
    prefs.SetInt("WindowW", 600);
    prefs.SetInt("WindowH", 800);
    {
        // The inner braces matter: the backend is destroyed at their end, and closing is what
        // stores the window's place.
        auto b = Open();
        ASSERT_TRUE(b);
        EXPECT_EQ(b->WindowRect(), (engine::Rect{60, 40, 600, 800}));
        EXPECT_EQ(b->OutputWidth(), 600);
    }
    // Closing stores what the window was, once it was shown.
    for (const char* key : {"WindowX", "WindowY", "WindowW", "WindowH"}) prefs.DeleteKey(key);
    {
        // This window closes without a single Render, so it must leave the deleted keys absent.
        auto b = Open();
        ASSERT_TRUE(b);
    }
    EXPECT_FALSE(prefs.HasKey("WindowW"));
    {
        auto b = Open();
        ASSERT_TRUE(b);
        // One Render, even of an empty list, is enough for the window to count as shown.
        b->Render(engine::DrawList{});
    }
    EXPECT_EQ(prefs.GetInt("WindowW"), 518);
    EXPECT_EQ(prefs.GetInt("WindowH"), 922);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(prefs.GetInt("WindowFullscreen", -1), 0);
    // A place on no screen (a monitor since unplugged): the size stays, the window is centred.
    prefs.SetInt("WindowX", 40000);
    prefs.SetInt("WindowW", 600);
    prefs.SetInt("WindowH", 800);
    auto b = Open();
    ASSERT_TRUE(b);
    engine::Rect r = b->WindowRect();
    EXPECT_EQ(r.w, 600);
    EXPECT_EQ(r.x, (1280 - 600) / 2);
}

// The whole path: scene objects, the engine's frame loop, the backend, the screenshot. The three
// rows of the same code points come out in three different forms.
TEST_F(WindowTest, TextSceneDrawsEachLanguageInItsOwnForms) {
    options.frames = 2;
    options.fixedStep = true;
    options.screenshot = dir.File("cjk.png");
    auto b = Open();
    ASSERT_TRUE(b);
    // The plain pointer is taken before ownership moves to the engine. It may be used until the
    // second Reset, so the screenshot's result is read before that.
    SdlBackend* sdl = b.get();
    engine::Engine::Reset(std::move(b));
    sdl_testing::TextSceneLayout layout = sdl_testing::BuildTextScene();
    engine::Engine::Get().Run();
    EXPECT_TRUE(sdl->ScreenshotDone()) << sdl->ScreenshotError();
    engine::Engine::Reset();
    auto p = LoadPicture(options.screenshot);
    ASSERT_TRUE(p);
    // The layout is in canvas units and the screenshot has the canvas's size, so a unit is a pixel
    // and no scaling is needed. The red channel alone decides.
    auto inkOf = [&](const engine::Rect& r, int dx, int dy) {
        auto c = p->At(int(r.x) + dx, int(r.y) + dy);
        return c[0] < 128;  // dark ink on the light page
    };
    const auto& rows = layout.glyphRows;
    for (int i = 0; i < 3; ++i) {
        int ink = 0;
        for (int y = 0; y < int(rows[0].h); ++y)
            for (int x = 0; x < int(rows[0].w); ++x)
                ink += inkOf(rows[static_cast<size_t>(i)], x, y);
        // Without this check a blank row would pass the comparison below, since it differs from a
        // drawn one.
        EXPECT_GT(ink, 5000) << "row " << i;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j) {
            // Counts the places where one row has ink and the other has none, at the same offset
            // from each row's corner. Identical forms would give a count near 0. The size of the
            // first row serves for all three, so the offsets match.
            int differ = 0;
            for (int y = 0; y < int(rows[0].h); ++y)
                for (int x = 0; x < int(rows[0].w); ++x)
                    differ += inkOf(rows[static_cast<size_t>(i)], x, y) !=
                              inkOf(rows[static_cast<size_t>(j)], x, y);
            EXPECT_GT(differ, 500) << "rows " << i << " and " << j;
        }
}

}  // namespace
