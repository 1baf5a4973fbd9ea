#include "screens/showcase.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>

#include "battle/battle_map.h"
#include "battle/screen/playing_panel.h"
#include "campaign/ai_manager.h"
#include "campaign/chronicle.h"
#include "campaign/task_mgr.h"
#include "commands/action_dialog.h"
#include "commands/change_dialog.h"
#include "commands/city_script.h"
#include "commands/enemy_dialog.h"
#include "commands/map_dialog.h"
#include "commands/rules/transfer_rules.h"
#include "commands/transfer_dialogs.h"
#include "data/data_folder.h"
#include "data/data_service.h"
#include "data/save_slots.h"
#include "db/database.h"
#include "db/json_form.h"
#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/component_factory.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/res/resources.h"
#include "engine/ui/controls.h"
#include "engine/ui/map_drag_area.h"
#include "framework/localization_manager.h"
#include "framework/ui/dialog_script.h"
#include "framework/ui/panel_params.h"
#include "framework/ui/toast_mgr.h"
#include "framework/ui/ui_manager.h"
#include "framework/ui_root.h"
#include "screens/city_info_dialog.h"
#include "screens/game_panel.h"
#include "screens/hero_register_dialog.h"
#include "screens/month_end/loading_dialog.h"
#include "screens/month_end/month_report_dialog.h"
#include "screens/music_dialog.h"
#include "screens/screen_components.h"
#include "screens/screen_store.h"
#include "screens/start/history_dialog.h"
#include "screens/start/start_components.h"

namespace {

// Waits for the map screen, then puts the scene on top of it.
class ShowcaseScript : public engine::Component {
  public:
    std::string scene;
    void Start() override { StartCoroutine(Run()); }

  private:
    std::unique_ptr<db::Transaction> keepCampaign_;  // never committed

    // The defence list of the player's city against the first neighbouring enemy city: its
    // best-manned heroes attack, as a computer kingdom's attack task would hold them. One of the
    // player's heroes is left without soldiers, so the list shows the mark.
    engine::Routine DefenceListScene(DataService& store, int home) {
        std::optional<City> city = store.GetCityDetial(home);
        if (!city) co_return;
        int enemy = 0;
        for (int id : RoundIds(city->round))
            if (auto other = store.GetCityDetial(id);
                other && other->country != city->country && other->country != 0) {
                enemy = id;
                break;
            }
        if (enemy == 0) co_return;
        keepCampaign_ = std::make_unique<db::Transaction>(store.Db());
        std::vector<Hero> defenders = store.GetCityHero(home);
        if (defenders.size() > 4) {
            Hero idle = defenders[4];
            idle.soldiers = 0;
            store.UpdateHero(idle);
        }
        BattleData data;
        data.deffBattle = true;
        data.attCityId = enemy;
        data.deffCityId = home;
        std::vector<Hero> attackers = store.GetCityHero(enemy);
        std::stable_sort(attackers.begin(), attackers.end(), Hero::MoreSoldiersFirst);
        for (const Hero& h : attackers)
            if (h.soldiers > 0 && data.attHeroId.size() < 5) data.attHeroId.push_back(h.id);
        data.attFood = 4000;
        ActionTask task;
        task.type = 114;
        task.data = ToJsonText(data);
        UIManager::GetInstance().ShowPanel<ActionDialogScript>(
            "ActionDialog", E_UI_Layer::Top, [task, data, home](ActionDialogScript* dialog) {
                dialog->SetActionType(114);
                dialog->SetActionTaskJson(db::ToJson(task).dump());
                dialog->SetBattleDataJson(ToJsonText(data));
                dialog->initData(home);
            });
        // Two defenders chosen, so the bar shows them.
        for (int pick = 0; pick < 2; ++pick) {
            co_await engine::Seconds(0.5);
            if (auto* list = UIManager::GetInstance().GetPanel<ActionDialogScript>("ActionDialog"))
                list->HeroItemOnClick(0);
        }
    }

