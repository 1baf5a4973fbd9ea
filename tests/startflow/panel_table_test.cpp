// One table over the start flow's templates: each builds without complaint, carries its script,
// every control its code looks up, readable labels with texts for their keys and the animation
// states its code plays; opened with typical content, no label spills or covers another and no
// controls lie on top of each other.
#include <set>

#include "engine/anim/animator.h"
#include "engine/core/component_factory.h"
#include "engine/core/log.h"
#include "framework/localization_manager.h"
#include "framework/localization_text.h"
#include "framework/ui/dialog_script.h"
#include "framework/ui/panel_catalogue.h"
#include "panels/layout_check.h"
#include "ui_fixture.h"

namespace {

// Both tests pick their catalogue entries by these paths. A template added to the start flow needs
// a line here, or the loops pass over it.
const std::set<std::string> kMine = {
    "Panels/StartPanel",       "Panels/LvSelectDialog",      "Panels/IntroducePanel",
    "Panels/SelectKingPanel",  "Panels/GameOverPanel",       "Panels/HistoryDialog",
    "Panels/CustomHeroDialog", "Panels/AddCustomHeroDialog", "Panels/KeyBoard",
    "Prefabs/KingButton",      "Prefabs/SelectPoint",        "Prefabs/CustomHeroItem"};

class StartFlowPanels : public StartFlowUi {};

// The same in each display language: the texts differ in length.
class StartFlowPanelsByLanguage : public StartFlowUi, public ::testing::WithParamInterface<int> {
  public:
    // Set in the constructor, so the language stands before gtest calls SetUp.
    StartFlowPanelsByLanguage() { language = GetParam(); }
};

// Goes through the catalogue one template at a time. Most checks only record a failure, so one run
// reports the faults of many templates.
TEST_F(StartFlowPanels, EveryTemplateHasItsScriptControlsStatesAndReadableLabels) {
    std::set<std::string> seen;
    for (const PanelEntry& entry : PanelCatalogue::All()) {
        if (!kMine.count(entry.templatePath)) continue;
        SCOPED_TRACE(entry.templatePath);
        seen.insert(entry.templatePath);
        // Drops warnings left from earlier work, so those taken after Load belong to this
        // template.
        engine::TakeWarnings();
        engine::GameObject* root = ui->Load(entry.templatePath, 2, entry.name);
        for (const auto& w : engine::TakeWarnings()) ADD_FAILURE() << "building: " << w;
        // The script may be any one of the root's components.
        bool hasScript = false;
        for (const auto& c : root->Components())
            hasScript = hasScript || engine::ComponentFactory::Instance().IsA(*c, entry.script);
        EXPECT_TRUE(hasScript) << "the root lacks " << entry.script;
        for (const auto& missing : PanelCatalogue::Missing(entry, root))
            ADD_FAILURE() << "no control " << missing;
        for (engine::Text* t : root->GetComponentsInChildren<engine::Text>(true))
            EXPECT_GE(t->fontSize, 24) << t->Owner()->Path();
        // A key without a text in the current language fails under its own name.
        for (LocalizationText* l : root->GetComponentsInChildren<LocalizationText>(true))
            EXPECT_TRUE(LocalizationManager::GetInstance().GetValue(l->key).has_value()) << l->key;
        // Applies to roots that carry a dialog script. The ASSERT ends the whole test, because the
        // next line uses the pointer.
        if (auto* dialog = root->GetComponent<DialogScript>()) {
            engine::Animator* a = dialog->animator.Get();
            ASSERT_NE(a, nullptr);
            EXPECT_TRUE(a->HasState("DialogOpen") && a->HasState("DialogClose"));
        }
        // The states are looked up by exactly these names, "Nomal" included.
        if (entry.templatePath == "Prefabs/SelectPoint") {
            auto* a = root->GetComponent<engine::Animator>();
            ASSERT_NE(a, nullptr);
            EXPECT_TRUE(a->HasState("Point") && a->HasState("Nomal"));
        }
        engine::Engine::Get().Destroy(root);
        ui->RunFrames(1);
    }
    // The loop cannot notice a path that the catalogue lacks; comparing the whole sets does.
    EXPECT_EQ(seen, kMine);
}

// The data is stored before the scene is built, so each panel opens with a campaign and a custom
// hero to show.
TEST_P(StartFlowPanelsByLanguage, EveryPanelOpensWithoutMissingControlsOrCrowding) {
    // Fills the scenario tables first, since the campaign row below takes its ruler from
    // leaders[0].
    store->CopyTable(2);
    auto leaders = store->GetLeader();
    King k;
    k.id = 1;
    k.kingid = leaders[0].id;
    k.country = leaders[0].country;
    k.year = 188;
    k.month = 12;
    k.model = 3;
    k.kingname = leaders[0].name;
    store->CreateKingDB(k);
    // Both abilities at 100 go with 2100 soldiers, the limit that SoldierLimit(100, 100) gives.
    HeroCustom h;
    h.name = "陆伯言";
    h.leader = 1;
    h.arm = 5;
    h.strength = 100;
    h.wit = 100;
    h.loyal = 100;
    h.soldiers = 2100;
    store->AddCustomHero(h);
    BuildScene();
    // The subtitle in the language's own forms (三国, 三國).
    EXPECT_EQ(ui->TextOf("Bot/StartPanel/SubTitle"),
              GetParam() == 0 ? "TAVROSK  ·  三國" : "TAVROSK  ·  三国");
    for (const PanelEntry& entry : PanelCatalogue::All()) {
        // rfind from position 0 matches only at the start, so this keeps the paths under "Panels/"
        // and skips the prefabs, which are not opened alone.
        if (!kMine.count(entry.templatePath) || entry.templatePath.rfind("Panels/", 0) != 0)
            continue;
        SCOPED_TRACE(entry.name);
        // Both lists are emptied before opening, so what is found afterwards is this panel's own.
        engine::TakeWarnings();
        BasePanel::TakeMissingControls();
        // The start panel is already up after BuildScene, so it is neither opened here nor hidden
        // below.
        if (entry.name != "StartPanel") {
            UIManager::GetInstance().ShowPanel<BasePanel>(entry.name, E_UI_Layer::Top);
            ui->RunFrames(2);
            // Time passes before the layout is measured: six seconds for the two panels named
            // here, half a second for the others.
            ui->RunSeconds(entry.name == "GameOverPanel" || entry.name == "IntroducePanel" ? 6
                                                                                           : 0.5);
        }
        BasePanel* panel = Panel<BasePanel>(entry.name);
        ASSERT_NE(panel, nullptr);
        for (const auto& miss : BasePanel::TakeMissingControls())
            ADD_FAILURE() << "looked up but missing: " << miss;
        // Warnings about animation files or states are passed over here; any other one fails.
        for (const auto& w : engine::TakeWarnings())
            if (w.find("Anim/") == std::string::npos &&
                w.find("has no animation state") == std::string::npos)
                ADD_FAILURE() << "warning: " << w;
        for (const auto& p : panels_test::LayoutProblems(panel->Owner())) {
            // The introduction's whole page is the tap that finishes the typing.
            if (p.find("IntroducePanel/SkipArea") != std::string::npos) continue;
            ADD_FAILURE() << p;
        }
        // Hidden before the next one opens, so that panels are measured one by one.
        if (entry.name != "StartPanel") {
            UIManager::GetInstance().HidePanel(entry.name);
            ui->RunFrames(1);
        }
    }
}

// The language codes: 1 is Simplified Chinese, 0 Traditional Chinese and 3 Japanese.
INSTANTIATE_TEST_SUITE_P(Languages, StartFlowPanelsByLanguage, ::testing::Values(1, 0, 3));

}  // namespace
