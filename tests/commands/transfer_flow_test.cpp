// The amount, transport, map and equipment dialogs driven as a player would, through real hit
// testing on the map screen's small campaign: conscription from the slider to the store, a
// transport to a neighbour, a march target chosen on the map, the map's zoom and drag, and
// equipment fitted and taken off.

#include <gtest/gtest.h>

#include "battle/march_outlook.h"
#include "campaign/task_mgr.h"
#include "commands/action_dialog.h"
#include "commands/change_dialog.h"
#include "commands/city_map.h"
#include "commands/city_script.h"
#include "commands/commands_fixture.h"
#include "commands/equip_dialog.h"
#include "commands/map_dialog.h"
#include "commands/rules/order_texts.h"
#include "commands/transport_dialog.h"
#include "db/table.h"
#include "engine/core/game_object.h"
#include "engine/ui/controls.h"
#include "engine/ui/map_drag_area.h"
#include "engine/ui/text.h"
#include "framework/event_center.h"
#include "framework/ui/dialog_script.h"
#include "framework/ui/panel_params.h"
#include "framework/ui/toast_mgr.h"
#include "screens/map_fixture.h"

namespace {

// Drives the amount, transport, map and equipment dialogs by clicks and drags, and checks what
// they leave in labels, toasts and the store. Tests open a dialog by name with its parameters;
// amounts come from sliders, and a transport or a march goes on to a map and a question before its
// task is stored. Some steps lean on shared state: the battle data in TaskMgr, and panels that may
// linger while closing, which is why waits come between clicks and checks. A second fixture plays
// conscription from the map screen, and a plain test covers FirstCharacter.
class TransferFlowTest : public screens_test::MapFixture {
  protected:
    // Opens a dialog by its panel name with the parameters a command would give it.
    void OpenByName(const std::string& name, std::vector<std::pair<std::string, int>> params,
                    int city) {
        // The parameters are set before initData, so the dialog has them in hand when it sets
        // itself up for the city. The callback copies what it needs and does not depend on this
        // call's locals.
        UI().ShowPanel<DialogScript>(name, E_UI_Layer::Top, [params, city](DialogScript* d) {
            for (const auto& [param, value] : params) SetPanelParam(*d, param, value);
            d->initData(city);
        });
        Settle();
    }
    void Settle() {
        ui.RunFrames(3);
        ui.RunSeconds(0.4);
    }
    // Drags a slider's knob past the end of its track (value at its maximum) or to a fraction.
    void DragSlider(const std::string& path, float fraction) {
        // Brings the rectangles up to date first, as a slider whose value has just changed may
        // still have its old handle position. A fraction above 1 ends past the track: 1.2 lands a
        // fifth of its width beyond the end and gives the maximum.
        ui.Engine().UpdateLayout();
        engine::Rect track = ui.Get(path).CanvasRect();
        engine::Vec2 knob = ui.Get(path + "/Handle").CanvasCenter();
        ui.Drag(knob, {track.x + track.w * fraction, knob.y});
    }
    // The texts of the toasts on screen, oldest first.
    std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        // Toasts go back to a pool when they are done, so objects that are inactive or being
        // destroyed are passed over; the rest are the ones in sight.
        for (engine::GameObject* o : UI().GetLayerFather(E_UI_Layer::Top)->Children())
            if (o->ActiveInHierarchy() && !o->IsDestroyed() && o->GetComponent<ToastScript>())
                out.push_back(o->GetComponentInChildren<engine::Text>(true)->GetText());
        return out;
    }
    std::string LastToast() {
        auto t = Toasts();
        return t.empty() ? "" : t.back();
    }
    void ClickMarker(int index) {
        // Markers are named by index from 0 while city ids start at 1, so marker 2 is city 3.
        ui.Click("Top/MapDialog/Frame/MapView/MapRect/" + std::to_string(index));
        ui.RunFrames(2);
    }
    City CityRow(int id) { return *store->GetCityDetial(id); }
    // The question a march or a transport asks before it is stored: its text, then its OK.
    std::string Question() {
        Settle();
        return ui.TextOf("Top/CheckingDialog/Frame/ContentText");
    }
    void Confirm() {
        // Waits two frames and no more, so a test can still try the map while it closes.
        ui.Click("Top/CheckingDialog/Frame/OKButton");
        ui.RunFrames(2);
    }
};

