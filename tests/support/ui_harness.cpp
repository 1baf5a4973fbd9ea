/*
 * Builds a fresh engine over a headless backend and plays it through queued input events and
 * frames. The constructor replaces process-wide state such as the engine, managers, host, language
 * source and asset roots, and the destructor resets much of it, so two harnesses must not be alive
 * at once. Input helpers push events into the backend and then run frames that take them in.
 * Lookups go through Find, and a failed one ends the test through Fail.
 */
#include "support/ui_harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/res/preferences.h"
#include "engine/res/resources.h"
#include "engine/thread/main_thread.h"
#include "engine/thread/worker.h"
#include "engine/ui/controls.h"
#include "engine/ui/text.h"
#include "framework/base_manager.h"
#include "framework/call_native.h"
#include "framework/localization_manager.h"
#include "framework/res_mgr.h"
#include "framework/ui_root.h"

namespace testing_support {

using engine::GameObject;

std::string AssetDir::Write(const std::string& relativePath, const std::string& contents) const {
    std::filesystem::path p = std::filesystem::path(dir_.Path()) / relativePath;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << contents;
    if (!out) UiHarness::Fail("cannot write " + p.string());
    return p.string();
}

void UiHarness::Fail(const std::string& message) {
    // ADD_FAILURE records the failure without returning, so it also works in helpers that return a
    // value; the throw then leaves the test body.
    ADD_FAILURE() << message;
    throw std::runtime_error(message);
}

UiHarness::UiHarness(Options options) {
    // Work left over from an earlier test must end before the engine and data folder under it are
    // replaced.
    engine::Workers::WaitIdle();
    auto backend = std::make_unique<engine::HeadlessBackend>();
    // The engine takes ownership below, so only this plain pointer is kept; it is good until the
    // engine is reset again.
    backend_ = backend.get();
    backend_->SetMetrics(options.metrics);
    engine::Engine::Reset(std::move(backend));
    engine::Application::ResetState();
    engine::Application::SetDataPath(data_.Path());
    engine::Preferences::Reload();
    std::vector<std::filesystem::path> roots(options.assetRoots.begin(), options.assetRoots.end());
    engine::Resources::SetRoots(roots);
    ManagerRegistry::ResetAll();

    host_ = std::make_shared<TestHost>();
    host_->language = options.language;
    CallNative::SetHost(host_);
    LocalizationManager::SetLanguageSource([] { return CallNative::GetLanguage(); });
    LocalizationManager::SetTextLoader(
        [](const std::string& path) { return ResMgr::GetInstance().LoadText(path); });
    LocalizationManager::Reset();

    RegisterFrameworkComponents();
    root_ = CreateUiRoot("Canvas");
    // Drops warnings raised during set-up, so that a test reading them sees just its own.
    engine::TakeWarnings();
}

UiHarness::~UiHarness() {
    // The temporary data folder is a member and is removed after this body, so workers have to be
    // finished first.
    engine::Workers::WaitIdle();
    engine::Engine::Reset(nullptr);
    ManagerRegistry::ResetAll();
    CallNative::SetHost(nullptr);
    LocalizationManager::Reset();
    engine::Resources::SetRoots({});
    engine::MainThread::Clear();
}

GameObject* UiHarness::Layer(int layer) const {
    static const char* kNames[] = {"Bot", "Mid", "Top", "System"};
    // A number outside 0 to 3 falls back to the "Bot" layer.
    if (layer < 0 || layer > 3) layer = 0;
    return root_->Find(kNames[layer]);
}

GameObject* UiHarness::Load(const std::string& templatePath, int layer, const std::string& name) {
    auto t = engine::Resources::LoadTemplate(templatePath);
    if (!t) Fail("no template " + templatePath);
    GameObject* o = t->Instantiate(Layer(layer));
    if (!o) Fail("template " + templatePath + " built nothing");
    if (!name.empty()) o->SetName(name);
    engine::RectTransform& r = o->Rect();
    r.localScale = {1, 1};
    r.SetOffsets({0, 0}, {0, 0});
    return o;
}

GameObject* UiHarness::Find(const std::string& nameOrPath) const {
    // A path is tried from the root canvas and then from the whole engine. The active check comes
    // after that choice, so an inactive match under the canvas gives null without a second search.
    if (nameOrPath.find('/') != std::string::npos) {
        GameObject* o = root_->Find(nameOrPath);
        if (!o) o = engine::Engine::Get().Find(nameOrPath);
        return (o && o->ActiveInHierarchy()) ? o : nullptr;
    }
    return engine::Engine::Get().Find(nameOrPath);
}

GameObject& UiHarness::Get(const std::string& nameOrPath) const {
    GameObject* o = Find(nameOrPath);
    if (!o) Fail("no shown object '" + nameOrPath + "'");
    return *o;
}

bool UiHarness::IsShown(const std::string& nameOrPath) const {
    return Find(nameOrPath) != nullptr;
}

std::string UiHarness::TextOf(const std::string& nameOrPath) const {
    GameObject& o = Get(nameOrPath);
    auto* t = o.GetComponent<engine::Text>();
    if (!t) t = o.GetComponentInChildren<engine::Text>(true);
    if (!t) Fail("'" + nameOrPath + "' has no label");
    return t->GetText();
}

void UiHarness::Click(const std::string& nameOrPath) {
    // Brings positions up to date, since the touch point is computed from the object's centre
    // before any frame runs.
    Engine().UpdateLayout();
    GameObject& o = Get(nameOrPath);
    engine::Vec2 p = o.CanvasCenter();
    GameObject* hit = Engine().Events().Raycast(p);
    const unsigned mask = engine::kPointerClick | engine::kPointerDown;
    // Handlers are compared rather than objects, because the raycast may return something else,
    // such as a label on the button, whose touches reach the same handler. A different handler
    // means that something covers the target.
    engine::Component* expected = engine::EventSystem::FindHandler(&o, mask);
    engine::Component* got = hit ? engine::EventSystem::FindHandler(hit, mask) : nullptr;
    if (!expected) Fail("'" + nameOrPath + "' does not react to touches");
    if (got != expected)
        Fail("a touch at the centre of '" + o.Path() + "' goes to '" +
             (hit ? hit->Path() : std::string("nothing")) + "'");
    Tap(p);
}

void UiHarness::Tap(engine::Vec2 p) {
    backend_->Push(engine::InputEvent::Down(p));
    backend_->Push(engine::InputEvent::Up(p));
    RunFrames(1);
}

void UiHarness::Drag(engine::Vec2 from, engine::Vec2 to, int steps) {
    if (steps < 1) steps = 1;
    backend_->Push(engine::InputEvent::Down(from));
    RunFrames(1);
    // With 5 steps from x = 0 to x = 100 the moves land on 20, 40, 60, 80 and 100, and the whole
    // drag runs 7 frames: one down, five moves, one up. The cast to float matters, as i / steps in
    // integers would stay 0 until the last step.
    for (int i = 1; i <= steps; ++i) {
        backend_->Push(
            engine::InputEvent::Move(from + (to - from) * (static_cast<float>(i) / steps)));
        RunFrames(1);
    }
    backend_->Push(engine::InputEvent::Up(to));
    RunFrames(1);
}

void UiHarness::Type(const std::string& nameOrPath, const std::string& text, bool submit) {
    auto& field = Get<engine::InputField>(nameOrPath);
    if (!field.IsFocused()) Click(nameOrPath);
    // The text event names no target, so the field must hold the focus before anything is typed.
    if (!field.IsFocused()) Fail("'" + nameOrPath + "' does not take the keyboard");
    backend_->Push(engine::InputEvent::Text(text));
    RunFrames(1);
    if (submit) PressKey(engine::Key::Enter);
}

void UiHarness::PressKey(engine::Key key) {
    backend_->Push(engine::InputEvent::Press(key));
    backend_->Push(engine::InputEvent::Release(key));
    RunFrames(1);
}

void UiHarness::SetSlider(const std::string& nameOrPath, float value) {
    Get<engine::Slider>(nameOrPath).SetValue(value);
}

void UiHarness::SetToggle(const std::string& nameOrPath, bool on) {
    Get<engine::Toggle>(nameOrPath).SetIsOn(on);
}

bool UiHarness::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        RunFrames(1);
    }
    // Headless frames take no time, but a worker (the month, the scenario copy) does: on a busy
    // machine give it wall-clock time too before calling the wait failed.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The condition is tested before the deadline, so work that finishes during the last sleep
    // still counts as done. It is also tested when maxFrames is 0.
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        RunFrames(1);
    }
    return true;
}

}  // namespace testing_support
