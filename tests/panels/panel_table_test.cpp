// One table over every panel and item template the game has: those the libraries register and
// every template file shipped under Panels/ and Prefabs/, compared as a set with what the table
// checks plus a short list of exceptions, in each display language. Each template builds without
// complaint, carries its script, every control its code looks up, readable labels with texts for
// their keys and the animation states its code plays. Each panel is then opened through the panel
// manager with typical content from the real scenario, and each item template is seen inside a
// panel that shows it: no label spills or covers another and no controls lie on top of each
// other, with text measured by the window's own fonts and line breaking.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/battle_flow.h"
#include "battle/screen/battle_dialogs.h"
#include "battle/screen/playing_panel.h"
#include "campaign/task_mgr.h"
#include "commands/action_dialog.h"
#include "commands/change_dialog.h"
#include "commands/enemy_dialog.h"
#include "commands/equip_dialog.h"
#include "commands/map_dialog.h"
#include "commands/menu_dialog.h"
#include "commands/transport_dialog.h"
#include "data/data_folder.h"
#include "data/data_service.h"
#include "data/save_slots.h"
#include "db/json_form.h"
#include "engine/anim/animator.h"
#include "engine/core/canvas_shape.h"
#include "engine/core/component_factory.h"
#include "engine/core/file_exchange.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/res/resources.h"
#include "engine/sdl/text_renderer.h"
#include "engine/thread/worker.h"
#include "engine/ui/text.h"
#include "framework/localization_manager.h"
#include "framework/localization_text.h"
#include "framework/ui/action_detial_dialog.h"
#include "framework/ui/base_panel.h"
#include "framework/ui/checking_dialog.h"
#include "framework/ui/dialog_script.h"
#include "framework/ui/panel_catalogue.h"
#include "framework/ui/toast_mgr.h"
#include "framework/ui/ui_manager.h"
#include "month_end/month_end_rules.h"
#include "month_end/month_report.h"
#include "panels/layout_check.h"
#include "screens/city_info_dialog.h"
#include "screens/map_fixture.h"
#include "screens/music_dialog.h"
#include "screens/next_day.h"
#include "screens/screen_components.h"
#include "screens/screen_store.h"
#include "screens/start/start_components.h"
#include "screens/start/start_scene.h"
#include "screens/strategy_dialog.h"
#include "support/ui_harness.h"

namespace {

// No label is drawn smaller than this, in canvas units (11 points on a 390-point phone).
constexpr float kSmallestLabel = 30;

// Templates the layout part cannot show as players see them, each with the reason.
const std::map<std::string, std::string> kNotLaidOut = {
    {"Prefabs/BombAnim", "a burst of smoke where a piece falls: no label or control"},
};

// Animation states the code plays, by template (dialogs: "DialogOpen" and "DialogClose").
const std::map<std::string, std::vector<std::string>> kStates = {
    {"Panels/FadOut", {"Fadout"}},
    {"Prefabs/Toast", {"Toast"}},
    {"Prefabs/CityMarker", {"City", "Nomal"}},
    {"Panels/NextDay", {"NextDay"}},
    {"Prefabs/SelectPoint", {"Point", "Nomal"}},
    {"Prefabs/RainNode", {"Rain"}},
    {"Prefabs/SnowNode", {"Snow"}},
};

struct Language {
    int code;              // what the host answers
    const char* name;      // zh, hk, jp
    const char* subtitle;  // the start panel's subtitle, in the language's own forms
};

// A screen's shape: the canvas the game gives it (engine/core/canvas_shape.h).
struct Shape {
    const char* name;
    int width, height;  // screen pixels
};
const Shape kShapes[] = {
    {"16x9", 1080, 1920},    // 1080 x 1920 units
    {"19_5x9", 1080, 2340},  // 1080 x 2340
    {"22x9", 1080, 2640},    // 1080 x 2640
    {"4x3", 1536, 2048},     // 1440 x 1920
};
const Language kLanguages[] = {
    {1, "zh", "TAVROSK  ·  三国"}, {0, "hk", "TAVROSK  ·  三國"}, {3, "jp", "TAVROSK  ·  三国"}};

// No control takes touches over less than this many units each way (43 points on a 390-point
// phone), except the battle board's cells and pieces, where the cell under the finger is chosen.
constexpr float kSmallestTouch = 120;

struct TableCase {
    Language language;
    Shape shape;
    bool largerText;
    std::string Name() const {
        return std::string(language.name) + "_" + shape.name + (largerText ? "_larger_text" : "");
    }
};

void PrintTo(const TableCase& c, std::ostream* os) {
    *os << c.Name();
}

std::string Name(const testing::TestParamInfo<TableCase>& info) {
    return info.param.Name();
}

std::vector<TableCase> TableCases() {
    std::vector<TableCase> cases;
    for (bool larger : {false, true})
        for (const Shape& shape : kShapes)
            for (const Language& language : kLanguages) cases.push_back({language, shape, larger});
    return cases;
}

// The template files shipped under a folder ("Panels/CheckingDialog", ...).
std::set<std::string> Shipped(const std::string& folder) {
    std::set<std::string> out;
    for (const auto& root : engine::Resources::Roots()) {
        std::filesystem::path dir = root / folder;
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& f : std::filesystem::directory_iterator(dir))
            if (f.path().extension() == ".json")
                out.insert(folder + "/" + f.path().stem().string());
    }
    return out;
}