TEST_F(TransferFlowTest, ConscriptionFromTheSliderToTheStoreAndTheMap) {
    OpenMap();
    Hero guan = HeroNamed("关羽");
    OpenByName("ChangeDialog", {{"heroId", guan.id}, {"type", 102}}, 1);
    auto* dialog = Panel<ChangeDialogScript>("ChangeDialog");
    ASSERT_NE(dialog, nullptr);
    const std::string at = "Top/ChangeDialog/Frame/";
    EXPECT_EQ(ui.TextOf(at + "TitleBg/TitleText"), Text("str49"));
    EXPECT_EQ(ui.TextOf(at + "MoneyText"), Text("str111") + "1000");
    EXPECT_EQ(ui.TextOf(at + "V2/FoodText"), Text("str27") + "2500");
    EXPECT_EQ(ui.TextOf(at + "V3/V3Text"), Text("str115") + "50000");
    EXPECT_EQ(ui.TextOf(at + "OKButton/OKText"), Text("str114"));
    // Loyalty 60 allows 1200 recruits, fewer than the money (10000) or the people allow.
    EXPECT_EQ(dialog->ChangeSlider->MaxValue(), 1200);

    // Past the end of the track the value stops at 1200. Ten recruits cost one money, so 1000
    // becomes 880, and the 50000 people become 48800; the labels show this as a preview.
    DragSlider(at + "ChangeSlider", 1.2f);
    EXPECT_EQ(dialog->ChangeSlider->Value(), 1200);
    EXPECT_EQ(ui.TextOf(at + "ChangeText"), "+1200");
    EXPECT_EQ(ui.TextOf(at + "MoneyText"), Text("str111") + "880");
    EXPECT_EQ(ui.TextOf(at + "V3/V3Text"), Text("str119") + "48800");
    EXPECT_EQ(CityRow(1).soldiers, 2500) << "nothing is stored before OK";

    ui.Click(at + "OKButton");
    ui.RunFrames(2);
    EXPECT_EQ(Panel<ChangeDialogScript>("ChangeDialog"), nullptr);
    City city = CityRow(1);
    EXPECT_EQ(city.money, 880);
    EXPECT_EQ(city.soldiers, 3700);
    EXPECT_EQ(city.population, 48800);
    Hero after = *store->GetHero(guan.id);
    EXPECT_EQ(after.ap, guan.ap - 12);
    EXPECT_EQ(after.loyal, guan.loyal - 2);
    EXPECT_EQ(after.action, 0);
    EXPECT_EQ(LastToast(), Text("str121"));
    EXPECT_NE(Label("CitySoldiers").find("3700"), std::string::npos) << "the map redraws";
}

// A finger on any part of the knob moves it, also where the knob stands past the thin track (at
// either end, above and below it).
TEST_F(TransferFlowTest, TheWholeKnobTakesTheFinger) {
    OpenMap();
    OpenByName("ChangeDialog", {{"heroId", HeroNamed("关羽").id}, {"type", 102}}, 1);
    auto* dialog = Panel<ChangeDialogScript>("ChangeDialog");
    ASSERT_NE(dialog, nullptr);
    const std::string slider = "Top/ChangeDialog/Frame/ChangeSlider";
    // Measured from the knob's centre. At value 0 the knob stands at the track's left end, so -24
    // across falls outside the track, and 26 up or down falls above or below it.
    const engine::Vec2 offsets[] = {{-24, 0}, {0, -26}, {0, 26}, {-20, 20}};
    for (engine::Vec2 offset : offsets) {
        dialog->ChangeSlider->SetValue(0);
        ui.Engine().UpdateLayout();
        engine::Rect track = ui.Get(slider).CanvasRect();
        engine::Vec2 knob = ui.Get(slider + "/Handle").CanvasCenter();
        engine::Vec2 finger{knob.x + offset.x, knob.y + offset.y};
        // The value follows where the finger ends, not how far it travelled: half the track gives
        // 600 of 1200 from each of the four starting points.
        ui.Drag(finger, {track.x + track.w * 0.5f, finger.y});
        EXPECT_EQ(dialog->ChangeSlider->Value(), 600)
            << "finger at " << offset.x << "," << offset.y;
    }
}

