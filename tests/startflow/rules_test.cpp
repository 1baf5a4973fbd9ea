// The start flow's and the custom heroes' rules without a screen.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "data/data_service.h"
#include "db/table.h"
#include "framework/localization_manager.h"
#include "host/desktop_host.h"
#include "screens/custom_heroes/custom_hero_rules.h"
#include "screens/start/characters.h"
#include "screens/start/start_rules.h"
#include "support/scripted_rng.h"
#include "support/test_db.h"

namespace {

using namespace start_rules;

// 400 / 40 is exactly 10, while 401 / 40 = 10.025 already gives 11 and 441 / 40 = 11.025 gives 12.
// Rounding up also keeps a density of 1 from giving a threshold of 0.
TEST(StartScreenSettings, DragThresholdIsTheDensityOverFortyRoundedUp) {
    struct Case {
        float dpi;
        int pixels;
    } cases[] = {{400, 10}, {401, 11}, {160, 4}, {441, 12}, {1, 1}};
    for (const Case& c : cases) EXPECT_EQ(DragThresholdFor(c.dpi), c.pixels) << c.dpi;
}

// One line end leads and one follows each character, so an empty name still gives the leading one.
// The split goes by character: each of these takes three bytes in UTF-8.
TEST(RulerChoice, NamesAreWrittenTopToBottom) {
    EXPECT_EQ(VerticalName("曹孟德"), "\n曹\n孟\n德\n");
    EXPECT_EQ(VerticalName("刘备"), "\n刘\n备\n");
    EXPECT_EQ(VerticalName(""), "\n");
}

// Ruler, country, name and portrait come from the hero and the level from the argument, while the
// row id and the starting date, 180/1, are fixed.
TEST(RulerChoice, TheNewCampaignRowTakesTheRulerAndTheLevel) {
    Hero ruler = testing_support::MakeHero("孙坚", 3, 12);
    ruler.id = 3;
    ruler.imgid = 17;
    King k = NewCampaignKing(ruler, 2);
    EXPECT_EQ(k.id, 1);
    EXPECT_EQ(k.kingid, 3);
    EXPECT_EQ(k.country, 3);
    EXPECT_EQ(k.year, 180);
    EXPECT_EQ(k.month, 1);
    EXPECT_EQ(k.model, 2);
    EXPECT_EQ(k.kingname, "孙坚");
    EXPECT_EQ(k.imgid, 17);
    EXPECT_EQ(k.action + k.over, 0);
    // The new row names no snapshot file.
    EXPECT_FALSE(k.path);
}

TEST(RulerChoice, TheSummarySumsTheRulersCities) {
    // Only the labels the summary needs are given, so the expected lines do not depend on the
    // shipped texts.
    LocalizationManager::UseText(
        1, "str129=君主\nstr130=城池\nstr131=金钱\nstr132=武将\nstr133=人口\nstr134=兵力\n");
    auto store = testing_support::MemoryStore();
    City a = testing_support::MakeCity("A", 2);
    a.money = 100;
    a.population = 1000;
    a.soldiers = 50;
    City b = testing_support::MakeCity("B", 1);
    City c = testing_support::MakeCity("C", 2);
    c.money = 23;
    c.population = 5;
    c.soldiers = 7;
    // Goes through pointers so that Insert works on a, b and c themselves; their ids are compared
    // below.
    for (City* city : {&a, &b, &c}) db::Insert(store->Db(), *city);
    Hero ruler = testing_support::MakeHero("袁绍", 2, 1);
    ruler.leader = 1;
    // Country 2 has three heroes, but the captive is not counted, so ruler and officer make 2. The
    // fourth hero is of country 1.
    Hero officer = testing_support::MakeHero("颜良", 2, 3);
    Hero captive = testing_support::MakeHero("被俘", 2, 3);
    captive.capture = 1;
    Hero other = testing_support::MakeHero("他人", 1, 2);
    for (Hero* h : {&ruler, &officer, &captive, &other}) db::Insert(store->Db(), *h);
    RulerSummary s = SummaryOf(*store, ruler);
    EXPECT_EQ(s.kingName, "君主  袁绍");
    EXPECT_EQ(s.cityNum, "城池  2");
    // Cities A and C belong to country 2: 100 + 23 = 123 money, 1000 + 5 = 1005 people and 50 + 7
    // = 57 soldiers. City B is left out of the sums and of the id list.
    EXPECT_EQ(s.moneyAll, "金钱  123");
    EXPECT_EQ(s.heroNum, "武将  2");
    EXPECT_EQ(s.populationAll, "人口  1005");
    EXPECT_EQ(s.socialAll, "兵力  57");
    EXPECT_EQ(s.cityIds, (std::vector<int>{a.id, c.id}));
}

TEST(SlotList, CaptionShowsRulerLevelAndDate) {
    LocalizationManager::UseText(
        1,
        "str129=君主\nstr241=【简单】\nstr242=【普通】\nstr243=【困难】\nslotTime=时间：\n"
        "labelled={0}：{1}\nyearMonth={0}年{1}月\n");
    King k;
    k.kingname = "刘备";
    k.year = 185;
    k.month = 11;
    k.model = 3;
    EXPECT_EQ(SlotCaption(k), "君主：刘备【困难】\n时间：185年11月");
    // Level 3 took its name from str243. A level without a name, such as 7, leaves that part out
    // and the rest of the caption stands.
    k.model = 7;
    EXPECT_EQ(SlotCaption(k), "君主：刘备\n时间：185年11月");
}

// The game's own short texts come in each language: the Simplified ones exactly as they always
// were, the others in their own words, and in Traditional Chinese and Japanese a dialog carries
// the name of the button that opens it.
TEST(FixedTexts, EachLanguageHasItsOwn) {
    // Reads a whole language file of the test assets by its variant: zh, hk or jp.
    auto load = [](const char* variant) {
        std::ifstream in(std::string(TAVROSK_TEST_ASSETS) + "/Language/chinese_" + variant + ".txt",
                         std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    // These are compared word for word, so changing one of them in the Simplified file means
    // changing it here too.
    const std::pair<const char*, const char*> simplified[] = {
        {"attackedBy", "遭到"},   {"chiefPrefix", "太守-"}, {"slotTime", "时间："},
        {"slotSave", "存档"},     {"slotLoad", "读档"},     {"quitConfirm", "确定退出游戏吗？"},
        {"ageTitle", "适龄提示"},
    };
    LocalizationManager::UseText(1, load("zh"));
    for (const auto& [key, text] : simplified)
        EXPECT_EQ(LocalizationManager::GetInstance().Text(key), text) << key;
    EXPECT_EQ(
        AgeNoticeText(),
        "1. 本游戏适合12岁以上的玩家；未成年人请在家长的陪同和指导下游戏，合理安排游戏时间。\n"
        "2. 本游戏没有任何付费内容，游戏中不会向玩家收取任何费用。");

    for (auto [code, variant] : {std::pair{0, "hk"}, std::pair{3, "jp"}}) {
        SCOPED_TRACE(variant);
        LocalizationManager::UseText(code, load(variant));
        const auto& texts = LocalizationManager::GetInstance();
        // Words whose Traditional and Japanese forms differ from the Simplified ones.
        for (const char* key : {"slotTime", "slotSave", "slotLoad", "quitConfirm", "ageTitle"})
            EXPECT_NE(texts.Text(key), LocalizationManager::Parse(load("zh")).at(key)) << key;
        // str208 is the label of the button that opens the notice.
        EXPECT_EQ(AgeNoticeTitle(), texts.Text("str208"));
        King k;
        k.kingname = "X";
        k.year = 185;
        k.month = 1;
        // The Simplified word for time must not turn up in the other languages' captions.
        EXPECT_EQ(SlotCaption(k).find("时间"), std::string::npos);
    }
    // Japanese is still in use from the loop's last round, so this also shows that the title
    // follows the code passed in: 0 gives the Traditional text.
    EXPECT_EQ(DesktopHost::PrivacyTitle(0), LocalizationManager::Parse(load("hk")).at("str206"));
}

// Code 1 gives zh, 3 gives jp, and both 0 and 2 give hk.
TEST(LongTexts, PathsByLanguageAndTheEnding) {
    EXPECT_EQ(LongTextPath("introduct1", 1), "Language/introduct1_zh");
    EXPECT_EQ(LongTextPath("introduct2", 3), "Language/introduct2_jp");
    EXPECT_EQ(LongTextPath("gameover", 0), "Language/gameover_hk");
    EXPECT_EQ(LongTextPath("gameover", 2), "Language/gameover_hk");
    std::string text = EndingText(190, "张三", "终于扫平群雄");
    // rfind from position 0 returns 0 only if the text begins with the year and the name.
    EXPECT_EQ(text.rfind("公元190年，张三", 0), 0u);
    EXPECT_EQ(text, "公元190年，张三终于扫平群雄");
}

// "曹a操" is 3 + 1 + 3 = 7 bytes but counts as 3. Asking for more characters than there are returns
// the whole text, and dropping the last from an empty one leaves it empty.
TEST(Characters, CountsCodePointsNotBytes) {
    EXPECT_EQ(characters::Count("曹a操"), 3u);
    EXPECT_EQ(characters::First("曹a操", 2), "曹a");
    EXPECT_EQ(characters::First("曹", 5), "曹");
    EXPECT_EQ(characters::DropLast("曹操"), "曹");
    EXPECT_EQ(characters::DropLast(""), "");
    // A broken sequence is kept byte by byte, never read past its end.
    std::string broken = "a\xE6\x9B";
    // 0xE6 announces three bytes but only two are there, so the pieces are "a", 0xE6 and 0x9B.
    // Joined again they give the same bytes.
    EXPECT_EQ(characters::Split(broken).size(), 3u);
    EXPECT_EQ(characters::First(broken, 3), broken);
}

TEST(KeyBoard, SixPagesOfFortyFiveCharactersInTheLanguagesOwnForms) {
    struct Case {
        int code;
        const char* first;  // of page 0
        const char* fan;    // the surname on page 2, key 5
    };
    for (const Case& c : {Case{1, "刘", "范"}, Case{0, "劉", "范"}, Case{3, "劉", "范"}}) {
        SCOPED_TRACE(c.code);
        testing_support::UseShippedTexts(c.code);
        // Declared outside the page loop, so a repeat is found across pages too: 6 pages of 45
        // keys must give 270 different characters.
        std::set<std::string> all;  // no key twice, on one page or across pages
        for (int p = 0; p < custom_heroes::kPageCount; ++p) {
            auto keys = custom_heroes::PageCharacters(p);
            ASSERT_EQ(keys.size(), 45u) << p;
            for (const auto& k : keys) {
                EXPECT_EQ(characters::Count(k), 1u) << p << " " << k;
                // insert reports false in `second` when the character is already in the set.
                EXPECT_TRUE(all.insert(k).second) << "page " << p << " repeats " << k;
            }
        }
        EXPECT_EQ(custom_heroes::PageCharacters(0).front(), c.first);
        // Indexes start at 0, so [4] is the fifth key.
        EXPECT_EQ(custom_heroes::PageCharacters(2)[4], c.fan);
        EXPECT_EQ(custom_heroes::PageCharacters(5).back(), "哈");
        // Page numbers outside 0 to 5, on either side, fall back to the first page.
        EXPECT_EQ(custom_heroes::PageCharacters(9), custom_heroes::PageCharacters(0));
        EXPECT_EQ(custom_heroes::PageCharacters(-1), custom_heroes::PageCharacters(0));
    }
    // Japanese keys in Japanese forms, Traditional ones in Traditional forms.
    testing_support::UseShippedTexts(3);
    // The same key of the same page is compared in all three languages, so a page has to keep its
    // order from one language to the next.
    EXPECT_EQ(custom_heroes::PageCharacters(4)[2], "戦");
    testing_support::UseShippedTexts(0);
    EXPECT_EQ(custom_heroes::PageCharacters(4)[2], "戰");
    EXPECT_EQ(custom_heroes::PageCharacters(3)[5], "壯");
    testing_support::UseShippedTexts(1);
    EXPECT_EQ(custom_heroes::PageCharacters(4)[2], "战");
    EXPECT_EQ(custom_heroes::PageCharacters(3)[5], "壮");  // Simplified on every page
}

TEST(KeyBoard, SixSwitchesReturnToTheFirstPage) {
    int point = 0;
    std::vector<int> seen;
    // Each result is fed into the next call, so this follows the cycle 0, 1, 2, 3, 4, 5 and back
    // to 0.
    for (int i = 0; i < 6; ++i) seen.push_back(point = custom_heroes::NextPage(point));
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 0}));
}

