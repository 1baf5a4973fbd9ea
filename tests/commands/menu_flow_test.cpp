// From the map screen to a carried-out order, as a player does it: a group button opens its
// menu, an item opens the hero list, a tap on a hero runs the order; by object names through
// real hit testing.

#include <gtest/gtest.h>

#include "campaign/task_mgr.h"
#include "commands/commands_fixture.h"
#include "commands/menu_dialog.h"
#include "commands/rules/interior.h"
#include "commands/rules/order_figures.h"
#include "commands/rules/order_texts.h"
#include "commands/show_command_result.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/event_center.h"

namespace {

using commands_test::CommandsFixture;

// Every group opens under the one panel name MenuDialog, so a test that visits several groups must
// close one menu before it opens the next.
class MenuFlowTest : public CommandsFixture {
  protected:
    MenuFlowTest() {
        // Strengths 95 and 80 fix the order of the hero list: 关羽 comes first, so a tap on row 0
        // gives the order to him.
        SetStrength("刘备", 80);
        SetStrength("关羽", 95);
    }
    // Lets a few frames and then 0.4 seconds pass between the click and the lookup, so the menu
    // has had time to open before a test taps inside it. The result can be null, so check it
    // before use.
    MenuDialogScript* OpenGroup(const std::string& button) {
        ui.Click("Mid/GamePanel/" + button);
        ui.RunFrames(3);
        ui.RunSeconds(0.4);
        return Panel<MenuDialogScript>("MenuDialog");
    }
    // Returns object names in child order, so one comparison catches a missing, extra or misplaced
    // item. The names also serve as keys for LabelKey, ActionCode and OrderCostOf.
    std::vector<std::string> ItemNames() {
        std::vector<std::string> names;
        for (engine::GameObject* item : ui.Get("Top/MenuDialog/Frame/Content").Children())
            names.push_back(item->Name());
        return names;
    }
    // Resets the screen between orders. It is also called when ActionDialog was refused and never
    // opened, so hiding an absent panel has to be harmless. Clearing the toasts lets the next
    // check compare the whole list.
    void CloseAll() {
        for (const char* p : {"ActionDialog", "MenuDialog", "ActionDetialDialog"})
            UI().HidePanel(p);
        ui.RunFrames(1);
        ClearToasts();
    }
    // Undoes what an order does to a hero. The loop works on copies, so nothing changes until
    // UpdateHero. Without this, the second order of a loop would no longer list 关羽, whose action
    // is 0 after the first.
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
        {"neizheng", "str135", {"kaiken", "zhaoshang", "chuxun", "zhuli", "sousuo", "jiaoyi"}},
        {"junying", "str136", {"zhengbing", "fenpei", "chuzheng", "lduo", "zhuangbei", "xiezai"}},
        {"waijiao", "str137", {"lijian", "zhaolan", "cefan", "quanxiang", "qiuyuan", "zhencha"}},
        {"renshi", "str138", {"zhaoxiang", "liufang", "chuzhan", "yunshu", "yidong", "yanqing"}},
    };
    for (const Group& g : groups) {
        SCOPED_TRACE(g.button);
        MenuDialogScript* menu = OpenGroup(g.button);
        // The lines below dereference the menu, so a null has to end the test here.
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->cityId, 1);
        EXPECT_EQ(ui.TextOf("Top/MenuDialog/Frame/TitleBg/TitleText"), Text(g.title));
        EXPECT_EQ(ItemNames(), g.items);
        for (const std::string& item : g.items)
            EXPECT_EQ(ui.TextOf("Top/MenuDialog/Frame/Content/" + item),
                      Text(MenuDialogScript::LabelKey(item)));
        // Closes by the player's own button and allows 0.5 seconds for it. A menu still registered
        // here could be mistaken for the next group's, which uses the same name.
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
        {"kaiken", 0,
         [](const City& b, const City& a, const Hero&) {
             // The size of the gain is left open and just its direction is checked, while the
             // price is exact: 50 money.
             EXPECT_GT(a.farming, b.farming);
             EXPECT_EQ(a.money, b.money - 50);
         }},
        {"zhaoshang", 1,
         [](const City& b, const City& a, const Hero&) {
             EXPECT_GT(a.business, b.business);
             EXPECT_EQ(a.money, b.money - 50);
         }},
        {"chuxun", 2,
         [](const City& b, const City& a, const Hero&) {
             EXPECT_GT(a.loyal, b.loyal);
             // The population gain is a fixed 100, unlike the loyalty gain above it.
             EXPECT_EQ(a.population, b.population + 100);
         }},
        {"zhuli", 3,
         [](const City& b, const City& a, const Hero&) {
             EXPECT_GT(a.safeguard, b.safeguard);
             EXPECT_EQ(a.money, b.money - 50);
         }},
        {"sousuo", 4,
         [this](const City& b, const City& a, const Hero& guan) {
             EXPECT_EQ(a.money, b.money);
             auto tasks = store->GetActionTasks(TaskType::kSearch);
             // Guards tasks[0] below. A failed ASSERT leaves this lambda alone; the loop that
             // called it goes on with its remaining checks.
             ASSERT_EQ(tasks.size(), 1u);
             EXPECT_EQ(TaskMgr::DataFromText(tasks[0].data.value_or("")).heroId, guan.id);
         }},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.name);
        // Must come before the menu opens, so that the hero list is built from rested heroes and
        // the 100 action points below are the known starting value.
        Rested();
        OpenGroup("neizheng");
        ui.Click(std::string("Top/MenuDialog/Frame/Content/") + item.name);
        WaitForRows();
        auto* dialog = Panel<ActionDialogScript>("ActionDialog");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->ActionType, item.code);
        ASSERT_EQ(Rows(dialog), (std::vector<std::string>{"关羽", "刘备"}));
        // A copy by value, taken just before the tap, so the order's effect on the stored city
        // cannot reach it.
        City before = *store->GetCityDetial(1);
        TapRow(dialog, 0);
        ui.RunFrames(2);
        Hero guan = HeroNamed("关羽");
        EXPECT_EQ(guan.action, 0);
        // Rested gave 100 action points and each of these five orders takes 8: 100 - 8 = 92.
        EXPECT_EQ(guan.ap, 92);
        item.check(before, *store->GetCityDetial(1), guan);
        // The dialog stays open after the order and drops the hero who has just acted, so the same
        // hero cannot be tapped twice.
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
    // Action 0 means the hero has already acted. Soldiers, money and action points stay as they
    // were, so the refusal can come from nothing else.
    for (Hero h : store->GetCityHero(1)) {
        h.action = 0;
        store->UpdateHero(h);
    }
    OpenGroup("neizheng");
    ui.Click("Top/MenuDialog/Frame/Content/kaiken");
    ui.RunFrames(3);
    EXPECT_FALSE(UI().IsRegistered("ActionDialog"));
    EXPECT_EQ(Toasts(), (std::vector<std::string>{Text("str141")}));
    // Clears the first refusal's toast; otherwise the exact comparison at the end would find two.
    CloseAll();
    OpenGroup("renshi");
    ui.Click("Top/MenuDialog/Frame/Content/yidong");
    ui.RunFrames(3);
    EXPECT_FALSE(UI().IsRegistered("MapDialog"));
    EXPECT_EQ(Toasts(), (std::vector<std::string>{Text("str141")}));
}

