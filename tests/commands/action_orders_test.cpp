// The hero action dialog's military and personnel orders on the real panel manager: relief
// through the host, the choice of defenders, a new ruler and a city's chief.
#include "campaign/task_mgr.h"
#include "commands/action_dialog.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/text.h"
#include "framework/ui/toast_mgr.h"
#include "screens/map_fixture.h"

namespace {

// Runs the orders that involve more than one row and a city: relief answered by the host, the
// choice of defenders, the succession and the naming of a chief. Each test opens the dialog with
// its code, taps heroes by id, lets the panels settle, and then compares the store, the open
// panels and the newest toast. Heroes are found by id because rows shift when one leaves the list.
// A test that needs a task or a battle puts it into the dialog before the list is loaded.
class ActionOrdersTest : public screens_test::MapFixture {
  protected:
    ActionDialogScript* OpenCode(int code, int city,
                                 std::function<void(ActionDialogScript*)> more = nullptr) {
        // The code is set first, then the caller's extra fields, and initData comes last because
        // it loads the list from them. The callback is optional and captured by value, so it does
        // not depend on the caller's object.
        return Open<ActionDialogScript>("ActionDialog", E_UI_Layer::Top,
                                        [code, city, more](ActionDialogScript* d) {
                                            d->ActionType = code;
                                            if (more) more(d);
                                            d->initData(city);
                                        });
    }
    void Settle() {
        // Frames alone are not enough for steps that wait on time, so half a second of simulated
        // time follows them.
        ui.RunFrames(3);
        ui.RunSeconds(0.5);
    }
    void TapRow(ActionDialogScript* d, int heroId) {
        // The index is looked up at every tap, since earlier taps may have moved the hero's row.
        // An id that is not listed stays at -1 and fails the assertion.
        int index = -1;
        for (size_t i = 0; i < d->heroDetials.size(); ++i)
            if (d->heroDetials[i].hero.id == heroId) index = static_cast<int>(i);
        ASSERT_GE(index, 0) << "hero " << heroId << " not listed";
        // The recycling list may hold no row object for an index out of view. Scrolling brings it
        // in, and the layout update makes its centre valid for hit testing.
        d->Scroll->ScrollTo(index);
        ui.Engine().UpdateLayout();
        engine::GameObject* row = d->Scroll->RowAt(index);
        ASSERT_NE(row, nullptr);
        ui.Tap(row->CanvasCenter());
        // The wait outlasts the double-tap window, so calls in a row each count as a separate tap.
        ui.RunSeconds(ActionDialogScript::kDoubleTapSeconds + 0.05);
    }
    std::vector<int> Listed(ActionDialogScript* d) {
        std::vector<int> ids;
        for (const auto& row : d->heroDetials) ids.push_back(row.hero.id);
        return ids;
    }
    // The text of the newest toast on screen ("" for none).
    std::string ToastText() {
        std::string text;
        // Later children overwrite earlier ones, so the last active toast in the layer's order is
        // the one returned.
        for (engine::GameObject* o : UI().GetLayerFather(E_UI_Layer::Top)->Children())
            if (auto* toast = o->GetComponent<ToastScript>(); toast && o->ActiveSelf())
                text = toast->msgText->GetText();
        return text;
    }
};

TEST_F(ActionOrdersTest, ReliefIsGrantedOrRefusedByTheHost) {
    Hero guan = HeroNamed("关羽");
    struct Case {
        const char* name;
        TestHost::Reward reward;
        bool granted;
    };
    // The refusal has to come first: it leaves 关羽 with his action and still listed for the granted
    // case. In the other order he would already be used up.
    for (const Case& c : {Case{"refused", TestHost::Reward::Failed, false},
                          Case{"granted", TestHost::Reward::Granted, true}}) {
        SCOPED_TRACE(c.name);
        ui.Host().reward = c.reward;
        City before = *store->GetCityDetial(1);
        ActionDialogScript* d = OpenCode(22, 1);
        ASSERT_NE(d, nullptr);
        TapRow(d, guan.id);
        Settle();
        // The host is asked only after the player confirms in this dialog; the tap on the row
        // merely opens it.
        ASSERT_TRUE(UI().IsRegistered("CheckingDialog"));
        EXPECT_EQ(ui.TextOf("Top/CheckingDialog/Frame/ContentText"), Text("str64"));
        ui.Click("Top/CheckingDialog/Frame/OKButton");
        Settle();
        // The host's count runs on across both cases, so it is 1 after the refusal and 2 after the
        // grant.
        EXPECT_EQ(ui.Host().Count("showReward"), c.granted ? 2 : 1);
        City after = *store->GetCityDetial(1);
        EXPECT_EQ(after.money, before.money + (c.granted ? 1200 : 0));
        EXPECT_EQ(after.food, before.food + (c.granted ? 900 : 0));
        EXPECT_EQ(after.soldiers, before.soldiers + (c.granted ? 1500 : 0));
        EXPECT_EQ(store->GetHero(guan.id)->action, c.granted ? 0 : 1);
        bool listed = false;
        for (int id : Listed(d)) listed = listed || id == guan.id;
        EXPECT_EQ(listed, !c.granted);
        // The remembered caller is cleared after either answer, so a later one cannot fall on a
        // hero of an earlier request.
        EXPECT_EQ(d->heroIndex, -1);
        EXPECT_EQ(ToastText(), Text(c.granted ? "str62" : "str63"));
        UI().HidePanel("ActionDialog");
        Settle();
    }
}

TEST_F(ActionOrdersTest, AReliefAnswerAfterTheListChangedUsesUpOnlyTheCaller) {
    // A silent host leaves the request open, so the test can change the list and then deliver the
    // answer itself through OnSescure.
    ui.Host().reward = TestHost::Reward::Silent;
    ActionDialogScript* d = OpenCode(22, 1);
    ASSERT_NE(d, nullptr);
    std::vector<int> rows = Listed(d);
    ASSERT_EQ(rows.size(), 2u);
    TapRow(d, rows[1]);
    Settle();
    ui.Click("Top/CheckingDialog/Frame/OKButton");
    Settle();
    ASSERT_EQ(d->heroIndex, 1);

    // The caller's row moves up before the host answers: he is still the one used up.
    EventCenter::GetInstance().EventTrigger<Hero>(events::ActionDialogRemoveHero,
                                                  *store->GetHero(rows[0]));
    int money = store->GetCityDetial(1)->money;
    d->OnSescure();
    EXPECT_EQ(store->GetHero(rows[1])->action, 0);
    EXPECT_EQ(store->GetHero(rows[0])->action, 1) << "not the hero who never called";
    EXPECT_TRUE(Listed(d).empty());

    // An answer with no caller left in the list still rewards the city.
    d->heroIndex = 7;
    d->OnSescure();
    EXPECT_EQ(store->GetCityDetial(1)->money, money + 2 * 1200);
}

TEST_F(ActionOrdersTest, UpToTenDefendersThenTheBattleOpens) {
    // Ten heroes join the one already in city 2, giving eleven rows: one more than a battle takes.
    for (int i = 0; i < 10; ++i) AddHero("守" + std::to_string(i), 1, 2, 0);
    BattleData attack;
    attack.deffBattle = true;
    attack.attCityId = 3;
    attack.deffCityId = 2;
    attack.attFood = 500;
    attack.attHeroId = {HeroNamed("张辽").id};
    ActionTask task;
    task.type = TaskType::kDefence;
    task.sign = 3 + 2 + 2 + 1;
    task.data = ToJsonText(attack);
    store->AddTask(task);
    int food = store->GetCityDetial(2)->food;

    ActionDialogScript* d = OpenCode(114, 2, [&](ActionDialogScript* dialog) {
        dialog->actionTask = task;
        dialog->battleData = attack;
    });
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(ui.IsShown("Top/ActionDialog/Frame/CloseButton"));
    // Nobody is chosen yet, so OK is answered with a toast and the dialog stays open.
    ui.Click("Top/ActionDialog/Frame/OKButton");
    ui.RunFrames(1);
    EXPECT_EQ(ToastText(), Text("str21"));

    std::vector<int> everyone = Listed(d);
    ASSERT_EQ(everyone.size(), 11u);
    // The ids were copied before the first tap, because every chosen hero leaves the list and
    // shifts the rows under him.
    for (int i = 0; i < 10; ++i) TapRow(d, everyone[static_cast<size_t>(i)]);
    EXPECT_EQ(d->battleHeroIds.size(), 10u);
    // The eleventh tap is refused with its own toast and the choice stays at ten.
    TapRow(d, everyone[10]);
    EXPECT_EQ(ToastText(), Text("str65"));
    EXPECT_EQ(d->battleHeroIds.size(), 10u);

    ui.Click("Top/ActionDialog/Frame/OKButton");
    // The record is written into its task before the battle opens, so leaving now loses nothing.
    auto stored = store->GetActionTask(TaskType::kDefence);
    ASSERT_TRUE(stored);
    BattleData b = BattleDataFromText(*stored->data);
    // The defenders are stored in the order they were tapped, without the refused eleventh. The
    // battle's food is what the city held before, and the city is left with none.
    EXPECT_EQ(b.deffHeroId, std::vector<int>(everyone.begin(), everyone.begin() + 10));
    EXPECT_EQ(b.deffFood, food);
    EXPECT_EQ(store->GetCityDetial(2)->food, 0);
    EXPECT_FALSE(UI().IsRegistered("ActionDialog"));

    // Without a battle screen in this test the month end's door fights it out at once.
    ui.RunSeconds(2.0);
    EXPECT_FALSE(store->GetActionTask(TaskType::kDefence)) << "the battle was decided";
    EXPECT_TRUE(UI().IsRegistered("GameOverTip")) << "and its outcome is shown";
}

TEST_F(ActionOrdersTest, ANewRulerIsChosenFromHisKingdomAndTheTaskGoes) {
    Hero lost = HeroNamed("刘备");
    lost.capture = 1;
    // The lost ruler is already marked as captured and no longer leader before he is written into
    // the task, so the record and the task agree.
    lost.leader = 0;
    store->UpdateHero(lost);
    ActionTask task;
    task.type = TaskType::kRulerLost;
    task.data = TaskMgr::ToJsonText(lost);
    store->AddTask(task);
    int fights = 0;
    // The listener counts in a local variable, so it has to be removed before the test ends.
    auto onFight = Listener<>::Make(this, "fight", [&fights] { ++fights; });
    EventCenter::GetInstance().AddEventListener(events::RefreshFight, onFight);

    ActionDialogScript* d = OpenCode(115, 1, [&](ActionDialogScript* dialog) {
        dialog->country = 1;
        dialog->actionTask = task;
    });
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(ui.IsShown("Top/ActionDialog/Frame/OKButton"));
    EXPECT_FALSE(ui.IsShown("Top/ActionDialog/Frame/CloseButton"));
    std::vector<int> offered = Listed(d);
    EXPECT_EQ(offered.size(), 2u) << "关羽 and 张飞, not the captive ruler nor 曹操's men";
    Hero zhang = HeroNamed("张飞");
    TapRow(d, zhang.id);
    Settle();

    EXPECT_FALSE(store->GetActionTask(TaskType::kRulerLost));
    EXPECT_EQ(store->GetKing()->kingid, zhang.id);
    EXPECT_EQ(store->GetHero(zhang.id)->leader, 1);
    EXPECT_FALSE(UI().IsRegistered("ActionDialog"));
    ASSERT_TRUE(UI().IsRegistered("ActionDetialDialog"));
    // The chain must wait while the tip is open; it is the tap on the tip that sends the event,
    // once.
    EXPECT_EQ(fights, 0);
    ui.Click("Top/ActionDetialDialog");
    Settle();
    EXPECT_EQ(fights, 1) << "the month-end chain goes on after the tip";
    EXPECT_FALSE(UI().IsRegistered("ActionDetialDialog"));
    EventCenter::GetInstance().RemoveEventListener(events::RefreshFight, onFight);
}

TEST_F(ActionOrdersTest, AChiefIsNamedFromEveryHeroOfTheCity) {
    Hero guan = HeroNamed("关羽");
    guan.action = 0;  // has acted: still listed
    store->UpdateHero(guan);
    ActionDialogScript* d = OpenCode(116, 1);
    ASSERT_NE(d, nullptr);
    TapRow(d, guan.id);
    Settle();
    // The chief is stored in the city's record, the dialog closes at once and the answer is a
    // toast. That 关羽 has no action left does not matter for this order.
    EXPECT_EQ(store->GetCityDetial(1)->chief, guan.id);
    EXPECT_FALSE(UI().IsRegistered("ActionDialog"));
    EXPECT_EQ(ToastText(), Text("str67"));
}

}  // namespace
