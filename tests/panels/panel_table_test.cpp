// One table over every registered panel and item template: each builds without complaint, carries
// its script and every control its code looks up, keeps its labels readable, has the animation
// states its code plays, and, opened through the panel manager with typical content, shows no
// label that spills or covers another and no controls on top of each other.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "commands/action_dialog.h"
#include "commands/change_dialog.h"
#include "commands/enemy_dialog.h"
#include "commands/equip_dialog.h"
#include "commands/map_dialog.h"
#include "commands/menu_dialog.h"
#include "commands/transport_dialog.h"
#include "engine/anim/animator.h"
#include "engine/core/component_factory.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "framework/localization_manager.h"
#include "framework/localization_text.h"
#include "framework/ui/action_detial_dialog.h"
#include "framework/ui/checking_dialog.h"
#include "framework/ui/dialog_script.h"
#include "framework/ui/panel_catalogue.h"
#include "panels/layout_check.h"
#include "screens/city_info_dialog.h"
#include "screens/map_fixture.h"
#include "screens/next_day.h"

namespace {

constexpr float kSmallestLabel = 28;

// Animation states the code plays, by template.
const std::map<std::string, std::vector<std::string>> kStates = {
    {"Panels/FadOut", {"Fadout"}},
    {"Prefabs/Toast", {"Toast"}},
    {"Prefabs/CityMarker", {"City", "Nomal"}},
    {"Panels/NextDay", {"NextDay"}},
};

class PanelTableTest : public screens_test::MapFixture {};

TEST_F(PanelTableTest, EveryTemplateHasItsScriptControlsStatesAndReadableLabels) {
    const auto& entries = PanelCatalogue::All();
    ASSERT_GE(entries.size(), 13u);
    std::set<std::string> seen;
    for (const PanelEntry& entry : entries) {
        SCOPED_TRACE(entry.templatePath);
        EXPECT_TRUE(seen.insert(entry.name).second) << "two entries named " << entry.name;
        engine::TakeWarnings();
        engine::GameObject* root = ui.Load(entry.templatePath, 2, entry.name);
        for (const auto& w : engine::TakeWarnings()) ADD_FAILURE() << "building: " << w;

        bool hasScript = false;
        for (const auto& c : root->Components())
            hasScript = hasScript || engine::ComponentFactory::Instance().IsA(*c, entry.script);
        EXPECT_TRUE(hasScript) << "the root lacks " << entry.script;
        for (const auto& missing : PanelCatalogue::Missing(entry, root))
            ADD_FAILURE() << "no control " << missing;

        for (engine::Text* t : root->GetComponentsInChildren<engine::Text>(true))
            EXPECT_GE(t->fontSize, kSmallestLabel) << t->Owner()->Path();
        for (LocalizationText* l : root->GetComponentsInChildren<LocalizationText>(true))
            EXPECT_TRUE(LocalizationManager::GetInstance().GetValue(l->key).has_value()) << l->key;

        std::vector<std::string> states;
        if (auto it = kStates.find(entry.templatePath); it != kStates.end()) states = it->second;
        engine::Animator* animator = root->GetComponentInChildren<engine::Animator>(true);
        if (auto* dialog = root->GetComponent<DialogScript>()) {
            states = {"DialogOpen", "DialogClose"};
            animator = dialog->animator.Get() ? dialog->animator.Get()
                                              : root->GetComponent<engine::Animator>();
        }
        if (!states.empty()) {
            ASSERT_NE(animator, nullptr) << "no animator";
            for (const auto& s : states) EXPECT_TRUE(animator->HasState(s)) << "no state " << s;
        }
        engine::Engine::Get().Destroy(root);
        ui.RunFrames(1);
    }
    engine::TakeWarnings();
}

// Typical content for each panel, given in its show callback.
void Fill(const std::string& name, BasePanel* panel, const Hero& hero) {
    if (auto* d = dynamic_cast<CheckingDialogScript*>(panel)) {
        d->SetTitle("适龄提示");
        d->SetContent(LocalizationManager::GetInstance().Text("str142"));
    } else if (auto* t = dynamic_cast<ActionDetialDialogScript*>(panel)) {
        t->SetData(hero.imgid, hero.name.value_or(""),
                   LocalizationManager::GetInstance().Text("str64"));
    } else if (auto* c = dynamic_cast<CityInfoDialogScript*>(panel)) {
        c->initData(3);
    } else if (auto* n = dynamic_cast<NextDayScript*>(panel)) {
        n->SetDay(28);
    } else if (auto* e = dynamic_cast<EnemyDialogScript*>(panel)) {
        e->hero = hero;
        e->ActionType = 2;
        e->initData(hero.city);
    } else if (auto* a = dynamic_cast<ChangeDialogScript*>(panel)) {
        a->hero = hero;
        a->SetType(102);
        a->initData(1);
    } else if (auto* t = dynamic_cast<TransportDialogScript*>(panel)) {
        t->hero = hero;
        t->initData(1);
    } else if (auto* m = dynamic_cast<MapDialogScript*>(panel)) {
        m->SetActionType(2);
        m->initData(1);
    } else if (auto* menu = dynamic_cast<MenuDialogScript*>(panel)) {
        menu->SetActionType(0);
        menu->initData(hero.city);
    } else if (auto* list = dynamic_cast<ActionDialogScript*>(panel)) {
        list->SetActionType(0);
        list->initData(hero.city);
    } else if (auto* q = dynamic_cast<EquipDialogScript*>(panel)) {
        q->hero = hero;
        q->SetActionType(2);
        q->initData(1);
    }
    (void)name;
}

TEST_F(PanelTableTest, EveryPanelOpensWithoutMissingControlsOrCrowding) {
    Message m;
    m.heroid = HeroNamed("关羽").id;
    m.name = "关羽";
    m.data = LocalizationManager::GetInstance().Text("str93");
    m.date = "180年2月";
    store->AddMessage(m);
    m.heroid = 0;
    m.data = "襄平" + LocalizationManager::GetInstance().Text("str82");
    store->AddMessage(m);

    for (const PanelEntry& entry : PanelCatalogue::All()) {
        if (entry.templatePath.rfind("Panels/", 0) != 0) continue;
        SCOPED_TRACE(entry.name);
        engine::TakeWarnings();
        BasePanel::TakeMissingControls();
        Hero hero = HeroNamed("关羽");
        const std::string name = entry.name;
        E_UI_Layer layer = name == "GamePanel" ? E_UI_Layer::Mid : E_UI_Layer::Top;
        UI().ShowPanel<BasePanel>(name, layer, [name, hero](BasePanel* p) { Fill(name, p, hero); });
        ui.RunFrames(2);
        ui.RunSeconds(name == "NextDay" ? 0.5 : 0.4);
        BasePanel* panel = Panel<BasePanel>(name);
        ASSERT_NE(panel, nullptr);
        for (const auto& miss : BasePanel::TakeMissingControls())
            ADD_FAILURE() << "looked up but missing: " << miss;
        for (const auto& w : engine::TakeWarnings()) ADD_FAILURE() << "warning: " << w;
        for (const auto& p : panels_test::LayoutProblems(panel->Owner())) ADD_FAILURE() << p;
        UI().HidePanel(name);
        ui.RunFrames(1);
    }
}

}  // namespace

