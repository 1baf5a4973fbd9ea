#pragma once
// The start screen, present in the scene from the start: new campaign ("StartBtn"), continue or
// load ("RestartBtn"), the user-created heroes ("HeroBtn"), and the privacy, log-out and age
// notice controls (bound in the layout to priviceOnCkick, loginOutOnCkick and Tip; the log-out
// control is hidden when the host has no accounts).
//
// A new campaign: the level dialog, then the scenario copy on a worker while the fade-out plays;
// the introduction opens when both have finished, whichever is last (the DoComplete meeting
// point). Loading a slot runs on a worker behind the fade-out too; a slot that cannot be read
// leaves the campaign as it was and says so in a toast.

#include <optional>
#include <string>

#include "data/records.h"
#include "framework/ui/base_panel.h"

class StartPanel : public BasePanel {
  public:
    bool DoComplete = false;
    int model = 1;

    void OnClick(const std::string& btnName) override;
    void Created() override;

    void StartNewGame();
    void CreateDb(int level);
    void CopyDbCompleted();
    void Jump();
    void HistoryDb(const King& king);
    void Restart(const std::optional<King>& king);

    void priviceOnCkick();
    void loginOutOnCkick();
    void Tip();

    // True while a scenario copy or a slot load runs on a worker.
    bool Busy() const { return copying_ || loading_; }

  private:
    void ChooseSlot(int slot, const std::optional<King>& running);
    // `toastKey` names the text the player sees: the scenario files, a full disk, or a database
    // that cannot be written.
    void CopyDbFailed(const std::string& why, const std::string& toastKey);
    void HistoryCopyDb(const King& king);
    bool copying_ = false;
    bool loading_ = false;
};