TEST_F(TransferFlowTest, TransportToANeighbour) {
    OpenMap();
    Hero guan = HeroNamed("关羽");
    OpenByName("TransportDialog", {{"heroId", guan.id}}, 1);
    const std::string at = "Top/TransportDialog/Frame/";
    EXPECT_EQ(ui.TextOf(at + "MoneyMaxText"), "1000");
    EXPECT_EQ(ui.TextOf(at + "FoodMaxText"), "5000");
    EXPECT_EQ(ui.TextOf(at + "ArmyMaxText"), "2500");

    ui.Click(at + "OKButton");
    ui.RunFrames(2);
    EXPECT_EQ(LastToast(), "押运物资不能为空～");
    ASSERT_NE(Panel<TransportDialogScript>("TransportDialog"), nullptr) << "it stays open";

    DragSlider(at + "FoodSlider", 0.5f);
    DragSlider(at + "ArmySlider", 1.2f);
    auto* dialog = Panel<TransportDialogScript>("TransportDialog");
    // A half-track drag need not land on exactly 2500, so the bounds are wide and the amount is
    // read back; the later checks on the question, the task and the city use that figure.
    const int food = dialog->foodValue;
    EXPECT_GT(food, 1000);
    EXPECT_LT(food, 4000);
    EXPECT_EQ(dialog->armyValue, 2500);
    EXPECT_EQ(ui.TextOf(at + "FoodChangeText"), "+" + std::to_string(food));

    ui.Click(at + "OKButton");
    Settle();
    auto* map = Panel<MapDialogScript>("MapDialog");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(ui.TextOf("Top/MapDialog/Frame/TitleBg/TitleText"), "请选择运输的城池～");
    EXPECT_EQ(map->ActionType, 5);

    // Two refusals with different reasons. Neither closes the map or stores a task, so the next
    // marker can still be chosen.
    ClickMarker(0);  // 襄平, the city itself
    EXPECT_EQ(LastToast(), Text("str190"));
    ClickMarker(2);  // 蓟, an enemy city
    EXPECT_EQ(LastToast(), Text("str154"));
    EXPECT_TRUE(store->GetActionTasks(TaskType::kTransport).empty());

    ClickMarker(1);  // 北平, own and next door
    std::string question = Question();
    EXPECT_NE(question.find("北平"), std::string::npos) << question;
    EXPECT_NE(question.find(std::to_string(food)), std::string::npos) << question;
    EXPECT_TRUE(store->GetActionTasks(TaskType::kTransport).empty()) << "not before the answer";
    Confirm();
    // A second choice while the map closes sends nothing more.
    if (auto* closing = Panel<MapDialogScript>("MapDialog")) closing->CitySelect(2);
    // Still one task: the choice made while the map was closing was ignored.
    auto tasks = store->GetActionTasks(TaskType::kTransport);
    ASSERT_EQ(tasks.size(), 1u);
    TaskMgr::Transport t = TaskMgr::TransportFromText(tasks[0].data.value_or(""));
    EXPECT_EQ(t.startCityId, 1);
    EXPECT_EQ(t.endCityId, 2);
    EXPECT_EQ(t.transportFood, food);
    EXPECT_EQ(t.transportSolders, 2500);
    EXPECT_EQ(t.transportMoney, 0);
    EXPECT_EQ(t.heroId, guan.id);
    // The goods leave the city when the order is stored, not when the transport arrives; with the
    // whole garrison sent, its soldiers stand at 0.
    EXPECT_EQ(CityRow(1).food, 5000 - food);
    EXPECT_EQ(CityRow(1).soldiers, 0);
    EXPECT_EQ(store->GetHero(guan.id)->action, 0);
    EXPECT_EQ(LastToast(), Text("str191"));
    ui.RunSeconds(0.5);
    EXPECT_EQ(Panel<MapDialogScript>("MapDialog"), nullptr);
}

