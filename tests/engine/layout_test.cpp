// Layout files: building trees, nested prefabs, references, bindings; and rectangle maths.

#include <gtest/gtest.h>

#include "engine/core/component_factory.h"
#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/res/resources.h"
#include "engine/ui/controls.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "support/ui_harness.h"

namespace {

using engine::GameObject;
using engine::Resources;

// A script as the game writes them: fields from the layout, methods callable by name.
struct PanelScript : engine::Component {
    std::string title;
    int level = 0;
    engine::Text* label = nullptr;
    engine::GameObject* okButton = nullptr;
    std::vector<int> chosen;
    // Set in Awake, since a check made after loading could not tell whether label was filled in
    // before Awake or after it.
    bool awakeSawLabel = false;

    // The type of the variable decides how a field is read. Text and numbers are taken as they
    // stand, while for label and okButton the layout gives a path, such as "Body/Label", that is
    // turned into a pointer to the component or object there.
    void Load(const engine::Fields& f) override {
        f.Read("title", title);
        f.Read("level", level);
        f.Read("label", label);
        f.Read("okButton", okButton);
    }
    void Awake() override { awakeSawLabel = label != nullptr; }
    void Choose(int lv) { chosen.push_back(lv); }
    // Records -1, a value the layout never passes to Choose, so the one list shows which method
    // ran and in what order.
    void Close() { chosen.push_back(-1); }
};

// The button carries both forms of binding: an object naming target, method and argument, and a
// bare method name. Both reach the script on the root, though the button sits on a child. The same
// prefab is used twice under different names, once with a new position and once switched off.
const char* kPanel = R"({
  "root": {
    "name": "TestDialog",
    "rect": {"anchors": "stretch"},
    "components": [{"type": "PanelScript", "title": "Hello", "level": 2, "label": "Body/Label",
                    "okButton": "OKButton"}],
    "children": [
      {"name": "Body", "tags": ["Frame"], "rect": {"anchors": "center", "size": [600, 400]},
       "children": [{"name": "Label", "components": [{"type": "Text", "text": "content", "fontSize": 40}]}]},
      {"name": "OKButton", "rect": {"anchors": "bottom", "pivot": [0.5, 1], "position": [0, -100], "size": [300, 120]},
       "components": [{"type": "Image", "color": "#C03020"},
                      {"type": "Button", "onClick": [{"target": "/", "method": "Choose", "arg": 3}, "Close"]}]},
      {"prefab": "Prefabs/Row", "name": "Row1", "rect": {"position": [0, 10]}},
      {"prefab": "Prefabs/Row", "name": "Row2", "active": false}
    ]
  }
})";

const char* kRow = R"({"root": {"name": "Row", "rect": {"size": [500, 180]},
  "children": [{"name": "Name", "components": [{"type": "Text", "text": "row"}]}]}})";

class Layouts : public ::testing::Test {
  protected:
    // Options() writes both layouts before the harness is built, and so needs assets to be
    // declared ahead of ui.
    Layouts() : ui(Options()) {}
    testing_support::UiHarness::Options Options() {
        assets.Write("Panels/TestDialog.json", kPanel);
        assets.Write("Prefabs/Row.json", kRow);
        testing_support::UiHarness::Options o;
        o.assetRoots = {assets.Path()};
        return o;
    }
    // Layouts find script types and methods by these names, so registration has to come before a
    // panel is loaded. A method left out here could not be bound from a layout even though the
    // class has it.
    void SetUp() override {
        engine::ComponentFactory::Instance()
            .Register<PanelScript>("PanelScript")
            .Method("Choose", &PanelScript::Choose)
            .Method("Close", &PanelScript::Close);
    }
    testing_support::AssetDir assets;
    testing_support::UiHarness ui;
};

