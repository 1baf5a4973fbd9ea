// The month's end on the map screen, through real taps: the confirmation, the player's marches,
// the loading dialog running the month, the pending messages, the computer's attacks, the loss of
// the ruler and unification. Battles are fought automatically (no battle screen is registered).

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "campaign/ai_manager.h"
#include "campaign/task_mgr.h"
#include "data/data_folder.h"
#include "data/save_slots.h"
#include "db/database.h"
#include "engine/thread/worker.h"
#include "engine/ui/text.h"
#include "framework/random.h"
#include "framework/ui/action_detial_dialog.h"
#include "month_end/month_end_rules.h"
#include "screens/map_fixture.h"
#include "screens/month_end/loading_dialog.h"
#include "screens/month_end/month_report_dialog.h"
#include "screens/start/start_components.h"
#include "screens/strategy_dialog.h"
#include "support/test_db.h"

namespace {

using screens_test::MapFixture;

// Drives the month's end as a player does: Finish taps through the confirmation, Tip and TapTip
// read and dismiss what comes up, and WaitMonth waits for the new month. The helpers that add
// tasks write straight to the store, so they must run before the tap or the map opening that is to
// find them.
class MonthEndTest : public MapFixture {
  protected:
    MonthEndTest() {
        RegisterStartFlowComponents();  // the unification ending
        // Set for each test, so that the random draws of battles and months do not start from a
        // different seed on every run.
        Rng::SetMasterSeed(7);
    }
    ~MonthEndTest() override {
        // The worker may still be running a month on this fixture's store, which goes away after
        // this destructor, so it has to be idle first. The runner is static and would otherwise
        // carry over into the next test.
        engine::Workers::WaitIdle();
        LoadingDialogScript::SetMonthRunner(nullptr);
    }

