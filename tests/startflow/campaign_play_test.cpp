// A campaign played as a player would, by object names through real hit testing, from the start
// panel: a new campaign, a ruler with two cities, an interior order (reclaim through the menu and
// the hero action dialog), a march on a neighbour (attackers tapped in the hero action dialog,
// food and target chosen on their dialogs), the month ended,
// the battle opened in front of the map and played out on its automatic phase (each day's
// automatic order confirmed, the playback skipped), the outcome read, the
// month run behind the loading dialog, its messages read, an attack on the player defended (the
// first hero the defence list shows, tapped; given up too), a save into slot 3, the slot loaded
// back and the store compared.
#include <algorithm>
#include <filesystem>

#include "battle/battle_map.h"
#include "battle/screen/playing_panel.h"
#include "campaign/task_mgr.h"
#include "campaign_digest.h"
#include "commands/action_dialog.h"
#include "engine/core/game_object.h"
#include "engine/res/resources.h"
#include "engine/ui/recycling_list.h"
#include "framework/localization_manager.h"
#include "framework/random.h"
#include "framework/ui/action_detial_dialog.h"
#include "framework/ui/dialog_script.h"
#include "framework/ui/panel_params.h"
#include "month_end/month_end_rules.h"
#include "screens/strategy_dialog.h"
#include "ui_fixture.h"