TEST(KeyBoard, NamesStopAtFiveCharacters) {
    std::string name;
    // Six keys are typed; the sixth finds five characters already there and leaves the name
    // unchanged.
    for (const char* key : {"诸", "葛", "孔", "明", "亮", "飞"})
        name = custom_heroes::TypeKey(name, key);
    EXPECT_EQ(name, "诸葛孔明亮");
    name = custom_heroes::BackSpace(name);
    EXPECT_EQ(name, "诸葛孔明");
    EXPECT_EQ(custom_heroes::BackSpace(""), "");
}

TEST(CustomHeroes, PortraitsRunFromOneTo295) {
    // The draws are scripted as 0 and 294, and the portrait is the draw plus one, so these are the
    // two ends, 1 and 295.
    ScriptedRng rng({0, 294});
    EXPECT_EQ(custom_heroes::RandomPortrait(rng), 1);
    EXPECT_EQ(custom_heroes::RandomPortrait(rng), 295);
}

TEST(CustomHeroes, TogglesSetTheArmAndTheRulerChoice) {
    custom_heroes::Draft d;
    EXPECT_TRUE(custom_heroes::ApplyToggle(d, "Toggle4"));
    EXPECT_EQ(d.arm, 4);
    EXPECT_TRUE(custom_heroes::ApplyToggle(d, "LeaderToggle2"));
    // The leader toggles are numbered from 1 and the stored choice from 0, so LeaderToggle2 stores
    // 1 and LeaderToggle1 stores 0.
    EXPECT_EQ(d.leader, 1);
    EXPECT_TRUE(custom_heroes::ApplyToggle(d, "LeaderToggle1"));
    EXPECT_EQ(d.leader, 0);
    // An unknown toggle is answered with false and leaves the arm at 4.
    EXPECT_FALSE(custom_heroes::ApplyToggle(d, "Toggle7"));
    EXPECT_EQ(d.arm, 4);
    // Both results equal ten times the sum of the two values plus 100: 200 * 10 + 100 = 2100 and
    // 20 * 10 + 100 = 300.
    EXPECT_EQ(custom_heroes::SoldierLimit(100, 100), 2100);
    EXPECT_EQ(custom_heroes::SoldierLimit(10, 10), 300);
    EXPECT_EQ(custom_heroes::ArmKey(6), "str33");
    EXPECT_EQ(custom_heroes::ArmKey(0), "");
}

