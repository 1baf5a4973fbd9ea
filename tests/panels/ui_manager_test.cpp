// The panel manager: show orders, the two-loads case, synchronous loads, hiding, dismissing,
// lookups, missing templates, and the panel base's routing of clicks and toggles.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component_factory.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/map_drag_area.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "panels/panel_fixture.h"

namespace {

// Panels are created from the type name in a template, so a test has no chance to hand them its
// log; they reach it through this pointer instead. While it is null, Log drops its text.
std::vector<std::string>* gLog = nullptr;

void Log(const std::string& s) {
    if (gLog) gLog->push_back(s);
}

// A panel that writes down what happens to it.
class ProbePanel : public BasePanel {
  public:
    void Created() override { Log("created"); }
    void Start() override { Log("start"); }
    void ShowMe() override { Log("show"); }
    void HideMe() override { Log("hide"); }
    void OnClick(const std::string& name) override { Log("click " + name); }
    void OnValueChanged(const std::string& name, bool on) override {
        Log("toggle " + name + (on ? " on" : " off"));
    }
};

// Not registered with the component factory and not named in a template. It serves purely as a
// panel type that "Probe" is not, for lookups and callbacks that must come back empty.
class OtherPanel : public BasePanel {};

// The root has its own name, size and offset so that a test can see the manager replace all three.
// Go, Flag and Pad do not overlap (Go spans 0 to 100 across, Flag 150 to 250, and Pad starts 100
// along the other axis, past the 80 of Go), so a click at the centre of one cannot land on
// another.
const char* kProbe =
    R"({"root": {"name": "ProbeRoot", "rect": {"anchors": "center", "size": [300, 200], "position": [40, 50]},
  "components": [{"type": "ProbePanel"}],
  "children": [
    {"name": "Go", "rect": {"anchors": "topLeft", "pivot": [0, 0], "position": [0, 0], "size": [100, 80]},
     "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "Flag", "rect": {"anchors": "topLeft", "pivot": [0, 0], "position": [150, 0], "size": [100, 80]},
     "components": [{"type": "Image"}, {"type": "Toggle"}]},
    {"name": "Label", "components": [{"type": "Text", "text": "x"}]},
    {"name": "Pad", "rect": {"anchors": "topLeft", "pivot": [0, 0], "position": [0, 100], "size": [100, 80]},
     "components": [{"type": "Image"}]}
  ]}})";

// A base class and not a member of the fixture, because bases are built in the order they are
// listed: the directory and its templates must exist before dir.Path() is passed to PanelFixture's
// constructor. Listing it second would hand over the path of an unbuilt object.
struct ProbeAssets {
    testing_support::AssetDir dir;
    ProbeAssets() {
        dir.Write("Panels/Probe.json", kProbe);
        dir.Write("Panels/Plain.json",
                  R"({"root": {"name": "Plain", "components": [{"type": "Image"}]}})");
    }
};

class UIManagerTest : public ProbeAssets, public panels_test::PanelFixture {
  protected:
    UIManagerTest()
        : PanelFixture(panels_test::WithLanguage(1, {dir.Path(), TAVROSK_TEST_ASSETS})) {
        // Must precede the first show, since kProbe names its script by this string.
        engine::ComponentFactory::Instance()
            .Register<ProbePanel>("ProbePanel")
            .Extends<BasePanel>();
        gLog = &log;
    }
    // A destructor's body runs before the members and bases are destroyed, so a panel that is torn
    // down with the fixture finds a null pointer and not a dead vector.
    ~UIManagerTest() override { gLog = nullptr; }

    // Shows "Probe" with a callback that logs and records what the manager knew at that moment.
    void ShowProbe(const std::string& tag) {
        UI().ShowPanel<ProbePanel>("Probe", E_UI_Layer::Mid, [this, tag](ProbePanel*) {
            Log("callback " + tag + (UI().IsRegistered("Probe") ? " registered" : " new"));
        });
    }

    std::vector<std::string> log;
};

TEST_F(UIManagerTest, NewPanelRunsCallbackThenShowMeThenRegistersAndStartsAfterwards) {
    ShowProbe("a");
    EXPECT_FALSE(UI().IsRegistered("Probe")) << "the load completes on a later frame";
    EXPECT_TRUE(log.empty());
    // Covers both the load and the deferred Start. The order matters to panel code: a first
    // callback may hand the panel data that ShowMe then reads, but Start has not run by that time.
    ui.RunFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"created", "callback a new", "show", "start"}));
    auto* panel = Panel<ProbePanel>("Probe");
    ASSERT_NE(panel, nullptr);
    engine::GameObject* o = panel->Owner();
    EXPECT_EQ(o->Name(), "Probe") << "named after the panel, not the template's root";
    EXPECT_EQ(o->Parent(), UI().GetLayerFather(E_UI_Layer::Mid));
    EXPECT_EQ(o->Rect().anchoredPosition, (engine::Vec2{0, 0}));
    EXPECT_EQ(o->Size(), (engine::Vec2{1080, 1920})) << "a shown panel fills its layer";
}

