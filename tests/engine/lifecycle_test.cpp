// Scene objects, component lifecycle, destruction and the frame loop's order.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/thread/main_thread.h"
#include "support/ui_harness.h"

namespace {

using engine::Component;
using engine::Engine;
using engine::GameObject;

// Runs small scenes through the harness frame by frame and checks what has happened by given
// points. Recorder hooks append to the vector that journal points to, which the Lifecycle fixture
// aims at its own log for the length of one test; PhaseProbe writes to the same log through a
// pointer of its own. The tests build objects under the harness root, advance with RunFrames, or
// with Engine::Run for the fault case, and compare the recorded sequence with an exact list, so an
// extra call fails as surely as a missing one.
std::vector<std::string>* journal = nullptr;

struct Recorder : Component {
    explicit Recorder(std::string t = "r") : tag(std::move(t)) {}
    std::string tag;
    void Awake() override { Note(".Awake"); }
    void OnEnable() override { Note(".OnEnable"); }
    void Start() override { Note(".Start"); }
    void Update(double) override { Note(".Update"); }
    void Note(const char* what) {
        if (journal) journal->push_back(tag + what);
    }
    void OnDisable() override { Note(".OnDisable"); }
    void OnDestroy() override { Note(".OnDestroy"); }
};

class Lifecycle : public ::testing::Test {
  protected:
    void SetUp() override { journal = &log; }
    // log is declared after ui and so is destroyed before it. Clearing the pointer first makes
    // Note do nothing for a hook that runs while the harness goes away, where it would otherwise
    // push into a dead vector.
    void TearDown() override { journal = nullptr; }
    testing_support::UiHarness ui;
    std::vector<std::string> log;
};

TEST_F(Lifecycle, HooksRunInOrderAndStartWaitsForTheNextFrame) {
    GameObject* o = GameObject::Create("A", ui.Root());
    o->AddComponent<Recorder>();
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    ui.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update"}));
    log.clear();
    o->SetActive(false);
    // A whole frame passes while the object is inactive, so the missing r.Update in the next check
    // shows that inactive components are not updated.
    ui.RunFrames(1);
    o->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"r.OnDisable", "r.OnEnable"}));
    log.clear();
    Engine::Get().Destroy(o);
    EXPECT_TRUE(log.empty()) << "freed at the end of the frame, not at once";
    ui.RunFrames(1);
    // No r.Update appears either: a component marked for destruction is skipped in the frame that
    // frees it.
    EXPECT_EQ(log, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
}

TEST_F(Lifecycle, InactiveObjectStartsOnlyWhenActivated) {
    GameObject* parent = GameObject::Create("P", ui.Root());
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C", parent);
    child->AddComponent<Recorder>("c");
    ui.RunFrames(2);
    // Awake does not wait for activation, but OnEnable and Start do, even when only the parent is
    // inactive.
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake"}));
    parent->SetActive(true);
    ui.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.Start", "c.Update"}));
}

TEST_F(Lifecycle, DestroyedObjectDisappearsAtOnceAndIsFreedAtTheEndOfTheFrame) {
    GameObject* o = GameObject::Create("Gone", ui.Root());
    GameObject* child = GameObject::Create("Child", o);
    // The reference holds the child while Destroy is called on its parent, so the checks below
    // show that the mark reaches descendants at once.
    engine::Ref<GameObject> ref(child);
    Engine::Get().Destroy(o);
    EXPECT_EQ(ui.Find("Gone"), nullptr);
    EXPECT_EQ(ref.Get(), nullptr) << "destroyed objects read as gone";
    EXPECT_NE(ref.GetEvenIfDestroyed(), nullptr) << "but stay in memory until the frame ends";
    ui.RunFrames(1);
    EXPECT_EQ(ref.GetEvenIfDestroyed(), nullptr);
    // This test adds only Gone to the root, so the 4 children left come from the setup; a change
    // there changes this number.
    EXPECT_EQ(ui.Root()->ChildCount(), 4u);
}