// The march is marked before it is tapped when nobody can lead it, and every item once nobody
// can act; the marks follow the orders given from the open menu.
TEST_F(MenuFlowTest, TheMarchIsMarkedWhenNobodyCanLeadIt) {
    OpenMap();
    for (Hero h : store->GetCityHero(1)) {
        h.soldiers = 0;
        store->UpdateHero(h);
    }
    // The menu stays open from here to the end of the test, so later changes of the marks have to
    // come from a refresh and not from reopening.
    ASSERT_NE(OpenGroup("junying"), nullptr);
    auto cost = [this](const std::string& item) {
        return ui.TextOf("Top/MenuDialog/Frame/Content/" + item + "/Cost");
    };
    // An item carries its mark twice: red cost text (green below 0.6) and a dimmed button (red
    // below 0.7). The result comes from the text, and the check inside fails if the button
    // disagrees. A missing label counts as unmarked, a missing image fails.
    auto marked = [this](const std::string& item) {
        auto* label =
            ui.Get("Top/MenuDialog/Frame/Content/" + item + "/Cost").GetComponent<engine::Text>();
        bool red = label && label->color.g < 0.6f;  // the red of an order that cannot be given
        auto* face = ui.Get("Top/MenuDialog/Frame/Content/" + item).GetComponent<engine::Image>();
        EXPECT_TRUE(face != nullptr && (face->color.r < 0.7f) == red)
            << item << ": the button is dimmed with its red cost, and only then";
        return red;
    };
    // The march has no cost to show, so its Cost text is blank while it can be given and holds the
    // reason when it cannot.
    EXPECT_EQ(cost("chuzheng"), Text("heroNoSoldiers"));
    EXPECT_TRUE(marked("chuzheng"));
    EXPECT_EQ(cost("fenpei"), "");
    EXPECT_FALSE(marked("fenpei")) << "allocation needs no soldiers";
    EXPECT_FALSE(marked("zhengbing"));

    // One hero leads soldiers again: the march can be given.
    Hero guan = HeroNamed("关羽");
    guan.soldiers = 300;
    store->UpdateHero(guan);
    // Writing the hero to the store is followed by this event, which the open menu answers by
    // working out its marks again.
    EventCenter::GetInstance().EventTrigger(events::GAME_REFRESH, 1);
    EXPECT_EQ(cost("chuzheng"), "");
    EXPECT_FALSE(marked("chuzheng"));

    // Every hero has acted: every item is marked, with the reason where there is no cost.
    for (Hero h : store->GetCityHero(1)) {
        h.action = 0;
        store->UpdateHero(h);
    }
    EventCenter::GetInstance().EventTrigger(events::GAME_REFRESH, 1);
    for (const std::string& item : ItemNames()) {
        SCOPED_TRACE(item);
        EXPECT_TRUE(marked(item));
        std::optional<commands::OrderCost> c = commands::OrderCostOf(item);
        // An item with a cost keeps showing it, now in red; one without shows the reason. The
        // march now reads orderNoHero and not heroNoSoldiers, since 关羽 still has his 300 soldiers.
        EXPECT_EQ(cost(item), c ? commands::CostText(*c) : Text("orderNoHero"));
    }
}

