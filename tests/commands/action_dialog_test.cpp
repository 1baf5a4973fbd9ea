// The hero action dialog on the real panel manager: what each code lists and shows, rows taken
// off and reloaded, taps through hit testing, and the all-heroes orders.

#include <gtest/gtest.h>

#include "campaign/task_mgr.h"
#include "commands/battle_start.h"
#include "commands/commands_fixture.h"
#include "commands/rules/interior.h"
#include "commands/rules/military.h"
#include "commands/rules/order_texts.h"
#include "db/json_form.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/text.h"
#include "framework/event_center.h"
#include "framework/ui/panel_params.h"

namespace {

using commands_test::CommandsFixture;

// Drives the hero action dialog through the real panel manager and checks what it lists, what its
// labels say and what its orders leave in the store. A test writes heroes and city figures to the
// store first, opens the dialog with an action code and a city, then taps rows or clicks buttons.
// Simulated frames and seconds have to run between those steps, because the double-tap window and
// the all-heroes run both depend on elapsed time. Chosen heroes, tips and toasts are read back
// through the dialog, the panel manager and the task manager.
class ActionDialogTest : public CommandsFixture {
  protected:
    // Distinct strengths fix the row order the tests rely on when they tap by index: 95 puts 关羽 in
    // row 0 and 80 puts 刘备 in row 1. Heroes added later with 70 or 60 come below them.
    ActionDialogTest() {
        SetStrength("刘备", 80);
        SetStrength("关羽", 95);
    }
    // A control that cannot be found counts as not shown, so the lookup never dereferences null.
    bool Shown(ActionDialogScript* d, const char* name) {
        engine::GameObject* o = d->ControlObject(name);
        return o && o->ActiveInHierarchy();
    }
};

TEST_F(ActionDialogTest, EachCodeListsItsHeroesWithItsLabelsAndButtons) {
    // 赵云 has used up his action, so the order lists leave him out, while the defence (114) and the
    // choice of a chief (116) still offer him. 文丑 is a captive held in city 1 and turns up under
    // code 111 alone.
    Hero acted = AddAble("赵云", 1, 70);
    acted.action = 0;
    store->UpdateHero(acted);
    Hero captive = AddHero("文丑", 3, 1, 0);
    captive.capture = 1;
    store->UpdateHero(captive);
    struct Row {
        int code;
        std::vector<std::string> heroes;
        std::string title, ok;  // keys; ok "" when the OK button is hidden
        bool close;
    } rows[] = {
        {0, {"关羽", "刘备"}, "kaiken", "str10", true},
        {4, {"关羽", "刘备"}, "sousuo", "str7", true},
        {16, {"关羽", "刘备"}, "yanqing", "str9", true},
        {5, {"关羽", "刘备"}, "jiaoyi", "", true},
        {17, {"关羽", "刘备"}, "chuzheng", "str114", true},
        {111, {"文丑"}, "str3", "", true},
        {114, {"关羽", "刘备", "赵云"}, "str4", "str114", false},
        {116, {"关羽", "刘备", "赵云"}, "str6", "", true},
        {12, {"关羽", "刘备"}, "selecthero", "", true},  // no such code: the able heroes
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        // Stale attackers are planted before every opening so that the check for code 17 proves
        // that opening a march clears the previous choice.
        TaskMgr::GetInstance().battleData.attHeroId = {1, 2};
        ActionDialogScript* d = OpenAction(r.code, 1);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(Rows(d), r.heroes);
        EXPECT_EQ(d->Count, static_cast<int>(r.heroes.size()));
        EXPECT_EQ(ui.TextOf("Top/ActionDialog/Frame/TitleBg/title"), Text(r.title));
        EXPECT_EQ(Shown(d, "OKButton"), !r.ok.empty());
        if (!r.ok.empty()) {
            EXPECT_EQ(d->OKText->GetText(), Text(r.ok));
        }
        EXPECT_EQ(Shown(d, "CloseButton"), r.close);
        // Only the march is checked here; for the other codes the planted ids have no bearing on
        // the list.
        if (r.code == 17) {
            EXPECT_TRUE(TaskMgr::GetInstance().battleData.attHeroId.empty());
        }
        // The dialog is closed and a frame passes before the next code, so each pass reads a newly
        // opened panel and not the one before it.
        UI().HidePanel("ActionDialog");
        ui.RunFrames(1);
    }
    // The ruler's kingdom without its captured heroes, neither button.
    ActionDialogScript* d = nullptr;
    // This list goes by country instead of city, which is why 张飞 appears although no list for city
    // 1 shows him. The code and the country are set before initData, the call that fills the list.
    UI().ShowPanel<ActionDialogScript>("ActionDialog", E_UI_Layer::Top, [](ActionDialogScript* a) {
        a->ActionType = 115;
        a->country = 1;
        a->initData(1);
    });
    WaitForRows();
    d = Panel<ActionDialogScript>("ActionDialog");
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"关羽", "刘备", "赵云", "张飞"}));
    EXPECT_FALSE(Shown(d, "OKButton"));
    EXPECT_FALSE(Shown(d, "CloseButton"));
}

