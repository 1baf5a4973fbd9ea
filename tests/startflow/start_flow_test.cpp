// The start flow's screens headless: the scene's screen settings, the meeting point of the copy
// and the fade, confirmations, slots that cannot be loaded, and the ending.
#include <filesystem>
#include <fstream>
#include <functional>

#include "campaign_digest.h"
#include "data/save_file.h"
#include "data/save_slots.h"
#include "db/database.h"
#include "engine/anim/animator.h"
#include "engine/core/application.h"
#include "engine/core/file_exchange.h"
#include "engine/thread/main_thread.h"
#include "engine/ui/text.h"
#include "framework/localization_manager.h"
#include "framework/ui_root.h"
#include "screens/start/game_over_panel.h"
#include "screens/start/history_dialog.h"
#include "screens/start/introduce_panel.h"
#include "screens/start/start_panel.h"
#include "screens/start/start_rules.h"
#include "screens/start/typewriter_effect.h"
#include "ui_fixture.h"

namespace {

// Drives the start scene by clicking object paths and running frames, then judges the result by
// registered panels, shown texts and store rows. Tests that need a campaign to continue call
// RunningCampaign before BuildScene, so the scene opens on a store that already has the row.
class StartFlow : public StartFlowUi {
  public:
    StartPanel* Start() { return Panel<StartPanel>("StartPanel"); }
    // The 0.4 seconds let the dialog finish opening, since a tap on a level before that chooses
    // nothing. A failed ASSERT here leaves only this helper, and the calling test runs on.
    void OpenLevels() {
        ui->Click("Bot/StartPanel/StartBtn");
        ASSERT_TRUE(WaitFor("LvSelectDialog"));
        ui->RunSeconds(0.4);
    }
    // A campaign to continue: the scenario copied and the third ruler's row written.
    void RunningCampaign() {
        // The copy fills the tables that GetLeader reads, so it has to come before leaders[2] is
        // taken, and the scenario must have at least three rulers.
        store->CopyTable(2);
        auto leaders = store->GetLeader();
        King k;
        // Row 1 is the running campaign, the one shown as Slot1. Its path stays unset, and later
        // tests spell out its year 190 and month 3 in captions, a file name and the ending's text.
        k.id = 1;
        k.kingid = leaders[2].id;
        k.country = leaders[2].country;
        k.year = 190;
        k.month = 3;
        k.model = 2;
        k.kingname = leaders[2].name;
        k.imgid = leaders[2].imgid;
        store->CreateKingDB(k);
    }
};

TEST_F(StartFlow, TheSceneSetsTheScreenUp) {
    // The canvas stays 1920 high and its width follows the screen's shape: 1080 * 1920 / 1800 =
    // 1152. The wide screen would give about 4267 and is held at 1440. The drag threshold is dpi /
    // 40 rounded up: 400 gives 10, 401 gives 11, 160 gives 4.
    struct Case {
        int w, h;
        float dpi;
        engine::Vec2 canvas;
        float drag;
    } cases[] = {
        {1080, 1920, 400, {1080, 1920}, 10},
        {1080, 1800, 401, {1152, 1920}, 11},
        {2400, 1080, 160, {1440, 1920}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ui->Backend().SetScreen({c.w, c.h, c.dpi, 1});
        // Each case starts from the same canvas, so a size left by the case before cannot pass for
        // this one's result.
        engine::Engine::Get().SetCanvasSize({1080, 1920});
        engine::GameObject* root = CreateUiRoot("Scene");
        BuildStartScene(root);
        EXPECT_EQ(engine::Engine::Get().CanvasSize().x, c.canvas.x);
        EXPECT_EQ(engine::Engine::Get().CanvasSize().y, c.canvas.y);
        EXPECT_EQ(engine::Engine::Get().Events().dragThreshold, c.drag);
        EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
        EXPECT_EQ(UIManager::GetInstance().Canvas(), root);
        // The manager outlives the root built in this round, so its panels are dropped before the
        // root is destroyed; otherwise the next round would build on entries of a scene that is
        // gone.
        UIManager::GetInstance().panelDic.clear();
        engine::Engine::Get().Destroy(root);
        ui->RunFrames(1);
    }
    EXPECT_TRUE(LocalizationManager::GetInstance().GetValue("str1"));
}

TEST_F(StartFlow, TheIntroductionWaitsForTheCopyWhenTheFadeEndsFirst) {
    BuildScene();
    OpenLevels();
    // Held in an optional so that the transaction can be ended in the middle of the test, at the
    // moment the copy is to go on.
    std::optional<db::Transaction> hold;
    hold.emplace(store->Db());  // the copy waits for the store
    ui->Click("Top/LvSelectDialog/Frame/Lv1Btn");
    ui->RunSeconds(1.0);
    // DoComplete is set by whichever of the fade and the copy ends first; the second one finds it
    // set, opens the introduction and clears it. Here the fade comes first, in the next test the
    // copy does.
    EXPECT_TRUE(Start()->DoComplete);  // the fade has played
    EXPECT_TRUE(Registered("FadOut"));
    EXPECT_FALSE(Registered("IntroducePanel"));
    // From here the worker can write. The copy takes real time, which is why WaitFor, with its
    // paced frames, follows instead of a fixed number of frames.
    hold->Commit();
    hold.reset();
    ASSERT_TRUE(WaitFor("IntroducePanel"));
    // The flag has to be down again, or the next new campaign would take its first finisher for
    // its second and open the introduction too early.
    EXPECT_FALSE(Start()->DoComplete);
    EXPECT_FALSE(Registered("FadOut"));
    // The model is the number of the level button: Lv1Btn gives 1 here, Lv3Btn gives 3 in the next
    // test.
    EXPECT_EQ(Panel<IntroducePanelScript>("IntroducePanel")->model, 1);
    EXPECT_FALSE(store->GetHeros().empty());
}

TEST_F(StartFlow, TheIntroductionWaitsForTheFadeWhenTheCopyEndsFirst) {
    BuildScene();
    // Twice in one run: the flag is ready again for the second new campaign.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        OpenLevels();
        ui->Click("Top/LvSelectDialog/Frame/Lv3Btn");
        ASSERT_TRUE(ui->RunUntil([&] { return Registered("FadOut"); }, 10));
        double fadeStart = engine::Engine::Get().Time();
        // Waits for the worker in real time without running frames, so the copy is over while the
        // fade has barely moved in game time.
        engine::Workers::WaitIdle();
        ui->RunFrames(2);  // the copy's completion arrives
        // Guards the checks below: had the fade been able to end already, a missing introduction
        // would say nothing about the copy waiting for it.
        ASSERT_LT(engine::Engine::Get().Time() - fadeStart, 0.6);
        EXPECT_TRUE(Start()->DoComplete);
        EXPECT_FALSE(Registered("IntroducePanel"));
        ui->RunSeconds(0.6);
        ASSERT_TRUE(WaitFor("IntroducePanel"));
        EXPECT_FALSE(Start()->DoComplete);
        EXPECT_EQ(Panel<IntroducePanelScript>("IntroducePanel")->model, 3);
        // Without this the second round would find the first round's introduction still
        // registered, and both its absence check and its WaitFor would be wrong.
        UIManager::GetInstance().HidePanel("IntroducePanel");
        ui->RunFrames(2);
    }
}

// A new campaign that cannot be set up says why in the player's language, and nothing changes.
TEST_F(StartFlow, ANewCampaignThatCannotBeSetUpSaysWhy) {
    // The spoil step runs at the start of its own round, not when the table is built, so the first
    // case still has its scenario files.
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* toastKey;
    };
    // SQLite does not lower max_page_count below the present size, so 1 means "not one page more".
    // Nothing lifts the limit between the rounds, so the second case runs under it too and must
    // still name the scenario as the reason.
    const Case cases[] = {
        // The database may grow no further: what a full disk does to it.
        {"disk full", [&] { store->Db().Execute("PRAGMA max_page_count = 1"); }, "newGameDiskFull"},
        // Emptied, with no packaged copy to put in its place (one that is there replaces it).
        {"an emptied scenario file",
         [&] {
             std::ofstream(ui->DataDir() + "/HeroBAK2.json", std::ios::trunc);
             PackagedAssets::SetRoots(std::vector<std::string>{});
         },
         "newGameNoScenario"},
    };
    BuildScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        // Taken after the spoiling, so the comparison at the end covers only what the failed
        // attempt itself did to the store.
        std::string before = CampaignDigest(store->Db());
        OpenLevels();
        ui->Click("Top/LvSelectDialog/Frame/Lv1Btn");
        // The fade must have appeared first; only then does its absence further down show that the
        // failure took it away again, rather than that it never started.
        ASSERT_TRUE(ui->RunUntil([&] { return Registered("FadOut"); }, 10));
        engine::Workers::WaitIdle();
        ui->RunFrames(3);
        EXPECT_FALSE(Registered("FadOut"));
        EXPECT_TRUE(ToastShown(LocalizationManager::GetInstance().Text(c.toastKey)));
        EXPECT_FALSE(Registered("IntroducePanel"));
        EXPECT_EQ(CampaignDigest(store->Db()), before);
        ui->RunSeconds(3);  // the toast and the level dialog go away
    }
    // The roots are static and would reach into later tests. An empty list means no packaged files
    // at all, while nullopt ends the override.
    PackagedAssets::SetRoots(std::nullopt);
}