TEST_F(MenuFlowTest, ItemsOfOtherGroupsOpenTheirDialogOrSayTheOrderIsNotReady) {
    OpenMap();
    for (const char* item : {"zhengbing", "chuzheng", "lduo", "lijian", "yanqing"}) {
        SCOPED_TRACE(item);
        // Maps the item to the group button that holds it. Whatever is not named here falls
        // through to renshi, so an item added to the list from another group needs its own branch.
        std::string group = std::string(item) == "zhengbing" || std::string(item) == "chuzheng" ||
                                    std::string(item) == "lduo"
                                ? "junying"
                                : (std::string(item) == "lijian" ? "waijiao" : "renshi");
        OpenGroup(group);
        ui.Click(std::string("Top/MenuDialog/Frame/Content/") + item);
        WaitForRows();
        auto* dialog = Panel<ActionDialogScript>("ActionDialog");
        ASSERT_NE(dialog, nullptr);
        // The expected code is looked up by the item's name, so this checks that menu and dialog
        // agree, not a fixed number.
        EXPECT_EQ(dialog->ActionType, MenuDialogScript::ActionCode(item));
        CloseAll();
    }
    // Panels not in the game say so instead of doing nothing.
    OpenGroup("renshi");
    ui.Click("Top/MenuDialog/Frame/Content/yidong");
    ui.RunFrames(3);
    if (!UI().IsRegistered("MapDialog")) {
        EXPECT_EQ(Toasts(), (std::vector<std::string>{Text(commands::kNotAvailableKey)}));
    }
}

// Opens further menus run by the same script but registered under their own names, which is why
// one can lie over a group menu and be closed separately.
class SubMenuTest : public CommandsFixture {
  protected:
    MenuDialogScript* OpenSubMenu(const std::string& name, int type) {
        // Taken as a plain id and captured by value, so the setup callback holds no reference to
        // this function's locals whenever it runs.
        int guan = HeroNamed("关羽").id;
        UI().ShowPanel<MenuDialogScript>(name, "MenuDialog", E_UI_Layer::Top,
                                         [type, guan](MenuDialogScript* m) {
                                             // Type and hero are in place before initData runs for
                                             // city 1; keep that order when adding another
                                             // setting.
                                             m->SetActionType(type);
                                             m->SetHeroId(guan);
                                             m->initData(1);
                                         });
        ui.RunFrames(3);
        ui.RunSeconds(0.4);
        return Panel<MenuDialogScript>(name);
    }
    // Reads the whole city, changes two fields and writes it back, so the other figures survive.
    void SetCity(int money, int food) {
        City c = *store->GetCityDetial(1);
        c.money = money;
        c.food = food;
        store->UpdateCity(c);
    }
};

