/*
 * Sets up the start scene and puts its first panel on the canvas. BuildStartScene adds the
 * StartScene component, whose Awake prepares the screen, the panel manager and the services, then
 * places the start panel in the bottom layer and starts the music. The order matters, since panels
 * are placed in layers obtained from UIManager.
 */
#include "screens/start/start_scene.h"

#include "data/data_service.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/res/resources.h"
#include "framework/localization_manager.h"
#include "framework/ui/ui_manager.h"
#include "framework/ui_root.h"
#include "screens/music_dialog.h"
#include "screens/screen_store.h"
#include "screens/start/click_sound.h"
#include "screens/start/start_panel.h"
#include "screens/start/start_rules.h"

void StartScene::Awake() {
    engine::Engine& e = engine::Engine::Get();
    engine::Application::SetTargetFrameRate(start_rules::kTargetFrameRate);
    engine::ScreenInfo screen = e.Screen();
    e.Events().dragThreshold = static_cast<float>(start_rules::DragThresholdFor(screen.dpi));
    e.FollowScreenShape(true);  // the canvas takes the screen's shape, and keeps following it
    SetLargerText(LargerTextOn(), false);

    // Has to come before RegisterBattleScreen, which asks the manager for its middle layer.
    UIManager::GetInstance().Init(Owner());
    RegisterBattleScreen();

    // The results are unused: both calls are made for the set-up they do.
    ScreenStore();
    LocalizationManager::GetInstance();
}

void StartScene::RegisterBattleScreen() {
    // The battle screen belongs to the scene and is reused battle after battle: built once,
    // inactive, without running its set-up until a battle shows it.
    auto tmpl = engine::Resources::Exists("Panels/PlayingPanel")
                    ? engine::Resources::LoadTemplate("Panels/PlayingPanel")
                    : nullptr;
    engine::GameObject* mid = UIManager::GetInstance().GetLayerFather(E_UI_Layer::Mid);
    // Without the template or the layer, PlayingPanel stays empty and the scene carries on.
    if (!tmpl || !mid) return;
    engine::GameObject* holder = engine::GameObject::Create("PlayingPanelHolder", Owner());
    // Switched off before the template is instantiated inside it, so the battle screen is never
    // active while it is being built.
    holder->SetActive(false);
    engine::GameObject* battle = tmpl->Instantiate(holder);
    if (!battle) return;
    battle->SetName("PlayingPanel");
    // Its own switch goes off before it leaves the inactive holder; otherwise the move to the
    // middle layer would activate it.
    battle->SetActive(false);
    // Moved out before the holder is destroyed, or it would be destroyed along with it.
    battle->SetParent(mid);
    battle->Rect().Stretch();
    engine::Engine::Get().Destroy(holder);
    PlayingPanel = battle;
    if (auto* panel = battle->GetComponent<BasePanel>())
        UIManager::GetInstance().RegisterPanel("PlayingPanel", panel);
}

void StartScene::PlayBg() {
    MusicMgr& music = MusicMgr::GetInstance();
    // The volume is set first, so the track starts at that level.
    music.ChangeBKValue(0.3f);
    music.PlayBkMusic("bg");
}

void StartScene::StopBg() {
    MusicMgr::GetInstance().PauseBKMusic();
}

engine::GameObject* BuildStartScene(engine::GameObject* root) {
    if (!root) root = CreateUiRoot("Canvas");
    auto* scene = root->AddComponent<StartScene>();
    engine::GameObject* bot = UIManager::GetInstance().GetLayerFather(E_UI_Layer::Bot);
    if (engine::GameObject* start = engine::Resources::Instantiate("Panels/StartPanel", bot)) {
        start->SetName("StartPanel");
        start->Rect().Stretch();
        // The panel is built here and not opened through UIManager, so it is registered by hand to
        // be found by name.
        if (auto* panel = start->GetComponent<StartPanel>())
            UIManager::GetInstance().RegisterPanel("StartPanel", panel);
    } else {
        // A missing start panel is only logged; the music still starts and the canvas is returned.
        engine::LogWarning("the start scene has no start panel (Panels/StartPanel)");
    }
    // What the scene's music binding does when the scene opens.
    scene->PlayBg();
    return root;
}