TEST_F(StartFlow, ANewCampaignOverARunningOneIsConfirmedFirst) {
    RunningCampaign();
    BuildScene();
    const std::string before = CampaignDigest(store->Db(), {"Hero", "City", "King"});
    ui->Click("Bot/StartPanel/StartBtn");
    ASSERT_TRUE(WaitFor("CheckingDialog"));
    ui->RunSeconds(0.4);
    EXPECT_EQ(ui->TextOf("Top/CheckingDialog/Frame/ContentText"),
              LocalizationManager::GetInstance().Text("str1"));
    ui->Click("Top/CheckingDialog/Frame/CancelButton");
    ASSERT_TRUE(WaitGone("CheckingDialog"));
    // Gives a level dialog opened by mistake the time to appear, so that its absence means
    // something.
    ui->RunSeconds(0.5);
    EXPECT_FALSE(Registered("LvSelectDialog"));
    EXPECT_EQ(CampaignDigest(store->Db(), {"Hero", "City", "King"}), before);

    // The same question again, now answered with OK: only this answer leads on to the level
    // dialog.
    ui->Click("Bot/StartPanel/StartBtn");
    ASSERT_TRUE(WaitFor("CheckingDialog"));
    ui->RunSeconds(0.4);
    ui->Click("Top/CheckingDialog/Frame/OKButton");
    ASSERT_TRUE(WaitFor("LvSelectDialog"));
}

