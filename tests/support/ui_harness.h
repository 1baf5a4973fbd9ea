#pragma once
// Headless UI tests: a fresh engine on the headless backend, the root canvas with its four panel
// layers, a test host, an empty temporary data folder, and helpers that act as a player would.
//
//     testing_support::UiHarness ui;
//     ui.Load("Panels/CheckingDialog", 2);
//     ui.RunFrames(1);
//     ui.Click("OKButton");                 // a real touch at the button's centre
//     EXPECT_EQ(ui.TextOf("ContentText"), "...");
//
// Names: a plain name finds the first active object with that name (depth first from the top);
// a path with '/' is looked up from the root canvas ("Top/CheckingDialog/OKButton").
// Clicks, taps, drags, typing and keys go through the engine's input (hit testing included) and
// each input step runs one frame; the other helpers act at once and leave time alone.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/component_factory.h"
#include "engine/core/engine.h"
#include "engine/headless/headless_backend.h"
#include "support/test_db.h"
#include "support/test_host.h"

namespace engine {
class Slider;
class Toggle;
class InputField;
}  // namespace engine

namespace testing_support {

// A temporary asset root for fixtures: Write("Panels/Test.json", "{...}").
class AssetDir {
  public:
    const std::string& Path() const { return dir_.Path(); }
    // Writes the file (making its folders) and returns its full path.
    std::string Write(const std::string& relativePath, const std::string& contents) const;

  private:
    TempDir dir_;
};

class UiHarness {
  public:
    struct Options {
        // Asset roots to use instead of the project's (e.g. a temporary folder of fixtures).
        std::vector<std::string> assetRoots;
        int language = 1;  // what the test host answers
        // How text is measured (default: the headless approximation); outlives the harness.
        const engine::TextMetrics* metrics = nullptr;
    };
    UiHarness() : UiHarness(Options{}) {}
    explicit UiHarness(Options options);
    ~UiHarness();
    UiHarness(const UiHarness&) = delete;
    UiHarness& operator=(const UiHarness&) = delete;

    engine::Engine& Engine() { return engine::Engine::Get(); }
    engine::HeadlessBackend& Backend() { return *backend_; }
    TestHost& Host() { return *host_; }
    const std::string& DataDir() const { return data_.Path(); }

    // The root canvas and its layers: 0 "Bot", 1 "Mid", 2 "Top", 3 "System".
    engine::GameObject* Root() const { return root_; }
    engine::GameObject* Layer(int layer) const;

    // Instantiates a template under a layer as a panel: filling the layer, named `name` (default:
    // the template's own root name). Fails the test when the template is missing.
    engine::GameObject* Load(const std::string& templatePath, int layer = 1,
                             const std::string& name = "");

    // Finding.
    engine::GameObject* Find(const std::string& nameOrPath) const;
    // Like Find, but fails the test (and throws) when nothing is found.
    engine::GameObject& Get(const std::string& nameOrPath) const;
    template <class T>
    T& Get(const std::string& nameOrPath) const {
        engine::GameObject& o = Get(nameOrPath);
        T* c = o.GetComponent<T>();
        if (!c) Fail("'" + nameOrPath + "' has no " + engine::ComponentTypeName(typeid(T)));
        return *c;
    }
    bool IsShown(const std::string& nameOrPath) const;
    // The text of the label on the object (or the first label below it).
    std::string TextOf(const std::string& nameOrPath) const;

    // Acting through input (one frame each).
    void Click(const std::string& nameOrPath);
    void Tap(engine::Vec2 canvasPoint);
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 5);
    void Type(const std::string& nameOrPath, const std::string& text, bool submit = true);
    void PressKey(engine::Key key);
    // Acting directly.
    void SetSlider(const std::string& nameOrPath, float value);
    void SetToggle(const std::string& nameOrPath, bool on);

    // Time.
    void RunFrames(int n = 1) { Engine().RunFrames(n); }
    void RunSeconds(double seconds) { Engine().RunSeconds(seconds); }
    // Runs frames until `done` (checked before each frame) or `maxFrames` ran; true when done.
    // At least `maxFrames` frames, then up to 30 s of wall-clock time for work on other threads.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600);

    [[noreturn]] static void Fail(const std::string& message);

  private:
    engine::HeadlessBackend* backend_ = nullptr;
    std::shared_ptr<TestHost> host_;
    TempDir data_;
    engine::GameObject* root_ = nullptr;
};

}  // namespace testing_support