    // The ASSERT inside leaves this helper and not the calling test, so callers check the outcome
    // themselves, by WaitMonth or by the tip they expect.
    void Finish() {
        CloseReport();
        ui.Click("Mid/GamePanel/BottomBar/FinishButton");
        ui.RunSeconds(0.4);
        ASSERT_TRUE(ui.IsShown("Top/CheckingDialog"));
        // The question, and the reminder of the heroes who have not acted yet (tested below).
        std::string reminder =
            month_end::ReminderLine(month_end::HeroesNotActed(*store), Text("idleheroes"));
        // The expected reminder is worked out from the store at this moment, so each test may
        // change its heroes freely. An empty reminder must leave no blank lines behind the
        // question.
        EXPECT_EQ(ui.TextOf("Top/CheckingDialog/Frame/ContentText"),
                  Text("str142") + (reminder.empty() ? "" : "\n\n" + reminder));
        ui.Click("Top/CheckingDialog/Frame/OKButton");
        ui.RunFrames(2);
    }
    // The month before ended with its report: closed as the player closes it.
    void CloseReport() {
        // Without a report on the screen this does nothing, which lets Finish call it in the first
        // month too.
        if (!UI().IsRegistered("MonthReportDialog") || !ui.IsShown("Top/MonthReportDialog")) return;
        ui.Click("Top/MonthReportDialog/Frame/CloseButton");
        ui.RunSeconds(0.4);
    }
    // The text of the tip in front (by its panel name), or "" when none is shown.
    std::string Tip(const std::string& name = "ActionDetialDialog") {
        if (!UI().IsRegistered(name) || !ui.IsShown("Top/" + name)) return "";
        auto* tip = Panel<ActionDetialDialogScript>(name);
        // The dialog has two text controls; the one named Content2 is read when it exists and is
        // switched on, and Content otherwise.
        engine::GameObject* wide = tip->ControlObject("Content2");
        return ui.TextOf("Top/" + name +
                         (wide && wide->ActiveSelf() ? "/Frame/Content2" : "/Frame/Content"));
    }
    void TapTip(const std::string& name = "ActionDetialDialog") {
        ui.Click("Top/" + name);
        ui.RunSeconds(0.8);  // the fade and whatever follows
    }
    // Runs until the loading dialog has gone and the month is `month`.
    bool WaitMonth(int month) {
        // Both conditions are needed: the month in the store can change while the dialog is still
        // up. GetKing is tested before it is dereferenced because an ended campaign has no king.
        // Waiting for the current month is met at once if the dialog is not up yet.
        return ui.RunUntil(
            [&] {
                return !UI().IsRegistered("LoadingDialog") && store->GetKing() &&
                       store->GetKing()->month == month;
            },
            2000);
    }
    // Writes just the task: the source city's food is not reduced, so expected sums must not count
    // on that. The task is returned after AddTask because a caller hands it back to
    // UpdateActionTask and DeleteActionTask.
    ActionTask March(int from, int to, std::vector<int> heroes, int food) {
        BattleData b;
        b.attCityId = from;
        b.deffCityId = to;
        b.attHeroId = std::move(heroes);
        b.attFood = food;
        ActionTask t;
        t.type = TaskType::kAttack;
        t.data = ToJsonText(b);
        store->AddTask(t);
        return t;
    }
    // An attack by the computer is stored as a defence task, named from the player's side. The
    // defenders are left empty, which makes NextDefence report that they are still to be chosen
    // unless the test fills them in.
    ActionTask Attack(int from, int to, std::vector<int> heroes, int food) {
        BattleData b;
        b.deffBattle = true;
        b.attCityId = from;
        b.deffCityId = to;
        b.attHeroId = std::move(heroes);
        b.attFood = food;
        ActionTask t;
        t.type = TaskType::kDefence;
        t.data = ToJsonText(b);
        store->AddTask(t);
        return t;
    }
    void Pending(const std::string& text, int heroId = 0) {
        MessageTask m;
        m.heroid = heroId;
        m.data = text;
        store->AddMessageTask(m);
    }
    // Changes the owner and nothing else; heroes standing in the city keep their kingdom. The city
    // must exist, since the result is dereferenced unchecked.
    void Own(int cityId, int country) {
        City c = *store->GetCityDetial(cityId);
        c.country = country;
        store->UpdateCity(c);
    }
    size_t Tasks(int type) { return store->GetActionTasks(type).size(); }
};

TEST_F(MonthEndTest, TheConfirmationRemindsOfTheHeroesWhoHaveNotActed) {
    // 刘备 and 关羽 in city 1, 张飞 in city 2 (all the player's); 关羽 has acted. The enemy's
    // 张辽 in city 3 is not the player's concern.
    Hero guan = HeroNamed("关羽");
    // An action of 0 marks a hero who has acted this month.
    guan.action = 0;
    store->UpdateHero(guan);
    OpenMap();
    ui.Click("Mid/GamePanel/BottomBar/FinishButton");
    ui.RunSeconds(0.4);
    // Spelled out here, whereas Finish builds its expectation with ReminderLine and so could not
    // notice a wrong count, order or wording.
    EXPECT_EQ(ui.TextOf("Top/CheckingDialog/Frame/ContentText"),
              Text("str142") + "\n\n本月尚有2名武将未行动：刘备、张飞");
    EXPECT_TRUE(ui.IsShown("Top/CheckingDialog/Frame/OKButton"));
    EXPECT_TRUE(ui.IsShown("Top/CheckingDialog/Frame/CancelButton"));
    ui.Click("Top/CheckingDialog/Frame/CancelButton");
    ui.RunSeconds(0.6);

    // Everybody has acted: the question alone.
    for (Hero h : store->GetCountryHero(1)) {
        h.action = 0;
        store->UpdateHero(h);
    }
    // Also shows that the question can be asked again after a cancel.
    ui.Click("Mid/GamePanel/BottomBar/FinishButton");
    ui.RunSeconds(0.4);
    EXPECT_EQ(ui.TextOf("Top/CheckingDialog/Frame/ContentText"), Text("str142"));
}

// Works on hand-made values without a store. The ellipsis appears when the count exceeds the names
// given: 3 heroes with 3 names have none, 7 heroes with 3 names do. A count of 0 gives an empty
// line, on which Finish relies.
TEST(MonthEndReminder, NamesTheFirstFewAndCountsTheRest) {
    struct Case {
        int count;
        std::vector<std::string> names;
        std::string line;
    };
    // The pattern is passed in, so the expected lines do not depend on the game's language texts.
    const std::string pattern = "{0} heroes: {1}";
    for (const Case& c : std::vector<Case>{{0, {}, ""},
                                           {1, {"甲"}, "1 heroes: 甲"},
                                           {3, {"甲", "乙", "丙"}, "3 heroes: 甲、乙、丙"},
                                           {7, {"甲", "乙", "丙"}, "7 heroes: 甲、乙、丙…"}}) {
        month_end::HeroesYetToAct idle{c.count, c.names};
        EXPECT_EQ(month_end::ReminderLine(idle, pattern), c.line) << c.count;
    }
}

TEST_F(MonthEndTest, AtMostThreeNamesAndOnlyThePlayersFreeHeroes) {
    for (const char* name : {"赵云", "马超", "黄忠"}) AddHero(name, 1, 2, 0);
    Hero captive = AddHero("俘虏", 1, 1, 0);
    // He belongs to the player's kingdom and stands in the player's city, so captivity alone can
    // keep him out of the count.
    captive.capture = 1;
    store->UpdateHero(captive);
    AddHero("敌将", 2, 1, 0);  // an enemy hero standing in the player's city
    month_end::HeroesYetToAct idle = month_end::HeroesNotActed(*store);
    // Seven heroes belong to kingdom 1 by now; without the captive that leaves 6. The enemy in
    // city 1 drops out by his kingdom, not by his place.
    EXPECT_EQ(idle.count, 6);  // 刘备, 关羽, 张飞 and the three newcomers
    // The names are cut to three here while the count stays whole, and ReminderLine compares the
    // two.
    EXPECT_EQ(idle.firstNames.size(), 3u);
}

TEST_F(MonthEndTest, TheCommittedMonthIsAutosavedAndLoadable) {
    OpenMap();
    EXPECT_FALSE(store->GetKing(save_slots::kAutosaveSlot));
    Finish();
    ASSERT_TRUE(WaitMonth(4));
    std::optional<King> saved = store->GetKing(save_slots::kAutosaveSlot);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->month, 4);
    EXPECT_EQ(saved->path, save_slots::SlotFileName(save_slots::kAutosaveSlot));
    // Taken before the load, to show later that loading replaces the rows and does not add to
    // them.
    std::vector<Hero> heroes = store->GetHeros();
    // Something changes afterwards; loading the autosave brings the month's end back.
    Hero zhang = HeroNamed("张飞");
    // The change goes into the running campaign after the autosave was written, so a load that did
    // nothing would be noticed.
    zhang.soldiers += 777;
    store->UpdateHero(zhang);
    King loaded;
    ASSERT_TRUE(save_slots::LoadSlot(*store, *saved, &loaded).done);
    EXPECT_EQ(store->GetKing()->month, 4);
    // The local copy already includes the 777, so the saved figure is that copy less 777; with 900
    // at the month's end, it would be 1677 - 777 = 900.
    EXPECT_EQ(HeroNamed("张飞").soldiers, zhang.soldiers - 777);
    EXPECT_EQ(store->GetHeros().size(), heroes.size());
}