    // A battle against the first neighbouring enemy city that has a battle map: up to ten heroes
    // a side, the best-manned first, at the player's phase of the first day.
    engine::Routine BattleScene(DataService& store, int home, int country) {
        UIManager& ui = UIManager::GetInstance();
        std::optional<City> city = store.GetCityDetial(home);
        int enemy = 0;
        if (city)
            for (int id : RoundIds(city->round))
                if (auto other = store.GetCityDetial(id);
                    other && other->country != country && other->country != 0 &&
                    engine::Resources::Exists(BattleMapName(home, id))) {
                    enemy = id;
                    break;
                }
        if (enemy == 0) co_return;
        auto army = [&store](int countryId, int cityId) {
            std::vector<Hero> heroes = store.GetCityHero(cityId);
            for (const Hero& h : store.GetCountryHero(countryId))
                if (h.city != cityId) heroes.push_back(h);
            std::stable_sort(heroes.begin(), heroes.end(), Hero::MoreSoldiersFirst);
            std::vector<int> ids;
            for (const Hero& h : heroes)
                if (h.soldiers > 0 && ids.size() < 10) ids.push_back(h.id);
            return ids;
        };
        BattleData data;
        data.attCityId = home;
        data.deffCityId = enemy;
        data.attHeroId = army(country, home);
        data.deffHeroId = army(store.GetCityDetial(enemy)->country, enemy);
        data.attFood = city->food > 0 ? city->food : 5000;
        data.deffFood = store.GetCityDetial(enemy)->food;
        // The battle writes its losses as it goes; the pictures leave the campaign as it was.
        keepCampaign_ = std::make_unique<db::Transaction>(store.Db());
        PlayingPanel::OpenWith(data, std::nullopt);
        co_await engine::WaitUntil([&ui] {
            auto* p = ui.GetPanel<PlayingPanel>(PlayingPanel::kName);
            return p && p->Flow();
        });
        co_await engine::Seconds(0.3);
        PlayingPanel* battle = ui.GetPanel<PlayingPanel>(PlayingPanel::kName);
        // A few days fought automatically, the playback skipped, until the armies are close: the
        // battle as it looks when the fighting begins.
        auto apart = [battle] {
            int best = 1000;
            for (const Piece& m : battle->Flow()->myPieceList)
                for (const Piece& o : battle->Flow()->oppPieceList)
                    best = std::min(best, std::abs(m.x - o.x) + std::abs(m.y - o.y));
            return best;
        };
        auto playerPhase = [battle] {
            if (battle->Busy()) return false;
            for (PieceScript* v : battle->myPieceList)
                if (v->ButtonOn()) return true;
            return false;
        };
        for (int day = 0; day < 6 && battle->Flow() && !battle->Flow()->Ended() && apart() > 5;
             ++day) {
            battle->DoMyAI();
            while (battle->Flow() && !battle->Flow()->Ended() && !playerPhase()) {
                battle->SkipOnClick();
                co_await engine::NextFrame();
            }
        }
        if (!battle->Flow() || battle->Flow()->Ended()) co_return;
        if (!battle->myPieceList.empty() && battle->mPlayingBgScript.Get()) {
            // Centre between the first piece and the enemy nearest to it.
            const PieceScript* first = battle->myPieceList.front();
            const PieceScript* near = nullptr;
            for (const PieceScript* o : battle->oppPieceList)
                if (!near || std::abs(o->x - first->x) + std::abs(o->y - first->y) <
                                 std::abs(near->x - first->x) + std::abs(near->y - first->y))
                    near = o;
            engine::Vec2 at = CellCentre(first->x, first->y);
            if (near) at = (at + CellCentre(near->x, near->y)) / 2;
            battle->mPlayingBgScript->SetBgPosition(at);
        }
        co_await engine::Seconds(0.3);
        if (scene == "battle-food") {
            // The end tip of an army whose food ran out, as the battle shows it.
            ToastMgr::GetInstance().ShowTip(nullptr, "GameOverTip",
                                            LocalizationManager::GetInstance().Text("foodOutOurs"),
                                            nullptr);
            co_return;
        }
        if (scene == "battle" || battle->myPieceList.empty()) co_return;
        PieceScript* piece = battle->myPieceList.front();
        battle->PieceOnClick(piece);
        if (scene == "battle-marks") {
            battle->ShowCellAttack(piece, std::nullopt);  // both kinds of marks at once
        } else if (scene == "battle-plan") {
            battle->SkillOnClick();
        } else if (scene == "battle-pause") {
            battle->CancelOnClick();
            battle->SettingOnClick();
        }
    }