TEST_F(Lifecycle, ReparentingAndFindingByPath) {
    GameObject* a = GameObject::Create("A", ui.Root());
    GameObject* b = GameObject::Create("B", a);
    GameObject* c = GameObject::Create("C", b);
    EXPECT_EQ(ui.Root()->Find("A/B/C"), c);
    // Climbs from C to B and from B to A. Find starts at the object it is called on, while Path
    // below starts at the root's own name.
    EXPECT_EQ(c->Find("../.."), a);
    EXPECT_EQ(c->Path(), "Canvas/A/B/C");
    // The second argument is the position among the siblings: C lands at 0, ahead of B.
    c->SetParent(a, 0);
    EXPECT_EQ(a->Child(0), c);
    EXPECT_EQ(ui.Root()->Find("A/B/C"), nullptr);
    engine::SetWarningsQuiet(true);
    a->SetParent(c);  // under its own child: refused
    engine::SetWarningsQuiet(false);
    EXPECT_EQ(a->Parent(), ui.Root());
    // The quiet setting does not stop warnings from being collected, so the refusal can still be
    // counted.
    EXPECT_EQ(engine::TakeWarnings().size(), 1u);
}

// out has no initial value and must be set before the first frame. Adding the component and
// starting Loop write nothing, which leaves time to set it.
struct PhaseProbe : Component {
    std::vector<std::string>* out;
    bool started = false;
    void Start() override { out->push_back("start"); }
    void Update(double) override { out->push_back("update"); }
    engine::Routine Loop() {
        for (;;) {
            co_await engine::NextFrame();
            out->push_back("routine");
        }
    }
    void AnimationStep(double) override { out->push_back("animator"); }
};

TEST_F(Lifecycle, FramePhasesRunInTheArchitecturesOrder) {
    auto* probe = GameObject::Create("Probe", ui.Root())->AddComponent<PhaseProbe>();
    probe->out = &log;
    probe->StartCoroutine(probe->Loop());
    Engine::Get().AddAnimated(probe);
    // Posted last but expected first: the phases of the frame decide the order, not the order of
    // registration.
    engine::MainThread::Post([this] { log.push_back("posted"); });
    ui.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"posted", "start", "update", "routine", "animator"}));
}

}  // namespace

// A component whose update fails on some frames and ends the loop on its tenth.
struct Faulty : Component {
    int frames = 0;
    bool WantsFrames() const override { return true; }
    void Update(double) override {
        // Counted before the throw, so a failed frame still moves on. Counted after it, frames
        // would stay at 3 and fail again on every pass.
        ++frames;
        if (frames == 10) engine::Application::Quit();
        if (frames == 3 || frames == 6)
            throw std::runtime_error("disk full at " + std::to_string(frames));
    }
};

TEST_F(Lifecycle, AFailedFrameGoesToTheFaultHandlerAndTheLoopGoesOn) {
    engine::Application::ResetState();
    GameObject* o = GameObject::Create("F", ui.Root());
    auto* faulty = o->AddComponent<Faulty>();
    std::vector<std::string> faults;
    Engine::Get().SetFaultHandler([&](const std::string& what) { faults.push_back(what); });
    Engine::Get().Run();
    // The handler refers to the local faults, so it is removed before that goes out of scope; the
    // second run below also needs it gone.
    Engine::Get().SetFaultHandler(nullptr);
    // Quit on the tenth frame leaves application-wide state behind, which must be cleared before
    // Run is called again and before other tests.
    engine::Application::ResetState();
    EXPECT_EQ(faulty->frames, 10);
    EXPECT_EQ(faults, (std::vector<std::string>{"disk full at 3", "disk full at 6"}));

    // Without a handler the exception leaves the loop.
    faulty->frames = 0;
    EXPECT_THROW(Engine::Get().Run(), std::runtime_error);
    EXPECT_EQ(faulty->frames, 3);
}
