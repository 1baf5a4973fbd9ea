// The user-created heroes headless: the list, the creation dialog with the keyboard and the host's
// reward, the thirteen-ruler limit and deleting.
#include "engine/core/engine.h"
#include "engine/ui/controls.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/text.h"
#include "framework/localization_manager.h"
#include "framework/ui/dialog_keys.h"
#include "screens/custom_heroes/add_custom_hero_dialog.h"
#include "screens/custom_heroes/custom_hero_dialog.h"
#include "screens/custom_heroes/key_board.h"
#include "ui_fixture.h"

namespace {

// Expected texts are looked up by key, so rewording a localized string does not break these tests.
std::string Text(const std::string& key) {
    return LocalizationManager::GetInstance().Text(key);
}

// Drives the list, the creation dialog and the keyboard by object paths, and checks results on the
// open panels and in the store. A failed ASSERT inside a helper returns from that helper only; the
// test body goes on, so the first failure reported is the one to look at.
class CustomHeroScreens : public StartFlowUi {
  public:
    // The base set-up must run first; the scene is then built so that each test begins at the
    // start panel.
    void SetUp() override {
        StartFlowUi::SetUp();
        BuildScene();
    }
    void OpenList() {
        ui->Click("Bot/StartPanel/HeroBtn");
        ASSERT_TRUE(Registered("CustomHeroDialog"));  // opened at once
        ui->RunSeconds(0.4);
    }
    // Needs the list open, since the add button sits on it; the list stays open underneath.
    void OpenCreation() {
        ui->Click("Top/CustomHeroDialog/Frame/AddButton");
        ASSERT_TRUE(WaitFor("AddCustomHeroDialog"));
        ui->RunSeconds(0.4);
    }
    AddCustomHeroDialogScript* Creation() {
        return Panel<AddCustomHeroDialogScript>("AddCustomHeroDialog");
    }
    // Keys are indexes on the keyboard's current page, tapped in order. The keyboard must be
    // closed again before the form's OK button is used.
    void TypeName(const std::vector<int>& keys) {
        ui->Click("Top/AddCustomHeroDialog/Frame/NameBtn");
        ASSERT_TRUE(WaitFor("KeyBoard"));
        ui->RunFrames(1);
        for (int k : keys) ui->Click("Top/KeyBoard/Board/Keys/Key" + std::to_string(k));
        ui->Click("Top/KeyBoard/Board/CloseButton");
        ASSERT_TRUE(WaitGone("KeyBoard"));
    }
    // OK, the confirmation, and the host's answer.
    void Confirm() {
        // A name must have been entered before this: without one, OK only shows a toast and the
        // wait for the confirmation fails. A test that wants the host to refuse sets the reward
        // before calling.
        ui->Click("Top/AddCustomHeroDialog/Frame/OKButton");
        ASSERT_TRUE(WaitFor("CheckingDialog"));
        ui->RunSeconds(0.4);
        EXPECT_EQ(ui->TextOf("Top/CheckingDialog/Frame/ContentText"), Text("str228"));
        ui->Click("Top/CheckingDialog/Frame/OKButton");
        ui->RunFrames(2);  // the host's answer arrives through the main-thread queue
    }
    // Reads the count from the open list dialog without a null check, so call it only while the
    // list is registered.
    int Rows() { return Panel<CustomHeroDialogScript>("CustomHeroDialog")->Count; }
    // Writes straight to the store, past the dialog, the reward and the ruler limit. The tests
    // call it before opening the list, which then shows the stored heroes.
    void AddRuler(const std::string& name) {
        HeroCustom h;
        h.name = name;
        h.leader = 1;
        h.lv = 1;
        store->AddCustomHero(h);
    }
};

TEST_F(CustomHeroScreens, AnEmptyListStaysEmpty) {
    OpenList();
    auto* list = Panel<CustomHeroDialogScript>("CustomHeroDialog");
    EXPECT_EQ(list->Count, 0);
    EXPECT_TRUE(list->heroes.empty());
    // Not merely hidden rows: with no heroes the list must not have created a row object at all.
    EXPECT_EQ(ui->Get<engine::RecyclingList>("Top/CustomHeroDialog/Frame/Scroll").RowsCreated(), 0);
    ui->Click("Top/CustomHeroDialog/Frame/CloseButton");
    EXPECT_TRUE(WaitGone("CustomHeroDialog"));
}

TEST_F(CustomHeroScreens, CreatingAHeroThroughTheKeyboardAndTheReward) {
    OpenList();
    OpenCreation();
    auto* dialog = Creation();
    // A portrait is already chosen when the dialog opens, before any input.
    EXPECT_GE(dialog->imageId, 1);
    EXPECT_LE(dialog->imageId, 295);
    EXPECT_EQ(ui->TextOf("Top/AddCustomHeroDialog/Frame/NameBtn/Placeholder"), Text("str216"));

    // Six keys: the first five stay; back removes the fifth.
    ui->Click("Top/AddCustomHeroDialog/Frame/NameBtn");
    ASSERT_TRUE(WaitFor("KeyBoard"));
    ui->RunFrames(1);
    EXPECT_EQ(ui->TextOf("Top/KeyBoard/Board/Keys/Key0"), "刘");
    // TypeName is not used here because the name field is checked while the keyboard is still
    // open. Keys 0 to 5 are tapped, and the sixth adds nothing to the five characters.
    for (int k = 0; k < 6; ++k) ui->Click("Top/KeyBoard/Board/Keys/Key" + std::to_string(k));
    EXPECT_EQ(ui->TextOf("Top/AddCustomHeroDialog/Frame/NameBtn/InputText"), "刘诸葛司马");
    EXPECT_EQ(ui->TextOf("Top/AddCustomHeroDialog/Frame/NameBtn/Placeholder"), "");
    ui->Click("Top/KeyBoard/Board/BackSpaceBtn");
    EXPECT_EQ(ui->TextOf("Top/AddCustomHeroDialog/Frame/NameBtn/InputText"), "刘诸葛司");
    // Six page switches come back to the first page.
    std::vector<std::string> firsts;
    for (int i = 0; i < 6; ++i) {
        ui->Click("Top/KeyBoard/Board/SwitchBtn");
        firsts.push_back(ui->TextOf("Top/KeyBoard/Board/Keys/Key0"));
    }
    EXPECT_EQ(firsts, (std::vector<std::string>{"梁", "咬", "诚", "白", "远", "刘"}));
    // The page index wraps to 0 together with the visible keys.
    EXPECT_EQ(Panel<KeyBoardScript>("KeyBoard")->point, 0);
    ui->Click("Top/KeyBoard/Board/CloseButton");
    ASSERT_TRUE(WaitGone("KeyBoard"));
    EXPECT_EQ(ui->TextOf("Top/AddCustomHeroDialog/Frame/NameBtn/InputText"), "刘诸葛司");

    // Sliders store whole numbers and show the value as given; toggles choose arm and rank.
    dialog->StrengthValueChange(57.8f);
    EXPECT_EQ(dialog->strength, 57);
    EXPECT_EQ(ui->TextOf("Top/AddCustomHeroDialog/Frame/StrengthText2"), "57.8");
    ui->SetSlider("Top/AddCustomHeroDialog/Frame/WitSlider", 88);
    // Asks for more than the limit. With strength 57, wit 88 and the 10 this test leaves
    // untouched, the limit is 155 * 10 = 1550, so 5000 is cut to that.
    ui->SetSlider("Top/AddCustomHeroDialog/Frame/SolderSlider", 5000);
    EXPECT_EQ(dialog->wit, 88);
    EXPECT_EQ(dialog->soloer, (57 + 10 + 88) * 10);  // what a hero of level 1 may lead
    // The soldier slider is not touched again: lowering wit alone pulls the number from 1550 down
    // to 77 * 10 = 770, the value stored later.
    ui->SetSlider("Top/AddCustomHeroDialog/Frame/WitSlider", 10);
    EXPECT_EQ(dialog->soloer, (57 + 10 + 10) * 10);  // the limit came down with the wit
    EXPECT_EQ(ui->TextOf("Top/AddCustomHeroDialog/Frame/SolderText2"),
              std::to_string((57 + 10 + 10) * 10));
    ui->Click("Top/AddCustomHeroDialog/Frame/ArmGroup/Toggle4");
    // The toggle's number is one above the stored value: LeaderToggle2 gives leader 1, a ruler.
    ui->Click("Top/AddCustomHeroDialog/Frame/LeaderGroup/LeaderToggle2");
    EXPECT_EQ(dialog->arm, 4);
    EXPECT_EQ(dialog->leader, 1);
    // Copied before confirming, because the dialog closes on success and its pointer must not be
    // used afterwards.
    const int portrait = dialog->imageId;

    Confirm();
    EXPECT_EQ(ui->Host().Count("ShowCustomHeroReward"), 1);
    EXPECT_TRUE(ToastShown(Text("str227")));
    ASSERT_TRUE(WaitGone("AddCustomHeroDialog"));
    auto stored = store->GetCustomHero();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name, "刘诸葛司");
    EXPECT_EQ(stored[0].strength, 57);
    EXPECT_EQ(stored[0].wit, 10);
    EXPECT_EQ(stored[0].soldiers, 770);
    EXPECT_EQ(stored[0].arm, 4);
    EXPECT_EQ(stored[0].leader, 1);
    EXPECT_EQ(stored[0].imgid, portrait);
    EXPECT_EQ(stored[0].lv, 1);