TEST_F(Layouts, TemplateBuildsATreeWithFieldsReferencesAndPrefabs) {
    GameObject* panel = ui.Load("Panels/TestDialog", 2);
    auto* script = panel->GetComponent<PanelScript>();
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->title, "Hello");
    EXPECT_EQ(script->level, 2);
    EXPECT_TRUE(script->awakeSawLabel) << "fields are loaded before Awake";
    // The path in the layout is resolved within the panel and must give the very object that Find
    // returns.
    EXPECT_EQ(script->okButton, panel->Find("OKButton"));
    EXPECT_EQ(ui.TextOf("Label"), "content");
    EXPECT_TRUE(panel->Find("Body")->HasTag("Frame"));
    // The instance goes by the name given in the panel, not by the prefab's own name Row, and the
    // prefab's child is reached through it.
    ASSERT_NE(panel->Find("Row1/Name"), nullptr);
    EXPECT_EQ(panel->Find("Row1")->Rect().anchoredPosition, (engine::Vec2{0, 10}));
    // An inactive row is still built and can still be found; only its active flag is off.
    EXPECT_FALSE(panel->Find("Row2")->ActiveSelf());
    // Each built template's root knows where it came from, whatever it is named.
    EXPECT_EQ(panel->TemplatePath(), "Panels/TestDialog");
    EXPECT_EQ(panel->Find("Row1")->TemplatePath(), "Prefabs/Row");
    EXPECT_EQ(panel->Find("Row1/Name")->TemplatePath(), "");
    EXPECT_EQ(panel->Find("Body")->TemplatePath(), "");
    EXPECT_TRUE(engine::TakeWarnings().empty());
}

TEST_F(Layouts, EachInstanceIsAnIndependentTree) {
    GameObject* a = ui.Load("Panels/TestDialog", 1, "A");
    GameObject* b = ui.Load("Panels/TestDialog", 1, "B");
    ASSERT_NE(a, b);
    // Each copy's label pointer must lead to its own child. If references were shared through the
    // template, this change would show up in b too.
    a->GetComponent<PanelScript>()->label->SetText("changed");
    EXPECT_EQ(b->GetComponent<PanelScript>()->label->GetText(), "content");
    EXPECT_EQ(b->GetComponent<PanelScript>()->label->Owner()->IsDescendantOf(b), true);
    // a is removed and a frame is run before b is read again, so b must not lean on anything that
    // a owned.
    engine::Engine::Get().Destroy(a);
    ui.RunFrames(1);
    EXPECT_EQ(b->Find("Body/Label")->GetComponent<engine::Text>()->GetText(), "content");
}

TEST_F(Layouts, ButtonBindingsCallScriptMethodsInOrder) {
    GameObject* panel = ui.Load("Panels/TestDialog", 2);
    ui.RunFrames(1);
    ui.Click("OKButton");
    // One click runs both bindings in layout order: Choose(3) adds 3, then Close adds -1.
    EXPECT_EQ(panel->GetComponent<PanelScript>()->chosen, (std::vector<int>{3, -1}));
}

TEST_F(Layouts, ProblemsAreReportedWithTheirPlace) {
    engine::SetWarningsQuiet(true);
    // Three separate faults in one layout: an unknown component type, a binding to a method that
    // does not exist and a reference to a missing object.
    assets.Write("Panels/Broken.json", R"({"root": {"name": "Broken", "children": [
        {"name": "X", "components": [{"type": "NoSuchScript"}, {"type": "Button", "onClick": ["Missing"]}]},
        {"name": "Y", "components": [{"type": "PanelScript", "label": "Nowhere"}]}]}})");
    // Faults inside a layout are warnings, so the tree is still built; a layout that is missing
    // altogether gives null instead.
    ASSERT_NE(ui.Load("Panels/Broken"), nullptr);
    EXPECT_EQ(Resources::LoadTemplate("Panels/Absent"), nullptr);
    auto warnings = engine::TakeWarnings();
    engine::SetWarningsQuiet(false);
    // Looks through all the warnings for a fragment, so the checks depend neither on their order
    // nor on their full wording.
    auto has = [&](const std::string& part) {
        for (const auto& w : warnings)
            if (w.find(part) != std::string::npos) return true;
        return false;
    };
    // The place is the layout's path followed by the object's path within it, here Panels/Broken
    // and then Broken/X.
    EXPECT_TRUE(has("Panels/Broken/Broken/X: unknown component type 'NoSuchScript'"));
    EXPECT_TRUE(has("binding 'Missing'"));
    EXPECT_TRUE(has("no object at 'Nowhere'"));
    EXPECT_TRUE(has("layout not found: Panels/Absent"));
}