namespace {

class CampaignFlow : public StartFlowUi {
  public:
    void Tap(const std::string& path) {
        ASSERT_TRUE(ui->IsShown(path)) << path;
        ui->Click(path);
    }
    void Opened(const std::string& name) {
        ASSERT_TRUE(WaitFor(name)) << name;
        ui->RunSeconds(0.4);
    }
    std::string Text(const std::string& key) {
        return LocalizationManager::GetInstance().Text(key);
    }
    // The text of a shown tip, "" when there is none.
    std::string Tip(const std::string& name) {
        if (!Registered(name) || !ui->IsShown("Top/" + name)) return "";
        auto* tip = UIManager::GetInstance().GetPanel<ActionDetialDialogScript>(name);
        engine::GameObject* wide = tip->ControlObject("Content2");
        return ui->TextOf("Top/" + name +
                          (wide && wide->ActiveSelf() ? "/Frame/Content2" : "/Frame/Content"));
    }
    // The defence list the chain opens: the first hero listed is tapped (when the city has
    // anyone), then OK.
    void DefendWithTheFirstListed() {
        ASSERT_TRUE(Until([&] {
            auto* d = UIManager::GetInstance().GetPanel<ActionDialogScript>("ActionDialog");
            return d && d->Count != 100;
        }));
        ui->RunSeconds(0.4);
        auto* d = UIManager::GetInstance().GetPanel<ActionDialogScript>("ActionDialog");
        if (d->Count > 0) {
            ui->Engine().UpdateLayout();
            ui->Tap(d->Scroll->RowAt(0)->CanvasCenter());
        }
        Tap("Top/ActionDialog/Frame/OKButton");
    }
    // Taps the first `n` rows of the hero action dialog, one after the other (each tapped row
    // leaves the list).
    void TapFirstRows(int n) {
        ASSERT_TRUE(Until([&] {
            auto* d = UIManager::GetInstance().GetPanel<ActionDialogScript>("ActionDialog");
            return d && d->Count != 100;
        }));
        ui->RunSeconds(0.4);
        for (int i = 0; i < n; ++i) {
            auto* d = UIManager::GetInstance().GetPanel<ActionDialogScript>("ActionDialog");
            if (!d || d->Count <= 0) return;
            ui->Engine().UpdateLayout();
            ui->Tap(d->Scroll->RowAt(0)->CanvasCenter());
            ui->RunFrames(2);
        }
    }
    void CloseDialog(const std::string& name) {
        if (!Registered(name)) return;
        Tap("Top/" + name + "/Frame/CloseButton");
        ASSERT_TRUE(WaitGone(name)) << name;
    }
    // Gives the battle in front up: its pause dialog, then the confirmation.
    void GiveUpTheBattle() {
        ASSERT_TRUE(
            Until([&] { return ui->IsShown("Mid/PlayingPanel") && !Registered("FadOut"); }));
        engine::GameObject* mid = ui->Layer(1);
        EXPECT_EQ(mid->Children().back()->Name(), "PlayingPanel") << "in front of the map";
        ui->RunSeconds(0.5);
        ui->Click("SettingBtn");
        Opened("BackDialog");
        Tap("Top/BackDialog/Frame/RetreatButton");
        Opened("CheckingDialog");
        EXPECT_EQ(ui->TextOf("Top/CheckingDialog/Frame/ContentText"), Text("str102"));
        Tap("Top/CheckingDialog/Frame/OKButton");
        ASSERT_TRUE(Until([&] { return !Tip("GameOverTip").empty(); }));
        ui->RunSeconds(0.4);
    }
    // Plays the battle in front out on its automatic phase: the automatic button once, for the
    // rest of the battle, the playback skipped, any tip of the day tapped away, until the outcome.
    void PlayTheBattleOut() {
        ASSERT_TRUE(
            Until([&] { return ui->IsShown("Mid/PlayingPanel") && !Registered("FadOut"); }));
        ui->RunSeconds(0.5);
        auto* panel = UIManager::GetInstance().GetPanel<PlayingPanel>("PlayingPanel");
        ASSERT_NE(panel, nullptr);
        for (int step = 0; Tip("GameOverTip").empty(); ++step) {
            ASSERT_LT(step, 400) << "the battle never ended";
            if (Registered("DelegateDialog") && ui->IsShown("Top/DelegateDialog")) {
                EXPECT_EQ(ui->TextOf("Top/DelegateDialog/Frame/ContentText"), Text("delegateAsk"));
                Tap("Top/DelegateDialog/Frame/AllDaysButton");  // the rest of the battle
            } else if (!Tip("ActionDetialDialog").empty()) {
                Tap("Top/ActionDetialDialog");
            } else if (Registered("FadOut")) {
            } else if (ui->IsShown("AutoButton") && !panel->Busy() && !panel->Delegated()) {
                ui->Click("AutoButton");
            } else if (ui->IsShown("SkipButton")) {
                ui->Click("SkipButton");
            }
            ui->RunSeconds(0.3);
        }
        ui->RunSeconds(0.4);
    }
    // Back on the map after a tip: the fade has played and the battle screen is away.
    void BackOnTheMap() {
        ASSERT_TRUE(Until([&] {
            return !Registered("FadOut") && !ui->IsShown("Mid/PlayingPanel") &&
                   ui->IsShown("Mid/GamePanel");
        }));
    }
};

TEST_F(CampaignFlow, NewCampaignMarchMonthDefenceSaveAndLoad) {
    Rng::SetMasterSeed(2027);  // the battle played out ends the same way each run
    BuildScene();
    Tap("Bot/StartPanel/StartBtn");
    Opened("LvSelectDialog");
    Tap("Top/LvSelectDialog/Frame/Lv2Btn");
    ASSERT_TRUE(WaitFor("IntroducePanel"));
    for (int page = 0; page < 2; ++page) {
        ASSERT_TRUE(Until([&] { return ui->IsShown("Mid/IntroducePanel/ContinueBtn"); }));
        Tap("Mid/IntroducePanel/ContinueBtn");
    }
    ASSERT_TRUE(WaitFor("SelectKingPanel"));
    ASSERT_TRUE(WaitGone("IntroducePanel"));
    ui->RunFrames(3);

    // A ruler among the first shown with two cities, one of them next to another kingdom's
    // city that has a battle map.
    auto leaders = store->GetLeader();
    int pick = -1, source = 0, target = 0;
    for (int i = 0; i < std::min<int>(6, static_cast<int>(leaders.size())) && pick < 0; ++i) {
        auto cities = store->GetCity(leaders[i].country);
        if (cities.size() < 2) continue;
        for (const City& c : cities)
            for (const City& n : store->GetCity())
                if (pick < 0 && n.country != 0 && n.country != c.country &&
                    RoundContains(c.round, n.id) &&
                    engine::Resources::Exists(BattleMapName(c.id, n.id)) &&
                    store->GetCityActionHero(c.id).size() >= 2 &&
                    !store->GetCityActionHero(n.id).empty()) {
                    pick = i;
                    source = c.id;
                    target = n.id;
                }
    }
    ASSERT_GE(pick, 0) << "no ruler to play";
    const Hero ruler = leaders[static_cast<size_t>(pick)];
    Tap("Mid/SelectKingPanel/KingScroll/Content/KingButton" + std::to_string(pick));
    Tap("Mid/SelectKingPanel/StartBtn");
    ASSERT_TRUE(Until([&] { return ui->IsShown("Mid/GamePanel") && !Registered("FadOut"); }));
    ASSERT_EQ(store->GetKing()->kingid, ruler.id);

    // The source city on the map, then an interior order there: reclaim with the first hero.
    Tap("Mid/GamePanel/MapView/MapRect/City" + std::to_string(source));
    ui->RunFrames(2);
    ASSERT_EQ(ui->TextOf("Mid/GamePanel/CityPanel/CityName"),
              store->GetCityDetial(source)->name.value_or(""));
    const City beforeOrders = *store->GetCityDetial(source);
    ui->Click("neizheng");
    Opened("MenuDialog");
    Tap("Top/MenuDialog/Frame/Content/kaiken");
    TapFirstRows(1);
    ASSERT_TRUE(Until([&] { return !Tip("ActionDetialDialog").empty(); }));
    EXPECT_GT(store->GetCityDetial(source)->farming, beforeOrders.farming);
    ui->RunSeconds(0.4);
    Tap("Top/ActionDetialDialog");
    CloseDialog("ActionDialog");
    CloseDialog("MenuDialog");

    // The march: three attackers tapped in the hero action dialog, then the food on the
    // amount dialog and the target on the map dialog, by taps.
    std::vector<int> attackers;
    ui->Click("junying");
    Opened("MenuDialog");
    Tap("Top/MenuDialog/Frame/Content/chuzheng");
    ASSERT_TRUE(Until([&] {
        auto* d = UIManager::GetInstance().GetPanel<ActionDialogScript>("ActionDialog");
        return d && d->Count != 100;
    }));
    ui->RunSeconds(0.4);
    // Up to three heroes with soldiers, each tapped at his row (a tapped row leaves the list).
    for (int n = 0; n < 3; ++n) {
        auto* d = UIManager::GetInstance().GetPanel<ActionDialogScript>("ActionDialog");
        int row = -1;
        for (size_t i = 0; i < d->heroDetials.size() && row < 0; ++i)
            if (d->heroDetials[i].hero.soldiers > 0) row = static_cast<int>(i);
        if (row < 0) break;
        attackers.push_back(d->heroDetials[static_cast<size_t>(row)].hero.id);
        d->Scroll->ScrollTo(row);
        ui->Engine().UpdateLayout();
        ui->Tap(d->Scroll->RowAt(row)->CanvasCenter());
        // Taps apart, as a player's: a second touch on the same row soon after is a double tap.
        ui->RunSeconds(ActionDialogScript::kDoubleTapSeconds + 0.05);
    }
    ASSERT_FALSE(attackers.empty());
    EXPECT_EQ(TaskMgr::GetInstance().battleData.attHeroId, attackers);
    Tap("Top/ActionDialog/Frame/OKButton");
    Opened("ChangeDialog");
    {
        ui->Engine().UpdateLayout();
        const std::string slider = "Top/ChangeDialog/Frame/ChangeSlider";
        engine::Rect track = ui->Get(slider).CanvasRect();
        engine::Vec2 knob = ui->Get(slider + "/Handle").CanvasCenter();
        ui->Drag(knob, {track.x + track.w * 0.5f, knob.y});
    }
    Tap("Top/ChangeDialog/Frame/OKButton");
    Opened("MapDialog");
    Tap("Top/MapDialog/Frame/MapView/MapRect/" + std::to_string(target - 1));
    Opened("CheckingDialog");
    Tap("Top/CheckingDialog/Frame/OKButton");
    ui->RunFrames(2);
    auto marches = store->GetActionTasks(TaskType::kAttack);
    ASSERT_EQ(marches.size(), 1u);
    BattleData stored = BattleDataFromText(marches[0].data.value_or(""));
    EXPECT_EQ(stored.attCityId, source);
    EXPECT_EQ(stored.deffCityId, target);
    EXPECT_EQ(stored.attHeroId, attackers);
    EXPECT_GT(stored.attFood, 0);
    ASSERT_TRUE(WaitGone("MapDialog"));
    ASSERT_TRUE(WaitGone("ChangeDialog"));
    ui->RunSeconds(0.5);
    CloseDialog("ActionDialog");
    CloseDialog("MenuDialog");
    // And an attack of the neighbour on the player, to be met after the month.
    {
        BattleData attack;
        attack.deffBattle = true;
        attack.attCityId = target;
        attack.deffCityId = source;
        for (const Hero& h : store->GetCityHero(target))
            if (attack.attHeroId.size() < 2) attack.attHeroId.push_back(h.id);
        attack.attFood = 500;
        ActionTask t;
        t.type = TaskType::kDefence;
        t.data = ToJsonText(attack);
        store->AddTask(t);
    }

    // End the month: the march is fought first.
    // The question, with the reminder of the heroes who have not acted yet.
    std::string reminder =
        month_end::ReminderLine(month_end::HeroesNotActed(*store), Text("idleheroes"));
    Tap("Mid/GamePanel/BottomBar/FinishButton");
    Opened("CheckingDialog");
    EXPECT_EQ(ui->TextOf("Top/CheckingDialog/Frame/ContentText"),
              Text("str142") + (reminder.empty() ? "" : "\n\n" + reminder));
    Tap("Top/CheckingDialog/Frame/OKButton");
    std::string targetName = store->GetCityDetial(target)->name.value_or("");
    ASSERT_TRUE(Until([&] { return Tip("ActionDetialDialog") == Text("str156") + targetName; }));
    EXPECT_FALSE(Registered("LoadingDialog"));
    ui->RunSeconds(0.4);
    Tap("Top/ActionDetialDialog");
    PlayTheBattleOut();
    EXPECT_EQ(Tip("GameOverTip").rfind("我军", 0), 0u)
        << "a march's outcome: " << Tip("GameOverTip");
    EXPECT_TRUE(store->GetActionTasks(TaskType::kAttack).empty());
    Tap("Top/GameOverTip");
    BackOnTheMap();

    // The month behind the loading dialog, then its messages, then the attack.
    ASSERT_TRUE(Until([&] { return store->GetKing() && store->GetKing()->month == 2; }));
    ASSERT_TRUE(WaitGone("LoadingDialog"));
    std::string sourceName = store->GetCityDetial(source)->name.value_or("");
    const std::string attackTip =
        Text("str159") + "“" + sourceName + "”遭到“" + targetName + "”" + Text("str160");
    int messages = 0;
    for (;;) {
        ASSERT_TRUE(Until([&] { return !Tip("ActionDetialDialog").empty(); }));
        ui->RunSeconds(0.4);
        if (Tip("ActionDetialDialog") == attackTip) break;
        ++messages;
        ASSERT_LT(messages, 200);
        Tap("Top/ActionDetialDialog");
        ui->RunFrames(2);
    }
    EXPECT_FALSE(store->GetMessageTask().has_value()) << "every message before the attack";
    Tap("Top/ActionDetialDialog");
    DefendWithTheFirstListed();
    GiveUpTheBattle();
    EXPECT_EQ(Tip("GameOverTip").rfind(sourceName + "失守，我军败走", 0), 0u) << Tip("GameOverTip");
    Tap("Top/GameOverTip");
    BackOnTheMap();
    EXPECT_NE(store->GetCityDetial(source)->country, ruler.country);
    // Whatever else the month brought (other attacks are fought the same way).
    for (int more = 0; more < 20 && Until([&] { return !Tip("ActionDetialDialog").empty(); }, 1);
         ++more) {
        ui->RunSeconds(0.4);
        Tap("Top/ActionDetialDialog");
        if (Until([&] { return Registered("ActionDialog"); }, 1)) DefendWithTheFirstListed();
        if (Until([&] { return ui->IsShown("Mid/PlayingPanel"); }, 2)) {
            GiveUpTheBattle();
            Tap("Top/GameOverTip");
            BackOnTheMap();
        }
    }
    ASSERT_TRUE(store->GetKing().has_value());

    // The month ends with its report, which names the city lost in the defence; the chronicle
    // keeps the loss beside the other kingdoms' news.
    ASSERT_TRUE(Until([&] { return Registered("MonthReportDialog"); }));
    ui->RunSeconds(0.4);
    auto* report = UIManager::GetInstance().GetPanel<StrategyDialogScript>("MonthReportDialog");
    ASSERT_NE(report, nullptr);
    const std::string lostPrefix = Text("reportLost").substr(0, Text("reportLost").find("{0}"));
    auto namesTheLoss = [&](const std::string& line) {
        return line.rfind(lostPrefix, 0) == 0 && line.find(sourceName) != std::string::npos;
    };
    bool reported = false;
    for (engine::Text* line : report->Paragraphs())
        reported = reported || namesTheLoss(line->GetText());
    EXPECT_TRUE(reported) << "the report names " << sourceName;
    bool chronicled = false;
    for (const Message& m : store->GetMessages())
        chronicled = chronicled || namesTheLoss(m.data.value_or(""));
    EXPECT_TRUE(chronicled) << "the chronicle keeps the loss of " << sourceName;
    CloseDialog("MonthReportDialog");

    // Save into slot 3 and load it back after the campaign has moved on.
    Tap("Mid/GamePanel/TopBar/HeadBg");
    Opened("HistoryDialog");
    Tap("Top/HistoryDialog/Frame/Slot3");
    ASSERT_TRUE(store->GetKing(3));
    const std::string saved = CampaignDigest(store->Db());
    Tap("Top/HistoryDialog/Frame/CloseButton");
    ASSERT_TRUE(WaitGone("HistoryDialog"));
    Tap("Mid/GamePanel/TopBar/BackButton");
    Opened("CheckingDialog");
    Tap("Top/CheckingDialog/Frame/OKButton");
    ASSERT_TRUE(WaitGone("GamePanel"));
    City changed = store->GetCity().front();
    changed.money += 777;
    store->UpdateCity(changed);
    ASSERT_NE(CampaignDigest(store->Db()), saved);
    Tap("Bot/StartPanel/RestartBtn");
    ui->RunSeconds(0.4);
    Tap("Top/HistoryDialog/Frame/Slot3");
    Opened("CheckingDialog");
    Tap("Top/CheckingDialog/Frame/OKButton");
    ASSERT_TRUE(Until([&] { return ui->IsShown("Mid/GamePanel") && !Registered("FadOut"); }));
    EXPECT_EQ(CampaignDigest(store->Db()), saved);
    EXPECT_EQ(store->GetKing()->kingid, ruler.id);
}

}  // namespace
