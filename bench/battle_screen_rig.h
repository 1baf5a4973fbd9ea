#pragma once
// What the battle screen's benchmarks share: a window of their own (no sound, not remembered)
// and a level-2 campaign of 190 in a scratch data folder, with the screens' components
// registered and the panel manager on its canvas.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_map.h"
#include "battle/screen/playing_panel.h"
#include "data/data_folder.h"
#include "data/data_service.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/res/resources.h"
#include "engine/sdl/sdl_backend.h"
#include "framework/localization_manager.h"
#include "framework/random.h"
#include "framework/ui/ui_manager.h"
#include "framework/ui_root.h"
#include "screens/screen_components.h"
#include "screens/screen_store.h"

namespace benchsupport {

struct BattleScreenRig {
    std::string rendererName;
    engine::sdl::SdlBackend* sdl = nullptr;  // owned by the engine
    std::unique_ptr<DataService> store;
    std::string dir;  // the scratch data folder, for the bench to remove at its end
};

// Nothing (after a line saying why) when no window can be opened. `fixedStep` runs the frames
// on a fixed clock without vsync, as fast as they come; otherwise the real loop's pace.
inline std::optional<BattleScreenRig> StartBattleScreenRig(const char* folder, bool fixedStep) {
    engine::sdl::SdlOptions o;
    o.mode = engine::sdl::WindowMode::Windowed;
    if (fixedStep) {
        o.fixedStep = true;
        o.vsync = false;
    }
    o.audio = false;
    o.rememberWindow = false;
    engine::sdl::StartFailure failure;
    std::string error;
    auto backend = engine::sdl::SdlBackend::Create(o, &failure, &error);
    if (!backend) {
        std::printf("no window (run under xvfb-run): %s\n", error.c_str());
        return std::nullopt;
    }
    BattleScreenRig rig;
    rig.rendererName = backend->RendererName();
    rig.sdl = backend.get();
    engine::Engine::Reset(std::move(backend));

    std::string dir = (std::filesystem::temp_directory_path() / folder).string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    rig.dir = dir;
    engine::Application::SetDataPath(dir);
    DataFolder::SetPath(dir);
    Rng::SetMasterSeed(7);
    rig.store = DataService::Open(DataService::kDatabaseName);
    rig.store->CopyTable(2, Rng::ThisThread());
    King king;
    king.id = 1;
    king.kingid = 1;
    king.country = 1;
    king.year = 190;
    king.month = 4;
    king.model = 2;
    rig.store->CreateKingDB(king);
    SetScreenStore(rig.store.get());
    LocalizationManager::GetInstance();
    engine::GameObject* root = CreateUiRoot("Canvas");
    UIManager::GetInstance().Init(root);
    RegisterScreenComponents();
    return rig;
}

// Opens the battle screen on the first shipped map with ten heroes a side at full troops and
// plenty of food, then runs `frames` frames. The panel, or null (after a line saying why) when
// the battle did not open; `mapName` says which map it was.
inline PlayingPanel* OpenTenAgainstTen(DataService& store, int frames, std::string* mapName) {
    int a = 0, b = 0;
    for (int x = 1; x < 60 && a == 0; ++x)
        for (int y = x + 1; y < 60; ++y)
            if (engine::Resources::Exists(BattleMapName(x, y))) {
                a = x;
                b = y;
                break;
            }
    std::vector<Hero> heroes = store.GetHeros();
    BattleData d;
    d.attCityId = a;
    d.deffCityId = b;
    for (std::size_t i = 0; i < 20 && i < heroes.size(); ++i) {
        Hero h = heroes[i];
        h.soldiers = 2500;
        store.UpdateHero(h);
        (i < 10 ? d.attHeroId : d.deffHeroId).push_back(h.id);
    }
    d.attFood = d.deffFood = 1000000;
    PlayingPanel::OpenWith(d, std::nullopt);
    engine::Engine::Get().RunFrames(frames);
    *mapName = BattleMapName(a, b);
    PlayingPanel* panel = UIManager::GetInstance().GetPanel<PlayingPanel>(PlayingPanel::kName);
    if (!panel || !panel->Flow()) {
        std::printf("the battle did not open (map %s)\n", mapName->c_str());
        return nullptr;
    }
    return panel;
}

}  // namespace benchsupport