TEST_F(UIManagerTest, RegisteredPanelRunsShowMeBeforeTheCallback) {
    ShowProbe("a");
    ui.RunFrames(2);
    // Dropping the first show's entries leaves just the second's. Its order is the reverse of a
    // first show: ShowMe has already run when the callback comes, so data set in the callback is
    // too late for it.
    log.clear();
    ShowProbe("b");
    EXPECT_EQ(log, (std::vector<std::string>{"show", "callback b registered"}))
        << "at once, no load";
}

TEST_F(UIManagerTest, TwoLoadsOfOneNewNameInOneFrameMakeOnePanel) {
    // Both requests are made before either load completes, so neither finds the panel registered.
    // The first to complete builds and registers it; the second then finds it and takes the
    // registered path, show before callback. Hence one "created", two "show", and a single "start"
    // after both.
    ShowProbe("a");
    ShowProbe("b");
    ui.RunFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"created", "callback a new", "show", "show",
                                             "callback b registered", "start"}));
    EXPECT_EQ(NamesUnder(E_UI_Layer::Mid), std::vector<std::string>{"Probe"})
        << "the second load builds nothing";
}

TEST_F(UIManagerTest, SynchronousShowHasThePanelWhenItReturns) {
    bool called = false;
    // No frame is run in this test, so everything checked below happened inside the call. The log
    // has no "start" for the same reason: that waits for a frame.
    UI().ShowPanelSyn<ProbePanel>("Probe", E_UI_Layer::Top, [&](ProbePanel*) { called = true; });
    EXPECT_TRUE(called);
    ASSERT_NE(Panel<ProbePanel>("Probe"), nullptr);
    EXPECT_EQ(Panel<ProbePanel>("Probe")->Owner()->Parent(), UI().GetLayerFather(E_UI_Layer::Top));
    EXPECT_EQ(log, (std::vector<std::string>{"created", "show"}));
}

TEST_F(UIManagerTest, OneTemplateServesTwoNames) {
    // The first argument is the name the panel is registered and its object named under, the
    // second picks the template. With one argument, as in ShowProbe, "Probe" serves as both.
    UI().ShowPanel<ProbePanel>("ProbeA", "Probe", E_UI_Layer::Top);
    UI().ShowPanel<ProbePanel>("ProbeB", "Probe", E_UI_Layer::Top);
    ui.RunFrames(2);
    ASSERT_NE(Panel<ProbePanel>("ProbeA"), nullptr);
    ASSERT_NE(Panel<ProbePanel>("ProbeB"), nullptr);
    EXPECT_NE(Panel<ProbePanel>("ProbeA"), Panel<ProbePanel>("ProbeB"));
    EXPECT_EQ(NamesUnder(E_UI_Layer::Top), (std::vector<std::string>{"ProbeA", "ProbeB"}));
}

TEST_F(UIManagerTest, HideDestroysAndForgetsDismissOnlyDeactivates) {
    ShowProbe("a");
    ui.RunFrames(2);
    // Dismissing leaves the panel registered with its object switched off, so the next show needs
    // no load and no frame, and the same panel comes back.
    UI().DismissPanel("Probe");
    ASSERT_NE(Panel<ProbePanel>("Probe"), nullptr);
    EXPECT_FALSE(Panel<ProbePanel>("Probe")->Owner()->ActiveSelf());
    log.clear();
    ShowProbe("b");
    EXPECT_TRUE(Panel<ProbePanel>("Probe")->Owner()->ActiveSelf())
        << "showing a dismissed panel brings it back";
    EXPECT_EQ(log, (std::vector<std::string>{"show", "callback b registered"}));

    log.clear();
    UI().HidePanel("Probe");
    EXPECT_EQ(log, std::vector<std::string>{"hide"});
    EXPECT_FALSE(UI().IsRegistered("Probe"));
    // The name is forgotten within HidePanel itself, while the object is looked for in the layer
    // after a frame has passed. Between the two, code must not take an empty registry to mean an
    // empty layer.
    ui.RunFrames(1);
    EXPECT_TRUE(NamesUnder(E_UI_Layer::Mid).empty());

    // Unknown names do nothing, twice over.
    UI().HidePanel("Probe");
    UI().HidePanel("FadOut");
    UI().DismissPanel("Nobody");
    // The log still has the one "hide" from the real hiding, so the second HidePanel on the same
    // name did not reach HideMe again.
    EXPECT_EQ(log, std::vector<std::string>{"hide"});
}

TEST_F(UIManagerTest, LookupsOfTheWrongKindOrLayerGiveNothing) {
    ShowProbe("a");
    ui.RunFrames(2);
    // A lookup through the base type finds the panel; a sibling type, though also a BasePanel,
    // does not.
    EXPECT_NE(Panel<BasePanel>("Probe"), nullptr);
    EXPECT_EQ(Panel<OtherPanel>("Probe"), nullptr);
    EXPECT_EQ(Panel<BasePanel>("Nobody"), nullptr);
    EXPECT_EQ(UI().GetLayerFather(static_cast<E_UI_Layer>(7)), nullptr);
    EXPECT_EQ(UI().GetLayerFather(E_UI_Layer::System)->Name(), "System");

    bool called = false;
    // "Probe" is already registered, and that path answers at once, so the check straight after
    // the call is not merely too early to see the callback.
    UI().ShowPanel<OtherPanel>("Probe", E_UI_Layer::Mid, [&](OtherPanel*) { called = true; });
    EXPECT_FALSE(called) << "a callback of the wrong kind receives nothing";
    EXPECT_FALSE(WarningsWith("not of the kind").empty());
}