    // The list shows it.
    EXPECT_EQ(Rows(), 1);
    ui->RunFrames(1);
    EXPECT_EQ(ui->TextOf("Top/CustomHeroDialog/Frame/Scroll/Content/CustomHeroItem/Name"),
              "刘诸葛司");
    EXPECT_EQ(ui->TextOf("Top/CustomHeroDialog/Frame/Scroll/Content/CustomHeroItem/Ap"),
              Text("str129") + "：" + Text("str238"));
    EXPECT_EQ(ui->TextOf("Top/CustomHeroDialog/Frame/Scroll/Content/CustomHeroItem/Arm"),
              Text("str31"));
    EXPECT_EQ(ui->TextOf("Top/CustomHeroDialog/Frame/Scroll/Content/CustomHeroItem/Stringth"),
              Text("str22") + "57");
}

TEST_F(CustomHeroScreens, NoNameOrNoRewardStoresNothing) {
    OpenList();
    OpenCreation();
    // The missing name is caught before the confirmation, so the host is not reached.
    ui->Click("Top/AddCustomHeroDialog/Frame/OKButton");
    EXPECT_TRUE(ToastShown(Text("str229")));
    EXPECT_FALSE(Registered("CheckingDialog"));

    TypeName({3, 4});
    ui->Host().reward = TestHost::Reward::Failed;
    Confirm();
    EXPECT_TRUE(ToastShown(Text("str247")));
    // Gives a wrongly closing dialog time to disappear; after a failed reward the form must stay
    // and the store remain empty.
    ui->RunSeconds(0.5);
    EXPECT_TRUE(Registered("AddCustomHeroDialog"));
    EXPECT_TRUE(store->GetCustomHero().empty());
}