TEST(CustomHeroes, ThirteenRulersAtMostFollowersWithoutLimit) {
    auto store = testing_support::MemoryStore();
    ScriptedRng rng;
    // With no script, every draw gives 4, which comes back as the stored `charcter` below.
    rng.SetFallback(4);
    custom_heroes::Draft ruler;
    ruler.heroName = "君";
    ruler.leader = 1;
    // ASSERT, because the refusal below means something only if all thirteen went in. The same
    // draft serves each time, so equal names are accepted.
    for (int i = 0; i < 13; ++i) ASSERT_TRUE(custom_heroes::AddHero(*store, ruler, rng).done) << i;

    // Added while the rulers are at their limit, which shows that the limit does not count against
    // followers.
    custom_heroes::Draft follower;
    follower.heroName = "从";
    follower.strength = 57;
    follower.soloer = 300;
    follower.imageId = 295;
    custom_heroes::AddOutcome f = custom_heroes::AddHero(*store, follower, rng);
    EXPECT_TRUE(f.done);
    EXPECT_EQ(f.toastKey, "str227");

    // The fourteenth ruler is refused with a message of its own, and the count of rulers stays at
    // 13.
    custom_heroes::AddOutcome r = custom_heroes::AddHero(*store, ruler, rng);
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.toastKey, "str248");
    EXPECT_EQ(store->GetCustomLeader().size(), 13u);
    // Must hold before front() is called on the same list below. The argument 0 asks for those who
    // are no rulers.
    ASSERT_EQ(store->GetCustomHero(0).size(), 1u);

    // The draft's `soloer` is stored as `soldiers` and its `imageId` as `imgid`. Level and action
    // start at 1, and the fields summed at the end start at 0.
    HeroCustom stored = store->GetCustomHero(0).front();
    EXPECT_EQ(stored.name, "从");
    EXPECT_EQ(stored.strength, 57);
    EXPECT_EQ(stored.soldiers, 300);
    EXPECT_EQ(stored.imgid, 295);
    EXPECT_EQ(stored.lv, 1);
    EXPECT_EQ(stored.action, 1);
    EXPECT_EQ(stored.charcter, 4);
    EXPECT_EQ(stored.country + stored.city + stored.exp + stored.capture, 0);

    custom_heroes::Draft nameless;
    EXPECT_EQ(custom_heroes::AddHero(*store, nameless, rng).toastKey, "str229");
    // 13 rulers and 1 follower: neither the fourteenth ruler nor the nameless hero left a row
    // behind.
    EXPECT_EQ(store->GetCustomHero().size(), 14u);
}

}  // namespace