// The second tap of a double tap on "new campaign" lands on the level dialog it opened: while
// the dialog is still opening it chooses nothing.
TEST_F(StartFlow, ADoubleTapOnNewCampaignChoosesNoLevel) {
    BuildScene();
    ui->Click("Bot/StartPanel/StartBtn");
    // OpenLevels is no use here because it waits until the dialog stands. This stops at the first
    // frame that shows the button, while the dialog is still opening.
    ASSERT_TRUE(ui->RunUntil([&] { return ui->IsShown("Top/LvSelectDialog/Frame/Lv2Btn"); }, 3));
    ui->Click("Top/LvSelectDialog/Frame/Lv2Btn");
    ui->RunSeconds(1.0);
    EXPECT_FALSE(Registered("FadOut"));
    EXPECT_TRUE(Registered("LvSelectDialog"));
    ui->Click("Top/LvSelectDialog/Frame/Lv2Btn");  // a deliberate tap once it stands
    EXPECT_TRUE(ui->RunUntil([&] { return Registered("FadOut"); }, 10));
    // The deliberate tap has started a real copy; it is allowed to end and report back before the
    // fixture takes the scene down.
    engine::Workers::WaitIdle();
    ui->RunFrames(3);
}

// RunningCampaign is left out, so slot 1 has no row. Choosing it asks whether to begin anew, and
// OK leads to the level dialog instead of into the game.
TEST_F(StartFlow, ContinuingWithoutACampaignOffersANewOne) {
    BuildScene();
    ui->Click("Bot/StartPanel/RestartBtn");
    ui->RunSeconds(0.4);
    ui->Click("Top/HistoryDialog/Frame/Slot1");
    ASSERT_TRUE(WaitFor("CheckingDialog"));
    ui->RunSeconds(0.4);
    EXPECT_EQ(ui->TextOf("Top/CheckingDialog/Frame/ContentText"),
              LocalizationManager::GetInstance().Text("str2"));
    ui->Click("Top/CheckingDialog/Frame/OKButton");
    ASSERT_TRUE(WaitFor("LvSelectDialog"));
    EXPECT_FALSE(Registered("GamePanel"));
}

