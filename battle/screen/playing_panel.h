#pragma once
// The battle screen, panel "PlayingPanel". It draws a BattleFlow and drives it: the player's
// phase (select a piece, move, attack, use a stratagem, inspect, wait, cancel, let the computer
// play the rest), the hand-over banner, the computer's phase decided by the battle AI on a worker
// and played back here move by move, the new day, and the end, handed once to the outcomes seam
// (SetBattleEndHandler in battle/battle_flow.h).
//
// Opening a battle: show "PlayingPanel" through the panel manager and, in the callback, set
// `actionTask` and `battleData` (the record TaskMgr holds) and call InitData(); or call
// PlayingPanel::Open(task), which does just that with TaskMgr's record.
//
// Playback of the computer's phase runs at ×1, ×2 or ×4 (the preference "BattleSpeed"), and
// "SkipButton" plays the rest of the phase at once; both end in the same state as watching.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_flow.h"
#include "battle/screen/board_views.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "framework/ui/base_panel.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class PlayingPanel : public BasePanel {
  public:
    static constexpr const char* kName = "PlayingPanel";
    static constexpr const char* kSpeedPref = "BattleSpeed";
    // The toast when a new day could not be saved (a full disk); the battle goes on.
    static constexpr const char* kDayNotSavedKey = "battledaynotsaved";

    // Shows the battle screen for the record TaskMgr holds and its task.
    static void Open(std::optional<ActionTask> task);
    // The same with a record of the caller's.
    static void OpenWith(BattleData data, std::optional<ActionTask> task);

    std::optional<ActionTask> actionTask;
    BattleData battleData;

    // --- the battle -------------------------------------------------------------------------
    void InitData();
    BattleFlow* Flow() { return flow_.get(); }
    bool Busy() const;                                 // an animation, a phase or the AI is running
    bool Deciding() const { return moveAnimPlaying; }  // the AI is still deciding on its worker

    // --- views --------------------------------------------------------------------------------
    std::vector<CellScript*> cells;  // index y × 30 + x
    std::vector<PieceScript*> myPieceList;
    std::vector<PieceScript*> oppPieceList;
    std::vector<PieceScript*> diePieceList;
    PieceScript* SelectPiece = nullptr;
    std::vector<CellScript*> moveAbleCell;
    std::vector<CellScript*> attackCell;
    CellScript* flag1 = nullptr;
    CellScript* flag2 = nullptr;
    engine::Ref<PlayingBgScript> mPlayingBgScript;

    CellScript* GetCellScriptByXY(int x, int y) const;
    PieceScript* GetPieceByXY(int x, int y) const;
    PieceScript* PieceOf(int heroId) const;

    // --- the player's commands ----------------------------------------------------------------
    void PieceOnClick(PieceScript* piece);
    void CellOnClick(CellScript* cell);
    void ShowCellAttack(PieceScript* piece, const std::optional<Plan>& plan);
    void PieceActionCompleted();
    void AttackOnClick();
    void SkillOnClick();
    void AwaitOnClick();
    void CancelOnClick();
    void DetialOnClick();
    // 委任: the computer plays the player's pieces that have not acted, for this day or for the
    // rest of the battle (DelegateDialog). While the battle is delegated the button says
    // "takeBackCommand", and each day the computer starts only after kTakeBackSeconds, so a tap
    // on it at the start of any day gives the command back.
    void OrderAIOnClick();
    // "NextPieceButton": selects the next of the player's pieces that can still act today (after
    // the selected one, round the list) and brings it to the middle of the view.
    void NextPieceOnClick();
    PieceScript* NextPieceToAct() const;
    void DelegateTheBattle();
    void TakeBackCommand();
    bool Delegated() const { return delegated_; }
    static constexpr double kTakeBackSeconds = 1.2;
    void SettingOnClick();
    void SpeedOnClick();
    void SkipOnClick();
    void ShowDetialHero(PieceScript* piece);
    // The stratagem picked in the dialog; true when it was taken (the dialog closes).
    bool PlanPicked(const Plan& plan);
    void SetPieceClickAble();
    void SetPieceUnclickAble();
    void OppPieceRaycastTarget(bool b);

    // --- flow -----------------------------------------------------------------------------------
    void Turn();
    void DoAI();
    void DoMyAI();
    void CheckWarComplete();
    // Resolves an attack on the cell's piece and starts the effect: 0 no target, 1 destroyed,
    // 2 damaged.
    int Attack(CellScript* cell, PieceScript* att, int hurt, const std::optional<Plan>& plan);
    void AttackCompleted(AttackPiece attackPiece);
    void GameOverEvent();

    void ShowUser(PieceScript* piece);
    void ShowOppUser(PieceScript* piece);
    void ShowLand();
    void ShowWeather();
    void SetWeatherDisaable();
    void ClearMoveAbleCell();
    void ClearAttackAbleCell();
    // An attack, a stratagem or an inspection spends the piece's order: the first tap on such
    // a cell only chooses it (a ring shows it) and a second tap on the same cell commits. True
    // when `cell` was already chosen (the choice is then cleared).
    bool ConfirmChoice(CellScript* cell);
    void ClearChoice();
    CellScript* ChosenCell() const { return chosen_.Get(); }

    // Playback speed: 1, 2 or 4.
    int Speed() const { return speed_; }
    void SetSpeed(int speed);
    // What the board looks like: every living piece's view where its piece stands (tests).
    std::string Describe() const;
    // The last AI phase as it was ordered, and the moves played from it with what each attack
    // did (tests and figures).
    std::optional<PhaseOrder> lastPhase;
    struct PlayedMove {
        Move move;
        AttackOutcome attack;
    };
    std::vector<PlayedMove> playedMoves;
    // How many times the battle was handed to the outcomes seam.
    int endsHanded = 0;
    // Longest time the main thread spent in one step of the computer's phase (figures).
    double phaseLongestStepMs = 0;

    void Created() override;
    void Start() override;
    void OnDestroy() override;
    void OnClick(const std::string& btnName) override;

  private:
    engine::Routine ShowAIAnim(bool myAI, std::uint64_t generation);
    engine::Routine DelayCheckWarComplete();
    engine::Routine DelegatedDay(std::uint64_t generation);
    void ShowAutoLabel();
    void StartPhase(bool myAI);
    void AIAnimCompleted();
    void ShowBanner(const std::string& title, std::function<void()> done);
    void BannerEnded();
    void DayAnimCompleted();
    void FinishBattle(std::optional<BattleEndResult> end);
    void ShowEndTip(const BattleEndResult& end);
    void HandOver(const BattleEndResult& end);
    PieceScript* SetPiece(const Piece& piece);
    void ClearPieces();
    void BuildCells();
    void Refresh(PieceScript* view);
    void RefreshFoodText();
    void ShowSpeed();
    void MarkMoves(PieceScript* piece);
    void SetTouches(bool boardTakesTouches);
    std::string TerrainName(int terrain) const;
    double Wait(double seconds) const { return seconds / speed_; }

    std::unique_ptr<Rng> rng_;
    std::unique_ptr<BattleFlow> flow_;
    engine::Ref<engine::GameObject> board_;       // "PlayingBg"
    engine::Ref<CellScript> chosen_;              // the cell chosen, not yet committed
    engine::Ref<engine::GameObject> chosenMark_;  // its ring, above the pieces
    bool choiceExplained_ = false;                // the "tap again" hint was shown this battle
    engine::Ref<engine::GameObject> rainNode_;
    engine::Ref<engine::GameObject> snowNode_;
    engine::Ref<engine::GameObject> userPanel_;  // the own-piece menu
    engine::Ref<engine::GameObject> oppPanel_;   // the enemy info panel

    // The computer's phase.
    std::deque<Move> aiMoves;
    bool moveAnimPlaying = false;
    bool playing_ = false;  // a playback routine runs
    bool skip_ = false;
    bool inPlayerPhase_ = false;
    bool delegated_ = false;  // the rest of the battle is the computer's (kept in memory only)
    int backHandle_ = 0;      // Escape opens the pause dialog (dialog_keys::SetBack)
    bool ended_ = false;
    std::shared_ptr<const BattleMap> phaseMap_;  // keeps the cells of posted moves alive
    std::uint64_t generation_ = 0;               // a new battle drops moves still on their way
    int speed_ = 1;
    int pendingEffects_ = 0;
    AttackOutcome lastAttack_;
    bool listening_ = false;
    std::function<void()> bannerDone_;  // what follows the day banner
};