// The templates built below `o` that are shown.
void ShownTemplates(const engine::GameObject* o, std::set<std::string>& out) {
    if (!o->ActiveInHierarchy()) return;
    if (!o->TemplatePath().empty()) out.insert(o->TemplatePath());
    for (const engine::GameObject* c : o->Children()) ShownTemplates(c, out);
}

// A month's report with every section and long lists, as the month's end shows it.
std::string BusyMonthReport() {
    month_end::MonthReport r;
    r.soldiersRaised = 12000;
    r.ordersMoney = -3400;
    r.governedCities = 4;
    r.farmingGained = 36;
    r.businessGained = 41;
    r.loyaltyGained = 9;
    r.orderGained = 12;
    r.governorsMoney = 560;
    r.harvest = 2150;
    r.taxes = 1875;
    r.populationGained = 320;
    r.upkeep = 1370;
    r.calamities = {{"襄平", 0, 3}, {"北平", 1, 0}};
    r.battles = 3;
    r.citiesTaken = {"南皮", "渤海"};
    r.citiesLost = {"襄平"};
    r.heroesCaptured = {"张辽", "夏侯惇", "于禁"};
    r.heroesLost = {"关羽"};
    r.heroesFreed = {"赵云"};
    r.cities = 7;
    r.money = 12345;
    r.moneyChange = -2100;
    r.food = 45678;
    r.foodChange = 780;
    r.soldiers = 98765;
    r.soldiersChange = 11000;
    std::string text;
    for (const std::string& line : month_end::ReportLines(r, 180, 6))
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

class PanelTable : public testing::TestWithParam<TableCase> {
  protected:
    void SetUp() override {
        testing_support::UiHarness::Options options;
        options.language = Lang().code;
        options.metrics = &text;
        ui = std::make_unique<testing_support::UiHarness>(options);
        engine::ScreenInfo screen;
        screen.width = GetParam().shape.width;
        screen.height = GetParam().shape.height;
        ui->Backend().SetScreen(screen);
        DataFolder::SetPath(ui->DataDir());
        store = DataService::Open(DataService::kDatabaseName);
        SetScreenStore(store.get());
        RegisterScreenComponents();
        RegisterStartFlowComponents();
        engine::SetWarningsQuiet(true);
        BasePanel::TakeMissingControls();
        // As in the browser: the slot list shows its file buttons, and they are checked too.
        engine::SetFileExchange(engine::FileExchange{
            [](const std::string&, const std::string&) {},
            [](std::size_t, const std::function<void(std::optional<std::string>)>&) {}});
    }
    void TearDown() override {
        engine::SetFileExchange(std::nullopt);
        engine::Workers::WaitIdle();
        ui.reset();
        SetScreenStore(nullptr);
        store.reset();
        DataFolder::SetPath("");
        engine::SetWarningsQuiet(false);
    }

    static const Language& Lang() { return GetParam().language; }
    static LocalizationManager& Texts() { return LocalizationManager::GetInstance(); }
    static UIManager& UI() { return UIManager::GetInstance(); }

    // A campaign of the real scenario at level 2: the first ruler's kingdom and a hero of the
    // player's own making.
    void StartCampaign() {
        store->CopyTable(2);
        auto leaders = store->GetLeader();
        ASSERT_FALSE(leaders.empty());
        ruler = leaders[0];
        King k;
        k.id = 1;
        k.kingid = ruler.id;
        k.country = ruler.country;
        k.year = 188;
        k.month = 12;
        k.model = 2;
        k.kingname = ruler.name;
        k.imgid = ruler.imgid;
        store->CreateKingDB(k);
        ASSERT_TRUE(save_slots::Save(*store, 2).done);  // a used slot in the slot list
        for (const City& c : store->GetCity())
            if (c.id == ruler.city) city = c;
        for (const City& c : store->GetCity())
            if (city.IsNeighbour(c.id) && c.country != ruler.country && c.country != 0) enemy = c;
        ASSERT_NE(enemy.id, 0) << "the ruler's city has no enemy neighbour";
        HeroCustom h;
        h.name = "陆伯言";
        h.leader = 1;
        h.arm = 5;
        h.strength = 100;
        h.wit = 100;
        h.loyal = 100;
        h.soldiers = 2100;
        store->AddCustomHero(h);
        BuildStartScene(ui->Root());
        SetLargerText(GetParam().largerText, false);
        ui->RunFrames(2);
    }

    // Two chronicle lines: a hero's words and a city's news.
    void AddMessages() {
        Message m;
        m.heroid = ruler.id;
        m.name = ruler.name;
        m.data = Texts().Text("str93");
        m.date = "188年12月";
        store->AddMessage(m);
        m.heroid = 0;
        m.data = city.name.value_or("") + Texts().Text("str82");
        store->AddMessage(m);
    }

    std::vector<int> HeroesOf(int cityId) {
        std::vector<int> ids;
        for (const Hero& h : store->GetHeros())
            if (h.city == cityId && ids.size() < 5) ids.push_back(h.id);
        return ids;
    }

    // The battle screen on a battle of the ruler's city against its enemy neighbour.
    PlayingPanel* OpenBattle() {
        if (auto* open = UI().GetPanel<PlayingPanel>(PlayingPanel::kName))
            if (open->Flow() && open->Owner()->ActiveInHierarchy()) return open;
        BattleData d;
        d.attCityId = city.id;
        d.deffCityId = enemy.id;
        d.attHeroId = HeroesOf(city.id);
        d.deffHeroId = HeroesOf(enemy.id);
        d.attFood = 5000;
        d.deffFood = 5000;
        PlayingPanel::OpenWith(d, std::nullopt);
        ui->RunFrames(3);
        ui->RunSeconds(0.5);
        return UI().GetPanel<PlayingPanel>(PlayingPanel::kName);
    }

    // Opens the panel `name` with typical content; the layer it goes on.
    E_UI_Layer Open(const std::string& name) {
        Hero hero = ruler;
        int cityId = city.id;
        if (name == "StartPanel") return E_UI_Layer::Bot;  // the scene shows it
        if (name == "PlayingPanel") {
            OpenBattle();
            return E_UI_Layer::Mid;
        }
        if (name == "PlanDialog") {
            PlayingPanel* battle = OpenBattle();
            BattleFlow* flow = battle ? battle->Flow() : nullptr;
            if (!flow || flow->myPieceList.empty()) {
                ADD_FAILURE() << "no battle to open the stratagems of";
                return E_UI_Layer::Top;
            }
            Piece piece = flow->myPieceList.front();
            std::vector<Plan> plans{BattleFlow::InspectionPlan(Texts().Text("str168"))};
            for (const Plan& p : flow->PlansFor(piece)) plans.push_back(p);
            Rule rule = flow->MakeRule();
            int weather = flow->Weather;
            UI().ShowPanel<PlanDialogScript>(name, E_UI_Layer::Top,
                                             [plans, piece, rule, weather](PlanDialogScript* d) {
                                                 d->InitData(plans, piece, rule, weather);
                                             });
            return E_UI_Layer::Top;
        }
        if (name == "HeroInfoDialog") {
            PlayingPanel* battle = OpenBattle();
            if (!battle || battle->myPieceList.empty()) {
                ADD_FAILURE() << "no battle to show a hero of";
                return E_UI_Layer::Top;
            }
            battle->ShowDetialHero(battle->myPieceList.front());
            return E_UI_Layer::Top;
        }
        E_UI_Layer layer = name == "GamePanel" ? E_UI_Layer::Mid : E_UI_Layer::Top;
        int enemyId = enemy.id;
        UI().ShowPanel<BasePanel>(name, layer, [hero, cityId, enemyId](BasePanel* panel) {
            if (auto* dd = dynamic_cast<DelegateDialogScript*>(panel)) {
                dd->SetContent(Texts().Text("delegateAsk"));
            } else if (auto* d = dynamic_cast<CheckingDialogScript*>(panel)) {
                d->SetTitle("适龄提示");
                // The end-of-month question with the longest reminder it gets.
                d->SetContent(Texts().Text("str142") + "\n\n" +
                              month_end::ReminderLine({12, {"诸葛亮", "司马懿", "夏侯惇"}},
                                                      Texts().Text("idleheroes")));
            } else if (auto* t = dynamic_cast<ActionDetialDialogScript*>(panel)) {
                t->SetData(hero.imgid, hero.name.value_or(""), Texts().Text("str64"));
            } else if (auto* c = dynamic_cast<CityInfoDialogScript*>(panel)) {
                c->initData(enemyId);
            } else if (auto* r = dynamic_cast<StrategyDialogScript*>(panel);
                       r && r->Owner()->Name() == "MonthReportDialog") {
                r->shownText = BusyMonthReport();
            } else if (auto* n = dynamic_cast<NextDayScript*>(panel)) {
                n->SetDay(28);
            } else if (auto* e = dynamic_cast<EnemyDialogScript*>(panel)) {
                e->hero = hero;
                e->ActionType = 2;
                e->initData(cityId);
            } else if (auto* a = dynamic_cast<ChangeDialogScript*>(panel)) {
                a->hero = hero;
                a->SetType(102);
                a->initData(cityId);
            } else if (auto* tr = dynamic_cast<TransportDialogScript*>(panel)) {
                tr->hero = hero;
                tr->initData(cityId);
            } else if (auto* m = dynamic_cast<MapDialogScript*>(panel)) {
                m->SetActionType(2);
                m->initData(cityId);
            } else if (auto* menu = dynamic_cast<MenuDialogScript*>(panel)) {
                menu->SetActionType(0);
                menu->initData(cityId);
            } else if (auto* list = dynamic_cast<ActionDialogScript*>(panel)) {
                list->SetActionType(0);
                list->initData(cityId);
            } else if (auto* q = dynamic_cast<EquipDialogScript*>(panel)) {
                q->hero = hero;
                q->SetActionType(2);
                q->initData(cityId);
            }
        });
        return layer;
    }

    void Close(const std::string& name) {
        if (name == "StartPanel") return;
        UI().HidePanel(name);
        if (name == "PlanDialog" || name == "HeroInfoDialog") UI().HidePanel(PlayingPanel::kName);
        ui->RunFrames(1);
    }

    const engine::sdl::TextRenderer& text = panels_test::RealText(GetParam().language.code);
    std::unique_ptr<testing_support::UiHarness> ui;
    std::unique_ptr<DataService> store;
    Hero ruler;
    City city, enemy;
};

TEST_P(PanelTable, EveryTemplateIsCheckedOrExcusedAndShowsWithoutSpillsOrCrowding) {
    ASSERT_NO_FATAL_FAILURE(StartCampaign());
    engine::Vec2 canvas = engine::CanvasForShape(GetParam().shape.width, GetParam().shape.height);
    ASSERT_EQ(engine::Engine::Get().CanvasSize(), canvas) << "the canvas takes the screen's shape";
    ASSERT_EQ(engine::Engine::Get().TextScale(), GetParam().largerText ? kLargerTextScale : 1.0f);
    EXPECT_EQ(ui->TextOf("Bot/StartPanel/SubTitle"), Lang().subtitle);
    const std::vector<PanelEntry> entries = PanelCatalogue::All();

    // Every template there is: the registered ones and every shipped file.
    std::set<std::string> all = Shipped("Panels");
    for (const auto& t : Shipped("Prefabs")) all.insert(t);
    std::set<std::string> names;
    for (const PanelEntry& e : entries) {
        all.insert(e.templatePath);
        EXPECT_TRUE(names.insert(e.name).second) << "two entries named " << e.name;
    }
    ASSERT_GE(all.size(), 40u);

    // Each builds as its entry says.
    for (const std::string& path : all) {
        SCOPED_TRACE(path);
        const PanelEntry* entry = PanelCatalogue::Find(path);
        if (!entry) {
            ADD_FAILURE() << "shipped but registered by no library";
            continue;
        }
        engine::TakeWarnings();
        engine::GameObject* root = ui->Load(path, 2, entry->name);
        for (const auto& w : engine::TakeWarnings()) ADD_FAILURE() << "building: " << w;
        bool hasScript = false;
        for (const auto& c : root->Components())
            hasScript = hasScript || engine::ComponentFactory::Instance().IsA(*c, entry->script);
        EXPECT_TRUE(hasScript) << "the root lacks " << entry->script;
        for (const auto& missing : PanelCatalogue::Missing(*entry, root))
            ADD_FAILURE() << "no control " << missing;
        // (How large each label is drawn is checked below, on every panel opened.)
        for (engine::Text* t : root->GetComponentsInChildren<engine::Text>(true))
            if (t->bestFit) {
                EXPECT_GE(t->minSize, kSmallestLabel) << t->Owner()->Path();
            }
        for (LocalizationText* l : root->GetComponentsInChildren<LocalizationText>(true))
            EXPECT_TRUE(Texts().GetValue(l->key).has_value()) << "no text for " << l->key;
        std::vector<std::string> states;
        if (auto it = kStates.find(path); it != kStates.end()) states = it->second;
        engine::Animator* animator = root->GetComponentInChildren<engine::Animator>(true);
        if (auto* dialog = root->GetComponent<DialogScript>()) {
            states = {"DialogOpen", "DialogClose"};
            animator = dialog->animator.Get();
        }
        if (!states.empty()) {
            EXPECT_NE(animator, nullptr) << "no animator";
            for (const auto& s : states)
                EXPECT_TRUE(animator && animator->HasState(s)) << "no state " << s;
        }
        engine::Engine::Get().Destroy(root);
        ui->RunFrames(1);
    }
    engine::TakeWarnings();

    // Each panel opened, with the item templates it shows; the chronicle empty, then with lines.
    std::set<std::string> laidOut;
    panels_test::Smallest smallest, cells;
    std::vector<panels_test::Packed> packed;
    auto look = [&](engine::GameObject* root) {
        auto isCell = [](const engine::GameObject* o) {
            return o->Path().find("PlayingBg/Terrain/Cell") != std::string::npos;
        };
        smallest.Look(root, text, isCell);
        cells.Look(root, text, [&](const engine::GameObject* o) { return !isCell(o); });
        auto onBoard = [&](const engine::GameObject* o) {
            return isCell(o) || o->Path().find("PlayingBg/Piece") != std::string::npos;
        };
        for (const auto& p : panels_test::FingerProblems(root, text, kSmallestLabel, kSmallestTouch,
                                                         onBoard, &packed))
            ADD_FAILURE() << p;
        for (const auto& p : panels_test::LayoutProblems(root, text)) {
            // The introduction's whole page is the tap that finishes the typing; the battle's
            // pieces stand on its cells.
            if (p.find("IntroducePanel/SkipArea") != std::string::npos) continue;
            if (p.rfind("controls ", 0) == 0 &&
                p.find("PlayingBg/Terrain/Cell ") != std::string::npos &&
                p.find("PlayingBg/Piece") != std::string::npos)
                continue;
            ADD_FAILURE() << p;
        }
        ShownTemplates(root, laidOut);
    };
    {
        SCOPED_TRACE(std::string("the empty chronicle in ") + GetParam().Name());
        Open("MessageDialog");
        ui->RunFrames(2);
        ui->RunSeconds(0.5);
        engine::GameObject* empty = ui->Find("Top/MessageDialog/Frame/Scroll/EmptyText");
        EXPECT_TRUE(empty && empty->ActiveInHierarchy()) << "no line saying it is empty";
        if (BasePanel* d = UI().GetPanel<BasePanel>("MessageDialog")) look(d->Owner());
        Close("MessageDialog");
    }
    {
        // The march's food with its days and distance, and the defence list with the attacking
        // force and the bar of chosen heroes: parts the other codes leave hidden.
        SCOPED_TRACE(std::string("the march food and the defence list in ") + GetParam().Name());
        BattleData& march = TaskMgr::GetInstance().battleData;
        march = BattleData{};
        for (const Hero& h : store->GetCityHero(city.id))
            if (march.attHeroId.size() < 3) march.attHeroId.push_back(h.id);
        int cityId = city.id;
        UI().ShowPanel<ChangeDialogScript>("ChangeDialog", E_UI_Layer::Top,
                                           [cityId](ChangeDialogScript* d) {
                                               d->SetType(104);
                                               d->initData(cityId);
                                           });
        ui->RunFrames(2);
        ui->RunSeconds(0.5);
        if (auto* d = UI().GetPanel<ChangeDialogScript>("ChangeDialog")) {
            d->OnValueChange(1);  // little food: the warning's longer line
            look(d->Owner());
        }
        Close("ChangeDialog");
        BattleData attack;
        attack.deffBattle = true;
        attack.attCityId = enemy.id;
        attack.deffCityId = city.id;
        for (const Hero& h : store->GetCityHero(enemy.id))
            if (attack.attHeroId.size() < 10) attack.attHeroId.push_back(h.id);
        ActionTask task;
        task.type = 114;
        task.data = ToJsonText(attack);
        UI().ShowPanel<ActionDialogScript>("ActionDialog", E_UI_Layer::Top,
                                           [task, attack, cityId](ActionDialogScript* a) {
                                               a->SetActionType(114);
                                               a->SetActionTaskJson(db::ToJson(task).dump());
                                               a->SetBattleDataJson(ToJsonText(attack));
                                               a->initData(cityId);
                                           });
        ui->RunFrames(2);
        ui->RunSeconds(0.5);
        if (auto* a = UI().GetPanel<ActionDialogScript>("ActionDialog")) {
            EXPECT_FALSE(attack.attHeroId.empty()) << "no attackers to show";
            a->HeroItemOnClick(0);
            ui->RunFrames(2);
            EXPECT_EQ(a->ChosenHeroes().size(), 1u);
            look(a->Owner());
        }
        Close("ActionDialog");
    }
    AddMessages();
    for (const PanelEntry& entry : entries) {
        if (entry.templatePath.rfind("Panels/", 0) != 0) continue;
        SCOPED_TRACE(entry.templatePath + " in " + GetParam().Name());
        engine::TakeWarnings();
        BasePanel::TakeMissingControls();
        Open(entry.name);
        ui->RunFrames(2);
        bool typing = entry.name == "GameOverPanel" || entry.name == "IntroducePanel";
        ui->RunSeconds(typing ? 6 : 0.5);
        BasePanel* panel = UI().GetPanel<BasePanel>(entry.name);
        if (!panel || !panel->Owner()->ActiveInHierarchy()) {
            ADD_FAILURE() << "did not open";
            continue;
        }
        for (const auto& miss : BasePanel::TakeMissingControls())
            ADD_FAILURE() << "looked up but missing: " << miss;
        for (const auto& w : engine::TakeWarnings()) ADD_FAILURE() << "warning: " << w;
        look(panel->Owner());
        if (auto* battle = dynamic_cast<PlayingPanel*>(panel); battle && battle->Flow()) {
            // Each weather: its name on the board and its overlay.
            int weather = battle->Flow()->Weather;
            for (int w = 0; w <= 3; ++w) {
                SCOPED_TRACE("weather " + std::to_string(w));
                battle->Flow()->Weather = w;
                battle->ShowWeather();
                ui->RunFrames(1);
                look(panel->Owner());
            }
            battle->Flow()->Weather = weather;
            battle->ShowWeather();
            // An attack's effect on an enemy piece: the longest stratagem's name and its loss.
            if (!battle->oppPieceList.empty()) {
                SCOPED_TRACE("an attack");
                std::string title;
                for (int arm = 1; arm <= 6; ++arm)
                    for (const Plan& p : store->GetPlan(arm))
                        if (p.name && engine::utf8::Count(*p.name) > engine::utf8::Count(title))
                            title = *p.name;
                EXPECT_FALSE(title.empty()) << "no stratagems";
                engine::GameObject* target = battle->oppPieceList.front()->Owner();
                engine::GameObject* fx =
                    engine::Resources::Instantiate("Prefabs/AttackAnim", target->Parent());
                ASSERT_NE(fx, nullptr);
                fx->Rect().anchorMin = target->Rect().anchorMin;
                fx->Rect().anchorMax = target->Rect().anchorMax;
                fx->Rect().anchoredPosition = target->Rect().anchoredPosition;
                fx->GetComponent<AttackAnimScript>()->SetHurt(title, -2450);
                ui->RunFrames(1);
                look(fx);
                engine::Engine::Get().Destroy(fx);
            }
        }
        Close(entry.name);
    }
    {
        SCOPED_TRACE("a toast");
        ToastMgr::GetInstance().ShowToast(Texts().Text("str121"));
        ui->RunFrames(3);
        for (ToastScript* t : ui->Root()->GetComponentsInChildren<ToastScript>(false))
            look(t->Owner());
    }

    std::cout << "[smallest] " << GetParam().Name() << " text " << smallest.text << " at "
              << smallest.textWhere << "; touch " << smallest.touch.x << " x " << smallest.touch.y
              << " at " << smallest.touchWhere << "; board cell " << cells.touch.x << " x "
              << cells.touch.y << "\n";
    for (const auto& p : packed) std::cout << "[packed] " << p.path << " " << p.side << "\n";
    // Compared as sets: nothing neither checked nor excused, no excuse for what was checked.
    for (const std::string& path : all)
        if (!laidOut.count(path) && !kNotLaidOut.count(path))
            ADD_FAILURE() << path << " is neither laid out by the table nor an exception";
    for (const auto& [path, why] : kNotLaidOut) {
        EXPECT_TRUE(all.count(path)) << path << " is excused but is no template";
        EXPECT_FALSE(laidOut.count(path)) << path << " is excused (" << why << ") but laid out";
    }
}

INSTANTIATE_TEST_SUITE_P(LanguagesShapesTexts, PanelTable, testing::ValuesIn(TableCases()), Name);

}  // namespace

