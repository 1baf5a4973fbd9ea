// The hero register: who is listed, what the player may read of each, and the four orders.
#include "commands/rules/hero_register.h"

#include <map>

#include "command_fixture.h"
#include "db/table.h"

using namespace commands;

namespace {

class RegisterTest : public CommandTest {
  public:
    void SetUp() override {
        CommandTest::SetUp();
        Equip sword;
        sword.name = "双股剑";
        sword.type = 2;
        db::Insert(store->Db(), sword);
        Add("刘备", kPlayer, xiangping, 70, 80, 3000, 8, [&](Hero& h) {
            h.leader = 1;
            h.equip2 = sword.id;
        });
        Add("关羽", kPlayer, beiping, 97, 75, 5000, 9);
        Add("简雍", kPlayer, xiangping, 30, 85, 500, 3);
        Add("孙坚", 3, julu, 80, 70, 2500, 7, [](Hero& h) { h.leader = 1; });
        Add("曹操", 2, ji, 72, 96, 6000, 12, [](Hero& h) { h.leader = 1; });
        // Stronger than anyone: his strength must not lift him in the strength order.
        Add("吕布", 2, ji, 100, 30, 4000, 10);
        Add("黄盖", 3, julu, 60, 50, 2000, 4);
        Add("无主", 4, nanpi, 50, 50, 1000, 1);    // a kingdom whose ruler is gone
        Add("徐庶", 0, beiping, 40, 95, 1000, 4);  // a wanderer in the player's city
        // Not to be listed: prisoners either way, and wanderers out of the player's sight.
        Add("夏侯惇", 2, beiping, 90, 50, 1000, 8, [](Hero& h) { h.capture = 1; });
        Add("张飞", kPlayer, ji, 95, 30, 1000, 8, [](Hero& h) { h.capture = 1; });
        Add("诸葛亮", 0, 0, 40, 100, 0, 1);
        Add("赵云", 0, ji, 96, 70, 0, 1);
        King k = *store->GetKing();
        k.kingid = ids["刘备"];
        store->UpdateKing(k);
    }

    void Add(const std::string& name, int country, int city, int strength, int wit, int soldiers,
             int lv, const std::function<void(Hero&)>& tweak = {}) {
        ids[name] = AddHero(name, country, city, strength, [&](Hero& h) {
            h.wit = wit;
            h.soldiers = soldiers;
            h.lv = lv;
            h.loyal = 90;
            h.exp = 12;
            h.ap = 64;
            if (tweak) tweak(h);
        });
    }

    static std::vector<std::string> Names(const std::vector<RegisterRow>& rows) {
        std::vector<std::string> names;
        for (const RegisterRow& r : rows) names.push_back(r.name);
        return names;
    }

    std::map<std::string, int> ids;
};

TEST_F(RegisterTest, ListsWhatThePlayerCanKnowAndHidesTheRest) {
    std::vector<RegisterRow> rows = HeroRegister(*store);
    // His own (ruler first, then by strength), the other kingdoms by their rulers' order, each by
    // id, then the wanderers in his cities; no prisoner, no wanderer out of his sight.
    EXPECT_EQ(Names(rows), (std::vector<std::string>{"刘备", "关羽", "简雍", "孙坚", "黄盖", "曹操",
                                                     "吕布", "无主", "徐庶"}));
    std::map<std::string, RegisterRow> by;
    for (const RegisterRow& r : rows) by[r.name] = r;

    const RegisterRow& liu = by["刘备"];
    EXPECT_EQ(liu.group, RegisterGroup::Own);
    EXPECT_TRUE(liu.leader);
    EXPECT_EQ(liu.city, "襄平");
    EXPECT_EQ((std::vector<std::optional<int>>{liu.strength, liu.wit, liu.loyal, liu.ap, liu.exp}),
              (std::vector<std::optional<int>>{70, 80, 90, 64, 12}));
    EXPECT_EQ(liu.equip1, "");
    EXPECT_EQ(liu.equip2, "双股剑");
    EXPECT_EQ(liu.soldiers, 3000);

    const RegisterRow& lu = by["吕布"];
    EXPECT_EQ(lu.group, RegisterGroup::OtherKingdom);
    EXPECT_EQ(lu.ruler, "曹操");
    EXPECT_EQ(lu.city, "蓟");
    EXPECT_EQ((std::vector<int>{lu.lv, lu.soldiers, lu.arm}), (std::vector<int>{10, 4000, 1}));
    EXPECT_EQ(by["无主"].ruler, "");
    EXPECT_EQ(by["徐庶"].group, RegisterGroup::Wanderer);
    EXPECT_EQ(by["徐庶"].city, "北平");

    for (const RegisterRow& r : rows) {
        if (r.group == RegisterGroup::Own) continue;
        SCOPED_TRACE(r.name);
        EXPECT_FALSE(r.strength || r.wit || r.loyal || r.ap || r.exp);
        EXPECT_FALSE(r.equip1 || r.equip2);
    }
}

TEST_F(RegisterTest, SortsByEachKeyHighestFirstWithHiddenFiguresLast) {
    struct Case {
        RegisterSort key;
        std::vector<std::string> order;
    };
    const std::vector<Case> cases = {
        {RegisterSort::Strength,
         {"关羽", "刘备", "简雍", "孙坚", "黄盖", "曹操", "吕布", "无主", "徐庶"}},
        {RegisterSort::Wit,
         {"简雍", "刘备", "关羽", "孙坚", "黄盖", "曹操", "吕布", "无主", "徐庶"}},
        {RegisterSort::Soldiers,
         {"曹操", "关羽", "吕布", "刘备", "孙坚", "黄盖", "无主", "徐庶", "简雍"}},
        {RegisterSort::Level,
         {"曹操", "吕布", "关羽", "刘备", "孙坚", "黄盖", "徐庶", "简雍", "无主"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        // The same order from the first order and after any other sort.
        for (const Case& before : cases) {
            std::vector<RegisterRow> rows = HeroRegister(*store);
            SortRegister(rows, before.key);
            SortRegister(rows, c.key);
            EXPECT_EQ(Names(rows), c.order) << "after sorting by " << static_cast<int>(before.key);
        }
    }
}

TEST_F(RegisterTest, EmptyWithoutACampaign) {
    store->DeleteKing(*store->GetKing());
    EXPECT_TRUE(HeroRegister(*store).empty());
}

}  // namespace