TEST_F(ActionDialogTest, ARowShowsTheHerosFiguresAndNoneForUnknownEquipment) {
    Hero guan = HeroNamed("关羽");
    // The record is changed before the dialog opens because rows are built from what the store
    // holds at that moment. Unknown equipment falls back to the text str36, whereas an unknown arm
    // leaves its label blank.
    guan.equip1 = 999;  // no such equipment
    guan.arm = 9;       // no such arm
    guan.exp = 42;
    store->UpdateHero(guan);
    ActionDialogScript* d = OpenAction(0, 1);
    engine::GameObject* row = d->Scroll->RowAt(0);
    ASSERT_NE(row, nullptr);
    auto label = [row](const char* name) {
        return row->FindDeep(name)->GetComponent<engine::Text>()->GetText();
    };
    EXPECT_EQ(label("Name"), "关羽");
    EXPECT_EQ(label("Stringth"), Text("str22") + "95");
    EXPECT_EQ(label("Exp"), Text("str25") + "42");
    EXPECT_EQ(label("Ap"), Text("str26") + "100");
    EXPECT_EQ(label("Equip1"), Text("str36"));
    EXPECT_EQ(label("Equip2"), Text("str38"));
    EXPECT_EQ(label("Arm"), "");
    // The second row is the control: 刘备 keeps a known arm, so his label has a text and the blank
    // one above comes from the arm number 9.
    engine::GameObject* second = d->Scroll->RowAt(1);
    EXPECT_EQ(second->FindDeep("Arm")->GetComponent<engine::Text>()->GetText(), Text("str28"));
}

// Money traces the accepted taps: 1000 falls to 950 with the first, stays there through the second
// touch of the double tap, and reaches 900 with the tap made half a second later.
TEST_F(ActionDialogTest, ADoubleTapRunsTheOrderOnceAndALaterTapTheNextHero) {
    ActionDialogScript* d = OpenAction(0, 1);
    TapRow(d, 0);
    EXPECT_TRUE(UI().IsRegistered("ActionDetialDialog")) << "the tip";
    // The tip would take a second touch; orders without a tip leave the row in reach of it.
    UI().HidePanel("ActionDetialDialog");
    TapRow(d, 0);  // the row now shows 刘备: the second touch of a double tap
    // 刘备 has moved into row 0 under the finger. Without the double-tap guard the second touch
    // would have ordered him as well, leaving the list empty and the money at 900.
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"刘备"}));
    EXPECT_EQ(HeroNamed("关羽").action, 0);
    EXPECT_EQ(HeroNamed("刘备").action, 1);
    EXPECT_EQ(store->GetCityDetial(1)->money, 950);
    UI().HidePanel("ActionDetialDialog");
    // Half a second outlasts the double-tap window, so the next touch on the same row counts as a
    // tap of its own.
    ui.RunSeconds(0.5);
    TapRow(d, 0);
    EXPECT_TRUE(Rows(d).empty());
    EXPECT_EQ(store->GetCityDetial(1)->money, 900);
}

