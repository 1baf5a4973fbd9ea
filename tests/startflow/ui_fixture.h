#pragma once
// The start scene headless: the real templates, texts and scenario, a store in the harness's data
// folder, and a test host.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "data/data_folder.h"
#include "data/data_service.h"
#include "engine/thread/worker.h"
#include "engine/ui/text.h"
#include "framework/ui/base_panel.h"
#include "framework/ui/toast_mgr.h"
#include "framework/ui/ui_manager.h"
#include "screens/screen_components.h"
#include "screens/screen_store.h"
#include "screens/start/start_components.h"
#include "screens/start/start_scene.h"
#include "support/ui_harness.h"

class StartFlowUi : public ::testing::Test {
  public:
    void SetUp() override {
        testing_support::UiHarness::Options options;
        options.language = language;
        ui = std::make_unique<testing_support::UiHarness>(options);
        DataFolder::SetPath(ui->DataDir());
        store = DataService::Open(DataService::kDatabaseName);
        SetScreenStore(store.get());
        RegisterScreenComponents();
        RegisterStartFlowComponents();
        BasePanel::TakeMissingControls();
    }
    void TearDown() override {
        engine::Workers::WaitIdle();
        ui.reset();
        SetScreenStore(nullptr);
        store.reset();
        DataFolder::SetPath("");
        EXPECT_EQ(BasePanel::TakeMissingControls(), std::vector<std::string>{});
    }

    void BuildScene() {
        BuildStartScene(ui->Root());
        ui->RunFrames(2);
    }
    bool Registered(const std::string& name) const {
        return UIManager::GetInstance().IsRegistered(name);
    }
    // Runs frames until `done`. Game time runs faster than the clock here while a worker (the
    // scenario copy, a slot load) takes real time, so frames are paced once game time alone is
    // not enough; gives up after `seconds` of real time.
    bool Until(const std::function<bool()>& done, double seconds = 30) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (int frame = 0; !done(); ++frame) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            ui->RunFrames(1);
            if (frame > 120) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Until the panel is registered and shown / gone.
    bool WaitFor(const std::string& name) {
        return Until([&] { return Registered(name) && ui->IsShown(name); });
    }
    bool WaitGone(const std::string& name) {
        return Until([&] { return !Registered(name) && !ui->IsShown(name); });
    }

    // The texts of the toasts on screen.
    std::vector<std::string> Toasts() const {
        std::vector<std::string> out;
        for (ToastScript* t : ui->Layer(2)->GetComponentsInChildren<ToastScript>(false))
            if (engine::Text* label = t->msgText.Get()) out.push_back(label->GetText());
        return out;
    }
    // Waits (briefly: toasts load on a later frame) for a toast with the text.
    bool ToastShown(const std::string& text) {
        return ui->RunUntil(
            [&] {
                for (const auto& t : Toasts())
                    if (t == text) return true;
                return false;
            },
            30);
    }
    template <class T>
    T* Panel(const std::string& name) const {
        return UIManager::GetInstance().GetPanel<T>(name);
    }

    int language = 1;  // what the host answers; set before SetUp
    std::unique_ptr<testing_support::UiHarness> ui;
    std::unique_ptr<DataService> store;
};