TEST_F(StartFlow, TheAutosaveComesFirstMarkedAndLoads) {
    RunningCampaign();
    ASSERT_TRUE(save_slots::Autosave(*store).done);
    King autosaved = *store->GetKing(save_slots::kAutosaveSlot);
    King running = *store->GetKing();
    // Wraps within 1 to 12: 3 becomes 4, and 12 would become 1. The autosave and the running row
    // now differ, so the captions and the month after loading tell which one was used.
    running.month = running.month % 12 + 1;  // the running campaign moved on after the autosave
    store->UpdateKing(running);
    BuildScene();
    ui->Click("Bot/StartPanel/RestartBtn");
    ui->RunSeconds(0.4);
    // Positions are read straight from the layout below, so it is brought up to date first. A
    // smaller y is higher on the canvas.
    ui->Engine().UpdateLayout();
    engine::GameObject& first = ui->Get("Top/HistoryDialog/Frame/Slot99");
    engine::GameObject& one = ui->Get("Top/HistoryDialog/Frame/Slot1");
    EXPECT_LT(first.CanvasCenter().y, one.CanvasCenter().y) << "shown above every other slot";
    EXPECT_EQ(ui->TextOf("Top/HistoryDialog/Frame/Slot99/Number99"), "自\n动\n存\n档");
    EXPECT_EQ(ui->TextOf("Top/HistoryDialog/Frame/Slot1/Number1"), "当\n前\n战\n役")
        << "the running campaign's row says what it is";
    EXPECT_EQ(ui->TextOf("Top/HistoryDialog/Frame/Slot1/Text1"), start_rules::SlotCaption(running));
    EXPECT_EQ(ui->TextOf("Top/HistoryDialog/Frame/Slot99/Text99"),
              start_rules::SlotCaption(autosaved));
    ui->Click("Top/HistoryDialog/Frame/Slot99");
    ASSERT_TRUE(WaitFor("CheckingDialog"));
    ui->RunSeconds(0.4);
    ui->Click("Top/CheckingDialog/Frame/OKButton");
    // Both conditions are needed: the game panel may be registered while the fade still covers it.
    // The load runs on a worker, hence Until and not a fixed run.
    ASSERT_TRUE(Until([&] { return Registered("GamePanel") && !Registered("FadOut"); }));
    // Back to the autosave's month 3, although the running row had gone on to 4.
    EXPECT_EQ(store->GetKing()->month, autosaved.month);
}

TEST_F(StartFlow, SlotsThatCannotBeLoadedSaySoAndChangeNothing) {
    RunningCampaign();
    ASSERT_TRUE(save_slots::Save(*store, 2).done);
    ASSERT_TRUE(save_slots::Save(*store, 4).done);
    // Slot 2's file is cut short, slot 4's is gone.
    std::string path2 = ui->DataDir() + "/history_2.json";
    // Leaves a file that exists but ends in the middle of its content. Both slots keep their rows,
    // so the list still offers them and the trouble shows only on loading.
    std::filesystem::resize_file(path2, std::filesystem::file_size(path2) / 3);
    std::filesystem::remove(ui->DataDir() + "/history_4.json");
    BuildScene();
    // Taken after the two saves and before the first click, so any difference later comes from the
    // attempts to load.
    const std::string before = CampaignDigest(
        store->Db(),
        {"City", "CityEquip", "ActionTask", "MessageTask", "Message", "Hero", "Equip", "King"});

    ui->Click("Bot/StartPanel/RestartBtn");
    ui->RunSeconds(0.4);
    // A slot without a row is refused on the spot, with no question asked; slots 2 and 4 get as
    // far as the confirmation.
    ui->Click("Top/HistoryDialog/Frame/Slot5");  // no row
    EXPECT_TRUE(ToastShown(LocalizationManager::GetInstance().Text(save_slots::kInvalidSlot)));
    EXPECT_FALSE(Registered("CheckingDialog"));

    for (const char* slot : {"Slot2", "Slot4"}) {
        SCOPED_TRACE(slot);
        // The first round still has the list open from the tap on slot 5; a later round opens it
        // again if the attempt before closed it.
        if (!Registered("HistoryDialog")) {
            ui->Click("Bot/StartPanel/RestartBtn");
            ui->RunSeconds(0.4);
        }
        ui->Click(std::string("Top/HistoryDialog/Frame/") + slot);
        ASSERT_TRUE(WaitFor("CheckingDialog"));
        ui->RunSeconds(0.4);
        ui->Click("Top/CheckingDialog/Frame/OKButton");
        // Waits with Until, not ToastShown: the message comes only after a worker has tried the
        // file, and that takes real time.
        ASSERT_TRUE(Until([&] {
            for (const auto& t : Toasts())
                if (t == LocalizationManager::GetInstance().Text(save_slots::kUnreadableSlot))
                    return true;
            return false;
        }));
        ASSERT_TRUE(WaitGone("FadOut"));
        ui->RunSeconds(0.7);
        EXPECT_FALSE(Registered("GamePanel"));
        // A failed load must leave the start panel ready for use, and the next round depends on it
        // to open the list again.
        EXPECT_FALSE(Start()->Busy());
        EXPECT_EQ(CampaignDigest(store->Db(), {"City", "CityEquip", "ActionTask", "MessageTask",
                                               "Message", "Hero", "Equip", "King"}),
                  before);
    }
}

