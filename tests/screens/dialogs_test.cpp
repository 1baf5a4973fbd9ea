// The map screen's dialogs: chronicle, enemy city information, day banner, strategy guide and
// sound settings.

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/res/preferences.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "framework/hero_image_utils.h"
#include "framework/music_mgr.h"
#include "framework/res_mgr.h"
#include "screens/city_info_dialog.h"
#include "screens/map_fixture.h"
#include "screens/message_dialog.h"
#include "screens/music_dialog.h"
#include "screens/next_day.h"
#include "screens/strategy_dialog.h"

namespace {

using screens_test::MapFixture;

class ChronicleTest : public MapFixture {
  protected:
    // A heroid of 0 makes an entry without a hero, which the dialog draws in its plain form.
    void Add(int heroid, const std::string& name, const std::string& text,
             const std::string& date) {
        Message m;
        m.heroid = heroid;
        m.name = name;
        m.data = text;
        m.date = date;
        store->AddMessage(m);
    }
    // Rows count from the newest entry, so the last message added is row 0. The result is null
    // when the dialog is not open.
    engine::GameObject* Row(int index) {
        auto* d = Panel<MessageDialogScript>("MessageDialog");
        return d ? d->Scroll->RowAt(index) : nullptr;
    }
    // Reads the part's own switch, not whether its parents are visible. Both helpers expect the
    // part to exist in the row.
    static bool Shown(engine::GameObject* row, const char* part) {
        return row->FindDeep(part)->ActiveSelf();
    }
    static std::string Of(engine::GameObject* row, const char* part) {
        return row->FindDeep(part)->GetComponent<engine::Text>()->GetText();
    }
};

TEST_F(ChronicleTest, NewestFirstWithTheTwoRowForms) {
    Hero guan = HeroNamed("关羽");
    Add(guan.id, "关羽", "愿效犬马之劳。", "180年2月");
    Add(0, "", "襄平洪水泛滥！", "180年3月");
    auto* d = Open<MessageDialogScript>("MessageDialog");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Count, 2);
    EXPECT_EQ(d->Scroll->Count(), 2);

    engine::GameObject* plain = Row(0);  // the newest
    ASSERT_NE(plain, nullptr);
    // The two forms share one row object, so each must switch off what the other uses:
    // ContextText2 stands in for ContextText, and exactly one of them is on.
    EXPECT_FALSE(Shown(plain, "Image"));
    EXPECT_FALSE(Shown(plain, "Name"));
    EXPECT_FALSE(Shown(plain, "ContextText"));
    EXPECT_TRUE(Shown(plain, "ContextText2"));
    EXPECT_EQ(Of(plain, "ContextText2"), "襄平洪水泛滥！");
    EXPECT_EQ(Of(plain, "DateText"), "180年3月");

    engine::GameObject* withHero = Row(1);
    ASSERT_NE(withHero, nullptr);
    EXPECT_TRUE(Shown(withHero, "Image"));
    EXPECT_TRUE(Shown(withHero, "ContextText"));
    EXPECT_FALSE(Shown(withHero, "ContextText2"));
    EXPECT_EQ(Of(withHero, "Name"), "关羽");
    EXPECT_EQ(Of(withHero, "ContextText"), "愿效犬马之劳。");
    EXPECT_EQ(d->OnHeightItem(1), 180);
}

// A row shows the hero's own portrait, which for a hero of the player's making is not the one
// numbered by his id; an entry whose hero is gone keeps the portrait of its number.
TEST_F(ChronicleTest, ARowShowsTheHerosOwnPortrait) {
    Hero made = HeroNamed("关羽");
    // Moves the portrait number away from the hero's id, so a row that looked the picture up by id
    // would show a different sprite.
    made.imgid = 12;
    store->UpdateHero(made);
    Add(made.id, "关羽", "愿效犬马之劳。", "180年2月");
    // No hero has this id, so the row has nothing but the entry's own number to go by.
    // PortraitIndex turns that number into a place in the sprite list. Added last, this entry is
    // row 0 and the made hero's is row 1.
    Add(9999, "无名", "去矣。", "180年3月");
    ASSERT_NE(Open<MessageDialogScript>("MessageDialog"), nullptr);
    auto portrait = [&](int row) {
        return Row(row)->FindDeep("HeadImage")->GetComponent<engine::Image>()->SpriteData();
    };
    const auto& sprites = HeroImageUtils::GetInstance().sprites;
    EXPECT_EQ(portrait(1), sprites[HeroImageUtils::PortraitIndex(12)]);
    EXPECT_EQ(portrait(0), sprites[HeroImageUtils::PortraitIndex(9999)]);
}