namespace {

// Screens of another shape widen or lengthen the canvas: the map view takes the room between the
// ruler's bar and the city panel, the map covers it and opens on the ruler's city, and the bars
// reach across.
class MapShapeTest : public screens_test::MapFixture {
  protected:
    static const engine::sdl::TextRenderer& Text() { return panels_test::RealText(1); }
    static testing_support::UiHarness::Options Options() {
        testing_support::UiHarness::Options o;
        o.metrics = &Text();
        return o;
    }
    MapShapeTest() : MapFixture(Options()) {}
};

TEST_F(MapShapeTest, MapScreenKeepsItsShapeOnWiderAndTallerCanvases) {
    for (engine::Vec2 canvas :
         {engine::Vec2{1080, 1920}, engine::Vec2{1440, 1920}, engine::Vec2{1080, 2640}}) {
        SCOPED_TRACE(std::to_string(canvas.x) + " x " + std::to_string(canvas.y));
        ui.Engine().SetCanvasSize(canvas);
        UI().ShowPanel<GamePanel>("GamePanel", E_UI_Layer::Mid);
        ui.RunFrames(3);
        GamePanel* map = Panel<GamePanel>("GamePanel");
        ASSERT_NE(map, nullptr);
        for (const auto& p : panels_test::LayoutProblems(map->Owner(), Text())) ADD_FAILURE() << p;
        ui.Engine().UpdateLayout();
        engine::Rect view = ui.Get("Mid/GamePanel/MapView").CanvasRect();
        EXPECT_NEAR(view.Center().x, canvas.x / 2, 0.5f);
        EXPECT_NEAR(view.y, 200, 0.5f) << "the map stays under the ruler's bar";
        EXPECT_NEAR(view.w, canvas.x, 0.5f);
        EXPECT_NEAR(view.y + view.h, canvas.y - 640, 0.5f) << "down to the city panel";
        engine::Rect picture = ui.Get("Mid/GamePanel/MapView/MapRect").CanvasRect();
        EXPECT_LE(picture.x, view.x + 0.5f);
        EXPECT_LE(picture.y, view.y + 0.5f);
        EXPECT_GE(picture.x + picture.w, view.x + view.w - 0.5f) << "the map covers its view";
        EXPECT_GE(picture.y + picture.h, view.y + view.h - 0.5f);
        engine::Rect bar = ui.Get("Mid/GamePanel/BottomBar").CanvasRect();
        EXPECT_NEAR(bar.y + bar.h, canvas.y, 0.5f) << "the buttons stay at the bottom";
        // The bars, the city panel and the group buttons reach across the screen.
        EXPECT_NEAR(bar.w, canvas.x, 0.5f);
        for (const char* part : {"TopBar", "CityPanel"}) {
            engine::Rect r = ui.Get(std::string("Mid/GamePanel/") + part).CanvasRect();
            EXPECT_NEAR(r.x, 12, 0.5f) << part;
            EXPECT_NEAR(r.x + r.w, canvas.x - 12, 0.5f) << part;
        }
        EXPECT_NEAR(ui.Get("Mid/GamePanel/neizheng").CanvasRect().x, 12, 0.5f);
        engine::Rect last = ui.Get("Mid/GamePanel/renshi").CanvasRect();
        EXPECT_NEAR(last.x + last.w, canvas.x - 12, 0.5f);
        // The map opens on the ruler's city (襄平, in the map's far corner): its marker is in view.
        engine::Rect home = ui.Get("Mid/GamePanel/MapView/MapRect/City1").CanvasRect();
        EXPECT_GE(home.x, view.x);
        EXPECT_GE(home.y, view.y);
        EXPECT_LE(home.x + home.w, view.x + view.w) << "the ruler's city is in view";
        EXPECT_LE(home.y + home.h, view.y + view.h);
        // The map selection of a move from there opens on it as well, as the dialog opens.
        UI().ShowPanel<MapDialogScript>("MapDialog", E_UI_Layer::Top, [](MapDialogScript* d) {
            d->ActionType = 1;
            d->initData(1);
        });
        ui.RunSeconds(0.6);
        ui.Engine().UpdateLayout();
        engine::Rect choice = ui.Get("Top/MapDialog/Frame/MapView").CanvasRect();
        engine::Rect from = ui.Get("Top/MapDialog/Frame/MapView/MapRect/0").CanvasRect();
        EXPECT_GE(from.x, choice.x);
        EXPECT_GE(from.y, choice.y);
        EXPECT_LE(from.x + from.w, choice.x + choice.w) << "the order's city is in view";
        EXPECT_LE(from.y + from.h, choice.y + choice.h);
        UI().HidePanel("MapDialog");
        UI().HidePanel("GamePanel");
        ui.RunFrames(1);
    }
    ui.Engine().SetCanvasSize({1080, 1920});
}

}  // namespace
