// The enemy hero list on the real panel manager: rows grouped by ruler, a tap through hit testing
// leaves the scheme's task, and the month resolves it.
#include "commands/enemy_dialog.h"

#include "campaign/ai_manager.h"
#include "campaign/task_mgr.h"
#include "commands/rules/command_store.h"
#include "engine/ui/recycling_list.h"
#include "screens/map_fixture.h"
#include "support/scripted_rng.h"

namespace {

// Drives the enemy list as a player would: OpenList shows the panel for one hero and one scheme,
// and the tests then read labels by object path or tap a row. The solicitation test follows a
// single tap through the event centre, the stored task and AIManager's month, so its later checks
// depend on the earlier steps. Row hands back the list's own row object, so its pointer is of use
// only while the dialog is open.
class EnemyDialogTest : public screens_test::MapFixture {
  protected:
    EnemyDialogScript* OpenList(int actionType, const Hero& actor) {
        return Open<EnemyDialogScript>("EnemyDialog", E_UI_Layer::Top,
                                       [actionType, actor](EnemyDialogScript* d) {
                                           // initData is given only the city, so the acting hero
                                           // and the scheme code are put on the dialog before it
                                           // runs.
                                           d->hero = actor;
                                           d->ActionType = actionType;
                                           d->initData(actor.city);
                                       });
    }
    engine::GameObject* Row(EnemyDialogScript* d, int index) { return d->Scroll->RowAt(index); }
    std::string RowText(EnemyDialogScript* d, int index, const char* label) {
        return ui.TextOf(Row(d, index)->Path() + "/" + label);
    }
};

TEST_F(EnemyDialogTest, RowsShowTheHeroUnderHisRuler) {
    Hero guan = HeroNamed("关羽");
    EnemyDialogScript* d = OpenList(commands::kSolicit, guan);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(ui.TextOf("Top/EnemyDialog/Frame/TitleBg/TitleText"), Text("zhaolan"));
    ASSERT_EQ(d->Count, 2) << "曹操 and 张辽; 颜良's kingdom has no ruler";
    EXPECT_EQ(RowText(d, 0, "Name"), "曹操");
    EXPECT_EQ(RowText(d, 1, "Monarch"), Text("str129") + "：曹操");
    EXPECT_EQ(RowText(d, 1, "Arm"), Text("str28"));
    EXPECT_EQ(d->OnHeightItem(0), 140);
}

TEST_F(EnemyDialogTest, TheRulerListNamesEveryRowRuler) {
    EnemyDialogScript* d = OpenList(commands::kCapitulate, HeroNamed("关羽"));
    ASSERT_EQ(d->Count, 1);
    EXPECT_EQ(RowText(d, 0, "Name"), "曹操");
    // The ruler list fills each row's ruler with the str129 text itself, so the label shows that
    // text twice, as caption and as value.
    EXPECT_EQ(RowText(d, 0, "Monarch"), Text("str129") + "：" + Text("str129"));
}

TEST_F(EnemyDialogTest, ATapLeavesTheSolicitationAndTheMonthDecidesIt) {
    Hero guan = HeroNamed("关羽");
    Hero zhang = HeroNamed("张辽");
    std::vector<int> removed;
    auto onRemove =
        Listener<Hero>::Make(this, "removed", [&removed](Hero h) { removed.push_back(h.id); });
    // The handle is kept because the same listener has to be taken off again at the end.
    EventCenter::GetInstance().AddEventListener(events::ActionDialogRemoveHero, onRemove);
    EnemyDialogScript* d = OpenList(commands::kSolicit, guan);
    ASSERT_NE(d, nullptr);
    // Layout has to be current before the tap, since the row's centre is computed from it.
    engine::Engine::Get().UpdateLayout();
    ui.Tap(Row(d, 1)->CanvasCenter());
    ui.RunSeconds(0.5);

    EXPECT_FALSE(UI().IsRegistered("EnemyDialog")) << "the list closes";
    EXPECT_TRUE(ui.IsShown("ActionDetialDialog"));
    EXPECT_EQ(removed, std::vector<int>{guan.id});
    EXPECT_EQ(store->GetHero(guan.id)->action, 0);
    auto tasks = store->GetActionTask();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].type, TaskType::kSolicit);
    // The payload holds the acting hero first and the target second.
    EXPECT_EQ(TaskMgr::EnemyDataFromText(*tasks[0].data), (TaskMgr::EnemyData{guan.id, zhang.id}));

    // The month's draws: every test of the solicitation passes.
    ScriptedRng rng({0, 99, 0, 0});
    AIManager(*store, rng).DoActionTask();
    EXPECT_TRUE(store->GetActionTask().empty());
    // Read again from the store, as zhang is a copy taken before the month.
    Hero joined = *store->GetHero(zhang.id);
    EXPECT_EQ(joined.country, 1);
    EXPECT_EQ(joined.city, guan.city);
    // The event centre outlives this test, while the listener writes to the local vector removed.
    EventCenter::GetInstance().RemoveEventListener(events::ActionDialogRemoveHero, onRemove);
}

}  // namespace