TEST_F(TransferFlowTest, MarchTargetChosenOnTheMap) {
    OpenMap();
    Hero zhang = HeroNamed("张飞");  // in 北平, which borders 襄平 and 蓟
    // A reference to the one battle TaskMgr holds for the march being prepared. The dialogs write
    // into it, so it is emptied first of anything an earlier march left, then given its hero, as a
    // tap in the list of heroes would do.
    BattleData& battle = TaskMgr::GetInstance().battleData;
    battle = BattleData{};
    battle.attHeroId = {zhang.id};

    OpenByName("ChangeDialog", {{"heroId", zhang.id}, {"type", 104}}, 2);
    const std::string at = "Top/ChangeDialog/Frame/";
    // The march's own rows: the days the food feeds, and how far the defenders are.
    EXPECT_TRUE(ui.IsShown(at + "V2"));
    EXPECT_TRUE(ui.IsShown(at + "V3"));
    EXPECT_EQ(ui.TextOf(at + "ChangeText"), "+5000") << "all the food, to begin with";
    DragSlider(at + "ChangeSlider", 0.4f);
    auto* change = Panel<ChangeDialogScript>("ChangeDialog");
    const int food = static_cast<int>(change->realValue1);
    EXPECT_GT(food, 0);
    const commands::FoodPlan& plan = change->MarchPlan();
    EXPECT_EQ(plan.soldiers, zhang.soldiers);
    // Recomputed from the hero's soldiers and the chosen food, to catch a plan that still holds
    // the days of the opening 5000.
    EXPECT_EQ(plan.days, battle::FoodDays(zhang.soldiers, food)) << "it follows the slider";
    EXPECT_EQ(ui.TextOf(at + "V2/FoodText"), commands::FoodDaysText(plan));
    EXPECT_EQ(ui.TextOf(at + "V3/V3Text"), commands::ReachText(plan));

    ui.Click(at + "OKButton");
    Settle();
    ASSERT_NE(Panel<MapDialogScript>("MapDialog"), nullptr);
    ASSERT_NE(Panel<ChangeDialogScript>("ChangeDialog"), nullptr) << "it waits underneath";
    EXPECT_EQ(ui.TextOf("Top/MapDialog/Frame/TitleBg/TitleText"), Text("str124"));
    // OK has put the food into the shared battle data by the time the map is up, and the task
    // stored later carries the same figure.
    EXPECT_EQ(battle.attFood, food);

    // One of our own cities and a city out of reach are turned away with different words, and no
    // task is stored.
    ClickMarker(0);  // 襄平 is ours
    EXPECT_EQ(LastToast(), "请选择敌方城池～");
    ClickMarker(4);  // 巨鹿 does not border 北平
    EXPECT_EQ(LastToast(), Text("str188"));
    EXPECT_TRUE(store->GetActionTasks(TaskType::kAttack).empty());

    ClickMarker(2);  // 蓟
    std::string question = Question();
    EXPECT_NE(question.find("蓟"), std::string::npos) << question;
    EXPECT_TRUE(store->GetActionTasks(TaskType::kAttack).empty()) << "not before the answer";
    Confirm();
    auto tasks = store->GetActionTasks(TaskType::kAttack);
    ASSERT_EQ(tasks.size(), 1u);
    BattleData stored = BattleDataFromText(tasks[0].data.value_or(""));
    EXPECT_EQ(stored.attCityId, 2);
    EXPECT_EQ(stored.deffCityId, 3);
    EXPECT_EQ(stored.attFood, food);
    EXPECT_EQ(stored.attHeroId, std::vector<int>{zhang.id});
    EXPECT_EQ(CityRow(2).food, 5000 - food);
    EXPECT_EQ(store->GetHero(zhang.id)->action, 0);
    EXPECT_EQ(LastToast(), Text("str187"));
    // The amount dialog stayed open under the map until now; confirming the march closes it at
    // once, while the map is given half a second.
    EXPECT_EQ(Panel<ChangeDialogScript>("ChangeDialog"), nullptr);
    ui.RunSeconds(0.5);
    EXPECT_EQ(Panel<MapDialogScript>("MapDialog"), nullptr);

    // The same march again is refused while the first waits.
    battle = BattleData{};
    // A different hero and another amount of food, with the same two cities: the refusal goes by
    // the route, not by who marches.
    battle.attHeroId = {HeroNamed("关羽").id};
    battle.attFood = 10;
    OpenByName("MapDialog", {{"ActionType", 2}}, 2);
    ClickMarker(2);
    EXPECT_EQ(LastToast(), Text("str192"));
    EXPECT_EQ(store->GetActionTasks(TaskType::kAttack).size(), 1u);
}

