// The military, captive and scheme orders played as a player would: from the map screen through
// the command menu and the dialogs, by object names and touches, to what is stored.
#include "campaign/ai_manager.h"
#include "campaign/task_mgr.h"
#include "commands/action_dialog.h"
#include "commands/enemy_dialog.h"
#include "db/table.h"
#include "engine/ui/recycling_list.h"
#include "screens/map_fixture.h"
#include "support/scripted_rng.h"

namespace {

class OrdersFlowTest : public screens_test::MapFixture {
  protected:
    void SelectCity(int city) {
        ui.Click("Mid/GamePanel/MapView/MapRect/City" + std::to_string(city));
    }
    void Settle() {
        ui.RunFrames(3);
        ui.RunSeconds(0.5);
    }
    // Opens a command group and picks one of its items.
    void Order(const std::string& group, const std::string& item) {
        ui.Click("Mid/GamePanel/" + group);
        Settle();
        ui.Click("Top/MenuDialog/Frame/Content/" + item);
        Settle();
    }
    // Taps row `index` of a list.
    void TapRow(engine::RecyclingList* list, int index) {
        ASSERT_NE(list, nullptr);
        ui.Engine().UpdateLayout();
        engine::GameObject* row = list->RowAt(index);
        ASSERT_NE(row, nullptr) << "row " << index << " not in view";
        ui.Tap(row->CanvasCenter());
        Settle();
    }
    int RowIndexOf(ActionDialogScript* d, int heroId) {
        for (size_t i = 0; i < d->heroDetials.size(); ++i)
            if (d->heroDetials[i].hero.id == heroId) return static_cast<int>(i);
        return -1;
    }
    int AddCaptive(const std::string& name, int city) {
        Hero h = AddHero(name, 2, city, 0);
        h.capture = 1;
        h.wit = 10;
        h.strength = 10;
        h.loyal = 0;
        store->UpdateHero(h);
        return h.id;
    }
};

TEST_F(OrdersFlowTest, AMarchFromTheMapScreenIsStoredAsATask) {
    OpenMap();
    SelectCity(2);  // 北平, next to 蓟 of kingdom 2
    Order("junying", "chuzheng");
    auto* list = Panel<ActionDialogScript>("ActionDialog");
    ASSERT_NE(list, nullptr);
    Hero zhang = HeroNamed("张飞");
    int row = RowIndexOf(list, zhang.id);
    ASSERT_GE(row, 0);
    TapRow(list->Scroll.Get(), row);
    EXPECT_EQ(TaskMgr::GetInstance().battleData.attHeroId, std::vector<int>{zhang.id});
    EXPECT_EQ(RowIndexOf(list, zhang.id), -1) << "the attacker's row goes";

    ui.Click("Top/ActionDialog/Frame/OKButton");
    Settle();
    ui.Click("Top/ChangeDialog/Frame/OKButton");  // all the city's food, as the slider starts
    Settle();
    ui.Click("Top/MapDialog/Frame/MapView/MapRect/2");  // 蓟
    Settle();
    EXPECT_TRUE(store->GetActionTasks(TaskType::kAttack).empty()) << "asked first";
    ui.Click("Top/CheckingDialog/Frame/OKButton");
    Settle();

    auto tasks = store->GetActionTasks(TaskType::kAttack);
    ASSERT_EQ(tasks.size(), 1u);
    BattleData b = BattleDataFromText(*tasks[0].data);
    EXPECT_EQ(b.attHeroId, std::vector<int>{zhang.id});
    EXPECT_EQ(b.attCityId, 2);
    EXPECT_EQ(b.deffCityId, 3);
    EXPECT_FALSE(b.deffBattle);
    EXPECT_GT(b.attFood, 0);
    EXPECT_EQ(store->GetCityDetial(2)->food, 0);
    EXPECT_EQ(store->GetHero(zhang.id)->action, 0);
    EXPECT_FALSE(UI().IsRegistered("MapDialog"));
    EXPECT_FALSE(UI().IsRegistered("ChangeDialog"));
}

TEST_F(OrdersFlowTest, CaptivesAreWonOverExiledAndExecuted) {
    int yu = AddCaptive("于禁", 1);
    int pang = AddCaptive("庞德", 1);
    int xu = AddCaptive("徐晃", 1);
    Hero guan = HeroNamed("关羽");
    OpenMap();
    SelectCity(1);

    // Win over: the captive list, then the persuader.
    Order("renshi", "zhaoxiang");
    auto* captives = Panel<ActionDialogScript>("CaptureDialog");
    ASSERT_NE(captives, nullptr);
    ASSERT_EQ(captives->Count, 3);
    TapRow(captives->Scroll.Get(), RowIndexOf(captives, yu));
    auto* persuaders = Panel<ActionDialogScript>("ActionDialog");
    ASSERT_NE(persuaders, nullptr);
    ASSERT_EQ(persuaders->ActionType, 11);
    TapRow(persuaders->Scroll.Get(), RowIndexOf(persuaders, guan.id));
    auto drops = store->GetActionTasks(TaskType::kPersuade);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(TaskMgr::EnemyDataFromText(*drops[0].data), (TaskMgr::EnemyData{guan.id, yu}));
    EXPECT_EQ(store->GetHero(guan.id)->action, 0);
    UI().HidePanel("ActionDialog");
    UI().HidePanel("CaptureDialog");
    UI().HidePanel("MenuDialog");
    UI().HidePanel("ActionDetialDialog");
    Settle();

    // Exile and execution act at once; the persuader's order above used the only other hero,
    // so the ruler must still be able to act for the menu to open.
    Order("renshi", "liufang");
    captives = Panel<ActionDialogScript>("CaptureDialog");
    ASSERT_NE(captives, nullptr);
    TapRow(captives->Scroll.Get(), RowIndexOf(captives, pang));
    Hero exiled = *store->GetHero(pang);
    EXPECT_EQ(exiled.country, 0);
    EXPECT_EQ(exiled.capture, 0);
    EXPECT_EQ(exiled.city, 1);
    UI().HidePanel("CaptureDialog");
    UI().HidePanel("MenuDialog");
    UI().HidePanel("ActionDetialDialog");
    Settle();

    Order("renshi", "chuzhan");
    captives = Panel<ActionDialogScript>("CaptureDialog");
    ASSERT_NE(captives, nullptr);
    TapRow(captives->Scroll.Get(), RowIndexOf(captives, xu));
    EXPECT_FALSE(store->GetHero(xu));
    EXPECT_EQ(captives->Count, 1) << "于禁 waits for the month";

    // The month decides the persuasion: the draw 0 and a captive weaker in every way join.
    ScriptedRng rng({0});
    AIManager(*store, rng).DoActionTask();
    Hero won = *store->GetHero(yu);
    EXPECT_EQ(won.capture, 0);
    EXPECT_EQ(won.country, 1);
    EXPECT_TRUE(store->GetActionTasks(TaskType::kPersuade).empty());
}

TEST_F(OrdersFlowTest, ASolicitationIsLeftAndTheNextMonthResolvesIt) {
    Hero guan = HeroNamed("关羽");
    Hero zhangLiao = HeroNamed("张辽");
    OpenMap();
    SelectCity(1);
    Order("waijiao", "zhaolan");
    auto* heroes = Panel<ActionDialogScript>("ActionDialog");
    ASSERT_NE(heroes, nullptr);
    TapRow(heroes->Scroll.Get(), RowIndexOf(heroes, guan.id));
    auto* enemies = Panel<EnemyDialogScript>("EnemyDialog");
    ASSERT_NE(enemies, nullptr);
    int target = -1;
    for (size_t i = 0; i < enemies->enemyHeroes.size(); ++i)
        if (enemies->enemyHeroes[i].id == zhangLiao.id) target = static_cast<int>(i);
    ASSERT_GE(target, 0);
    TapRow(enemies->Scroll.Get(), target);

    EXPECT_FALSE(UI().IsRegistered("EnemyDialog"));
    EXPECT_EQ(RowIndexOf(heroes, guan.id), -1) << "the schemer's row goes";
    auto tasks = store->GetActionTasks(TaskType::kSolicit);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(TaskMgr::EnemyDataFromText(*tasks[0].data),
              (TaskMgr::EnemyData{guan.id, zhangLiao.id}));

    // The whole next month, with a fixed seed: the task is gone and its outcome is reported.
    Rng rng(7);
    AIManager(*store, rng).DoRun();
    EXPECT_TRUE(store->GetActionTasks(TaskType::kSolicit).empty());
    auto failed = store->GetMessageTask(zhangLiao.id, 140);
    auto joined = store->GetMessageTask(zhangLiao.id, 141);
    ASSERT_TRUE(failed || joined) << "the outcome waits as a message";
    EXPECT_EQ(store->GetHero(zhangLiao.id)->country, joined ? 1 : 2);
}

}  // namespace