TEST_F(ActionDialogTest, RemovingAHeroTakesHisRowOffEveryOpenList) {
    AddAble("赵云", 1, 70);
    ActionDialogScript* a = OpenAction(0, 1);
    // The second dialog is opened under another panel name so that both lists are open at once and
    // both receive the event.
    ActionDialogScript* b = OpenAction(24, 1, "EnemyActionDialog");
    ASSERT_EQ(Rows(a), (std::vector<std::string>{"关羽", "刘备", "赵云"}));
    EventCenter::GetInstance().EventTrigger(events::ActionDialogRemoveHero, HeroNamed("刘备"));
    ui.RunFrames(1);
    EXPECT_EQ(Rows(a), (std::vector<std::string>{"关羽", "赵云"}));
    EXPECT_EQ(Rows(b), (std::vector<std::string>{"关羽", "赵云"}));
    // The recycling list keeps its own count and row objects, so these are checked besides the
    // dialog's data: row 1 must be redrawn with 赵云 after 刘备 goes.
    EXPECT_EQ(a->Scroll->Count(), 2);
    EXPECT_EQ(a->Scroll->RowAt(1)->FindDeep("Name")->GetComponent<engine::Text>()->GetText(),
              "赵云");
    // A reload reads the store again.
    Hero zhang = HeroNamed("赵云");
    zhang.action = 0;
    store->UpdateHero(zhang);
    // The removal above touched only the lists, not the store. The reload therefore brings 刘备
    // back, as his action is still 1, and drops 赵云, whose action has just been set to 0.
    EventCenter::GetInstance().EventTrigger(events::ActionDialogRefresh);
    ui.RunFrames(1);
    EXPECT_EQ(Rows(a), (std::vector<std::string>{"关羽", "刘备"}));
}

// The run works from the last row upwards. 许褚 goes first, 刘备 is taken off and 关羽 is ordered by
// hand during the pause, and so 赵云 is the only one left for the run: three tasks, none of them
// doubled.
TEST_F(ActionDialogTest, AllHeroesOrdersEachListedHeroOnceInOrderWhileRowsGo) {
    AddAble("赵云", 1, 70);
    AddAble("许褚", 1, 60);
    ActionDialogScript* d = OpenAction(4, 1);
    ASSERT_EQ(Rows(d), (std::vector<std::string>{"关羽", "刘备", "赵云", "许褚"}));
    ui.Click("Top/ActionDialog/Frame/OKButton");  // 许褚 searches at once
    d->OKOnClick();                               // a second OK while it runs changes nothing
    // Another dialog takes 刘备 off meanwhile, and the player taps 关羽 himself (past the tip).
    EventCenter::GetInstance().EventTrigger(events::ActionDialogRemoveHero, HeroNamed("刘备"));
    // The tip is hidden first because it would take the touch meant for the row.
    UI().HidePanel("ActionDetialDialog");
    TapRow(d, 0);
    ui.RunSeconds(1);
    EXPECT_FALSE(d->AllHeroesRunning());
    std::vector<int> order;
    // The task records show the order in which the heroes were sent, which the emptied list no
    // longer can; each task carries the id of its hero as text.
    for (const ActionTask& t : store->GetActionTasks(TaskType::kSearch))
        order.push_back(TaskMgr::DataFromText(t.data.value_or("")).heroId);
    EXPECT_EQ(order,
              (std::vector<int>{HeroNamed("许褚").id, HeroNamed("关羽").id, HeroNamed("赵云").id}));
    EXPECT_TRUE(Rows(d).empty());
    EXPECT_EQ(HeroNamed("刘备").action, 1) << "taken off the list before his turn";
}