TEST_F(CustomHeroScreens, ThirteenRulersThenAFollowerButNoFourteenthRuler) {
    for (int i = 0; i < 13; ++i) AddRuler("君" + std::to_string(i));
    OpenList();
    EXPECT_EQ(Rows(), 13);

    OpenCreation();
    TypeName({7});
    Confirm();  // a follower, as the dialog starts
    ASSERT_TRUE(WaitGone("AddCustomHeroDialog"));
    // The argument 0 picks the follower just made, leaving out the 13 rulers.
    EXPECT_EQ(store->GetCustomHero(0).size(), 1u);
    // 13 rulers and one follower: the limit counts rulers, not rows.
    EXPECT_EQ(Rows(), 14);

    OpenCreation();
    TypeName({8});
    ui->Click("Top/AddCustomHeroDialog/Frame/LeaderGroup/LeaderToggle2");
    Confirm();
    // The refusal comes after the confirmation, which Confirm has already seen open.
    EXPECT_TRUE(ToastShown(Text("str248")));
    ui->RunSeconds(0.5);
    EXPECT_TRUE(Registered("AddCustomHeroDialog"));
    EXPECT_EQ(store->GetCustomLeader().size(), 13u);
    EXPECT_EQ(Rows(), 14);
}

TEST_F(CustomHeroScreens, DeletingTheLastEntry) {
    AddRuler("甲");
    AddRuler("乙");
    OpenList();
    ASSERT_EQ(Rows(), 2);
    ui->RunFrames(1);
    auto& list = ui->Get<engine::RecyclingList>("Top/CustomHeroDialog/Frame/Scroll");
    engine::GameObject* second = list.RowAt(1);
    ASSERT_TRUE(second);
    // Rows share their name; a touch on the second row's delete button.
    ui->Engine().UpdateLayout();
    ui->Tap(second->FindDeep("DeleteButton")->CanvasCenter());
    EXPECT_EQ(Rows(), 1);
    ASSERT_EQ(store->GetCustomHero().size(), 1u);
    EXPECT_EQ(store->GetCustomHero()[0].name, "甲");
    ui->RunFrames(1);
    // A frame after the deletion, the index past the end has no row object any more.
    EXPECT_EQ(list.RowAt(1), nullptr);
    ui->Engine().UpdateLayout();
    ui->Tap(list.RowAt(0)->FindDeep("DeleteButton")->CanvasCenter());
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(store->GetCustomHero().empty());
}