TEST(RectMaths, AnchorsPivotAndOffsets) {
    testing_support::UiHarness ui;
    GameObject* parent = GameObject::Create("P", ui.Root());
    // With both anchors and the pivot at the origin, position and size are the canvas rectangle
    // itself: x from 40 to 1040 and y from 60 to 560. The expected values below build on these
    // numbers.
    parent->Rect().anchorMin = parent->Rect().anchorMax = {0, 0};
    parent->Rect().pivot = {0, 0};
    parent->Rect().sizeDelta = {1000, 500};
    parent->Rect().anchoredPosition = {40, 60};
    struct Case {
        engine::Vec2 anchorMin, anchorMax, pivot, position, size;
        engine::Rect expected;  // canvas rectangle
    };
    // The anchors mark out a part of the parent, and size is added to its extent, so with equal
    // anchors size is the whole size. Stretched over 1000 x 500, a size of {-20, -40} leaves 980 x
    // 460, centred at {50, 80}.
    for (Case c : {
             // The parent's centre is {540, 310}; taking off half of 100 x 50 gives {490, 285}. In
             // the fourth case the far corner {1040, 560} moves by -10 to {1030, 550}, and the
             // full size comes off because the pivot is {1, 1}, which gives {830, 450}.
             Case{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {490, 285, 100, 50}},
             Case{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {40, 60, 1000, 500}},
             Case{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {50, 80, 980, 460}},
             Case{{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}, {830, 450, 200, 100}},
             Case{{0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 100}, {40, 90, 1000, 100}},
         }) {
        GameObject* o = GameObject::Create("O", parent);
        auto& r = o->Rect();
        r.anchorMin = c.anchorMin;
        r.anchorMax = c.anchorMax;
        r.pivot = c.pivot;
        r.anchoredPosition = c.position;
        r.sizeDelta = c.size;
        engine::Rect got = o->CanvasRect();
        EXPECT_NEAR(got.x, c.expected.x, 1e-3);
        EXPECT_NEAR(got.y, c.expected.y, 1e-3);
        EXPECT_NEAR(got.w, c.expected.w, 1e-3);
        EXPECT_NEAR(got.h, c.expected.h, 1e-3);
    }
    GameObject* turned = GameObject::Create("T", parent);
    turned->Rect().sizeDelta = {100, 50};
    turned->Rect().rotation = 90;  // counter-clockwise: the width now runs upwards
    // CanvasRect gives the upright box around the turned object, so a quarter turn swaps 100 x 50
    // into 50 x 100.
    engine::Rect r = turned->CanvasRect();
    EXPECT_NEAR(r.w, 50, 1e-3);
    EXPECT_NEAR(r.h, 100, 1e-3);
}

TEST(RectMaths, LayoutGroupStacksChildrenAndFitsItsHeight) {
    testing_support::UiHarness ui;
    GameObject* list = GameObject::Create("List", ui.Root());
    // The height of 10 is only a start value, which fitContent has to replace with the height of
    // the content.
    list->Rect().sizeDelta = {400, 10};
    auto* group = list->AddComponent<engine::LayoutGroup>();
    group->padding[1] = 10;
    group->spacing = {0, 5};
    group->fitContent = true;
    group->controlChildWidth = true;
    for (int i = 0; i < 3; ++i) GameObject::Create("Item", list)->Rect().sizeDelta = {50, 100};
    // An inactive child must take neither height nor a gap; counted in, it would make the list
    // taller than the sum checked below.
    GameObject::Create("Hidden", list)->SetActive(false);
    ui.RunFrames(1);
    // One padding of 10, three items of 100 and the two gaps of 5 between them make 320.
    EXPECT_FLOAT_EQ(list->Size().y, 10 + 3 * 100 + 2 * 5);
    // Each item takes 100 plus a gap of 5, so the third starts at 10 + 210 = 220.
    EXPECT_FLOAT_EQ(list->Child(2)->CanvasRect().y - list->CanvasRect().y, 10 + 2 * 105);
    // controlChildWidth widens the items from 50 to the list's 400, while their height of 100
    // stays as it was set.
    EXPECT_FLOAT_EQ(list->Child(1)->Size().x, 400);
}

}  // namespace