TEST_F(ChronicleTest, FilledAfterTheOpeningAndAgainOnTheRefreshEvent) {
    Add(0, "", "一", "180年1月");
    // Shown directly and not through Open, because the test needs to catch the dialog between its
    // appearance and its filling: no rows after two frames, one row 0.4 seconds later.
    UI().ShowPanel<MessageDialogScript>("MessageDialog", E_UI_Layer::Top);
    ui.RunFrames(2);
    auto* d = Panel<MessageDialogScript>("MessageDialog");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Scroll->Count(), 0) << "the content comes after the opening animation";
    ui.RunSeconds(0.4);
    EXPECT_EQ(d->Scroll->Count(), 1);
    // With the entry from before, the store now holds 121. The newest hundred run from 事119 in row
    // 0 down to 事20, so the first entry and 事0 to 事19 drop out.
    for (int i = 0; i < 120; ++i) Add(0, "", "事" + std::to_string(i), "181年1月");
    EventCenter::GetInstance().EventTrigger(events::CustomHeroDialogRefresh);
    EXPECT_EQ(d->Count, 100) << "the newest hundred";
    // Count changes as soon as the event is raised, but the rows are read after a frame has let
    // the list redraw.
    ui.RunFrames(1);
    EXPECT_EQ(Of(Row(0), "ContextText2"), "事119");
    ui.Click("Top/MessageDialog/Frame/CloseButton");
    ui.RunSeconds(0.5);
    EXPECT_FALSE(UI().IsRegistered("MessageDialog"));
    // The event centre outlives the dialog. A listener left behind would be called on a destroyed
    // object at the next refresh.
    EXPECT_EQ(EventCenter::GetInstance().ListenerCount(events::CustomHeroDialogRefresh), 0u);
}

TEST_F(ChronicleTest, AnEmptyChronicleSaysSoAndAFilledOneShowsOnlyItsRows) {
    const std::string line = "Top/MessageDialog/Frame/Scroll/EmptyText";
    ASSERT_NE(Open<MessageDialogScript>("MessageDialog"), nullptr);
    ASSERT_TRUE(ui.IsShown(line));
    EXPECT_EQ(ui.TextOf(line), Text("chronicleEmpty"));
    // Without this, a missing translation shown as an empty line would pass the comparison above.
    EXPECT_FALSE(Text("chronicleEmpty").empty());

    Add(0, "", "襄平洪水泛滥！", "180年3月");
    EventCenter::GetInstance().EventTrigger(events::CustomHeroDialogRefresh);
    ui.RunFrames(1);
    EXPECT_FALSE(ui.IsShown(line));
    EXPECT_EQ(Of(Row(0), "ContextText2"), "襄平洪水泛滥！");
}

class CityInfoTest : public MapFixture {};

TEST_F(CityInfoTest, ShowsTheEnemyCityLikeTheMapPanel) {
    // The city is chosen in the callback, which for a new panel runs before ShowMe, so the dialog
    // already knows its city when it first draws.
    auto* d = Open<CityInfoDialogScript>("CityInfoDialog", E_UI_Layer::Top,
                                         [](CityInfoDialogScript* c) { c->initData(3); });
    ASSERT_NE(d, nullptr);
    const std::string f = "Top/CityInfoDialog/Frame/";
    EXPECT_EQ(ui.TextOf(f + "TitleBg/TitleText"), "蓟");
    EXPECT_EQ(ui.TextOf(f + "CityFarming"), Text("str144") + " 400/1200")
        << "farming against its own limit";
    EXPECT_EQ(ui.TextOf(f + "CityBusiness"), Text("str143") + " 300/900");
    EXPECT_EQ(ui.TextOf(f + "CityStatus"), Text("str148")) << "the status by its name";
    EXPECT_EQ(ui.TextOf(f + "CityKing"), "君主 -曹操");

    struct Row {
        int city;
        const char* king;
    };
    for (Row r : {Row{4, "君主 -空城"}, Row{5, "君主 -空"}}) {
        // The dialog is already open, so no new showing will draw the other city; ShowCity is
        // called by hand. The two cities have no king to name, yet the words differ: 空城 for city 4
        // and 空 for city 5.
        d->initData(r.city);
        d->ShowCity();
        EXPECT_EQ(ui.TextOf(f + "CityKing"), r.king);
    }
}

class NextDayTest : public MapFixture {};

