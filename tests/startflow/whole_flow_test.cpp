// The whole start flow played as a player would, by object names: a new campaign at level 2,
// both introduction pages, the third ruler, the map screen on his city, a save into slot 3, back
// to the start panel, slot 3 loaded, and the running campaign continued through slot 1.
#include <filesystem>

#include "campaign_digest.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace {

class WholeFlow : public StartFlowUi {
  public:
    // Clicks a button of a panel by path and lets the frame run.
    void Tap(const std::string& path) {
        ASSERT_TRUE(ui->IsShown(path)) << path;
        ui->Click(path);
    }
    // Waits for a dialog to be there and its opening animation to be over.
    void Opened(const std::string& name) {
        ASSERT_TRUE(WaitFor(name)) << name;
        ui->RunSeconds(0.4);
    }
    // The map screen is up and shows the running campaign's ruler city.
    void OnTheMap() {
        ASSERT_TRUE(Until([&] { return ui->IsShown("Mid/GamePanel") && !Registered("FadOut"); }));
        ui->RunFrames(2);
        auto king = store->GetKing();
        ASSERT_TRUE(king);
        auto ruler = store->GetHero(king->kingid);
        ASSERT_TRUE(ruler);
        auto city = store->GetCityDetial(ruler->city);
        ASSERT_TRUE(city);
        EXPECT_EQ(ui->TextOf("Mid/GamePanel/CityPanel/CityName"), city->name.value_or(""));
    }
    // Leaves the map screen through its back button and the confirmation.
    void BackToStart() {
        Tap("Mid/GamePanel/TopBar/BackButton");
        Opened("CheckingDialog");
        Tap("Top/CheckingDialog/Frame/OKButton");
        ASSERT_TRUE(WaitGone("GamePanel"));
        ASSERT_TRUE(WaitGone("FadOut"));
        ASSERT_TRUE(WaitGone("CheckingDialog"));
    }
};

TEST_F(WholeFlow, NewCampaignSaveLoadAndContinue) {
    BuildScene();

    // New campaign, level 2.
    Tap("Bot/StartPanel/StartBtn");
    Opened("LvSelectDialog");
    Tap("Top/LvSelectDialog/Frame/Lv2Btn");

    // The introduction opens once the copy and the fade are both done; two typed pages.
    ASSERT_TRUE(WaitFor("IntroducePanel"));
    EXPECT_FALSE(Registered("FadOut"));
    EXPECT_FALSE(ui->IsShown("Mid/IntroducePanel/ContinueBtn"));
    ASSERT_TRUE(Until([&] { return ui->IsShown("Mid/IntroducePanel/ContinueBtn"); }));
    std::string page1 = ui->TextOf("Mid/IntroducePanel/Content");
    EXPECT_FALSE(page1.empty());
    Tap("Mid/IntroducePanel/ContinueBtn");
    EXPECT_FALSE(ui->IsShown("Mid/IntroducePanel/ContinueBtn"));
    ASSERT_TRUE(Until([&] { return ui->IsShown("Mid/IntroducePanel/ContinueBtn"); }));
    EXPECT_NE(ui->TextOf("Mid/IntroducePanel/Content"), page1);
    Tap("Mid/IntroducePanel/ContinueBtn");

    // The ruler choice: the first ruler is chosen at first; the player takes the third.
    ASSERT_TRUE(WaitFor("SelectKingPanel"));
    ASSERT_TRUE(WaitGone("IntroducePanel"));
    ui->RunFrames(3);
    auto leaders = store->GetLeader();
    ASSERT_GE(leaders.size(), 3u);
    EXPECT_EQ(ui->TextOf("Mid/SelectKingPanel/Info/KingNameText"),
              "君主  " + leaders[0].name.value_or(""));
    Tap("Mid/SelectKingPanel/KingScroll/Content/KingButton2");
    const Hero third = leaders[2];
    EXPECT_EQ(ui->TextOf("Mid/SelectKingPanel/Info/KingNameText"),
              "君主  " + third.name.value_or(""));
    EXPECT_EQ(
        ui->TextOf("Mid/SelectKingPanel/KingScroll/Content/KingButton2/TitleLabel").rfind("\n", 0),
        0u);
    Tap("Mid/SelectKingPanel/StartBtn");

    // The map screen on the ruler's city; the campaign row is the third ruler's at level 2.
    OnTheMap();
    EXPECT_FALSE(Registered("SelectKingPanel"));
    auto king = store->GetKing();
    ASSERT_TRUE(king);
    EXPECT_EQ(king->kingid, third.id);
    EXPECT_EQ(king->country, third.country);
    EXPECT_EQ(king->model, 2);
    EXPECT_EQ(king->year, 180);
    EXPECT_EQ(king->month, 1);

    // Save into slot 3 from the ruler's picture.
    Tap("Mid/GamePanel/TopBar/HeadBg");
    Opened("HistoryDialog");
    EXPECT_EQ(ui->TextOf("Top/HistoryDialog/Frame/TitleBg/TitleText"), "存档");
    Tap("Top/HistoryDialog/Frame/Slot3");
    ASSERT_TRUE(store->GetKing(3));
    EXPECT_TRUE(std::filesystem::exists(ui->DataDir() + "/history_3.json"));
    EXPECT_EQ(ui->TextOf("Top/HistoryDialog/Frame/Slot3/Text3")
                  .rfind("君主：" + third.name.value_or("") + "【普通】", 0),
              0u);
    const std::string saved = CampaignDigest(store->Db());
    Tap("Top/HistoryDialog/Frame/CloseButton");
    ASSERT_TRUE(WaitGone("HistoryDialog"));

    // Back to the start panel; the campaign moves on meanwhile.
    BackToStart();
    City changed = store->GetCity().front();
    changed.money += 777;
    store->UpdateCity(changed);
    Hero moved = *store->GetHero(third.id);
    moved.soldiers += 5;
    store->UpdateHero(moved);
    ASSERT_NE(CampaignDigest(store->Db()), saved);

    // Load slot 3, confirmed.
    Tap("Bot/StartPanel/RestartBtn");
    ASSERT_TRUE(Registered("HistoryDialog"));  // opened at once
    ui->RunSeconds(0.4);
    EXPECT_EQ(ui->TextOf("Top/HistoryDialog/Frame/TitleBg/TitleText"), "读档");
    Tap("Top/HistoryDialog/Frame/Slot3");
    Opened("CheckingDialog");
    Tap("Top/CheckingDialog/Frame/OKButton");
    OnTheMap();
    EXPECT_EQ(CampaignDigest(store->Db()), saved);
    king = store->GetKing();
    EXPECT_EQ(king->kingid, third.id);
    EXPECT_EQ(king->path, "history_3.json");
    EXPECT_FALSE(Registered("HistoryDialog"));

    // Continue through slot 1: the running campaign as it stands.
    BackToStart();
    const std::string running = CampaignDigest(store->Db());
    Tap("Bot/StartPanel/RestartBtn");
    ui->RunSeconds(0.4);
    Tap("Top/HistoryDialog/Frame/Slot1");
    OnTheMap();
    EXPECT_FALSE(Registered("HistoryDialog") &&
                 !UIManager::GetInstance().GetPanel<BasePanel>("HistoryDialog")->IsLeaving());
    EXPECT_EQ(CampaignDigest(store->Db()), running);
    EXPECT_EQ(store->GetKing()->kingid, third.id);
}

}  // namespace
