// The desktop host: language table, rewards delivered to named panels on the main thread, the
// game's own pages; the test host; the command line.

#include "host/desktop_host.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/component_factory.h"
#include "engine/core/game_object.h"
#include "engine/res/preferences.h"
#include "engine/thread/main_thread.h"
#include "engine/thread/worker.h"
#include "framework/call_native.h"
#include "host/command_line.h"
#include "support/ui_harness.h"

namespace {

using engine::GameObject;

TEST(DesktopLanguage, LocaleTable) {
    struct Case {
        const char* locale;
        int code;
    };
    // Chinese is split by region or script: TW, HK and Hant give 0, while plain zh, CN and SG give
    // 1. Both '-' and '_' separate the parts, and a locale that is neither Chinese nor Japanese,
    // or is empty, falls back to 1.
    for (Case c : {Case{"zh_CN.UTF-8", 1}, Case{"zh_SG", 1}, Case{"zh", 1}, Case{"zh_TW.UTF-8", 0},
                   Case{"zh_HK", 0}, Case{"zh-Hant", 0}, Case{"zh_Hant_MO", 0},
                   Case{"ja_JP.UTF-8", 3}, Case{"ja", 3}, Case{"en_US.UTF-8", 1}, Case{"C", 1},
                   Case{"POSIX", 1}, Case{"", 1}, Case{"fr_FR@euro", 1}}) {
        EXPECT_EQ(DesktopHost::LanguageFromLocale(c.locale), c.code) << c.locale;
    }
}

TEST(DesktopLanguage, FlagBeforeLocaleAndLocaleVariablesInOrder) {
    ::setenv("LC_ALL", "", 1);
    ::setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
    ::setenv("LANG", "zh_TW.UTF-8", 1);
    // LC_ALL is set but empty, which counts as not set, so LC_MESSAGES decides ahead of LANG.
    EXPECT_EQ(DesktopHost({}).Lang(), 3);
    ::unsetenv("LC_MESSAGES");
    // With LC_MESSAGES gone, LANG is next in line.
    EXPECT_EQ(DesktopHost({}).Lang(), 0);
    ::setenv("LC_ALL", "zh_CN.UTF-8", 1);
    // LC_ALL now has a value and beats LANG, which still says zh_TW.
    EXPECT_EQ(DesktopHost({}).Lang(), 1);
    DesktopHost::Settings jp;
    jp.language = 3;
    // The setting wins while LC_ALL still names another language.
    EXPECT_EQ(DesktopHost(jp).Lang(), 3);
    ::unsetenv("LC_ALL");
    ::unsetenv("LANG");
    // With none of the three variables left, the fallback is 1, as for an unknown locale.
    EXPECT_EQ(DesktopHost({}).Lang(), 1);
}

// Stands in for the panels the host answers.
struct RewardPanel : engine::Component {
    std::vector<std::string> got;
    bool onMainThread = true;
    void Note(const char* what) {
        got.push_back(what);
        // Once false this stays false, so a single call on the wrong thread is seen even if later
        // ones are right.
        onMainThread = onMainThread && engine::MainThread::IsCurrent();
    }
    void OnSescure() { Note("OnSescure"); }
    void OnSescureFail() { Note("OnSescureFail"); }
    void AddHero() { Note("AddHero"); }
};

class Rewards : public ::testing::Test {
  protected:
    void SetUp() override {
        // The host calls panels by text, so both the class and its methods are registered under
        // the exact names the host uses. The odd spelling is part of that contract and must match
        // on both sides.
        engine::ComponentFactory::Instance()
            .Register<RewardPanel>("RewardPanel")
            .Method("OnSescure", &RewardPanel::OnSescure)
            .Method("OnSescureFail", &RewardPanel::OnSescureFail)
            .Method("AddHero", &RewardPanel::AddHero);
        // The object names are what the host looks for: a plain reward is answered to ActionDialog
        // and a custom hero reward to AddCustomHeroDialog.
        action = GameObject::Create("ActionDialog", ui.Layer(2))->AddComponent<RewardPanel>();
        custom =
            GameObject::Create("AddCustomHeroDialog", ui.Layer(2))->AddComponent<RewardPanel>();
    }
    testing_support::UiHarness ui;
    // Both panels belong to the engine's object tree, so these pointers hold only as long as their
    // objects are not destroyed.
    RewardPanel* action = nullptr;
    RewardPanel* custom = nullptr;
};

TEST_F(Rewards, GrantedOnTheMainThreadNeverOnTheWorkerThatAsked) {
    CallNative::SetHost(std::make_shared<DesktopHost>(DesktopHost::Settings{}));
    // Wait returns once the worker is done, so the empty list checked next shows that the answer
    // was put off, not merely slow.
    engine::Workers::Run([] { CallNative::ShowReward(); }).Wait();
    EXPECT_TRUE(action->got.empty()) << "not delivered on the worker";
    ui.RunFrames(1);
    EXPECT_EQ(action->got, (std::vector<std::string>{"OnSescure"}));
    EXPECT_TRUE(action->onMainThread);
    CallNative::ShowCustomHeroReward();
    EXPECT_TRUE(custom->got.empty()) << "a later call-back, not during the call";
    // Answers are handed over while a frame runs, so each check for one needs a frame first.
    ui.RunFrames(1);
    EXPECT_EQ(custom->got, (std::vector<std::string>{"AddHero"}));
}

TEST_F(Rewards, TurnedOffByTheFlagOrTheStoredSetting) {
    DesktopHost::Settings off;
    off.noRewards = true;
    CallNative::SetHost(std::make_shared<DesktopHost>(off));
    CallNative::ShowReward();
    CallNative::ShowCustomHeroReward();
    ui.RunFrames(1);
    // A refusal has the same name for both panels, unlike a grant, which is OnSescure for one and
    // AddHero for the other.
    EXPECT_EQ(action->got, (std::vector<std::string>{"OnSescureFail"}));
    EXPECT_EQ(custom->got, (std::vector<std::string>{"OnSescureFail"}));
    // The new host below has default settings, so the stored value alone must turn rewards off.
    engine::Preferences::Instance().SetInt("Rewards", 0);
    CallNative::SetHost(std::make_shared<DesktopHost>(DesktopHost::Settings{}));
    CallNative::ShowReward();
    ui.RunFrames(1);
    // The list still holds the refusal from the first host, hence two entries.
    EXPECT_EQ(action->got, (std::vector<std::string>{"OnSescureFail", "OnSescureFail"}));
}

TEST_F(Rewards, NoPanelNoCallback) {
    engine::Engine::Get().Destroy(action->Owner());
    // The panel is gone after this frame and action dangles, so only custom is read below.
    ui.RunFrames(1);
    CallNative::SetHost(std::make_shared<DesktopHost>(DesktopHost::Settings{}));
    CallNative::ShowReward();
    ui.RunFrames(1);  // nothing to answer, nothing breaks
    EXPECT_TRUE(custom->got.empty());
}

TEST_F(Rewards, TheTestHostRecordsAndAnswersAsScripted) {
    TestHost& host = ui.Host();
    host.reward = TestHost::Reward::Failed;
    CallNative::ShowBanner();
    CallNative::ShowReward();
    CallNative::HidenBanner();
    // Set before the frame that delivers the first answer. ActionDialog still gets its refusal, so
    // the answer is fixed at the time of the call and not at delivery.
    host.reward = TestHost::Reward::Silent;
    CallNative::ShowCustomHeroReward();
    CallNative::LoginOut();
    ui.RunFrames(1);
    // The record holds the names of the native calls, which differ from the CallNative methods,
    // and includes the call that was never answered.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"showBanner", "showReward", "hidenBanner",
                                                    "ShowCustomHeroReward", "loginOutAndroid"}));
    EXPECT_EQ(action->got, (std::vector<std::string>{"OnSescureFail"}));
    EXPECT_TRUE(custom->got.empty());
}