TEST_F(TransferFlowTest, TheMapShowsEveryCityAndZoomsAndDragsWithinItsBounds) {
    OpenMap();
    OpenByName("MapDialog", {{"ActionType", 1}}, 1);
    auto* map = Panel<MapDialogScript>("MapDialog");
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->cityScripts.size(), 39u);
    EXPECT_EQ(ui.TextOf("Top/MapDialog/Frame/TitleBg/TitleText"), Text("yidong"));
    EXPECT_EQ(map->cityScripts[0]->CityNameText->GetText(), "襄平");
    EXPECT_EQ(map->cityScripts[2]->CountryNameText->GetText(), "曹");
    EXPECT_EQ(map->cityScripts[3]->CountryNameText->GetText(), "空") << "unowned";
    EXPECT_EQ(map->cityScripts[4]->CountryNameText->GetText(), "空") << "a kingdom without ruler";
    EXPECT_TRUE(map->cityScripts[0]->animator->IsPlaying("City")) << "its own city stands out";

    engine::GameObject& rect = ui.Get("Top/MapDialog/Frame/MapView/MapRect");
    engine::Vec2 rest = rect.Rect().anchoredPosition;
    ui.Click("Top/MapDialog/Frame/ZoomToggle");
    EXPECT_FLOAT_EQ(rect.Rect().localScale.x, kMapZoom * kMapRestScale);
    // Markers get a scale of their own on top of the map's, and go back to 1 when the map is at
    // rest again.
    EXPECT_EQ(map->cityScripts[7]->Owner()->Rect().localScale.x, kMarkerZoom);
    EXPECT_TRUE(map->MapDrag->enable);
    // A long drag moves the map only as far as its edge.
    ui.Engine().UpdateLayout();
    engine::Rect view = ui.Get("Top/MapDialog/Frame/MapView").CanvasRect();
    engine::Vec2 mid = view.Center();
    // Far more than the map can move, towards the right and down, so the left and top edges are
    // the ones that could come into view. The half unit below allows for rounding.
    ui.Drag(mid, {mid.x + 3000, mid.y + 3000}, 8);
    ui.Engine().UpdateLayout();
    engine::Rect shown = rect.CanvasRect();
    EXPECT_NE(rect.Rect().anchoredPosition.x, rest.x);
    EXPECT_LE(shown.x, view.x + 0.5f) << "no gap at the left";
    EXPECT_LE(shown.y, view.y + 0.5f) << "no gap at the top";

    ui.Click("Top/MapDialog/Frame/ZoomToggle");
    // Zooming out puts the map back where it stood before the zoom, even after the drag.
    EXPECT_FLOAT_EQ(rect.Rect().localScale.x, kMapRestScale);
    EXPECT_EQ(rect.Rect().anchoredPosition.x, rest.x);
    EXPECT_EQ(rect.Rect().anchoredPosition.y, rest.y);
    EXPECT_EQ(map->cityScripts[7]->Owner()->Rect().localScale.x, 1.0f);
    EXPECT_TRUE(map->MapDrag->enable) << "at rest the map is a little larger than its view";

    ClickMarker(0);
    EXPECT_EQ(LastToast(), Text("str193"));
    ui.Click("Top/MapDialog/Frame/CancelButton");
    ui.RunSeconds(0.5);
    EXPECT_EQ(Panel<MapDialogScript>("MapDialog"), nullptr);
}

TEST_F(TransferFlowTest, EnemyCityInformationUsesTheHeroUpAndShowsTheCity) {
    OpenMap();
    Hero guan = HeroNamed("关羽");
    std::vector<int> removed;
    auto onRemove =
        Listener<Hero>::Make(this, "removed", [&removed](Hero h) { removed.push_back(h.id); });
    // The callback writes to a local vector, so it must be taken off again before the test ends;
    // the same listener object is kept for that.
    EventCenter::GetInstance().AddEventListener(events::ActionDialogRemoveHero, onRemove);
    OpenByName("MapDialog", {{"ActionType", 4}, {"heroId", guan.id}}, 1);
    EXPECT_EQ(ui.TextOf("Top/MapDialog/Frame/TitleBg/TitleText"), Text("chengchixinxi"));
    ClickMarker(1);  // 北平 is ours
    EXPECT_EQ(LastToast(), Text("str189"));
    // A refusal costs nothing: the hero may still act. The enemy city further down does use up his
    // action and takes him off the list.
    EXPECT_EQ(store->GetHero(guan.id)->action, 1);

    ClickMarker(2);  // 蓟
    Settle();
    EventCenter::GetInstance().RemoveEventListener(events::ActionDialogRemoveHero, onRemove);
    EXPECT_EQ(Panel<MapDialogScript>("MapDialog"), nullptr);
    EXPECT_TRUE(UI().IsRegistered("CityInfoDialog"));
    EXPECT_EQ(ui.TextOf("Top/CityInfoDialog/Frame/TitleBg/TitleText"), "蓟");
    EXPECT_EQ(store->GetHero(guan.id)->action, 0);
    EXPECT_EQ(removed, std::vector<int>{guan.id});
}