// An autosave that cannot be written (a full disk; here a folder where its file goes) is told to
// the player; the month itself stands.
TEST_F(MonthEndTest, AFailedAutosaveIsToldAndTheMonthStands) {
    // With a folder of that name in the way, no file can be created there, which makes the write
    // fail without filling a disk.
    std::filesystem::create_directory(
        DataFolder::File(save_slots::SlotFileName(save_slots::kAutosaveSlot)));
    OpenMap();
    Finish();
    // The month has to advance even though the save fails.
    ASSERT_TRUE(WaitMonth(4));
    ui.RunSeconds(0.5);
    EXPECT_FALSE(store->GetKing(save_slots::kAutosaveSlot));
    bool said = false;
    // The message is looked for by its text among everything on the top layer, as it has no panel
    // name to ask for here.
    for (auto* t : UI().GetLayerFather(E_UI_Layer::Top)->Children())
        if (auto* label = t->GetComponentInChildren<engine::Text>(true))
            said = said || label->GetText() == Text(LoadingDialogScript::kAutosaveFailedKey);
    EXPECT_TRUE(said) << "the player is not told";
    // Were the key itself returned as the text, the search above could match a raw key on the
    // screen. This makes sure that there is a real message.
    EXPECT_NE(Text(LoadingDialogScript::kAutosaveFailedKey),
              LoadingDialogScript::kAutosaveFailedKey);
}

TEST_F(MonthEndTest, CancelChangesNothingAndOkRunsTheMonthBehindTheLoadingDialog) {
    OpenMap();
    ui.Click("Mid/GamePanel/BottomBar/FinishButton");
    ui.RunSeconds(0.4);
    ui.Click("Top/CheckingDialog/Frame/CancelButton");
    ui.RunSeconds(0.6);
    EXPECT_FALSE(UI().IsRegistered("CheckingDialog"));
    EXPECT_EQ(store->GetKing()->month, 3);
    EXPECT_FALSE(UI().IsRegistered("LoadingDialog"));

    Finish();
    ASSERT_TRUE(UI().IsRegistered("LoadingDialog"));
    // By now the confirmed month is under way, and the king's action mark must be back at 0.
    EXPECT_EQ(store->GetKing()->action, 0) << "set, written and cleared before the month";
    // The names of the rulers (刘备, 曹操) are shown in turn, then the end.
    std::vector<std::string> titles;
    auto title = [&] { return ui.TextOf("Top/LoadingDialog/Frame/TitleText"); };
    int frames = 0;
    // The dialog is checked before each reading of its title, since the title goes with it. The
    // 600 frames bound the loop should the dialog stay up.
    while (UI().IsRegistered("LoadingDialog") && frames++ < 600) {
        // A title that stays for many frames is stored once, so the list holds the sequence and
        // not the timing.
        if (titles.empty() || titles.back() != title()) titles.push_back(title());
        ui.RunFrames(1);
    }
    // Must stop the test when it fails, because entries 1 and 2 are read next. Entry 0 is whatever
    // stood there first and is not checked.
    ASSERT_GE(titles.size(), 3u);
    EXPECT_EQ(titles[1], "刘备策略中...");
    EXPECT_EQ(titles[2], "曹操策略中...");
    EXPECT_EQ(titles.back(), "策略结束");
    EXPECT_EQ(store->GetKing()->month, 4);
    EXPECT_EQ(ui.TextOf("Mid/GamePanel/TopBar/YearText"), "180年4月");
}