TEST_F(NextDayTest, RaisesTheEventWithoutAnActionAndHidesItself) {
    struct Counter {
        int n = 0;
        void Hit() { ++n; }
    } counter;
    // The listener is a pair of object and method, and the same pair must be given to remove it.
    EventCenter::GetInstance().AddEventListener(events::DayAnimCompleted, &counter, &Counter::Hit);
    UI().ShowPanel<NextDayScript>("NextDay", E_UI_Layer::Top,
                                  [](NextDayScript* d) { d->SetDay(7); });
    ui.RunFrames(2);
    EXPECT_EQ(ui.TextOf("Top/NextDay/Banner/DayText"), "第 7 天");
    ui.RunSeconds(1.0);
    // The banner has been up for about one second here and about two at the next check. The event
    // must fall between them, once, and the panel must be gone by then.
    EXPECT_EQ(counter.n, 0);
    ui.RunSeconds(1.0);
    EXPECT_EQ(counter.n, 1);
    EXPECT_FALSE(UI().IsRegistered("NextDay"));

    int actions = 0;
    // The banner hid itself, so this show builds a new panel and the callback sets title and
    // action before it appears.
    UI().ShowPanel<NextDayScript>("NextDay", E_UI_Layer::Top, [&](NextDayScript* d) {
        d->SetTitle(Text("str211"));
        d->SetAction([&] { ++actions; });
    });
    ui.RunFrames(2);
    EXPECT_EQ(ui.TextOf("Top/NextDay/Banner/DayText"), Text("str211"));
    ui.RunSeconds(2.0);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(counter.n, 1) << "an action replaces the event";
    EXPECT_FALSE(UI().IsRegistered("NextDay"));
    // counter lives on this test's stack while the event centre is shared, so leaving the listener
    // in place would keep a pointer to a dead object for later tests.
    EventCenter::GetInstance().RemoveEventListener(events::DayAnimCompleted, &counter,
                                                   &Counter::Hit);
}

// The pair is the language number and the file suffix it must lead to. Numbers 0 and 2 both lead
// to the "hk" guide.
class StrategyTest : public MapFixture,
                     public ::testing::WithParamInterface<std::pair<int, const char*>> {
  protected:
    StrategyTest() : MapFixture(panels_test::WithLanguage(GetParam().first)) {}
};

TEST_P(StrategyTest, ShowsTheGuideOfTheLanguageDecodedAndScrollable) {
    EXPECT_EQ(StrategyDialogScript::ResourceFor(GetParam().first),
              std::string("Language/strategy_") + GetParam().second);
    auto* d = Open<StrategyDialogScript>("StrategyDialog");
    ASSERT_NE(d, nullptr);
    std::string shown;
    // Each paragraph gets a newline here, so the expected text is trimmed of trailing newlines and
    // given exactly one. For example a guide "a\nb\n\n" becomes "a\nb\n", which paragraphs "a" and
    // "b" also give. Blank lines inside the text are not trimmed and must match.
    for (engine::Text* t : d->Paragraphs()) shown += t->GetText() + "\n";
    std::string expected = LocalizationManager::Unescape(
        *ResMgr::GetInstance().LoadText(StrategyDialogScript::ResourceFor(GetParam().first)));
    while (!expected.empty() && expected.back() == '\n') expected.pop_back();
    EXPECT_EQ(shown, expected + "\n");
    EXPECT_GT(d->Paragraphs().size(), 20u);
    EXPECT_FALSE(d->button->ActiveSelf());
    // Only headings are in the heading style, whatever the first paragraph is.
    int headings = 0, body = 0;
    // Comparing for equality checks both directions: a heading must have the style and a body line
    // must lack it. The counts after the loop make sure that both kinds were really met.
    for (engine::Text* t : d->Paragraphs()) {
        bool heading = StrategyDialogScript::IsHeading(t->GetText());
        (heading ? headings : body) += 1;
        EXPECT_EQ(t->bold, heading) << t->GetText();
        EXPECT_EQ(t->color == d->headingColor, heading) << t->GetText();
    }
    EXPECT_GT(headings, 3);
    EXPECT_GT(body, headings);

    auto& scroll = ui.Get<engine::ScrollView>("Top/StrategyDialog/Frame/Scroll");
    ui.Engine().UpdateLayout();
    // Guarantees room to scroll, so that the drag below is not stopped early by the end of the
    // text.
    EXPECT_GT(scroll.ContentSize().y, 3 * scroll.ViewportSize().y);
    engine::Vec2 c = ui.Get("Top/StrategyDialog/Frame/Scroll").CanvasCenter();
    // Dragging towards smaller y brings later text into view, so the offset grows. The limit of
    // 100 is well under the 600 dragged and leaves room for how the scroll view starts and damps a
    // drag.
    ui.Drag(c, {c.x, c.y - 600}, 6);
    EXPECT_GT(scroll.ScrollOffset().y, 100);
}

INSTANTIATE_TEST_SUITE_P(Languages, StrategyTest,
                         ::testing::Values(std::pair{0, "hk"}, std::pair{1, "zh"},
                                           std::pair{2, "hk"}, std::pair{3, "jp"}));