// Banqueted heroes stay listed, so a run cannot tell who is done by rows disappearing. Each feast
// costs 100 and gives 50 ap and 1 loyalty: 1000 falls to 700, ap rises from 20 to 70, loyalty from
// 50 to 51. A hero feasted twice would show as loyalty 52 and less money.
TEST_F(ActionDialogTest, AllHeroesBanquetFeastsEachHeroOnceThoughTheListIsReadAgain) {
    AddAble("赵云", 1, 70);
    for (const char* name : {"关羽", "刘备", "赵云"}) {
        Hero h = HeroNamed(name);
        h.ap = 20;
        h.loyal = 50;
        store->UpdateHero(h);
    }
    ActionDialogScript* d = OpenAction(16, 1);
    ui.Click("Top/ActionDialog/Frame/OKButton");
    ui.RunSeconds(1);
    EXPECT_EQ(store->GetCityDetial(1)->money, 700);
    for (const char* name : {"关羽", "刘备", "赵云"}) {
        EXPECT_EQ(HeroNamed(name).ap, 70) << name;
        EXPECT_EQ(HeroNamed(name).loyal, 51) << name;
    }
    EXPECT_EQ(Rows(d).size(), 3u) << "a banquet leaves the heroes listed";
}

// Each reclaim costs 50, so 120 pays for two heroes: 120, 70, 20. The third order is refused and
// ends the run with a single toast, leaving 关羽, whose top row comes last.
TEST_F(ActionDialogTest, AllHeroesReclaimStopsWhenTheMoneyRunsOut) {
    AddAble("赵云", 1, 70);
    City c = *store->GetCityDetial(1);
    c.money = 120;
    store->UpdateCity(c);
    ActionDialogScript* d = OpenAction(0, 1);
    ui.Click("Top/ActionDialog/Frame/OKButton");
    ui.RunSeconds(1);
    EXPECT_EQ(store->GetCityDetial(1)->money, 20);
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"关羽"})) << "the last two rows reclaimed";
    EXPECT_EQ(Toasts(), (std::vector<std::string>{Text("str17")}));
}

TEST_F(ActionDialogTest, ARefusedOrderLeavesTheHeroListedWithItsToast) {
    // An ap of 7 brings the refusal. A refused order must change nothing: the row stays, the city
    // keeps its 1000 and no tip opens, only the toast.
    Hero guan = HeroNamed("关羽");
    guan.ap = 7;
    store->UpdateHero(guan);
    ActionDialogScript* d = OpenAction(2, 1);
    TapRow(d, 0);
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"关羽", "刘备"}));
    EXPECT_EQ(Toasts(), (std::vector<std::string>{Text("str40")}));
    EXPECT_EQ(store->GetCityDetial(1)->money, 1000);
    EXPECT_FALSE(UI().IsRegistered("ActionDetialDialog"));
}

TEST_F(ActionDialogTest, DefendersAreTappedAndOKStartsTheBattleEvenForAnEmptyCity) {
    std::vector<std::vector<int>> started;
    // The starter replaces the opening of a battle and records the chosen defenders. It holds a
    // reference to a local vector, so it has to be reset before the test returns.
    commands::SetBattleStarter(
        [&](const ActionTask&, const BattleData& b) { started.push_back(b.deffHeroId); });
    ActionTask task;
    task.type = TaskType::kDefence;
    BattleData battle;
    battle.deffBattle = true;
    battle.attCityId = 3;
    battle.deffCityId = 1;
    task.data = ToJsonText(battle);
    store->AddTask(task);
    // City 1 needs at least one chosen defender before OK is accepted, while city 4 has nobody to
    // choose and so OK goes through with an empty choice.
    for (int city : {1, 4}) {  // 襄平 with two heroes; 南皮 with nobody
        SCOPED_TRACE(city);
        battle.deffCityId = city;
        UI().ShowPanel<ActionDialogScript>("ActionDialog", E_UI_Layer::Top,
                                           [&](ActionDialogScript* d) {
                                               // The code is passed here by parameter name, and the
                                               // task and battle as JSON text, where other tests
                                               // set the fields directly. All of them must be in
                                               // place before initData.
                                               SetPanelParam(*d, "ActionType", 114);
                                               d->SetActionTaskJson(db::ToJson(task).dump());
                                               d->SetBattleDataJson(ToJsonText(battle));
                                               d->initData(city);
                                           });
        WaitForRows();
        ActionDialogScript* d = Panel<ActionDialogScript>("ActionDialog");
        ASSERT_NE(d, nullptr);
        if (city == 1) {
            ui.Click("Top/ActionDialog/Frame/OKButton");
            EXPECT_EQ(Toasts(), (std::vector<std::string>{Text("str21")})) << "nobody chosen";
            // A refused OK must not reach the battle starter; the dialog stays open so that a
            // defender can still be tapped.
            EXPECT_TRUE(started.empty());
            TapRow(d, 0);
            EXPECT_EQ(Rows(d), (std::vector<std::string>{"刘备"}));
        }
        ui.Click("Top/ActionDialog/Frame/OKButton");
        // Closing takes effect over the following frames, so they run before the panel's
        // registration is checked.
        ui.RunFrames(2);
        EXPECT_FALSE(UI().IsRegistered("ActionDialog"));
    }
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0], (std::vector<int>{HeroNamed("关羽").id}));
    EXPECT_TRUE(started[1].empty()) << "an empty city falls without defenders";
    EXPECT_EQ(store->GetCityDetial(1)->food, 0) << "the defenders took the city's food";
    commands::SetBattleStarter(nullptr);
}

}  // namespace