TEST_F(StartFlow, TheSaveDialogListsTheUsedSlotsAndRefusesSlotOne) {
    RunningCampaign();
    ASSERT_TRUE(save_slots::Save(*store, 2).done);
    BuildScene();
    // Opened directly, because the start panel's own button brings up the list for loading. The
    // callback switches the dialog to saving.
    UIManager::GetInstance().ShowPanel<HistoryDialogScript>(
        "HistoryDialog", E_UI_Layer::Top,
        [](HistoryDialogScript* d) { d->model = HistoryDialogScript::kSave; });
    ASSERT_TRUE(WaitFor("HistoryDialog"));
    ui->RunSeconds(0.4);
    const std::string name = store->GetKing()->kingname.value_or("");
    EXPECT_EQ(ui->TextOf("Top/HistoryDialog/Frame/TitleBg/TitleText"), "存档");
    EXPECT_EQ(ui->TextOf("Top/HistoryDialog/Frame/Slot2/Text2"),
              "君主：" + name + "【普通】\n时间：190年3月");
    EXPECT_EQ(ui->TextOf("Top/HistoryDialog/Frame/Slot3/Text3"), "—  空  —");
    ui->Click("Top/HistoryDialog/Frame/Slot1");
    EXPECT_TRUE(ToastShown(LocalizationManager::GetInstance().Text("str245")));
    // Slot 1 is the running campaign's own row. A save into it would have given the row a path, so
    // an unset path shows that nothing was written.
    EXPECT_EQ(store->GetKing()->path, std::nullopt);
    ui->Click("Top/HistoryDialog/Frame/Slot3");
    EXPECT_TRUE(ToastShown(LocalizationManager::GetInstance().Text("str244")));
    // The open dialog shows the new save at once; the caption is read without closing and
    // reopening the list.
    EXPECT_EQ(ui->TextOf("Top/HistoryDialog/Frame/Slot3/Text3"),
              "君主：" + name + "【普通】\n时间：190年3月");
}