TEST_F(SubMenuTest, TradeOpensOnlyWithSomethingToTradeAndClosesWhenATradeIsDone) {
    OpenMap();
    ui.Click("Mid/GamePanel/neizheng");  // a group menu open underneath
    ui.RunFrames(3);
    MenuDialogScript* trade = OpenSubMenu("ChangeMenuDialog", 4);
    ASSERT_NE(trade, nullptr);
    EXPECT_EQ(trade->hero->name, "关羽");
    EXPECT_EQ(ui.TextOf("Top/ChangeMenuDialog/Frame/TitleBg/TitleText"), Text("str139"));
    struct Row {
        const char* item;
        int money, food;
        const char* toast;  // its key; "" when the amount dialog opens
    } rows[] = {
        {"mairu", 4, 100, "noMoneyToBuy"},
        {"mairu", 5, 0, ""},
        {"maichu", 100, 0, "noFoodToSell"},
        {"maichu", 0, 1, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.item) + " " + std::to_string(r.money));
        // The trade menu is neither reopened nor sent a refresh event, so the tap itself has to
        // judge the row's new figures. Buying is refused at 4 money and allowed at 5, even with no
        // food; selling needs 1 food and no money.
        SetCity(r.money, r.food);
        ui.Click(std::string("Top/ChangeMenuDialog/Frame/Content/") + r.item);
        ui.RunFrames(3);
        // An empty toast key makes !*r.toast true, so the amount dialog is expected; a key with
        // text expects the dialog to stay closed.
        EXPECT_EQ(UI().IsRegistered("ChangeDialog"), !*r.toast);
        if (*r.toast) {
            EXPECT_EQ(Toasts(), (std::vector<std::string>{Text(r.toast)}));
        }
        UI().HidePanel("ChangeDialog");
        ClearToasts();
    }
    // A confirmed trade closes the trade menu; the group menu stays.
    EventCenter::GetInstance().EventTrigger(events::MenuDialogClose);
    ui.RunSeconds(0.5);
    EXPECT_FALSE(UI().IsRegistered("ChangeMenuDialog"));
    EXPECT_TRUE(UI().IsRegistered("MenuDialog"));
}

TEST_F(SubMenuTest, InvestigationHandsTheHeroToTheMapAndGoesAway) {
    OpenMap();
    MenuDialogScript* inve = OpenSubMenu("InveMenuDialog", 6);
    ASSERT_NE(inve, nullptr);
    EXPECT_EQ(ui.TextOf("Top/InveMenuDialog/Frame/Content/wujingxinxi"), Text("wujingxinxi"));
    ui.Click("Top/InveMenuDialog/Frame/Content/chengchixinxi");
    ui.RunFrames(3);
    // The map has taken over and the menu is gone after three frames, with no closing time allowed
    // as for the trade menu.
    EXPECT_TRUE(UI().IsRegistered("MapDialog"));
    EXPECT_FALSE(UI().IsRegistered("InveMenuDialog"));
}

}  // namespace

namespace {

TEST_F(MenuFlowTest, EachItemShowsItsCostAndIsMarkedWhenTheCityCannotPay) {
    City city = *store->GetCityDetial(1);
    // Set before OpenMap, so map and menu start from the poor city. The local copy equals the
    // stored row and serves below as the expected side.
    city.money = commands::kOrderCost - 1;  // the development orders are out of reach
    store->UpdateCity(city);
    OpenMap();
    ASSERT_NE(OpenGroup("neizheng"), nullptr);
    for (const char* item : {"kaiken", "zhaoshang", "chuxun", "zhuli", "sousuo", "jiaoyi"}) {
        SCOPED_TRACE(item);
        std::optional<commands::OrderCost> cost = commands::OrderCostOf(item);
        ASSERT_TRUE(cost);
        const std::string at = std::string("Top/MenuDialog/Frame/Content/") + item + "/Cost";
        EXPECT_EQ(ui.TextOf(at), commands::CostText(*cost));
        auto* label = ui.Get(at).GetComponent<engine::Text>();
        ASSERT_NE(label, nullptr);
        bool marked = label->color.g < 0.6f;  // the short-of-money red
        // With 49 money, kaiken at 50 is marked and sousuo, which takes no money, is not. This
        // relies on the city having a hero who can act with enough action points, since a lack of
        // either would mark items too.
        EXPECT_EQ(marked, !commands::CityAffords(*cost, city));
        EXPECT_EQ(marked, cost->money > city.money);
    }
}

}  // namespace