TEST(DesktopPages, PrivacyAndAboutAreTheGamesOwnAndThereAreNoAccounts) {
    DesktopHost::Settings zh;
    zh.language = 1;
    DesktopHost host(zh);
    std::string title, body;
    // The viewer takes the place of a window and keeps only the last page shown, so the second
    // page overwrites the first.
    host.SetDocumentViewer([&](const std::string& t, const std::string& b) {
        title = t;
        body = b;
    });
    host.PriviceAndroid();
    EXPECT_EQ(title, "隐私说明");
    EXPECT_NE(body.find("不向任何地方发送"), std::string::npos);
    host.JumpQQ();
    // The version is a macro that the build must define for this file to compile.
    EXPECT_NE(body.find(TAVROSK_VERSION), std::string::npos);
    EXPECT_FALSE(host.HasAccounts());
    for (int code : {0, 1, 3}) EXPECT_FALSE(DesktopHost::PrivacyText(code).empty());
}

TEST(CallNativeWithoutHost, EveryCallDoesNothing) {
    CallNative::SetHost(nullptr);
    // With no host the language is 0, not the 1 that the desktop host falls back to.
    EXPECT_EQ(CallNative::GetLanguage(), 0);
    EXPECT_FALSE(CallNative::HasAccounts());
    CallNative::ShowBanner();
    CallNative::ShowInterstitial();
    CallNative::JumpQQ();
    CallNative::PriviceDialig();
}