// The slot list's file buttons, with a stand-in for the browser's download and file picker.
TEST_F(StartFlow, TheSlotListOffersSavesAsFilesAndTakesOnlyGoodOnesBack) {
    RunningCampaign();
    ASSERT_TRUE(save_slots::Save(*store, 2).done);
    BuildScene();
    auto open = [&] {
        UIManager::GetInstance().ShowPanel<HistoryDialogScript>(
            "HistoryDialog", E_UI_Layer::Top,
            [](HistoryDialogScript* d) { d->model = HistoryDialogScript::kSave; });
        ASSERT_TRUE(WaitFor("HistoryDialog"));
        ui->RunSeconds(0.4);
    };
    // An object that does not exist counts as not shown, and so does one whose parent is hidden.
    auto shown = [&](const std::string& name) {
        engine::GameObject* o = ui->Find("Top/HistoryDialog/Frame/" + name);
        return o && o->ActiveInHierarchy();
    };
    const std::string frame = "Top/HistoryDialog/Frame/";
    // A desktop: no file buttons at all.
    open();
    for (const char* b : {"Slot1/Export1", "Slot2/Export2", "Slot2/Import2", "Slot3/Import3"})
        EXPECT_FALSE(shown(b)) << b;
    // The list is closed and opened anew once the exchange is set, so the buttons are judged on a
    // dialog that was opened with it.
    UIManager::GetInstance().HidePanel("HistoryDialog");
    ASSERT_TRUE(WaitGone("HistoryDialog"));

    std::vector<std::pair<std::string, std::string>> offered;
    std::optional<std::string> next;  // what the player picks
    int picks = 0;
    // Takes the exchange away even when an ASSERT leaves the test early. Its functions hold
    // references to the locals above; being declared after them, this object is destroyed first,
    // so the exchange is gone before they are.
    struct Platform {
        ~Platform() { engine::SetFileExchange(std::nullopt); }
    } platformAgain;
    engine::SetFileExchange(engine::FileExchange{
        [&](const std::string& name, const std::string& bytes) {
            offered.emplace_back(name, bytes);
        },
        [&](std::size_t maxBytes, const std::function<void(std::optional<std::string>)>& done) {
            ++picks;
            EXPECT_EQ(maxBytes, save_file::kMaxBytes);
            // The answer arrives later on the main thread, as a real picker's would. The bytes are
            // copied at the click, so changing next afterwards does not alter a pick under way.
            engine::MainThread::Post([done, bytes = next] { done(bytes); });
        }});
    open();
    EXPECT_TRUE(shown("Slot99") && !shown("Slot99/Export99")) << "no autosave yet";
    // Export needs something saved, import needs a slot that may be written: slot 1 exports the
    // running campaign, slot 2 offers both, and the empty slot 3 only imports.
    EXPECT_TRUE(shown("Slot1/Export1"));
    EXPECT_TRUE(shown("Slot2/Export2") && shown("Slot2/Import2"));
    EXPECT_TRUE(!shown("Slot3/Export3") && shown("Slot3/Import3"));

    // Export: the slot's file, and no save into it on the way (the row's file stays put).
    ui->Click(frame + "Slot2/Export2");
    ASSERT_EQ(offered.size(), 1u);
    // The name is built from the slot, the year and the month in two digits: slot 2, 190, 3 gives
    // "slot2-190-03".
    EXPECT_EQ(offered[0].first, "tavrosk-slot2-190-03.tavrosk");
    // Saving over a slot switches between two file names, so an unchanged path shows that the
    // export did not save.
    EXPECT_EQ(store->GetKing(2)->path, "history_2.json");
    EXPECT_TRUE(ToastShown(LocalizationManager::GetInstance().Text("slotExported")));
    const std::string good = offered[0].second;
    // Reads the exported bytes back before the import steps use them, both whole and cut short, so
    // a bad export fails here and not there.
    ASSERT_NO_THROW(save_file::ReadFile(good));

    // A damaged file: the usual message, slot 3 still empty.
    next = good.substr(0, good.size() - 10);
    // Ten bytes are missing from the end. The picker opens once, and the refusal comes before the
    // slot gets a row.
    ui->Click(frame + "Slot3/Import3");
    EXPECT_TRUE(ToastShown(LocalizationManager::GetInstance().Text(save_slots::kUnreadableSlot)));
    EXPECT_EQ(picks, 1);
    EXPECT_FALSE(store->GetKing(3));
    EXPECT_EQ(ui->TextOf(frame + "Slot3/Text3"), "—  空  —");
    // The good file into the empty slot 3: no question, stored, listed with its own button.
    next = good;
    ui->Click(frame + "Slot3/Import3");
    EXPECT_TRUE(ToastShown(LocalizationManager::GetInstance().Text("slotImported")));
    EXPECT_FALSE(Registered("CheckingDialog"));
    ASSERT_TRUE(store->GetKing(3));
    EXPECT_EQ(ui->TextOf(frame + "Slot3/Text3"), ui->TextOf(frame + "Slot2/Text2"));
    EXPECT_TRUE(shown("Slot3/Export3"));
    // Over the used slot 2: asked first; Cancel leaves it as it was, OK replaces it.
    const std::string before = *store->GetKing(2)->path;
    // The picker still hands over the good file, so only the answer to the question decides what
    // happens to the slot.
    ui->Click(frame + "Slot2/Import2");
    ASSERT_TRUE(WaitFor("CheckingDialog"));
    ui->RunSeconds(0.4);
    EXPECT_EQ(ui->TextOf("Top/CheckingDialog/Frame/ContentText"),
              LocalizationManager::GetInstance().Format("slotImportOverwrite", {"2"}));
    ui->Click("Top/CheckingDialog/Frame/CancelButton");
    ASSERT_TRUE(WaitGone("CheckingDialog"));
    EXPECT_EQ(store->GetKing(2)->path, before);
    ui->Click(frame + "Slot2/Import2");
    ASSERT_TRUE(WaitFor("CheckingDialog"));
    ui->RunSeconds(0.4);
    ui->Click("Top/CheckingDialog/Frame/OKButton");
    EXPECT_TRUE(ToastShown(LocalizationManager::GetInstance().Text("slotImported")));
    EXPECT_NE(store->GetKing(2)->path, before) << "written as a save is, under the other name";
}

