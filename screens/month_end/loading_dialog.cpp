/*
 * Runs the monthly turn on a worker thread while a coroutine names the rulers one after another in
 * the dialog. Two flags join the paths: each path sets its own and calls Finish if the other's is
 * already set, so either may end first. The worker sets no member of the dialog; its result comes
 * back through MainThread::Post, and the dialog is reached through a Ref checked for null. A
 * failed turn goes to AIFailed instead, which closes the dialog and bars Finish.
 */
#include "screens/month_end/loading_dialog.h"

#include <iostream>
#include <mutex>

#include "campaign/ai_manager.h"
#include "data/save_slots.h"
#include "engine/core/application.h"
#include "engine/thread/main_thread.h"
#include "engine/thread/worker.h"
#include "engine/ui/text.h"
#include "framework/event_center.h"
#include "framework/localization_manager.h"
#include "framework/random.h"
#include "framework/ui/toast_mgr.h"
#include "month_end/month_end_rules.h"
#include "screens/month_end/month_report_dialog.h"
#include "screens/screen_store.h"

namespace {

std::mutex& RunnerMutex() {
    static std::mutex m;
    return m;
}
LoadingDialogScript::MonthRunner& Runner() {
    static LoadingDialogScript::MonthRunner runner;
    return runner;
}
// Unlike Runner(), this list has no lock. AICompleted walks it on the main thread, so it is to be
// changed there too, and not from inside a listener, since that would invalidate the loop.
std::vector<LoadingDialogScript::CommittedListener>& Listeners() {
    static std::vector<LoadingDialogScript::CommittedListener> listeners;
    return listeners;
}

void RunMonth(DataService& store) {
    LoadingDialogScript::MonthRunner runner;
    {
        // The runner is copied under the lock and called outside it, so SetMonthRunner need not
        // wait for a month to end and cannot replace the function while it runs.
        std::lock_guard lock(RunnerMutex());
        runner = Runner();
    }
    if (runner) {
        runner(store);
        return;
    }
    AIManager month(store, Rng::ThisThread());
    // The month's report follows the turn step by step (reads only).
    month.SetProbe(
        [&store](const char* point) { month_end_screen::Recorder().TurnProbe(store, point); });
    month.DoRun();
}

}  // namespace

void LoadingDialogScript::SetMonthRunner(MonthRunner runner) {
    std::lock_guard lock(RunnerMutex());
    Runner() = std::move(runner);
}

void LoadingDialogScript::AddMonthCommittedListener(CommittedListener listener) {
    Listeners().push_back(std::move(listener));
}

void LoadingDialogScript::ClearMonthCommittedListeners() {
    Listeners().clear();
}

void LoadingDialogScript::Created() {
    TitleText = GetControl<engine::Text>("TitleText");
    // Read before the month starts: the month's transaction holds the store until it ends.
    rulerNames_ = month_end::RulerNames(ScreenStore());
    engine::Ref<LoadingDialogScript> self(this);
    AI([self] {
        if (auto* d = self.Get()) d->AICompleted();
    });
    StartCoroutine(ShowAI());
}

void LoadingDialogScript::Start() {
    Open();
}

void LoadingDialogScript::AI(std::function<void()> callback) {
    engine::Ref<LoadingDialogScript> self(this);
    engine::Workers::Run([self, callback = std::move(callback)] {
        std::string error;
        try {
            RunMonth(ScreenStore());
        } catch (const std::exception& e) {
            error = e.what();
            // An empty error means success further down, so an exception without text is given
            // one; otherwise a failed month would be reported as completed.
            if (error.empty()) error = "the monthly turn failed";
        }
        engine::MainThread::Post([self, callback, error] {
            if (engine::Application::IsShuttingDown()) return;
            if (!error.empty()) {
                if (auto* d = self.Get()) d->AIFailed(error);
                return;
            }
            callback();
        });
    });
}

// With three rulers the start text shows at once, the names after about 0.1, 0.2 and 0.3 s, and
// the end text after 0.4 s.
engine::Routine LoadingDialogScript::ShowAI() {
    auto set = [this](const std::string& text) {
        if (engine::Text* t = TitleText.Get()) t->SetText(text);
    };
    const LocalizationManager& loc = LocalizationManager::GetInstance();
    set(loc.Text("turnStart"));
    for (const std::string& name : rulerNames_) {
        co_await engine::Seconds(kNameSeconds);
        set(loc.Format("turnRuler", {name}));
    }
    co_await engine::Seconds(kNameSeconds);
    set(loc.Text("turnEnd"));
    ShowAIComplete = true;
    if (AIComplete) Finish();
}

// Saves first, then tells the listeners, then closes the dialog if the names are through;
// otherwise ShowAI closes it later.
void LoadingDialogScript::AICompleted() {
    if (engine::Application::IsShuttingDown() || failed_) return;
    AIComplete = true;
    DataService& store = ScreenStore();
    // The month has committed: keep it in the autosave slot, so a lost window costs at most
    // the next month's orders. A failure is told to the player and the campaign goes on.
    if (!save_slots::Autosave(store).done) {
        std::cerr << "tavrosk: the autosave after the month could not be written\n";
        ToastMgr::GetInstance().ShowToast(
            LocalizationManager::GetInstance().Text(kAutosaveFailedKey));
    }
    for (const auto& listener : Listeners()) listener(store);
    if (ShowAIComplete) Finish();
}

// AIComplete stays false here, so ShowAI, should it still be running, ends without calling Finish.
// RefreshFight is not raised either, unlike after a completed month.
void LoadingDialogScript::AIFailed(const std::string& why) {
    if (failed_ || finished_) return;
    failed_ = true;
    std::cerr << "tavrosk: the month could not be completed and was rolled back: " << why << "\n";
    Close();
    ToastMgr::GetInstance().ShowToast(LocalizationManager::GetInstance().Text(kFailedKey));
    // The map redraws from the store as it stands (the month before).
    EventCenter::GetInstance().EventTrigger(events::GAME_REFRESH, 0);
}

// finished_ lets the events go out at most once. GAME_REFRESH comes before RefreshFight, so the
// map is told to redraw before the month-end chain goes on.
void LoadingDialogScript::Finish() {
    if (finished_ || failed_) return;
    finished_ = true;
    Close();
    EventCenter& events = EventCenter::GetInstance();
    events.EventTrigger(events::GAME_REFRESH, 0);
    events.EventTrigger(events::RefreshFight);
}