TEST(StrategyText, EscapesAreDecodedAndHeadingsFound) {
    // The doubled backslashes put a real backslash and letter into the string, as the language
    // files hold them; Unescape turns them into the newline, the tab and the character 三.
    EXPECT_EQ(LocalizationManager::Unescape("一\\n二\\t\\u4e09"), "一\n二\t三");
    for (const char* heading : {"【攻略指南】", "一、胜负", "十二、计略", "十四、心得"})
        EXPECT_TRUE(StrategyDialogScript::IsHeading(heading)) << heading;
    // Near misses: a numeral without 、 after it, a digit with another mark, an empty line, and a 、
    // that ends the line without a numeral before it. A heading needs the numeral and the 、
    // together at its start, or the 【】 brackets.
    for (const char* line : {"一个月的流程", "1．我军出征", "", "占领地图上全部三十九座城池、"})
        EXPECT_FALSE(StrategyDialogScript::IsHeading(line)) << line;
}

class MusicDialogTest : public MapFixture {};

TEST_F(MusicDialogTest, TogglesShowAndStoreTheTwoSwitches) {
    // Stored before the dialog opens, as the switches are set from the preferences on showing. The
    // key's spelling has to match the one the dialog uses.
    engine::Preferences::Instance().SetInt("Effict", 0);
    auto* d = Open<MusicDialogScript>("MusicDialog");
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->effectToggle->IsOn());
    EXPECT_TRUE(d->bgToggle->IsOn()) << "a missing key counts as on";
    // Setting a toggle to its stored state could itself fire the change handler and write the key;
    // its absence shows that this does not happen.
    EXPECT_FALSE(engine::Preferences::Instance().HasKey("MusicBg"))
        << "showing the switches stores nothing";

    ui.Click("Top/MusicDialog/Frame/EffectToggle");
    // The default of -1 tells a key that was not written apart from a stored 0 or 1.
    EXPECT_EQ(engine::Preferences::Instance().GetInt("Effict", -1), 1);
    ui.Click("Top/MusicDialog/Frame/BgToggle");
    EXPECT_EQ(engine::Preferences::Instance().GetInt("MusicBg", -1), 0);
    EXPECT_FALSE(MusicMgr::GetInstance().MusicBg());
    ui.Click("Top/MusicDialog/Frame/CloseButton");
    ui.RunSeconds(0.5);
    EXPECT_FALSE(UI().IsRegistered("MusicDialog"));
}

TEST_F(MusicDialogTest, LargerTextSwitchesEveryLabelAndIsRemembered) {
    auto* d = Open<MusicDialogScript>("MusicDialog");
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->largeTextToggle->IsOn()) << "off unless chosen";
    auto& label = ui.Get<engine::Text>("Top/MusicDialog/Frame/LargeTextLabel");
    // Taken as a plain number before the switch is touched, so it stays the unscaled size for all
    // the comparisons below.
    const float normal = label.Describe().fontSize;

    ui.Click("Top/MusicDialog/Frame/LargeTextToggle");
    EXPECT_EQ(engine::Preferences::Instance().GetInt("LargeText", -1), 1);
    EXPECT_FLOAT_EQ(ui.Engine().TextScale(), kLargerTextScale);
    // The label belongs to the dialog that is already open, so the new scale has to reach existing
    // texts without reopening anything.
    engine::TextDraw larger = label.Describe();
    EXPECT_FLOAT_EQ(larger.fontSize, normal * kLargerTextScale);
    EXPECT_TRUE(larger.bestFit) << "it grows as far as its box allows";
    EXPECT_FLOAT_EQ(larger.minSize, normal) << "and never below its own size";
    EXPECT_TRUE(LargerTextOn());

    ui.Click("Top/MusicDialog/Frame/CloseButton");
    ui.RunSeconds(0.5);
    // Closing destroyed the earlier dialog, so the panel pointer is fetched again, and further
    // down the label is looked up afresh: the old reference points into the destroyed one.
    d = Open<MusicDialogScript>("MusicDialog");
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->largeTextToggle->IsOn()) << "shown as stored";
    ui.Click("Top/MusicDialog/Frame/LargeTextToggle");
    EXPECT_FLOAT_EQ(ui.Engine().TextScale(), 1);
    EXPECT_EQ(ui.Get<engine::Text>("Top/MusicDialog/Frame/LargeTextLabel").Describe().fontSize,
              normal);
    // Switching off stores 0 and does not delete the key. The engine's scale has gone back to 1
    // with it.
    EXPECT_EQ(engine::Preferences::Instance().GetInt("LargeText", -1), 0);
}

}  // namespace