TEST_F(MonthEndTest, TheDialogWaitsForWhicheverCompletionComesSecond) {
    // Two rulers: at least (2 + 1) x 0.1 s even when the month is quick.
    struct Case {
        double monthSeconds;
        double atLeast;
    };
    // In the first case the month is ready at once and the titles set the pace, 3 x 0.1 = 0.3 s.
    // In the second the month takes 0.8 s, longer than the titles, and decides.
    for (Case c : {Case{0.0, 0.3}, Case{0.8, 0.8}}) {
        SCOPED_TRACE(c.monthSeconds);
        // The quick case starts released, so its worker does not wait at all; the slow one is held
        // until the loop below lets it go.
        std::atomic<bool> release{c.monthSeconds == 0};
        std::atomic<bool> monthDone{false};
        // The runner refers to the two flags of this round, so the dialog must be done with it
        // before the round ends. The next round installs its own runner before it taps Finish.
        LoadingDialogScript::SetMonthRunner([&](DataService& s) {
            while (!release) std::this_thread::yield();
            // The real month is run, so each round moves the campaign on: 3 to 4, then 4 to 5.
            AIManager(s, Rng::ThisThread()).DoRun();
            monthDone = true;
        });
        // The second round plays on in the map opened by the first.
        if (!Panel<GamePanel>("GamePanel")) OpenMap();
        Finish();
        ASSERT_TRUE(UI().IsRegistered("LoadingDialog"));
        // Game time stands still while the worker, released, is still at it: the month takes
        // as long as the case says, however fast the machine.
        double waited = 0;
        // The 5 s of game time are a bound for a dialog that fails to close.
        while (UI().IsRegistered("LoadingDialog") && waited < 5) {
            if (!release && waited >= c.monthSeconds) release = true;
            // Once released, the worker needs real time and not game time. Sleeping without adding
            // to waited keeps a slow machine from lengthening the measured wait.
            if (release && !monthDone) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            ui.RunSeconds(0.05);
            waited += 0.05;
        }
        // The small allowance absorbs the rounding of adding 0.05 repeatedly, as six steps need
        // not come to exactly 0.3.
        EXPECT_GE(waited + 1e-9, c.atLeast);
        EXPECT_LT(waited, c.atLeast + 0.7) << "closes soon after the second completion";
        ui.RunSeconds(0.5);
    }
    EXPECT_EQ(store->GetKing()->month, 5);
}

TEST_F(MonthEndTest, AFailedMonthLeavesTheCampaignAsItWasAndCanBeTriedAgain) {
    OpenMap();
    // The columns carry different weights, so that moving an amount from food to money changes the
    // sum, which a plain total would miss.
    const char* digest = "select sum(food * 7 + money * 13 + population) from City";
    auto before = store->Db().ScalarInt(digest);
    LoadingDialogScript::SetMonthRunner([](DataService& s) {
        // Opened before the first change, so that the exception leaves the block with the
        // transaction uncommitted and the date and money written by then are undone.
        db::Transaction tx(s.Db());
        AIManager month(s, Rng::ThisThread());
        month.UpdateDate();
        month.AddMoney();
        throw std::runtime_error("database or disk is full");
    });
    Finish();
    // Month 3 is the month it started from: the wait ends when the dialog has gone and the date
    // has not moved.
    ASSERT_TRUE(WaitMonth(3)) << "the dialog never stays up after a failure";
    ui.RunSeconds(0.5);
    EXPECT_EQ(store->GetKing()->month, 3);
    EXPECT_EQ(store->Db().ScalarInt(digest), before);
    auto toasts = UI().GetLayerFather(E_UI_Layer::Top)->Children();
    bool said = false;
    for (auto* t : toasts)
        if (auto* label = t->GetComponentInChildren<engine::Text>(true))
            said = said || label->GetText() == Text("monthfailed");
    EXPECT_TRUE(said);
    EXPECT_NE(Text("monthfailed"), "monthfailed");

    // Clearing the runner brings back the ordinary month, which the second attempt must complete.
    LoadingDialogScript::SetMonthRunner(nullptr);
    Finish();
    ASSERT_TRUE(WaitMonth(4));
}