TEST(GameCommandLine, FlagsAndTheirErrors) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        const char* error;  // part of the message
    };
    for (const Case& c : {
             Case{{"--lang", "jp", "--seed", "42", "--data-dir", "/tmp/t", "--no-rewards"},
                  true,
                  ""},
             Case{{"--lang=hk"}, true, ""},
             Case{{"--lang", "en"}, false, "expected zh, hk or jp"},
             Case{{"--lang"}, false, "needs a value"},
             Case{{"--seed", "-1"}, false, "whole number"},
             Case{{"--seed", "12x"}, false, "whole number"},
             Case{{"--windowed"}, false, "unknown option '--windowed'"},
             Case{{"--no-rewards=1"}, false, "takes no value"},
             // The next option is not the value of one that lacks it.
             Case{{"--data-dir", "--no-rewards"}, false, "--data-dir needs a value"},
             Case{{"--lang", "--seed", "4"}, false, "--lang needs a value"},
             Case{{"--data-dir=--no-rewards"}, false, "--data-dir needs a value"},
         }) {
        // Fresh options and a fresh parser per case, so that nothing set by one can make the next
        // pass.
        GameOptions o;
        OptionParser p;
        AddGameOptions(p, o);
        std::string error;
        EXPECT_EQ(p.Parse(c.args, error), c.ok) << c.args[0];
        // An empty expected text is found in any string, so for the good cases this checks nothing
        // and the result of Parse decides.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    GameOptions o;
    OptionParser p;
    AddGameOptions(p, o);
    std::string error;
    // This seed is 2^64 - 1, the largest value 64 bits can hold. Parsing it through a signed or
    // narrower type would fail or change it.
    ASSERT_TRUE(
        p.Parse({"--lang", "jp", "--seed", "18446744073709551615", "--data-dir", "/tmp/t"}, error));
    EXPECT_EQ(o.language, 3);
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.dataDir, "/tmp/t");
    EXPECT_FALSE(o.noRewards);
    // Parsing again with the same parser writes into the same options: the language goes from 3 to
    // 1.
    ASSERT_TRUE(p.Parse({"--lang=zh"}, error));
    EXPECT_EQ(o.language, 1);
    EXPECT_NE(p.Help().find("--data-dir DIR"), std::string::npos);
}

}  // namespace
