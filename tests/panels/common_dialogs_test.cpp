// The common dialogs on their real templates: confirmation, tip, toast, fade-out, battle pause.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "db/database.h"
#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/call_native.h"
#include "framework/hero_image_utils.h"
#include "framework/localization_manager.h"
#include "framework/music_mgr.h"
#include "framework/pool_mgr.h"
#include "framework/ui/action_detial_dialog.h"
#include "framework/ui/back_dialog.h"
#include "framework/ui/checking_dialog.h"
#include "framework/ui/fad_out.h"
#include "framework/ui/fault_dialog.h"
#include "framework/ui/toast_mgr.h"
#include "panels/panel_fixture.h"

namespace {

class CommonDialogsTest : public panels_test::PanelFixture {
  protected:
    // Opens a confirmation on the top layer and fills it in the callback that Open is given. The
    // text and both actions are captured by value, so they do not depend on the caller's
    // variables. Null actions are allowed.
    CheckingDialogScript* Confirm(std::function<void()> ok, std::function<void()> cancel,
                                  const std::string& text = "X") {
        return Open<CheckingDialogScript>("CheckingDialog", E_UI_Layer::Top,
                                          [=](CheckingDialogScript* d) {
                                              d->SetContent(text);
                                              d->SetOKOnClickListener(ok);
                                              d->SetCancelOnClickListener(cancel);
                                          });
    }
    // Reports whether a player for the click sound exists, which shows that the sound was asked
    // for but not that it can be heard. It runs two frames, so time moves on for any dialog that
    // is open.
    bool ClickSounded() {
        ui.RunFrames(2);  // the clip loads on a later frame
        engine::AudioSource* s = MusicMgr::GetInstance().SoundPlayer("click");
        return s != nullptr;
    }
};

TEST_F(CommonDialogsTest, ConfirmationWithEmptyActionsSoundsAndStaysOpen) {
    auto* d = Confirm(nullptr, nullptr, "确定吗？");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(ui.TextOf("Top/CheckingDialog/Frame/ContentText"), "确定吗？");
    ui.Click("Top/CheckingDialog/Frame/OKButton");
    EXPECT_TRUE(ClickSounded());
    ui.Click("Top/CheckingDialog/Frame/CancelButton");
    ui.RunSeconds(1);
    // A full second after both buttons were tapped, the same dialog must still be registered:
    // closing is left to the actions.
    EXPECT_EQ(Panel<CheckingDialogScript>("CheckingDialog"), d) << "it never closes itself";
    EXPECT_TRUE(ui.IsShown("Top/CheckingDialog/Frame/OKButton"));
}

TEST_F(CommonDialogsTest, ConfirmationRunsItsActionOnceAndGoesAwayWhenClosed) {
    int oks = 0, cancels = 0;
    // Declared first because the action captures it by reference. It is null while the dialog is
    // being built and assigned before the first click.
    CheckingDialogScript* d = nullptr;
    d = Confirm(
        [&] {
            ++oks;
            d->Close();
        },
        [&] { ++cancels; });
    ASSERT_NE(d, nullptr);
    ui.Click("Top/CheckingDialog/Frame/OKButton");
    // Close does not remove the dialog at once, so this tap still reaches the button's place, and
    // the count must stay at 1.
    ui.Click("Top/CheckingDialog/Frame/OKButton");  // a quick second tap while it closes
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(cancels, 0);
    // Leaves time for the closing to finish, after which both the registration and the object have
    // to be gone.
    ui.RunSeconds(0.5);
    EXPECT_FALSE(UI().IsRegistered("CheckingDialog"));
    EXPECT_FALSE(ui.IsShown("CheckingDialog"));
}

TEST_F(CommonDialogsTest, ConfirmationAskedForWhileTheLastOneClosesIsANewOne) {
    CheckingDialogScript* first = nullptr;
    first = Confirm(
        [&] {
            // The order matters: the old dialog is still on its way out when one of the same name
            // is asked for. Neither may the new request be given the closing dialog, nor may the
            // end of the closing take the new one away.
            first->Close();
            UI().ShowPanel<CheckingDialogScript>(
                "CheckingDialog", E_UI_Layer::Top,
                [](CheckingDialogScript* d) { d->SetContent("second"); });
        },
        nullptr, "first");
    ui.Click("Top/CheckingDialog/Frame/OKButton");
    ui.RunSeconds(1);
    auto* second = Panel<CheckingDialogScript>("CheckingDialog");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(ui.TextOf("Top/CheckingDialog/Frame/ContentText"), "second");
    // Exactly one object is left on the layer, so the old dialog went away and did not linger
    // behind the new one.
    EXPECT_EQ(NamesUnder(E_UI_Layer::Top), std::vector<std::string>{"CheckingDialog"});
}

TEST_F(CommonDialogsTest, TitleStripShowsOnlyWithATitle) {
    Confirm(nullptr, nullptr);
    // Confirm sets no title, and the strip must then be hidden rather than shown empty.
    EXPECT_FALSE(ui.IsShown("Top/CheckingDialog/Frame/TitleBg"));
    Panel<CheckingDialogScript>("CheckingDialog")->SetTitle("适龄提示");
    EXPECT_TRUE(ui.IsShown("Top/CheckingDialog/Frame/TitleBg"));
    EXPECT_EQ(ui.TextOf("Top/CheckingDialog/Frame/TitleBg/TitleText"), "适龄提示");
}

TEST_F(CommonDialogsTest, TipWithAHeroShowsPortraitNameAndTextAndClosesItself) {
    Hero hero = testing_support::MakeHero("关羽", 1, 1);
    hero.imgid = 12;
    ToastMgr::GetInstance().ShowTip(hero, "遵命。", nullptr);
    // The same wait that Open makes, two frames and 0.4 s, done by hand because ToastMgr opens
    // this panel itself.
    ui.RunFrames(2);
    ui.RunSeconds(0.4);
    const std::string base = "Top/ActionDetialDialog/Frame/";
    EXPECT_TRUE(ui.IsShown(base + "IvHendBg"));
    EXPECT_FALSE(ui.IsShown(base + "Content2"));
    EXPECT_EQ(ui.TextOf(base + "Name"), "关羽：");
    EXPECT_EQ(ui.TextOf(base + "Content"), "遵命。");
    auto& head = ui.Get<engine::Image>(base + "IvHendBg/ivHeand");
    // The list must not be empty, as the comparison below indexes into it.
    ASSERT_FALSE(HeroImageUtils::GetInstance().sprites.empty());
    // The hero's imgid is not used as an index directly. PortraitIndex turns it into one, here as
    // in the dialog.
    EXPECT_EQ(head.SpriteData(),
              HeroImageUtils::GetInstance().sprites[HeroImageUtils::PortraitIndex(12)]);

    // No close action was given, so the tap itself hides the tip, and its registration is gone
    // without another frame.
    ui.Click("Top/ActionDetialDialog");
    EXPECT_FALSE(UI().IsRegistered("ActionDetialDialog"));
}

TEST_F(CommonDialogsTest, TipWithoutAHeroShowsTheWideTextOnly) {
    ToastMgr::GetInstance().ShowTip(nullptr, "急报！", nullptr);
    ui.RunFrames(2);
    const std::string base = "Top/ActionDetialDialog/Frame/";
    EXPECT_FALSE(ui.IsShown(base + "IvHendBg"));
    EXPECT_FALSE(ui.IsShown(base + "Name"));
    EXPECT_FALSE(ui.IsShown(base + "Content"));
    EXPECT_EQ(ui.TextOf(base + "Content2"), "急报！");
    // The same dialog shown again with a hero switches back.
    ToastMgr::GetInstance().ShowTip(std::optional<Hero>(testing_support::MakeHero("张飞", 1, 1)),
                                    "哈！", nullptr);
    // No frame has run since the second call: the panel was already open, so its parts are
    // switched within ShowTip. Both directions must be set each time, or parts from the earlier
    // tip would stay visible.
    EXPECT_TRUE(ui.IsShown(base + "Content"));
    EXPECT_FALSE(ui.IsShown(base + "Content2"));
}

TEST_F(CommonDialogsTest, TipUnderAnotherNameClosesOnlyByItsAction) {
    int actions = 0;
    // The extra text names the panel. The tip is registered under that name and not under the
    // usual one, so both kinds can be open together.
    ToastMgr::GetInstance().ShowTip(nullptr, "GameOverTip", "over", [&] {
        ++actions;
        UI().HidePanel("GameOverTip");
    });
    ui.RunFrames(2);
    ASSERT_TRUE(UI().IsRegistered("GameOverTip"));
    EXPECT_FALSE(UI().IsRegistered("ActionDetialDialog"));
    ui.Click("Top/GameOverTip");
    EXPECT_EQ(actions, 1);
    // It is gone because the action hides it by the same name.
    EXPECT_FALSE(UI().IsRegistered("GameOverTip"));

    // Without an action a tap hides "ActionDetialDialog", which leaves this one open.
    ToastMgr::GetInstance().ShowTip(nullptr, "GameOverTip", "over", nullptr);
    ui.RunFrames(2);
    ui.Click("Top/GameOverTip");
    EXPECT_TRUE(UI().IsRegistered("GameOverTip"));
}

TEST_F(CommonDialogsTest, TipWithACloseActionStaysUntilTheActionHidesIt) {
    int actions = 0;
    ToastMgr::GetInstance().ShowTip(nullptr, "一", [&] { ++actions; });
    ui.RunFrames(2);
    ui.Click("Top/ActionDetialDialog");
    EXPECT_EQ(actions, 1);
    // A given action replaces the tip's own closing. This one only counts, so the tip stays open.
    EXPECT_TRUE(UI().IsRegistered("ActionDetialDialog"));
}

TEST_F(CommonDialogsTest, ToastsComeFromThePoolAndGoBackAfterTwoSeconds) {
    ToastMgr::GetInstance().ShowToast("甲");
    ToastMgr::GetInstance().ShowToast("乙");
    ui.RunFrames(2);
    // A copy of the list at this moment, in the order the toasts were shown. The objects in it
    // outlive their stay on the layer because they go back to the pool.
    auto toasts = UI().GetLayerFather(E_UI_Layer::Top)->Children();
    ASSERT_EQ(toasts.size(), 2u) << "several toasts may be visible at once";
    EXPECT_EQ(toasts[0]->Name(), "Prefabs/Toast");
    EXPECT_EQ(toasts[0]->Rect().anchoredPosition.x, 0);
    EXPECT_EQ(toasts[0]->GetComponent<ToastScript>()->msgText->GetText(), "甲");
    EXPECT_EQ(toasts[1]->GetComponent<ToastScript>()->msgText->GetText(), "乙");
    // Kept to be compared later. The pointer stays good since a returned toast is switched off,
    // not destroyed.
    engine::GameObject* first = toasts[0];

    // 1.5 s is short of the two seconds, and the 0.6 s that follow bring it to 2.1 s, so both
    // toasts have to be gone by then.
    ui.RunSeconds(1.5);
    EXPECT_EQ(UI().GetLayerFather(E_UI_Layer::Top)->Children().size(), 2u);
    ui.RunSeconds(0.6);
    EXPECT_TRUE(UI().GetLayerFather(E_UI_Layer::Top)->Children().empty());
    EXPECT_FALSE(first->ActiveSelf());

    ToastMgr::GetInstance().ShowToast("丙");
    ui.RunFrames(1);
    ASSERT_EQ(UI().GetLayerFather(E_UI_Layer::Top)->Children().size(), 1u);
    // The first toast comes back as the same object, and its old text must have been replaced by
    // the new one.
    EXPECT_EQ(UI().GetLayerFather(E_UI_Layer::Top)->Children()[0], first)
        << "reused, not built again";
    EXPECT_EQ(first->GetComponent<ToastScript>()->msgText->GetText(), "丙");
}

TEST_F(CommonDialogsTest, FadeOutCallsBackAfterSixTenthsOfASecond) {
    int calls = 0;
    Open<FadOutScript>("FadOut", E_UI_Layer::Top,
                       [&](FadOutScript* f) { f->PlayAnim([&] { ++calls; }); });
    // Open ran 2 frames and 0.4 s.
    ui.RunSeconds(0.15);
    // 0.4 + 0.15 = 0.55 s and the two frames are still short of 0.6 s. The next 0.1 s goes past
    // it.
    EXPECT_EQ(calls, 0);
    ui.RunSeconds(0.1);
    EXPECT_EQ(calls, 1);
    ui.RunSeconds(1);
    // Another second brings no second call, so the timer does not repeat.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(UI().IsRegistered("FadOut")) << "the caller hides it";

    // Hidden before the time is up, the call is dropped.
    Panel<FadOutScript>("FadOut")->PlayAnim([&] { ++calls; });
    // Hidden straight after PlayAnim. The action captures a local of this test, so a late call
    // would also count here as a second one.
    UI().HidePanel("FadOut");
    ui.RunSeconds(1);
    EXPECT_EQ(calls, 1);
    UI().HidePanel("FadOut");  // nothing shown: nothing happens
}

TEST_F(CommonDialogsTest, BattlePauseEndsTheTurnOrGivesUpAfterConfirming) {
    int turns = 0, overs = 0;
    struct Counter {
        int* n;
        void Hit() { ++*n; }
    } turn{&turns}, over{&overs};
    // A listener is a plain object and a method, and needs no panel. Each counter points to its
    // own number, so the two events cannot be mixed up.
    EventCenter::GetInstance().AddEventListener(events::Turn, &turn, &Counter::Hit);
    EventCenter::GetInstance().AddEventListener(events::GameOver, &over, &Counter::Hit);

    Open<BackDialogScript>("BackDialog");
    ui.Click("Top/BackDialog/Frame/TurnButton");
    // The event comes with the tap, while the dialog itself needs the half second below to go
    // away.
    EXPECT_EQ(turns, 1);
    ui.RunSeconds(0.5);
    EXPECT_FALSE(UI().IsRegistered("BackDialog"));

    Open<BackDialogScript>("BackDialog");
    ui.Click("Top/BackDialog/Frame/RetreatButton");
    // Retreat opens a second dialog, which needs the usual two frames and 0.4 s before it can be
    // read and tapped.
    ui.RunFrames(2);
    ui.RunSeconds(0.4);
    EXPECT_EQ(ui.TextOf("Top/CheckingDialog/Frame/ContentText"),
              LocalizationManager::GetInstance().Text("str102"));
    // Asking must not end the battle yet. Only the confirmation triggers GameOver.
    EXPECT_EQ(overs, 0);
    ui.Click("Top/CheckingDialog/Frame/OKButton");
    EXPECT_EQ(overs, 1);
    ui.RunSeconds(0.5);
    EXPECT_FALSE(UI().IsRegistered("CheckingDialog"));
    // Confirming takes away both the question and the pause dialog below it, and the turn count is
    // still 1 from the first half.
    EXPECT_FALSE(UI().IsRegistered("BackDialog"));
    EXPECT_EQ(turns, 1);

    // The counters live on this function's stack, so they have to leave the event centre before it
    // returns, or a later trigger could call into dead objects.
    EventCenter::GetInstance().RemoveEventListener(events::Turn, &turn, &Counter::Hit);
    EventCenter::GetInstance().RemoveEventListener(events::GameOver, &over, &Counter::Hit);
}

}  // namespace