TEST_F(MonthEndTest, TwoMarchesAreFoughtOneAfterTheOtherBeforeTheMonth) {
    // City 4 becomes the player's so that the second march can start there; city 5 stays with
    // kingdom 3 as its target.
    Own(4, 1);
    Own(5, 3);
    Hero zhang = HeroNamed("张飞");  // in 北平 (2), next to 蓟 (3)
    Hero guan = HeroNamed("关羽");
    guan.city = 4;
    store->UpdateHero(guan);
    Hero yan = HeroNamed("颜良");
    // Makes him free to defend 巨鹿. Without a free defender the city would be taken with no battle,
    // and the second tip would be a different one.
    yan.action = 1;
    yan.leader = 1;  // kingdom 3 needs its ruler, or it ends with the first battle's outcome
    store->UpdateHero(yan);
    OpenMap();
    March(2, 3, {zhang.id}, 300);
    March(4, 5, {guan.id}, 200);
    Finish();

    EXPECT_EQ(Tip(), Text("str156") + "蓟");
    EXPECT_FALSE(UI().IsRegistered("LoadingDialog"));
    TapTip();
    ui.RunUntil([&] { return UI().IsRegistered("GameOverTip"); }, 200);
    std::string first = Tip("GameOverTip");
    // Either result will do, as the test is about the order of the battles and not who wins.
    // Comparing rfind with 0 asks for a text that begins so.
    EXPECT_TRUE(first.rfind("我军占领", 0) == 0 || first.rfind("我军战败", 0) == 0) << first;
    // The first march's task is gone as soon as its result is shown, before the tap, and the
    // second one is still waiting.
    EXPECT_EQ(Tasks(TaskType::kAttack), 1u);
    EXPECT_FALSE(UI().IsRegistered("LoadingDialog"));
    TapTip("GameOverTip");
    // The second march is announced after the first result has been tapped away, and the month
    // must not have begun in between.
    ui.RunUntil([&] { return Tip() == Text("str156") + "巨鹿"; }, 200);
    EXPECT_EQ(Tip(), Text("str156") + "巨鹿");
    EXPECT_FALSE(UI().IsRegistered("LoadingDialog"));
    TapTip();
    ui.RunUntil([&] { return UI().IsRegistered("GameOverTip"); }, 200);
    EXPECT_EQ(Tasks(TaskType::kAttack), 0u);
    TapTip("GameOverTip");
    EXPECT_TRUE(WaitMonth(4)) << "the month follows the second battle";
}

TEST_F(MonthEndTest, AMarchOnAnUnownedOrUndefendedCityTakesItWithoutABattle) {
    struct Case {
        int target;
        int owner;
        const char* name;
    };
    // 南皮 has no owner; 巨鹿 belongs to kingdom 3, whose only hero there has acted, so nobody can
    // defend it. The owner is set for each case: the month run by the first case may have changed
    // who holds 巨鹿.
    for (Case c : {Case{4, 0, "南皮"}, Case{5, 3, "巨鹿"}}) {
        SCOPED_TRACE(c.name);
        Hero zhang = HeroNamed("张飞");
        // The marching hero is put in the source city named in the task below: 2 for 南皮, 4 for 巨鹿.
        zhang.city = c.target == 4 ? 2 : 4;
        store->UpdateHero(zhang);
        Own(c.target, c.owner);
        if (c.target == 5) {
            // The source of the second march is claimed again, since the month run by the first
            // case may have changed its owner.
            Own(4, 1);
            Hero yan = HeroNamed("颜良");
            yan.country = 3;
            yan.city = 5;
            // Having acted, he cannot defend, although he stands in the city.
            yan.action = 0;
            store->UpdateHero(yan);
        }
        City target = *store->GetCityDetial(c.target);
        ASSERT_EQ(target.country, c.owner);
        // Read after the setup and before the march, because an earlier month may have altered it.
        int food = target.food;
        if (!Panel<GamePanel>("GamePanel")) OpenMap();
        March(c.target == 4 ? 2 : 4, c.target, {zhang.id}, 250);
        Finish();
        EXPECT_EQ(Tip(), Text("str155") + c.name + "～");
        EXPECT_EQ(store->GetCityDetial(c.target)->country, 1);
        // The food carried by the march goes into the captured city on top of its own.
        EXPECT_EQ(store->GetCityDetial(c.target)->food, food + 250);
        EXPECT_EQ(store->GetHero(zhang.id)->city, c.target);
        EXPECT_EQ(Tasks(TaskType::kAttack), 0u);
        // Read while the tip is still in front, before the month runs; each case ends one month
        // later than it began.
        int month = store->GetKing()->month;
        TapTip();
        EXPECT_TRUE(WaitMonth(month + 1));
        ui.RunSeconds(0.3);
        while (!Tip().empty()) TapTip();  // the month's messages
    }
}