    engine::Routine Run() {
        UIManager& ui = UIManager::GetInstance();
        co_await engine::WaitUntil(
            [&ui] { return ui.GetPanel<GamePanel>("GamePanel") != nullptr; });
        co_await engine::Seconds(0.1);
        GamePanel* map = ui.GetPanel<GamePanel>("GamePanel");
        DataService& store = ScreenStore();
        std::string text;
        auto king = store.GetKing();
        int home = map->selectCity ? map->selectCity->id : 1;
        if (scene == "map-zoomed") {
            if (auto* zoom = map->GetControl<engine::Toggle>("ZoomToggle")) zoom->SetIsOn(true);
            // Bring the capital towards the middle of the window.
            if (CityScript* marker = home >= 1 && home <= static_cast<int>(map->cityScripts.size())
                                         ? map->cityScripts[home - 1]
                                         : nullptr) {
                engine::Vec2 at = marker->Owner()->Rect().anchoredPosition;
                engine::Vec2 size = map->MapRect->Size();
                engine::Vec2 fromCentre{at.x - size.x / 2, at.y - size.y / 2};
                if (engine::MapDragArea* drag = map->MapDrag.Get())
                    drag->MoveBy(
                        {-fromCentre.x * GamePanel::kMapZoom, -fromCentre.y * GamePanel::kMapZoom});
            }
        } else if (scene.rfind("menu-", 0) == 0) {
            static const std::vector<std::string> groups = {"menu-interior", "menu-military",
                                                            "menu-diplomacy", "menu-personnel"};
            for (size_t i = 0; i < groups.size(); ++i)
                if (scene == groups[i]) map->OnClick(GamePanel::GroupButtons()[i]);
        } else if (scene == "action") {
            // The hero list of reclaiming in the selected city.
            ui.ShowPanel<DialogScript>("ActionDialog", E_UI_Layer::Top, [home](DialogScript* d) {
                SetPanelParam(*d, "ActionType", 0);
                d->initData(home);
            });
        } else if (scene == "chronicle") {
            map->MessageOnClick();
        } else if (scene == "register") {
            // Sorted by level, so the player's heroes and the others' stand side by side.
            map->RegisterOnClick();
            co_await engine::WaitUntil([&ui] {
                auto* d = ui.GetPanel<HeroRegisterDialogScript>("HeroRegisterDialog");
                return d && !d->rows.empty();
            });
            ui.GetPanel<HeroRegisterDialogScript>("HeroRegisterDialog")
                ->SortBy(commands::RegisterSort::Level);
        } else if (scene == "strategy") {
            map->StrategyOnClick();
        } else if (scene == "settings") {
            map->SettingOnClick();
        } else if (scene == "confirm") {
            map->BackOnClick();
        } else if (scene == "city-info" || scene == "toast") {
            int enemy = 0;
            if (auto city = store.GetCityDetial(home))
                for (int id : RoundIds(city->round))
                    if (auto other = store.GetCityDetial(id);
                        other && king && other->country != king->country && other->country != 0) {
                        enemy = id;
                        break;
                    }
            if (enemy == 0)
                for (const City& c : store.GetCity())
                    if (king && c.country != king->country) {
                        enemy = c.id;
                        break;
                    }
            if (scene == "toast")
                map->CitySelect(enemy);
            else
                ui.ShowPanel<CityInfoDialogScript>(
                    "CityInfoDialog", E_UI_Layer::Top,
                    [enemy](CityInfoDialogScript* d) { d->initData(enemy); });
        } else if (scene == "captives") {
            // The captives to win over, in the player's city that holds the most of them.
            int held = home;
            size_t most = 0;
            for (const City& c : store.GetCity())
                if (king && c.country == king->country)
                    if (size_t n = store.GetCityCaptureHero(c.id).size(); n > most) {
                        most = n;
                        held = c.id;
                    }
            ui.ShowPanel<DialogScript>("CaptureDialog", "ActionDialog", E_UI_Layer::Top,
                                       [held](DialogScript* d) {
                                           SetPanelParam(*d, "ActionType", 111);
                                           d->initData(held);
                                       });
        } else if (scene == "enemy") {
            // The targets of a solicitation by the first hero of the capital who can still act.
            auto heroes = store.GetCityActionHero(home);
            if (heroes.empty()) heroes = store.GetCityHero(home);
            std::optional<Hero> actor;
            if (!heroes.empty()) actor = heroes.front();
            ui.ShowPanel<EnemyDialogScript>("EnemyDialog", E_UI_Layer::Top,
                                            [actor, home](EnemyDialogScript* d) {
                                                d->hero = actor;
                                                d->ActionType = commands::kSolicit;
                                                d->initData(home);
                                            });
        } else if (scene == "transfer" || scene == "transport" || scene == "equip") {
            std::vector<Hero> able = store.GetCityActionHero(home);
            if (able.empty()) able = store.GetCityHero(home);
            Hero hero = able.empty() ? Hero{} : able.front();
            if (scene == "transfer") {
                commands::OpenChangeDialog(commands::kConscription, hero, home);
            } else if (scene == "transport") {
                commands::OpenTransportDialog(hero, home);
            } else if (!store.GetCityEquips(home).empty()) {
                commands::OpenEquipDialog(commands::kFitEquip, hero, home);
            } else {
                // No stock (as at the start): what a hero of the city wears, to take off.
                for (const Hero& h : store.GetCityHero(home))
                    if (h.equip1 != 0 || h.equip2 != 0) {
                        hero = h;
                        break;
                    }
                commands::OpenEquipDialog(commands::kRemoveEquip, hero, home);
            }
            // Amounts part of the way along, as a player setting them would leave them.
            co_await engine::Seconds(0.5);
            for (const char* name : {"ChangeDialog", "TransportDialog"})
                if (BasePanel* d = ui.GetPanel<BasePanel>(name))
                    for (const char* slider :
                         {"ChangeSlider", "MoneySlider", "FoodSlider", "ArmySlider"})
                        if (auto* sl = d->FindControl<engine::Slider>(slider))
                            sl->SetValue(std::floor(sl->MaxValue() / 3));
        } else if (scene == "map-select" || scene == "march-food" || scene == "march-confirm") {
            // The last steps of a march: its attackers (and for the map its food) are chosen.
            BattleData& battle = TaskMgr::GetInstance().battleData;
            battle = BattleData{};
            for (const Hero& h : store.GetCityActionHero(home))
                if (battle.attHeroId.size() < 3) battle.attHeroId.push_back(h.id);
            if (auto city = store.GetCityDetial(home)) battle.attFood = city->food / 2;
            if (scene == "march-food") {
                commands::OpenChangeDialog(commands::kMarchFood, Hero{}, home);
                // Food for a few days only, so the warning shows.
                for (int i = 0; i < 30; ++i) co_await engine::NextFrame();
                if (auto* change = ui.GetPanel<ChangeDialogScript>("ChangeDialog"))
                    if (engine::Slider* slider = change->ChangeSlider.Get()) {
                        int soldiers = 0;
                        for (int id : battle.attHeroId)
                            if (auto h = store.GetHero(id)) soldiers += h->soldiers;
                        slider->SetValue(static_cast<float>(soldiers / 50 * 5));
                    }
            } else {
                commands::OpenMapDialog(commands::kMapMarch, home, nullptr);
            }
            if (scene == "march-confirm") {
                // The question that names the nearest target the march can reach.
                for (int i = 0; i < 30; ++i) co_await engine::NextFrame();
                if (auto* map = ui.GetPanel<MapDialogScript>("MapDialog")) {
                    // A defended city first, so the question shows its defenders.
                    const std::vector<int>& cities = map->ReachableCities();
                    int pick = cities.empty() ? 0 : cities.front();
                    for (int id : cities)
                        if (auto c = store.GetCityDetial(id); c && c->country != 0) {
                            pick = id;
                            break;
                        }
                    if (pick != 0) map->CitySelect(pick);
                }
            }
        } else if (scene == "all-heroes") {
            // Reclaim for every able hero of the capital, ending in its summary. The orders'
            // writes are rolled back with the scene.
            keepCampaign_ = std::make_unique<db::Transaction>(store.Db());
            UIManager::GetInstance().ShowPanel<ActionDialogScript>(
                "ActionDialog", E_UI_Layer::Top, [home](ActionDialogScript* dialog) {
                    dialog->SetActionType(0);
                    dialog->initData(home);
                });
            co_await engine::Seconds(0.8);
            if (auto* list = UIManager::GetInstance().GetPanel<ActionDialogScript>("ActionDialog"))
                list->OKOnClick();
        } else if (scene == "defence-list") {
            // The defenders' list of a city under attack, with the attacking force above it.
            co_await DefenceListScene(store, home);
        } else if (scene.rfind("battle", 0) == 0) {
            co_await BattleScene(store, home, king ? king->country : 0);
        } else if (scene == "load-list") {
            // The slot list as the start panel opens it, with the autosave a month's end writes.
            if (!store.GetKing(save_slots::kAutosaveSlot)) save_slots::Autosave(store);
            ui.ShowPanel<HistoryDialogScript>(
                "HistoryDialog", E_UI_Layer::Top,
                [](HistoryDialogScript* d) { d->SetModel(HistoryDialogScript::kLoad); });
        } else if (scene == "month-end") {
            map->FinishOnClick();
        } else if (scene == "month-report") {
            // The report of a month whose end brings harvest and taxes (May), the turns run here.
            for (int i = 0; i < 12; ++i) {
                auto k = store.GetKing();
                if (!k || k->month == 5) break;
                AIManager(store, Rng::ThisThread()).DoRun();
            }
            month_end_screen::Recorder().MonthStarted(store);
            month_end_screen::Recorder().OrdersGiven(store);
            AIManager month(store, Rng::ThisThread());
            month.SetProbe([&store](const char* point) {
                month_end_screen::Recorder().TurnProbe(store, point);
            });
            month.DoRun();
            MoveAllPendingMessagesToChronicle(store);
            month_end_screen::ShowMonthReport(store);
        } else if (scene == "loading") {
            // The month is held back a few seconds so the names can be seen.
            LoadingDialogScript::SetMonthRunner([](DataService& s) {
                std::this_thread::sleep_for(std::chrono::seconds(4));
                AIManager(s, Rng::ThisThread()).DoRun();
            });
            ui.ShowPanel<BasePanel>("LoadingDialog", E_UI_Layer::Top);
        } else if (scene == "message") {
            std::optional<Hero> speaker;
            for (const Hero& h : store.GetCityHero(home))
                if (!king || h.id != king->kingid) {
                    speaker = h;
                    break;
                }
            ToastMgr::GetInstance().ShowTip(
                speaker, LocalizationManager::GetInstance().Text("str93"), nullptr);
        } else if (scene == "defence") {
            std::string source = "?";
            if (auto city = store.GetCityDetial(home))
                for (const City& c : store.GetCity())
                    if (c.country != city->country && c.country != 0) {
                        source = c.name.value_or("");
                        break;
                    }
            std::string city =
                store.GetCityDetial(home) ? store.GetCityDetial(home)->name.value_or("") : "";
            LocalizationManager& l = LocalizationManager::GetInstance();
            ToastMgr::GetInstance().ShowTip(nullptr,
                                            l.Text("str159") + l.Format("quotedName", {city}) +
                                                l.Text("attackedBy") +
                                                l.Format("quotedName", {source}) + l.Text("str160"),
                                            nullptr);
        } else if (scene == "notice") {
            // A month-end notice as the chain shows it: the hero and his message (a discord
            // sown against the first hero of another kingdom).
            std::optional<Hero> speaker;
            for (const Hero& h : store.GetCityHero(home))
                if (!king || h.id != king->kingid) {
                    speaker = h;
                    break;
                }
            std::string target = "?";
            for (const Hero& h : store.GetHeros())
                if (king && h.country != 0 && h.country != king->country) {
                    target = h.name.value_or("");
                    break;
                }
            ToastMgr::GetInstance().ShowTip(
                speaker, LocalizationManager::GetInstance().Format("discordDone", {target}),
                nullptr);
        } else if (scene == "ending") {
            ui.ShowPanel<BasePanel>("GameOverPanel", E_UI_Layer::Top);
        } else if (scene == "tip") {
            std::optional<Hero> speaker;
            for (const Hero& h : store.GetCityHero(home))
                if (!king || h.id != king->kingid) {
                    speaker = h;
                    break;
                }
            if (!speaker && king) speaker = store.GetHero(king->kingid);
            ToastMgr::GetInstance().ShowTip(
                speaker, LocalizationManager::GetInstance().Text("str59"), nullptr);
        }
    }
};

}  // namespace

