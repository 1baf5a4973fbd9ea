#pragma once
// Headless panels on the real panel manager: the harness's canvas and layers, every screen
// component registered, and a private in-memory store for the screens. Header-only, so the
// screens' tests share it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/data_folder.h"
#include "data/data_service.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/thread/worker.h"
#include "framework/event_center.h"
#include "framework/ui/base_panel.h"
#include "framework/ui/ui_manager.h"
#include "screens/screen_components.h"
#include "screens/screen_store.h"
#include "support/test_db.h"
#include "support/ui_harness.h"

namespace panels_test {

inline testing_support::UiHarness::Options WithLanguage(int language,
                                                        std::vector<std::string> roots = {}) {
    testing_support::UiHarness::Options o;
    o.language = language;
    o.assetRoots = std::move(roots);
    return o;
}

class PanelFixture : public ::testing::Test {
  protected:
    explicit PanelFixture(testing_support::UiHarness::Options options = {})
        : ui(std::move(options)) {
        // What the screens write (the monthly autosave, save slots) goes to the test's own
        // folder, never to the player's data folder, where tests running side by side would
        // write over each other's slots.
        DataFolder::SetPath(ui.DataDir());
        RegisterScreenComponents();
        UIManager::GetInstance().Init(ui.Root());
        store = testing_support::MemoryStore();
        SetScreenStore(store.get());
        engine::SetWarningsQuiet(true);
        engine::TakeWarnings();
        BasePanel::TakeMissingControls();
    }
    ~PanelFixture() override {
        engine::Workers::WaitIdle();  // a panel's worker (the monthly turn) may use the store
        SetScreenStore(nullptr);
        engine::SetWarningsQuiet(false);
        DataFolder::SetPath("");
    }

    UIManager& UI() { return UIManager::GetInstance(); }

    template <class T>
    T* Panel(const std::string& name) {
        return UI().GetPanel<T>(name);
    }

    // Shows a panel and runs frames until its opening animation has played.
    template <class T = BasePanel>
    T* Open(const std::string& name, E_UI_Layer layer = E_UI_Layer::Top,
            std::function<void(T*)> callBack = nullptr) {
        UI().ShowPanel<T>(name, layer, std::move(callBack));
        ui.RunFrames(2);
        ui.RunSeconds(0.4);
        return Panel<T>(name);
    }

    // The warnings written since the last call that contain `part`.
    static std::vector<std::string> WarningsWith(const std::string& part) {
        std::vector<std::string> out;
        for (auto& w : engine::TakeWarnings())
            if (w.find(part) != std::string::npos) out.push_back(w);
        return out;
    }

    // The panel objects under a layer.
    std::vector<std::string> NamesUnder(E_UI_Layer layer) {
        std::vector<std::string> names;
        for (engine::GameObject* o : UI().GetLayerFather(layer)->Children())
            if (!o->IsDestroyed()) names.push_back(o->Name());
        return names;
    }

    testing_support::UiHarness ui;
    std::unique_ptr<DataService> store;
};

}  // namespace panels_test