TEST_F(MonthEndTest, MessagesComeFirstThenEachAttackOneAtATime) {
    Hero cao = HeroNamed("曹操");
    Hero zhang = HeroNamed("张辽");
    Pending("第一条");
    Pending("第二条", HeroNamed("关羽").id);
    // Defenders already chosen (a defence resumed): the battles start without the choice.
    ActionTask a = Attack(3, 2, {zhang.id}, 400);
    ActionTask b = Attack(3, 1, {cao.id}, 400);
    // Goes through pointers so that the tasks themselves are changed before they are written back,
    // and not copies of them.
    for (ActionTask* t : {&a, &b}) {
        BattleData d = BattleDataFromText(t->data.value_or(""));
        // City 2 gets 张飞 and city 1 gets 关羽, the hero who stands in each.
        d.deffHeroId = {d.deffCityId == 2 ? HeroNamed("张飞").id : HeroNamed("关羽").id};
        t->data = ToJsonText(d);
        store->UpdateActionTask(*t);
    }
    // Arriving at the map with all this pending (a loaded campaign) runs the chain at once.
    OpenMap();
    EXPECT_EQ(Tip(), "第一条");
    TapTip();
    EXPECT_EQ(Tip(), "第二条");
    // The second message counts before it has been tapped, so showing it is what records it.
    EXPECT_EQ(store->GetMessages().size(), 2u) << "each shown message is in the chronicle";
    TapTip();
    std::string first = Text("str159") + "“北平”遭到“蓟”" + Text("str160");
    EXPECT_EQ(Tip(), first);
    TapTip();
    ui.RunUntil([&] { return UI().IsRegistered("GameOverTip"); }, 200);
    // Of the two defences the first is removed with its outcome, while its result is still on the
    // screen.
    EXPECT_EQ(Tasks(TaskType::kDefence), 1u);
    EXPECT_EQ(Tip(), "") << "the second attack waits for the first battle's end";
    TapTip("GameOverTip");
    std::string second = Text("str159") + "“襄平”遭到“蓟”" + Text("str160");
    ui.RunUntil([&] { return Tip() == second; }, 200);
    EXPECT_EQ(Tip(), second);
}

TEST_F(MonthEndTest, ARulerLostWithNobodyLeftEndsTheCampaign) {
    Hero liu = HeroNamed("刘备");
    // With every hero of the kingdom a captive, nobody can succeed the ruler.
    for (const Hero& h : store->GetCountryHero(1)) {
        Hero c = h;
        c.capture = 1;
        store->UpdateHero(c);
    }
    // Read again because the loop changed the stored row after the first copy was taken. The lost
    // leadership is then put in the task's text alone.
    liu = *store->GetHero(liu.id);
    liu.leader = 0;
    ActionTask t;
    t.type = TaskType::kRulerLost;
    t.data = TaskMgr::ToJsonText(liu);
    store->AddTask(t);
    OpenMap();
    EXPECT_EQ(Tip(), Text("str157"));
    TapTip();
    ui.RunSeconds(0.5);
    EXPECT_FALSE(UI().IsRegistered("GamePanel"));
    // The campaign itself is ended, besides the map being closed.
    EXPECT_FALSE(store->GetKing().has_value());
}

TEST_F(MonthEndTest, ALostRulerIsSucceededByAHeroOfHisKingdom) {
    Hero liu = HeroNamed("刘备");
    liu.capture = 1;
    liu.leader = 0;
    liu.city = 3;
    // Here the captured ruler is stored as such, in the enemy's city and no longer leader, while
    // his companions remain free.
    store->UpdateHero(liu);
    ActionTask t;
    t.type = TaskType::kRulerLost;
    t.data = TaskMgr::ToJsonText(liu);
    store->AddTask(t);
    OpenMap();
    EXPECT_EQ(Tip(), "刘备" + Text("str158"));
    EXPECT_EQ(Tasks(TaskType::kRulerLost), 1u) << "the choice of a successor deletes it";

    // The player who gives no orders takes the first hero the choice lists.
    auto heirs = store->GetCountryHero(1);
    ASSERT_FALSE(heirs.empty());
    // Called directly, without tapping the tip, to try the rule that stands in for the player's
    // choice.
    auto heir = month_end::ChooseFirstSuccessor(*store, t);
    ASSERT_TRUE(heir.has_value());
    EXPECT_EQ(heir->id, heirs.front().id);
    // A succession has three parts that must agree: the king's row names the heir, the heir is
    // marked as leader, and the task is removed.
    EXPECT_EQ(store->GetKing()->kingid, heirs.front().id);
    EXPECT_EQ(store->GetHero(heirs.front().id)->leader, 1);
    EXPECT_EQ(Tasks(TaskType::kRulerLost), 0u);
}