namespace {

// Screens of another shape widen or lengthen the canvas: the map screen stays whole and centred.
TEST_F(PanelTableTest, MapScreenKeepsItsShapeOnWiderAndTallerCanvases) {
    for (engine::Vec2 canvas : {engine::Vec2{1440, 1920}, engine::Vec2{1080, 2520}}) {
        SCOPED_TRACE(std::to_string(canvas.x) + " x " + std::to_string(canvas.y));
        ui.Engine().SetCanvasSize(canvas);
        UI().ShowPanel<GamePanel>("GamePanel", E_UI_Layer::Mid);
        ui.RunFrames(3);
        GamePanel* map = Panel<GamePanel>("GamePanel");
        ASSERT_NE(map, nullptr);
        for (const auto& p : panels_test::LayoutProblems(map->Owner())) ADD_FAILURE() << p;
        ui.Engine().UpdateLayout();
        engine::Rect view = ui.Get("Mid/GamePanel/MapView").CanvasRect();
        EXPECT_NEAR(view.Center().x, canvas.x / 2, 0.5f);
        EXPECT_NEAR(view.y, 200, 0.5f) << "the map stays under the ruler's bar";
        engine::Rect bar = ui.Get("Mid/GamePanel/BottomBar").CanvasRect();
        EXPECT_NEAR(bar.y + bar.h, canvas.y, 0.5f) << "the buttons stay at the bottom";
        UI().HidePanel("GamePanel");
        ui.RunFrames(1);
    }
    ui.Engine().SetCanvasSize({1080, 1920});
}

}  // namespace