namespace {

// A screen whose store read fails once during play, and that ends the loop later.
struct FailsOnce : engine::Component {
    DataService* store = nullptr;
    bool WantsFrames() const override { return true; }
    int frames = 0;
    void Update(double) override {
        ++frames;
        // The table does not exist, so the statement fails inside Update on the third frame, as a
        // broken store would during play.
        if (frames == 3) store->Db().Execute("select * from \"Gone\"");
        // Run returns only when the loop is told to quit. Without this line the test would not
        // end.
        if (frames == 60) engine::Application::Quit();
    }
};

TEST_F(CommonDialogsTest, AFaultDuringPlayShowsItsCauseAndTheScreenBelowStillWorks) {
    int oks = 0;
    CheckingDialogScript* below = nullptr;
    // Opened before the fault, to show afterwards that a dialog which was already there still
    // takes its taps.
    below = Confirm([&] { ++oks; }, nullptr, "below");
    ASSERT_NE(below, nullptr);
    auto* failing = engine::GameObject::Create("Failing", ui.Root())->AddComponent<FailsOnce>();
    failing->store = store.get();
    // Starts with no quit request left over from elsewhere. The second reset clears the one that
    // frame 60 makes, so it cannot end a later Run at once.
    engine::Application::ResetState();
    // Installed only around Run, so that a fault in another test does not open this dialog.
    engine::Engine::Get().SetFaultHandler(fault_dialog::Show);
    engine::Engine::Get().Run();
    engine::Engine::Get().SetFaultHandler(nullptr);
    engine::Application::ResetState();
    // Sixty updates mean that the loop went on after frame 3 and that the component which failed
    // kept getting its frames.
    EXPECT_EQ(failing->frames, 60);

    // The fault dialog uses the confirmation script under a name of its own, which lets it be open
    // together with the ordinary confirmation.
    ASSERT_NE(Panel<CheckingDialogScript>(fault_dialog::kPanelName), nullptr);
    const auto& texts = LocalizationManager::GetInstance();
    EXPECT_EQ(ui.TextOf("System/FaultDialog/Frame/TitleBg/TitleText"), texts.Text("faultTitle"));
    std::string content = ui.TextOf("System/FaultDialog/Frame/ContentText");
    // In the player's language, without the technical words (they go to standard error).
    EXPECT_EQ(content, texts.Text("faultText") + "\n" + texts.Text("faultOther"));
    EXPECT_EQ(content.find("Gone"), std::string::npos) << content;
    EXPECT_EQ(content.find("select"), std::string::npos) << "no statement for the player";

    ui.Click("System/FaultDialog/Frame/OKButton");
    // Leaves time for the fault dialog to close before the dialog below is tapped.
    ui.RunSeconds(1);
    EXPECT_EQ(Panel<CheckingDialogScript>(fault_dialog::kPanelName), nullptr);
    ui.Click("Top/CheckingDialog/Frame/OKButton");
    EXPECT_EQ(oks, 1) << "the dialog below answers again";
}

// Each cause the store words has its own text in every language; what the player reads never
// holds the file's path nor English words, and never claims that nothing changed.
TEST(FaultCauses, EachCauseOfTheStoreIsToldInThePlayersLanguage) {
    struct Case {
        int sqliteCode;
        // Zero means that the system gave no reason. Otherwise it narrows down the SQLite code:
        // the I/O error 10 becomes a full disk, a write refusal or a plain disk error depending on
        // this value.
        int systemErrno;
        const char* key;
    } cases[] = {
        {13, 0, "faultDiskFull"},       // full
        {10, ENOSPC, "faultDiskFull"},  // an I/O error for want of room
        {11, 0, "faultDamaged"},        // corrupt
        {26, 0, "faultDamaged"},        // not a database
        {8, 0, "faultNoWrite"},         // read-only
        {3, 0, "faultNoWrite"},         // permission
        {10, EROFS, "faultNoWrite"},
        {14, 0, "faultCannotOpen"},
        {10, EIO, "faultDiskError"},
        {5, 0, "faultBusy"},
        {7, 0, "faultNoMemory"},
        {1, 0, "faultOther"},  // SQLite's own words about a statement
    };
    // Simplified Chinese, traditional Chinese and Japanese. Each round drops the instance first,
    // as the language is read only when a new one is built.
    for (int lang : {1, 0, 3}) {
        LocalizationManager::Reset();
        LocalizationManager::SetLanguageSource([lang] { return lang; });
        const auto& texts = LocalizationManager::GetInstance();
        for (const Case& c : cases) {
            // Built like a real store message, path first and then the cause, so the checks below
            // have technical words to catch if any slipped through.
            std::string what = "/home/player/.local/share/tavrosk/TavroskDB.db: " +
                               db::PlainCause(c.sqliteCode, c.systemErrno, "no such table: Gone");
            SCOPED_TRACE(std::to_string(lang) + " " + what);
            // CauseKey has only the message text to go by, so its patterns must stay in step with
            // the wording of PlainCause.
            EXPECT_EQ(fault_dialog::CauseKey(what), c.key);
            std::string said = texts.Text("faultText") + texts.Text(c.key);
            EXPECT_FALSE(texts.Text(c.key).empty());
            EXPECT_EQ(said.find("TavroskDB"), std::string::npos);
            // Only small ASCII letters are refused, so an abbreviation in capitals would pass.
            for (char ch : said) EXPECT_FALSE(ch >= 'a' && ch <= 'z') << said;
        }
        // The claim is looked for in all three languages each time, which also catches a text
        // placed in the wrong table.
        for (const char* claim : {"没有任何改变", "沒有任何改變", "何も変わっていません"})
            EXPECT_EQ(texts.Text("faultText").find(claim), std::string::npos);
    }
    // The source is static and would otherwise keep answering 3 for the tests that follow. The
    // Reset after it drops the instance already built from it.
    LocalizationManager::SetLanguageSource([] { return CallNative::GetLanguage(); });
    LocalizationManager::Reset();
}

}  // namespace