TEST_F(MonthEndTest, AMarchLeftPartWayResumesAsSaved) {
    ActionTask t = March(2, 3, {HeroNamed("张飞").id}, 300);
    BattleData saved = BattleDataFromText(t.data.value_or(""));
    saved.DayNum = 4;
    saved.deffHeroId = {HeroNamed("张辽").id};
    // A figure unlike the city's own food, so preparing the battle anew would show.
    saved.deffFood = 640;
    // Lists that are present but empty still differ from absent ones: a battle that has been
    // opened has them, a fresh march does not.
    saved.myPieces = std::vector<Piece>{};
    saved.oppPieces = std::vector<Piece>{};
    saved.diePieces = std::vector<Piece>{};
    t.data = ToJsonText(saved);
    store->UpdateActionTask(t);
    City target = *store->GetCityDetial(3);
    auto march = month_end::NextMarch(*store);
    ASSERT_TRUE(march.has_value());
    EXPECT_EQ(march->kind, month_end::March::Battle);
    EXPECT_EQ(march->battle.DayNum, 4);
    EXPECT_EQ(march->battle.deffFood, 640);
    EXPECT_EQ(march->battle.deffHeroId, std::vector<int>{HeroNamed("张辽").id});
    EXPECT_EQ(store->GetActionTasks(TaskType::kAttack)[0].data, t.data) << "nothing rewritten";
    // The defenders' food was taken when the battle was first prepared, and taking it again on
    // resuming would empty the city twice.
    EXPECT_EQ(store->GetCityDetial(3)->food, target.food);

    // A fresh march takes the defenders and their food into its task at once.
    store->DeleteActionTask(t);
    March(2, 3, {HeroNamed("张飞").id}, 300);
    march = month_end::NextMarch(*store);
    ASSERT_TRUE(march.has_value());
    BattleData stored =
        BattleDataFromText(store->GetActionTasks(TaskType::kAttack)[0].data.value_or(""));
    EXPECT_EQ(stored.deffFood, target.food);
    std::vector<int> available;
    for (const Hero& h : store->GetCityActionHero(3)) available.push_back(h.id);
    // Compares the order as well as the heroes.
    EXPECT_EQ(stored.deffHeroId, available);
    EXPECT_FALSE(stored.myPieces.has_value());
    EXPECT_EQ(store->GetCityDetial(3)->food, 0);
}

TEST_F(MonthEndTest, ThePlayerWhoGivesNoOrdersDefendsWithTheFirstTenListed) {
    // With 张飞 that makes 12 heroes in the city, two more than may defend.
    for (int i = 0; i < 11; ++i) AddHero("兵" + std::to_string(i), 1, 2, 0);
    Attack(3, 2, {HeroNamed("张辽").id}, 400);
    // Copied before the choice, which moves the city's food into the battle.
    City before = *store->GetCityDetial(2);
    auto d = month_end::NextDefence(*store);
    ASSERT_TRUE(d.has_value());
    EXPECT_TRUE(d->NeedsDefenders());
    ASSERT_TRUE(month_end::ChooseFirstDefenders(*store, *d));
    auto listed = month_end::DefenderChoiceList(*store, 2);
    BattleData stored =
        BattleDataFromText(store->GetActionTasks(TaskType::kDefence)[0].data.value_or(""));
    ASSERT_EQ(stored.deffHeroId.size(), 10u);
    // The chosen ten must follow the order of the list the player would be shown, not merely
    // belong to it.
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(stored.deffHeroId[i], listed[i].id);
    EXPECT_EQ(stored.deffFood, before.food);
    EXPECT_EQ(store->GetCityDetial(2)->food, 0);
    EXPECT_FALSE(stored.myPieces.has_value());
}

TEST_F(MonthEndTest, TheUnificationEndingIsNotShownAgainAfterPlayingOn) {
    // Cities 1 and 2 are already his, so these three make him the owner of all five.
    for (int id = 3; id <= 5; ++id) Own(id, 1);
    OpenMap();
    ui.RunSeconds(0.5);
    ASSERT_TRUE(UI().IsRegistered("GameOverPanel"));
    ui.Click("ContinueBtn");
    ui.RunSeconds(1.0);
    EXPECT_FALSE(UI().IsRegistered("GameOverPanel"));
    // This mark in the king's row outlasts the closed panel, and the month played next must
    // respect it.
    EXPECT_EQ(store->GetKing()->over, 1);
    Finish();
    ASSERT_TRUE(WaitMonth(4));
    ui.RunSeconds(0.5);
    while (!Tip().empty()) TapTip();
    EXPECT_FALSE(UI().IsRegistered("GameOverPanel"));
}

}  // namespace