const std::vector<std::string>& ShowcaseScenes() {
    static const std::vector<std::string> scenes = {
        "map",           "map-zoomed",     "chronicle",
        "city-info",     "confirm",        "tip",
        "toast",         "strategy",       "settings",
        "enemy",         "transfer",       "transport",
        "map-select",    "equip",          "battle",
        "battle-marks",  "battle-plan",    "battle-pause",
        "month-end",     "loading",        "message",
        "defence",       "ending",         "menu-interior",
        "menu-military", "menu-diplomacy", "menu-personnel",
        "action",        "captives",       "load-list",
        "register",      "battle-food",    "notice",
        "march-food",    "march-confirm",  "defence-list",
        "all-heroes",    "month-report"};
    return scenes;
}

bool BuildShowcase(const std::string& scene, std::string* error) {
    const auto& scenes = ShowcaseScenes();
    if (std::find(scenes.begin(), scenes.end(), scene) == scenes.end()) {
        std::string all;
        for (const auto& s : scenes) all += (all.empty() ? "" : ", ") + s;
        if (error) *error = "unknown scene '" + scene + "' (one of " + all + ")";
        return false;
    }
    RegisterScreenComponents();
    RegisterStartFlowComponents();  // the unification ending
    engine::ComponentFactory::Instance().Register<ShowcaseScript>("ShowcaseScript");
    // The store lives in the program's data folder.
    DataFolder::SetPath(engine::Application::DataPath());
    LocalizationManager::GetInstance();
    DataService& store = ScreenStore();
    auto king = store.GetKing();
    if (!king) {
        if (error)
            *error = "no campaign in " + engine::Application::DataPath() +
                     " (make one with tavrosk sim)";
        return false;
    }
    if (!store.GetHero(king->kingid) || king->country <= 0) {
        std::vector<City> cities = store.GetCity();
        for (const Hero& ruler : store.GetLeader()) {
            bool holds = std::any_of(cities.begin(), cities.end(),
                                     [&](const City& c) { return c.country == ruler.country; });
            if (!holds) continue;
            king->kingid = ruler.id;
            king->country = ruler.country;
            king->kingname = ruler.name;
            king->imgid = ruler.imgid;
            if (king->model < 1 || king->model > 3) king->model = 2;
            store.CreateKingDB(*king);
            break;
        }
    }

    engine::Engine::Get().FollowScreenShape(true);  // as the start scene does
    SetLargerText(LargerTextOn(), false);
    engine::GameObject* root = CreateUiRoot("Canvas");
    UIManager::GetInstance().Init(root);
    root->AddComponent<ShowcaseScript>()->scene = scene;
    UIManager::GetInstance().ShowPanel<GamePanel>("GamePanel", E_UI_Layer::Mid);
    return true;
}