// A double tap on a delete button deletes that hero only: the second tap, landing on the row
// that moved up into its place, is ignored; a later tap deletes that row too.
TEST_F(CustomHeroScreens, ADoubleTapOnDeleteDeletesOneHero) {
    AddRuler("甲");
    AddRuler("乙");
    OpenList();
    ASSERT_EQ(Rows(), 2);
    ui->RunFrames(1);
    auto& list = ui->Get<engine::RecyclingList>("Top/CustomHeroDialog/Frame/Scroll");
    ui->Engine().UpdateLayout();
    // Taken once, before the first deletion, so that both quick taps land on the same point even
    // though the rows move up.
    const engine::Vec2 first = list.RowAt(0)->FindDeep("DeleteButton")->CanvasCenter();
    ui->Tap(first);
    ui->Tap(first);
    EXPECT_EQ(Rows(), 1);
    ASSERT_EQ(store->GetCustomHero().size(), 1u);
    EXPECT_EQ(store->GetCustomHero()[0].name, "乙");
    // Long enough for the next tap at the same point to count as a new one.
    ui->RunSeconds(0.5);
    ui->Tap(first);
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(store->GetCustomHero().empty());
}

TEST_F(CustomHeroScreens, EscapeClosesTheKeyboardAndKeepsTheForm) {
    // Installs the Escape handling for this test; the returned id is needed to remove the listener
    // at the end.
    const int keys = dialog_keys::Install(ui->Engine().Events());
    OpenList();
    OpenCreation();
    ui->Click("Top/AddCustomHeroDialog/Frame/NameBtn");
    ASSERT_TRUE(WaitFor("KeyBoard"));
    ui->RunFrames(1);
    ui->Click("Top/KeyBoard/Board/Keys/Key0");
    ui->PressKey(engine::Key::Escape);
    EXPECT_TRUE(WaitGone("KeyBoard"));
    // Waits so that a form closed by the same Escape would be noticed; one press may close only
    // the dialog on top.
    ui->RunSeconds(1);
    EXPECT_TRUE(Registered("AddCustomHeroDialog"));
    EXPECT_EQ(ui->TextOf("Top/AddCustomHeroDialog/Frame/NameBtn/InputText"), "刘");
    // The next Escape closes the form itself.
    ui->PressKey(engine::Key::Escape);
    EXPECT_TRUE(WaitGone("AddCustomHeroDialog"));
    ui->Engine().Events().RemoveKeyListener(keys);
}

}  // namespace