TEST_F(UIManagerTest, AnUnknownLayerValueMeansBot) {
    // An out-of-range value gives null from GetLayerFather but a real layer here, so a panel asked
    // for with a bad number is still shown.
    UI().ShowPanel<ProbePanel>("Probe", static_cast<E_UI_Layer>(9));
    ui.RunFrames(2);
    ASSERT_NE(Panel<ProbePanel>("Probe"), nullptr);
    EXPECT_EQ(Panel<ProbePanel>("Probe")->Owner()->Parent()->Name(), "Bot");
}

TEST_F(UIManagerTest, MissingTemplateIsReportedWithItsPathAndNothingOpens) {
    bool called = false;
    UI().ShowPanel<BasePanel>("NoSuchDialog", E_UI_Layer::Top, [&](BasePanel*) { called = true; });
    // The checks below are all for things that did not happen, so they mean something only once a
    // load had time to finish; a good template is up after two frames.
    ui.RunFrames(3);
    EXPECT_FALSE(called);
    EXPECT_FALSE(UI().IsRegistered("NoSuchDialog"));
    EXPECT_TRUE(NamesUnder(E_UI_Layer::Top).empty());
    EXPECT_EQ(WarningsWith("Panels/NoSuchDialog").size(), 1u);
    // A template without a panel script is refused the same way.
    UI().ShowPanelSyn<BasePanel>("Plain", E_UI_Layer::Top);
    // Plain.json exists and parses, but its root has an Image and no panel. The synchronous call
    // has settled the matter by the time it returns.
    EXPECT_FALSE(UI().IsRegistered("Plain"));
    EXPECT_FALSE(WarningsWith("no panel script").empty());
    // Gives an object that is waiting to be destroyed time to go, so that the check fails only for
    // one that stays behind in the layer.
    ui.RunFrames(2);
    EXPECT_TRUE(NamesUnder(E_UI_Layer::Top).empty());
}

TEST_F(UIManagerTest, PanelBaseCollectsControlsAndRoutesClicksAndToggles) {
    ShowProbe("a");
    ui.RunFrames(2);
    auto* panel = Panel<ProbePanel>("Probe");
    ASSERT_NE(panel, nullptr);
    // controlDic is keyed by object name and holds a list for each, as one object may carry
    // several controls; GetControl then picks by type among them.
    EXPECT_EQ(panel->controlDic.at("Go").size(), 2u) << "the image and the button of one object";
    EXPECT_NE(panel->GetControl<engine::Button>("Go"), nullptr);
    EXPECT_NE(panel->GetControl<engine::Image>("Go"), nullptr);
    EXPECT_NE(panel->GetControl<engine::Text>("Label"), nullptr);
    EXPECT_EQ(panel->GetControl<engine::Slider>("Go"), nullptr);
    // A failed GetControl returns null and also leaves a note in the form "panel: object (type)".
    // The three lookups that succeeded left none, so the list has this one entry.
    EXPECT_EQ(BasePanel::TakeMissingControls(), std::vector<std::string>{"Probe: Go (Slider)"});

    log.clear();
    ui.Click("Mid/Probe/Go");
    ui.Click("Mid/Probe/Flag");
    ui.Click("Mid/Probe/Flag");
    // The object's name arrives as the argument, so one handler serves all the buttons of a panel.
    // Flag starts off, which is why two clicks read on, then off.
    EXPECT_EQ(log, (std::vector<std::string>{"click Go", "toggle Flag on", "toggle Flag off"}));
}

TEST_F(UIManagerTest, CustomEventListenerGetsThePointerEvents) {
    ShowProbe("a");
    ui.RunFrames(2);
    // Pad has an Image but neither Button nor Toggle, so the counts below can come only from the
    // listeners added here.
    engine::GameObject* label = Panel<ProbePanel>("Probe")->ControlObject("Pad");
    int downs = 0, ups = 0;
    UIManager::AddCustomEventListener(label, engine::kPointerDown,
                                      [&](engine::PointerEventData&) { ++downs; });
    UIManager::AddCustomEventListener(label, engine::kPointerUp,
                                      [&](engine::PointerEventData&) { ++ups; });
    EXPECT_EQ(label->GetComponents<engine::EventTrigger>().size(), 1u)
        << "one trigger carries both";
    // The tap is aimed by the object's canvas position, so the layout is brought up to date before
    // that is read.
    ui.Engine().UpdateLayout();
    ui.Tap(label->CanvasCenter());
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
}

}  // namespace