TEST_F(StartFlow, TheEndingTypesTheYearAndTheRuler) {
    RunningCampaign();
    // A known name lets the opening of the ending be compared word for word.
    Hero ruler = *store->GetHero(store->GetKing()->kingid);
    ruler.name = "张三";
    store->UpdateHero(ruler);
    BuildScene();
    // Stands under the ending so that the two ways out can be told apart: leaving takes it down
    // too, playing on keeps it.
    UIManager::GetInstance().ShowPanel<BasePanel>("GamePanel", E_UI_Layer::Mid);
    ASSERT_TRUE(WaitFor("GamePanel"));
    UIManager::GetInstance().ShowPanel<GameOverPanelScript>("GameOverPanel", E_UI_Layer::Top);
    ASSERT_TRUE(WaitFor("GameOverPanel"));
    // The text grows by one character a frame, so four frames catch it partway, and six seconds
    // are enough to finish it.
    ui->RunFrames(4);
    std::string typing = ui->TextOf("Top/GameOverPanel/Frame/Content");
    ui->RunSeconds(6);
    std::string whole = ui->TextOf("Top/GameOverPanel/Frame/Content");
    EXPECT_EQ(whole.rfind("公元190年，张三", 0), 0u);
    EXPECT_LT(typing.size(), whole.size());  // still being typed a few frames in
    // What was typed early must be the beginning of the whole text; rfind with position 0 is a
    // test for a prefix.
    EXPECT_EQ(whole.rfind(typing, 0), 0u);
    EXPECT_GT(whole.size(), std::string("公元190年，张三").size());

    // Leaving keeps the ending for the next time the campaign is continued.
    ui->Click("Top/GameOverPanel/Frame/LeaveBtn");
    ASSERT_TRUE(WaitGone("GameOverPanel"));
    EXPECT_FALSE(Registered("GamePanel"));
    // The row's mark stays 0 here and becomes 1 only through the continue button below.
    EXPECT_EQ(store->GetKing()->over, 0);

    // Playing on marks it seen.
    UIManager::GetInstance().ShowPanel<BasePanel>("GamePanel", E_UI_Layer::Mid);
    ASSERT_TRUE(WaitFor("GamePanel"));
    UIManager::GetInstance().ShowPanel<GameOverPanelScript>("GameOverPanel", E_UI_Layer::Top);
    ASSERT_TRUE(WaitFor("GameOverPanel"));
    ui->Click("Top/GameOverPanel/Frame/ContinueBtn");
    ASSERT_TRUE(WaitGone("GameOverPanel"));
    EXPECT_TRUE(Registered("GamePanel"));
    EXPECT_EQ(store->GetKing()->over, 1);
}

