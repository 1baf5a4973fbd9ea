// From the map screen to a carried-out order, as a player does it: a group button opens its
// menu, an item opens the hero list, a tap on a hero runs the order; by object names through
// real hit testing.

#include <gtest/gtest.h>

#include "campaign/task_mgr.h"
#include "commands/commands_fixture.h"
#include "commands/menu_dialog.h"
#include "commands/show_command_result.h"

namespace {

using commands_test::CommandsFixture;

class MenuFlowTest : public CommandsFixture {
  protected:
    MenuFlowTest() {
        SetStrength("刘备", 80);
        SetStrength("关羽", 95);
    }
    MenuDialogScript* OpenGroup(const std::string& button) {
        ui.Click("Mid/GamePanel/" + button);
        ui.RunFrames(3);
        ui.RunSeconds(0.4);
        return Panel<MenuDialogScript>("MenuDialog");
    }
    std::vector<std::string> ItemNames() {
        std::vector<std::string> names;
        for (engine::GameObject* item : ui.Get("Top/MenuDialog/Frame/Content").Children())
            names.push_back(item->Name());
        return names;
    }
    void CloseAll() {
        for (const char* p : {"ActionDialog", "MenuDialog", "ActionDetialDialog"})
            UI().HidePanel(p);
        ui.RunFrames(1);
        ClearToasts();
    }
    void Rested() {
        for (Hero h : store->GetCityHero(1)) {
            h.action = 1;
            h.ap = 100;
            store->UpdateHero(h);
        }
    }
};

TEST_F(MenuFlowTest, EachGroupButtonOpensItsItemsInOrder) {
    OpenMap();
    struct Group {
        const char* button;
        const char* title;
        std::vector<std::string> items;
    } groups[] = {
        {"neizheng", "str135", {"开垦", "招商", "出巡", "治理", "搜索", "交易"}},
        {"junying", "str136", {"征兵", "分配", "出征", "掠夺", "装备", "卸载"}},
        {"waijiao", "str137", {"离间", "招揽", "策反", "劝降", "求援", "侦察"}},
        {"renshi", "str138", {"招降", "流放", "处斩", "运输", "移动", "宴请"}},
    };
    for (const Group& g : groups) {
        SCOPED_TRACE(g.button);
        MenuDialogScript* menu = OpenGroup(g.button);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->cityId, 1);
        EXPECT_EQ(ui.TextOf("Top/MenuDialog/Frame/TitleBg/TitleText"), Text(g.title));
        EXPECT_EQ(ItemNames(), g.items);
        for (const std::string& item : g.items)
            EXPECT_EQ(ui.TextOf("Top/MenuDialog/Frame/Content/" + item),
                      Text(MenuDialogScript::LabelKey(item)));
        ui.Click("Top/MenuDialog/Frame/CloseButton");
        ui.RunSeconds(0.5);
        EXPECT_FALSE(UI().IsRegistered("MenuDialog"));
    }
}

TEST_F(MenuFlowTest, EachInteriorItemCarriesOutItsOrderForTheTappedHero) {
    OpenMap();
    struct Item {
        const char* name;
        int code;
        std::function<void(const City& before, const City& after, const Hero& guan)> check;
    } items[] = {
        {"开垦", 0,
         [](const City& b, const City& a, const Hero&) {
             EXPECT_GT(a.farming, b.farming);
             EXPECT_EQ(a.money, b.money - 50);
         }},
        {"招商", 1,
         [](const City& b, const City& a, const Hero&) {
             EXPECT_GT(a.business, b.business);
             EXPECT_EQ(a.money, b.money - 50);
         }},
        {"出巡", 2,
         [](const City& b, const City& a, const Hero&) {
             EXPECT_GT(a.loyal, b.loyal);
             EXPECT_EQ(a.population, b.population + 100);
         }},
        {"治理", 3,
         [](const City& b, const City& a, const Hero&) {
             EXPECT_GT(a.safeguard, b.safeguard);
             EXPECT_EQ(a.money, b.money - 50);
         }},
        {"搜索", 4,
         [this](const City& b, const City& a, const Hero& guan) {
             EXPECT_EQ(a.money, b.money);
             auto tasks = store->GetActionTasks(TaskType::kSearch);
             ASSERT_EQ(tasks.size(), 1u);
             EXPECT_EQ(TaskMgr::DataFromText(tasks[0].data.value_or("")).heroId, guan.id);
         }},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.name);
        Rested();
        OpenGroup("neizheng");
        ui.Click(std::string("Top/MenuDialog/Frame/Content/") + item.name);
        WaitForRows();
        auto* dialog = Panel<ActionDialogScript>("ActionDialog");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->ActionType, item.code);
        ASSERT_EQ(Rows(dialog), (std::vector<std::string>{"关羽", "刘备"}));
        City before = *store->GetCityDetial(1);
        TapRow(dialog, 0);
        ui.RunFrames(2);
        Hero guan = HeroNamed("关羽");
        EXPECT_EQ(guan.action, 0);
        EXPECT_EQ(guan.ap, 92);
        item.check(before, *store->GetCityDetial(1), guan);
        EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"刘备"}));
        EXPECT_EQ(ui.TextOf("Top/ActionDetialDialog/Frame/Name"), "关羽：") << "the tip";
        // The map shows the change at once.
        EXPECT_EQ(Label("CityMoney"),
                  Text("str131") + " " + std::to_string(store->GetCityDetial(1)->money));
        CloseAll();
    }
}

TEST_F(MenuFlowTest, ACityWithNobodyLeftToActRefusesEveryItem) {
    OpenMap();
    for (Hero h : store->GetCityHero(1)) {
        h.action = 0;
        store->UpdateHero(h);
    }
    OpenGroup("neizheng");
    ui.Click("Top/MenuDialog/Frame/Content/开垦");
    ui.RunFrames(3);
    EXPECT_FALSE(UI().IsRegistered("ActionDialog"));
    EXPECT_EQ(Toasts(), (std::vector<std::string>{Text("str141")}));
    CloseAll();
    OpenGroup("renshi");
    ui.Click("Top/MenuDialog/Frame/Content/移动");
    ui.RunFrames(3);
    EXPECT_FALSE(UI().IsRegistered("MapDialog"));
    EXPECT_EQ(Toasts(), (std::vector<std::string>{Text("str141")}));
}

TEST_F(MenuFlowTest, ItemsOfOtherGroupsOpenTheirDialogOrSayTheOrderIsNotReady) {
    OpenMap();
    for (const char* item : {"征兵", "出征", "掠夺", "离间", "宴请"}) {
        SCOPED_TRACE(item);
        std::string group = std::string(item) == "征兵" || std::string(item) == "出征" ||
                                    std::string(item) == "掠夺"
                                ? "junying"
                                : (std::string(item) == "离间" ? "waijiao" : "renshi");
        OpenGroup(group);
        ui.Click(std::string("Top/MenuDialog/Frame/Content/") + item);
        WaitForRows();
        auto* dialog = Panel<ActionDialogScript>("ActionDialog");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->ActionType, MenuDialogScript::ActionCode(item));
        CloseAll();
    }
    // Panels not in the game say so instead of doing nothing.
    OpenGroup("renshi");
    ui.Click("Top/MenuDialog/Frame/Content/移动");
    ui.RunFrames(3);
    if (!UI().IsRegistered("MapDialog")) {
        EXPECT_EQ(Toasts(), (std::vector<std::string>{Text(commands::kNotAvailableKey)}));
    }
}

}  // namespace