namespace {

using screens_test::MapFixture;

// Starts from the plain map fixture, with neither the seed nor the start screens' components that
// MonthEndTest sets up.
class RealmFallTest : public MapFixture {};

TEST_F(RealmFallTest, LosingTheLastCityInADefenceEndsTheCampaign) {
    City two = *store->GetCityDetial(2);
    // Leaves 襄平 as the player's last city, and makes 北平 the place the attack comes from.
    two.country = 2;
    store->UpdateCity(two);
    Hero liu = HeroNamed("刘备");
    liu.soldiers = 0;  // falls before the first blow: the defence is lost at once
    store->UpdateHero(liu);
    BattleData b;
    b.deffBattle = true;
    b.attCityId = 2;
    b.deffCityId = 1;
    b.attHeroId = {HeroNamed("张飞").id};
    // With the defender named in advance, the battle follows the tip without a choice.
    b.deffHeroId = {liu.id};
    b.attFood = 300;
    ActionTask t;
    t.type = TaskType::kDefence;
    t.data = ToJsonText(b);
    store->AddTask(t);
    UI().ShowPanel<GamePanel>("GamePanel", E_UI_Layer::Mid);
    ui.RunSeconds(0.5);
    ui.Click("Top/ActionDetialDialog");  // the attack: defenders already chosen
    ASSERT_TRUE(ui.RunUntil([&] { return UI().IsRegistered("GameOverTip"); }, 200));
    ui.RunSeconds(0.4);
    EXPECT_EQ(ui.TextOf("Top/GameOverTip/Frame/Content2"), "襄平失守，我方势力灭亡，请重新来过～");
    // Checked before the tap, so that a game closed at this tip has no campaign left either.
    EXPECT_FALSE(store->GetKing().has_value()) << "ended with the outcome, before the tip goes";
    ui.Click("Top/GameOverTip");
    ui.RunSeconds(1.0);
    EXPECT_FALSE(UI().IsRegistered("GamePanel"));
    EXPECT_FALSE(UI().IsRegistered("GameOverTip"));
    EXPECT_FALSE(store->GetKing().has_value()) << "no campaign to continue";
    EXPECT_TRUE(store->GetActionTasks(TaskType::kDefence).empty());
}

}  // namespace

namespace {

// The month ends with its report once every message has been read: the month just ended, the
// realm's totals as the store holds them; closed, the map is back and the next month counts anew.
TEST_F(MonthEndTest, TheMonthEndsWithItsReport) {
    OpenMap();
    Finish();
    ASSERT_TRUE(WaitMonth(4));
    // The number of messages varies, so each round taps one away or, with none in front, lets time
    // pass. Fifty rounds are the limit.
    for (int i = 0; i < 50 && !UI().IsRegistered("MonthReportDialog"); ++i)
        if (!Tip().empty())
            TapTip();
        else
            ui.RunSeconds(0.2);
    ASSERT_TRUE(UI().IsRegistered("MonthReportDialog"));
    ui.RunSeconds(0.4);
    auto* report = Panel<StrategyDialogScript>("MonthReportDialog");
    std::vector<std::string> lines;
    for (engine::Text* t : report->Paragraphs()) lines.push_back(t->GetText());
    // Has to stop the test when it fails, as the first line is read next.
    ASSERT_FALSE(lines.empty());
    // The store is at month 4 by now, but the report is headed with month 3, the one that ended.
    EXPECT_EQ(lines.front(),
              LocalizationManager::GetInstance().Format("reportTitle", {"180", "3"}));
    long long money = 0;
    for (const City& c : store->GetCity(store->GetKing()->country)) money += c.money;
    // "金钱：<money>（本月<change>）" with the store's money after the month.
    std::string withMoney =
        LocalizationManager::GetInstance().Format("reportMoney", {std::to_string(money), "\x01"});
    // The change in money is not known here, so a mark takes its place and the text is cut there.
    // With 5000 in the cities, "金钱：5000（本月" remains and is compared as the start of a line.
    withMoney = withMoney.substr(0, withMoney.find('\x01'));
    bool hasMoney = false;
    for (const auto& l : lines) hasMoney = hasMoney || l.rfind(withMoney, 0) == 0;
    EXPECT_TRUE(hasMoney);
    ui.Click("Top/MonthReportDialog/Frame/CloseButton");
    ui.RunSeconds(0.6);
    // Closed may mean removed or merely hidden, and both are accepted.
    EXPECT_FALSE(UI().IsRegistered("MonthReportDialog") && ui.IsShown("Top/MonthReportDialog"));
    // Closing the report must also end the recording of the month, so that the next one starts
    // from fresh figures.
    EXPECT_FALSE(month_end_screen::Recorder().InProgress());
}

}  // namespace