namespace {

// The texts of a shown row's label, for the hero at `index`.
std::string RowLabel(ActionDialogScript* d, int index, const char* label) {
    // Each lookup that can fail gives an empty string, so a missing row or label shows up as a
    // failed comparison in the caller and not as a crash.
    engine::GameObject* row = d->Scroll->RowAt(index);
    if (!row) return "";
    engine::GameObject* o = row->FindDeep(label);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->GetText() : "";
}

TEST_F(ActionDialogTest, ChosenHeroesShowInTheBarAndTheLastOneGoesBack) {
    AddAble("赵云", 1, 70);
    ActionTask task;
    task.type = TaskType::kDefence;
    BattleData attack;
    attack.deffBattle = true;
    attack.attCityId = 3;
    attack.deffCityId = 1;
    task.data = ToJsonText(attack);
    // The march and the defence share the bar and its undo button but keep their choices in
    // different places, so the same steps run for both codes.
    for (int code : {17, 114}) {
        SCOPED_TRACE(code);
        UI().ShowPanel<ActionDialogScript>("ActionDialog", E_UI_Layer::Top,
                                           [&](ActionDialogScript* a) {
                                               a->ActionType = code;
                                               a->SetActionTaskJson(db::ToJson(task).dump());
                                               a->SetBattleDataJson(ToJsonText(attack));
                                               a->initData(1);
                                           });
        WaitForRows();
        ActionDialogScript* d = Panel<ActionDialogScript>("ActionDialog");
        ASSERT_NE(d, nullptr);
        // A reference is bound, not a copy, so the later checks see the list as taps and undo
        // change it. For code 114 the vector belongs to the dialog and must not be read once the
        // panel is closed.
        const std::vector<int>& ids =
            code == 17 ? TaskMgr::GetInstance().battleData.attHeroId : d->battleHeroIds;
        const std::string bar = "Top/ActionDialog/Frame/ChosenBar/";
        EXPECT_EQ(ui.TextOf(bar + "ChosenText"),
                  commands::ChosenText({}, commands::kMaxBattleHeroes));
        TapRow(d, 1);  // 刘备
        // Without the pause the next tap on row 1 would count as the second touch of a double tap
        // and 赵云 would not be chosen.
        ui.RunSeconds(0.5);
        TapRow(d, 1);  // 赵云, who moved up
        ui.RunSeconds(0.5);
        EXPECT_EQ(Rows(d), (std::vector<std::string>{"关羽"}));
        EXPECT_EQ(ids, (std::vector<int>{HeroNamed("刘备").id, HeroNamed("赵云").id}));
        EXPECT_EQ(ui.TextOf(bar + "ChosenText"),
                  commands::ChosenText({"刘备", "赵云"}, commands::kMaxBattleHeroes));
        // The last one back, at the row he came from; then the first.
        ui.Click(bar + "UndoButton");
        // Undo works from the end: with 刘备 and 赵云 chosen, 赵云 returns first, below 关羽, and 刘备 stays
        // in the choice.
        EXPECT_EQ(Rows(d), (std::vector<std::string>{"关羽", "赵云"}));
        EXPECT_EQ(ids, (std::vector<int>{HeroNamed("刘备").id}));
        EXPECT_EQ(ui.TextOf(bar + "ChosenText"),
                  commands::ChosenText({"刘备"}, commands::kMaxBattleHeroes));
        ui.Click(bar + "UndoButton");
        ui.Click(bar + "UndoButton");  // nothing left to take back
        // The third undo finds an empty choice and must leave the list as it is, with the heroes
        // back in their first order.
        EXPECT_EQ(Rows(d), (std::vector<std::string>{"关羽", "刘备", "赵云"}));
        EXPECT_TRUE(ids.empty());
        UI().HidePanel("ActionDialog");
        ui.RunFrames(1);
    }
}

TEST_F(ActionDialogTest, TheDefenceShowsTheAttackersAndMarksHeroesWithoutSoldiers) {
    Hero idle = AddAble("赵云", 1, 70);
    // A hero with no soldiers is still offered for the defence; only his soldiers label carries
    // the extra mark.
    idle.soldiers = 0;
    store->UpdateHero(idle);
    Hero wen = AddHero("文丑", 3, 3, 0);
    wen.arm = 4;
    wen.soldiers = 3200;
    store->UpdateHero(wen);
    Hero yan = AddHero("颜良", 3, 3, 0);
    yan.arm = 1;
    yan.soldiers = 2800;
    store->UpdateHero(yan);
    ActionTask task;
    task.type = TaskType::kDefence;
    BattleData attack;
    attack.deffBattle = true;
    attack.attCityId = 3;
    attack.deffCityId = 1;
    attack.attHeroId = {wen.id, yan.id};
    task.data = ToJsonText(attack);
    UI().ShowPanel<ActionDialogScript>("ActionDialog", E_UI_Layer::Top, [&](ActionDialogScript* a) {
        a->ActionType = 114;
        a->SetActionTaskJson(db::ToJson(task).dump());
        a->SetBattleDataJson(ToJsonText(attack));
        a->initData(1);
    });
    WaitForRows();
    ActionDialogScript* d = Panel<ActionDialogScript>("ActionDialog");
    ASSERT_NE(d, nullptr);
    std::string force = ui.TextOf("Top/ActionDialog/Frame/ForceText");
    // The expected text comes from the same rule the dialog is meant to use, so the two searches
    // below check its content independently: 3200 and 2800 soldiers must appear as 6000.
    EXPECT_EQ(force, commands::AttackersText({*store->GetHero(wen.id), *store->GetHero(yan.id)}));
    EXPECT_NE(force.find("6000"), std::string::npos) << "the two attackers' soldiers together";
    EXPECT_NE(force.find(Text("str31")), std::string::npos) << "文丑's cavalry";
    ASSERT_EQ(Rows(d), (std::vector<std::string>{"关羽", "刘备", "赵云"}));
    EXPECT_EQ(RowLabel(d, 2, "Solder"), Text("str27") + "0 " + Text("heroNoSoldiers"));
    EXPECT_EQ(RowLabel(d, 0, "Solder"), Text("str27") + "1000");
}

TEST_F(ActionDialogTest, AnAllHeroesOrderEndsInOneSummaryOfEveryHeroAndTheTotal) {
    AddAble("赵云", 1, 70);
    City before = *store->GetCityDetial(1);
    ActionDialogScript* d = OpenAction(0, 1);
    ui.Click("Top/ActionDialog/Frame/OKButton");
    // While it runs no hero's own tip comes up.
    ui.RunSeconds(0.15);
    EXPECT_FALSE(UI().IsRegistered("ActionDetialDialog"));
    ui.RunSeconds(1);
    EXPECT_TRUE(Rows(d).empty());
    City after = *store->GetCityDetial(1);
    const std::string& summary = d->LastSummary();
    for (const char* name : {"关羽", "刘备", "赵云"})
        EXPECT_NE(summary.find(name), std::string::npos) << name;
    // The gain is computed from the city before and after, so the test does not depend on how much
    // one reclaim yields. The summary must name the old and new farming values as well as the
    // difference.
    std::string total = std::to_string(after.farming - before.farming);
    EXPECT_NE(summary.find(std::to_string(before.farming) + "→" + std::to_string(after.farming)),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find("+" + total), std::string::npos) << summary;
    EXPECT_EQ(before.money - after.money, 3 * commands::kOrderCost);
    EXPECT_TRUE(UI().IsRegistered("ActionDetialDialog")) << "the summary is shown";
}

TEST_F(ActionDialogTest, AListWithNobodyLeftSaysSoAndItsAllHeroesButtonToo) {
    ActionDialogScript* d = OpenAction(0, 1);
    EXPECT_FALSE(Shown(d, "EmptyText")) << "heroes are listed";
    TapRow(d, 0);
    UI().HidePanel("ActionDetialDialog");
    EXPECT_FALSE(Shown(d, "EmptyText")) << "one hero is still listed";
    // Waiting just past the window makes the second tap count, so it orders the hero who has moved
    // into row 0.
    ui.RunSeconds(ActionDialogScript::kDoubleTapSeconds + 0.1);
    TapRow(d, 0);
    UI().HidePanel("ActionDetialDialog");
    ASSERT_TRUE(Rows(d).empty());
    EXPECT_TRUE(Shown(d, "EmptyText")) << "the emptied list is not left blank";
    EXPECT_EQ(d->FindControl<engine::Text>("EmptyText")->GetText(), Text("str141"));
    // Earlier toasts are cleared so that the one found below can only be the answer to the OK tap.
    ClearToasts();
    int money = store->GetCityDetial(1)->money;
    ui.Click("Top/ActionDialog/Frame/OKButton");
    ui.RunSeconds(0.5);
    EXPECT_EQ(Toasts(), (std::vector<std::string>{Text("str141")})) << "the tap is answered";
    // An all-heroes order with nobody to carry it out must not cost the city anything.
    EXPECT_EQ(store->GetCityDetial(1)->money, money);
    // A list opened on a city whose heroes have all acted says so from the start; the captives'
    // list keeps its own (empty) look.
    UI().HidePanel("ActionDialog");
    ui.RunSeconds(0.5);
    // Both heroes have spent their actions on the orders above, so this list is empty from the
    // moment it opens.
    EXPECT_TRUE(Shown(OpenAction(4, 1), "EmptyText"));
    UI().HidePanel("ActionDialog");
    ui.RunSeconds(0.5);
    EXPECT_FALSE(Shown(OpenAction(111, 1), "EmptyText"));
}

TEST_F(ActionDialogTest, AMarchWithEveryHeroChosenDoesNotSayNobodyCanAct) {
    ActionDialogScript* d = OpenAction(17, 1);
    // Tapping in a march moves the hero from the rows into the choice. After two taps the rows are
    // empty although two heroes are waiting for OK, so empty rows alone must not bring up the
    // text.
    TapRow(d, 0);
    ui.RunSeconds(ActionDialogScript::kDoubleTapSeconds + 0.1);
    TapRow(d, 0);
    ASSERT_TRUE(Rows(d).empty());
    ASSERT_EQ(d->ChosenHeroes().size(), 2u);
    EXPECT_FALSE(Shown(d, "EmptyText")) << "both are chosen, waiting for OK";
    // Taking both back refills the rows and empties the choice, and the text must stay hidden in
    // that state too.
    d->TakeBackLast();
    d->TakeBackLast();
    EXPECT_EQ(Rows(d).size(), 2u);
    EXPECT_FALSE(Shown(d, "EmptyText"));
}

}  // namespace
