#pragma once
// The loading dialog, panel "LoadingDialog" (layer Top): the monthly turn runs on a worker while
// the dialog names each ruler in turn ("<name>策略中..." every 0.1 s). Whichever of the two ends
// second closes the dialog and raises "GAME_REFRESH" (0) and "RefreshFight", so the dialog stays
// at least (rulers + 1) × 0.1 s. A month that fails leaves the campaign as it was before the
// month (the turn is one transaction), closes the dialog and says so in a toast; the player can
// end the month again.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "framework/ui/dialog_script.h"

class DataService;
namespace engine {
class Text;
}

class LoadingDialogScript : public DialogScript {
  public:
    static constexpr double kNameSeconds = 0.1;
    static constexpr const char* kFailedKey = "monthfailed";
    // The month went through but its autosave could not be written.
    static constexpr const char* kAutosaveFailedKey = "autosavefailed";

    engine::Ref<engine::Text> TitleText;
    bool ShowAIComplete = false;  // the names have all been shown
    bool AIComplete = false;      // the monthly turn has finished

    // The worker's body: runs the month, then posts AICompleted (or the failure).
    void AI(std::function<void()> callback);
    void AICompleted();
    engine::Routine ShowAI();

    void Created() override;
    void Start() override;

    // What the worker runs for a month (the monthly turn over the screens' store by default).
    // Tests replace it to make a month fail; an empty function restores the default.
    using MonthRunner = std::function<void(DataService&)>;
    static void SetMonthRunner(MonthRunner runner);
    // Called on the main thread right after a month has committed, before the dialog finishes
    // (an autosave hooks in here).
    using CommittedListener = std::function<void(DataService&)>;
    static void AddMonthCommittedListener(CommittedListener listener);
    static void ClearMonthCommittedListeners();

  private:
    void AIFailed(const std::string& why);
    void Finish();
    std::vector<std::string> rulerNames_;
    bool finished_ = false;
    bool failed_ = false;
};