// The dialog's markers stand where the map screen's do.
TEST_F(TransferFlowTest, TheMapDialogsMarkersMatchTheMapScreen) {
    OpenMap();
    OpenByName("MapDialog", {{"ActionType", 1}}, 1);
    auto* map = Panel<MapDialogScript>("MapDialog");
    GamePanel* screen = Panel<GamePanel>("GamePanel");
    ASSERT_EQ(map->cityScripts.size(), screen->cityScripts.size());
    for (size_t i = 0; i < map->cityScripts.size(); ++i) {
        SCOPED_TRACE(i);
        // ClickMarker depends on these names: a marker called anything but its index could not be
        // clicked.
        EXPECT_EQ(map->cityScripts[i]->Owner()->Name(), std::to_string(i));
        EXPECT_EQ(map->cityScripts[i]->Owner()->Rect().anchoredPosition.x,
                  screen->cityScripts[i]->Owner()->Rect().anchoredPosition.x);
        EXPECT_EQ(map->cityScripts[i]->Owner()->Rect().anchoredPosition.y,
                  screen->cityScripts[i]->Owner()->Rect().anchoredPosition.y);
    }
}

TEST_F(TransferFlowTest, EquipmentFittedFromTheStockAndTakenOffAgain) {
    Equip fan;
    fan.name = "羽扇";
    fan.type = 1;
    fan.add = 5;
    // The insert gives the fan its id, which the stock row below needs.
    db::Insert(store->Db(), fan);
    CityEquip piece;
    piece.city = 1;
    piece.equip = fan.id;
    store->AddCityEquip(piece);
    OpenMap();
    Hero guan = HeroNamed("关羽");

    OpenByName("EquipDialog", {{"ActionType", 1}, {"heroId", guan.id}}, 1);
    EXPECT_EQ(ui.TextOf("Top/EquipDialog/Frame/TitleBg/TitleText"), Text("zhuangbei"));
    // The stock holds a single piece, so the bare name finds the one row of the list.
    engine::GameObject& row = ui.Get("EquipItem");
    auto label = [&row](const char* name) {
        return row.FindDeep(name)->GetComponent<engine::Text>()->GetText();
    };
    EXPECT_EQ(label("Name"), Text("str35") + "羽扇(" + Text("str104") + "5点)");
    EXPECT_EQ(label("Num"), "x1");
    ui.Click("EquipItem");
    ui.RunFrames(2);
    EXPECT_EQ(LastToast(), Text("str107"));
    EXPECT_TRUE(store->GetCityEquips(1).empty()) << "the last piece takes its row";
    Hero fitted = *store->GetHero(guan.id);
    EXPECT_EQ(fitted.equip1, fan.id);
    // Fitting adds the fan's 5 points to the hero's own wit, so taking it off must subtract them;
    // the last check compares with the hero as read before the fitting.
    EXPECT_EQ(fitted.wit, guan.wit + 5);
    ui.RunSeconds(0.5);
    EXPECT_EQ(Panel<EquipDialogScript>("EquipDialog"), nullptr);

    OpenByName("EquipDialog", {{"ActionType", 2}, {"heroId", guan.id}}, 1);
    EXPECT_EQ(ui.TextOf("Top/EquipDialog/Frame/TitleBg/TitleText"), Text("xiezai"));
    ui.Click("EquipItem");
    ui.RunFrames(2);
    EXPECT_EQ(LastToast(), Text("str108"));
    auto stock = store->GetCityEquips(1);
    ASSERT_EQ(stock.size(), 1u);
    EXPECT_EQ(stock[0].count, 1);
    EXPECT_EQ(store->GetHero(guan.id)->equip1, 0);
    EXPECT_EQ(store->GetHero(guan.id)->wit, guan.wit);
}