TEST_F(StartFlow, TheRulerChoiceGoesBackWithoutTouchingTheCampaignRow) {
    RunningCampaign();
    const King before = *store->GetKing();
    BuildScene();
    // Copies another scenario in, as a new campaign does before its ruler is chosen. The
    // campaign's King row has to survive both this and the way back.
    store->CopyTable(1);
    UIManager::GetInstance().ShowPanel<BasePanel>("SelectKingPanel", E_UI_Layer::Mid);
    ASSERT_TRUE(WaitFor("SelectKingPanel"));
    ui->RunFrames(2);
    // Vertical names; the first ruler's cities light up.
    auto leaders = store->GetLeader();
    EXPECT_EQ(ui->TextOf("Mid/SelectKingPanel/KingScroll/Content/KingButton0/TitleLabel"),
              start_rules::VerticalName(leaders[0].name.value_or("")));
    auto cities = store->GetCity(leaders[0].country);
    ASSERT_FALSE(cities.empty());
    // A map marker is found by its city's id, so the first city of the first ruler's country names
    // the point to look at.
    auto& marker = ui->Get<engine::Animator>("Mid/SelectKingPanel/MapView/Map/Points/Point" +
                                             std::to_string(cities[0].id));
    EXPECT_TRUE(marker.IsPlaying("Point"));
    ui->Click("Mid/SelectKingPanel/Back");
    ASSERT_TRUE(WaitGone("SelectKingPanel"));
    // The way back runs through a fade; the row and the start button are looked at only when that
    // has gone too.
    ASSERT_TRUE(WaitGone("FadOut"));
    EXPECT_EQ(store->GetKing()->kingid, before.kingid);
    EXPECT_EQ(store->GetKing()->year, before.year);
    EXPECT_TRUE(ui->IsShown("Bot/StartPanel/StartBtn"));
}

TEST_F(StartFlow, TheHostControlsOfTheStartPanel) {
    // Set before the scene is built, because the panel shows the login button only for a host with
    // accounts.
    ui->Host().hasAccounts = true;
    BuildScene();
    EXPECT_TRUE(ui->IsShown("Bot/StartPanel/HostRow/LoginOutBtn"));
    ui->Click("Bot/StartPanel/HostRow/PriviceBtn");
    ui->Click("Bot/StartPanel/HostRow/LoginOutBtn");
    EXPECT_EQ(ui->Host().Count("priviceAndroid"), 1);
    EXPECT_EQ(ui->Host().Count("loginOutAndroid"), 1);
    ui->Click("Bot/StartPanel/HostRow/TipBtn");
    ASSERT_TRUE(WaitFor("CheckingDialog"));
    ui->RunSeconds(0.4);
    EXPECT_EQ(ui->TextOf("Top/CheckingDialog/Frame/TitleBg/TitleText"), "适龄提示");
    EXPECT_NE(ui->TextOf("Top/CheckingDialog/Frame/ContentText").find("12"), std::string::npos);
    ui->Click("Top/CheckingDialog/Frame/OKButton");
    EXPECT_TRUE(WaitGone("CheckingDialog"));
}

TEST(Typewriter, TypesACharacterAFrameAndFinishesEmptyTextAtOnce) {
    testing_support::UiHarness ui;
    engine::GameObject* o = engine::GameObject::Create("Label", ui.Root());
    auto* label = o->AddComponent<engine::Text>();
    auto* t = o->AddComponent<TypewriterEffect>();
    int done = 0;
    t->startText("甲乙丙", [&] { ++done; });
    EXPECT_EQ(label->GetText(), "");
    // Each frame adds one character, not one byte: every character here takes three bytes in
    // UTF-8, and the label never shows part of one.
    ui.RunFrames(1);
    EXPECT_EQ(label->GetText(), "甲");
    ui.RunFrames(1);
    EXPECT_EQ(label->GetText(), "甲乙");
    EXPECT_EQ(done, 0);
    ui.RunFrames(1);
    EXPECT_EQ(label->GetText(), "甲乙丙");
    // The callback comes in the same frame as the last character: 0 after two frames, 1 after the
    // third.
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(t->isActive);
    // The position is back at the start, so the same component can type another text, as it does
    // below.
    EXPECT_EQ(t->currentPos, 0u);
    // Further frames must not report the end a second time.
    ui.RunFrames(3);
    EXPECT_EQ(done, 1);
    // An empty text has no last character to wait for, yet its end is still reported, once, taking
    // the count from 1 to 2.
    t->startText("", [&] { ++done; });
    ui.RunFrames(1);
    EXPECT_EQ(done, 2);
}

}  // namespace