// The whole order, from the map screen's military group to the store.
class TransferFromTheMapTest : public commands_test::CommandsFixture {
  protected:
    TransferFromTheMapTest() {
        // The list of heroes puts the stronger first, so 95 against 80 fixes 关羽 in row 0, which
        // the test taps.
        SetStrength("刘备", 80);
        SetStrength("关羽", 95);
    }
};

TEST_F(TransferFromTheMapTest, ConscriptionEndToEnd) {
    OpenMap();
    ui.Click("Mid/GamePanel/junying");
    ui.RunFrames(3);
    ui.RunSeconds(0.4);
    ui.Click("Top/MenuDialog/Frame/Content/zhengbing");
    ui.RunFrames(3);
    WaitForRows();
    auto* list = Panel<ActionDialogScript>("ActionDialog");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(Rows(list), (std::vector<std::string>{"关羽", "刘备"}));
    Hero guan = HeroNamed("关羽");
    TapRow(list, 0);
    ui.RunFrames(3);
    ui.RunSeconds(0.4);

    auto* dialog = Panel<ChangeDialogScript>("ChangeDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->type, 102);
    ASSERT_TRUE(dialog->hero.has_value());
    EXPECT_EQ(dialog->hero->id, guan.id);
    const std::string at = "Top/ChangeDialog/Frame/";
    EXPECT_EQ(ui.TextOf(at + "TitleBg/TitleText"), Text("str49"));
    ui.Engine().UpdateLayout();
    engine::Rect track = ui.Get(at + "ChangeSlider").CanvasRect();
    engine::Vec2 knob = ui.Get(at + "ChangeSlider/Handle").CanvasCenter();
    ui.Drag(knob, {track.x + track.w * 0.25f, knob.y});
    // The amount is read from the slider; with 300 recruits, for example, the city would hold 2800
    // soldiers, 49700 people and 970 money.
    const int recruits = static_cast<int>(dialog->ChangeSlider->Value());
    ASSERT_GT(recruits, 0);
    ui.Click(at + "OKButton");
    ui.RunFrames(3);

    EXPECT_EQ(Panel<ChangeDialogScript>("ChangeDialog"), nullptr);
    City city = *store->GetCityDetial(1);
    EXPECT_EQ(city.soldiers, 2500 + recruits);
    EXPECT_EQ(city.population, 50000 - recruits);
    EXPECT_EQ(city.money, 1000 - recruits / 10);
    Hero after = *store->GetHero(guan.id);
    EXPECT_EQ(after.action, 0);
    // The price is the same 12 ap and 2 loyalty as for the full 1200 recruits, so it does not
    // follow the number raised.
    EXPECT_EQ(after.ap, guan.ap - 12);
    EXPECT_EQ(after.loyal, guan.loyal - 2);
    // The list stayed open behind the amount dialog and drops the hero without being opened again.
    EXPECT_EQ(Rows(list), std::vector<std::string>{"刘备"}) << "the hero leaves the list";
    EXPECT_EQ(Toasts().back(), Text("str121"));
    EXPECT_NE(Label("CitySoldiers").find(std::to_string(2500 + recruits)), std::string::npos);
}

}  // namespace

namespace {

// A marker's initial is the ruler's first whole character; a name that starts with a broken
// sequence gives none (the marker keeps its default) rather than a piece of a character.
TEST(FirstCharacterTest, TakesTheFirstWholeCharacterOrNothing) {
    struct Row {
        std::string name, first;
    };
    // The rows cover whole characters of one, three and four bytes, an empty name, a sequence cut
    // short, a stray continuation byte, an overlong form, and a lead byte whose sequence breaks
    // off before a whole 刘. The last gives nothing although a good character follows, because the
    // function does not skip ahead.
    for (const Row& r : {Row{"刘备", "刘"}, Row{"Ma Chao", "M"}, Row{"", ""},
                         Row{"\xF0\x9F\x90\x89龙", "\xF0\x9F\x90\x89"}, Row{"\xE5\x88", ""},
                         Row{"\x80刘", ""}, Row{"\xC0\xAF", ""}, Row{"\xE5\x88\xE5\x88\x98", ""}}) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(FirstCharacter(r.name), r.first);
    }
}

}  // namespace
