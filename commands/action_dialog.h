#pragma once
// The hero action dialog: the list from which the player picks the hero who carries out an
// order. One class serves every order: the opener sets the command code (`ActionType`,
// parameter "ActionType") and calls initData(city); the dialog lists the heroes the code calls
// for and a tap on a row runs the code's command for that hero. For some codes the OK button
// runs the command for every listed hero in turn, or goes on to the next step of the order.
//
// Panels: "ActionDialog", and from the same template "CaptureDialog" (captives, 111-113) and
// "EnemyActionDialog" (an enemy city's heroes, 24). Every open action dialog listens to
// "ActionDialogRemoveHero" (a Hero: his row goes) and "ActionDialogRefresh" (the list is read
// again).
//
// What each code lists, shows and runs is one table, ActionDialogScript::Codes(). The commands
// are member functions defined beside their rules: the interior orders in
// action_dialog_interior.cpp, the others in their own files.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commands/rules/order_figures.h"
#include "data/battle_data.h"
#include "data/records.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "framework/ui/base_panel.h"
#include "framework/ui/dialog_script.h"

class DataService;
namespace commands {
struct CommandResult;
}
namespace engine {
class GameObject;
class RecyclingList;
class Text;
}  // namespace engine

// One row of the list: the hero's portrait, name, figures and equipment.
class HeroItemScript : public BasePanel {
  public:
    std::function<void()> clickAction;

    void SetName(const std::string& s) { SetText("Name", s); }
    void SetStringth(const std::string& s) { SetText("Stringth", s); }
    void SetWit(const std::string& s) { SetText("Wit", s); }
    void SetLoyal(const std::string& s) { SetText("Loyal", s); }
    void SetExp(const std::string& s) { SetText("Exp", s); }
    void SetAp(const std::string& s) { SetText("Ap", s); }
    void SetSolder(const std::string& s) { SetText("Solder", s); }
    void SetArm(const std::string& s) { SetText("Arm", s); }
    void SetLv(const std::string& s) { SetText("Lv", s); }
    void SetEquip1(const std::string& s) { SetText("Equip1", s); }
    void SetEquip2(const std::string& s) { SetText("Equip2", s); }
    void SetHeadImg(int imageId);
    void AddListener(std::function<void()> action) { clickAction = std::move(action); }
    void HeroOnClick() {}

    // The row is one button: a click runs clickAction.
    void OnClick(const std::string& btnName) override;
};

class ActionDialogScript : public DialogScript {
  public:
    static constexpr float kRowHeight = 180;
    // A second tap on the same row within this time is the same tap: the row may already show
    // the next hero after the first one removed its hero.
    static constexpr double kDoubleTapSeconds = 0.35;
    // Pause between the heroes of an all-heroes order.
    static constexpr double kAllHeroesStep = 0.1;

    // What a code lists.
    enum class HeroList {
        Able,     // the heroes of the city who can still act this month
        City,     // every hero of a kingdom in the city, acted or not
        Capture,  // the captives held in the city
        Country,  // every free hero of `country`
    };
    // The OK button and the close control.
    enum class Buttons { Template, Both, OkOnly, CloseOnly, None };
    using Tap = std::function<void(ActionDialogScript&, int index)>;
    using Ok = std::function<void(ActionDialogScript&)>;
    struct Code {
        int code = 0;
        HeroList list = HeroList::Able;
        std::string okKey;     // the OK label's key (empty: "str114")
        std::string titleKey;  // the label "title": the order's menu label, or the list's title
        Buttons buttons = Buttons::Template;
        Tap tap;  // empty: a tap does nothing
        Ok ok;    // empty: OK does nothing
    };
    // Every code; a code not in it lists the able heroes and reacts to nothing.
    static const std::vector<Code>& Codes();
    static const Code* FindCode(int code);

    engine::Ref<engine::Text> OKText;
    int country = 0;
    std::optional<ActionTask> actionTask;
    BattleData battleData;
    engine::Ref<engine::GameObject> OKObj, CloseObj;
    engine::Ref<engine::GameObject> ContentObject;
    DataService* dataService = nullptr;
    std::vector<HeroDetial> heroDetials;
    int ActionType = 0;
    int MoveCityId = 0;
    engine::Ref<engine::RecyclingList> Scroll;
    int Count = 100;
    std::vector<int> battleHeroIds;
    std::optional<Hero> dropHero;
    int heroIndex = -1;
    // The hero of that row when the call was made: rows may go before the host answers, and the
    // row then at heroIndex may be another hero's.
    int sescueHeroId = 0;

    // Parameters for openers that do not know this class.
    void SetActionType(int code) { ActionType = code; }
    void SetMoveCityId(int city) { MoveCityId = city; }
    void SetCountry(int c) { country = c; }
    void SetDropHeroId(int heroId);
    // The pending task and its battle record, as their JSON texts (codes 114 and 115).
    void SetActionTaskJson(const std::string& json);
    void SetBattleDataJson(const std::string& json);

    void HeroItemOnClick(int index);
    void RemoveHero(const Hero& hero);
    void RefreshData(int index);
    void RefreshHero();
    void OnFillItem(int index, engine::GameObject* row);
    float OnHeightItem(int index) const;
    void OKOnClick();

    // The hero of a row (null outside the list).
    const Hero* RowHero(int index) const;
    // Shows a command's result; a done command that used the hero up takes his row off.
    void Report(const commands::CommandResult& result, int index, bool removeRow);

    // Interior orders (action_dialog_interior.cpp).
    void Reclaim(int index);
    void CanvassBusiness(int index);
    void Tour(int index);
    void Govern(int index);
    void Search(int index);
    void Plunder(int index);
    void Fete(int index);
    void OnHandReclaim();
    void OnHandCanvassBusiness();
    void OnHandTour();
    void OnHandGovern();
    void OnHandSearch();
    void OnHandPlunder();
    void OnHandFete();
    void OnHandActionDrop();

    // Military and personnel orders.
    void Change(int index);
    void Conscription(int index);
    void Allocation(int index);
    void Unload(int index);
    void OnEquip(int index);
    void ActionDrop(int index);
    void Move(int index);
    void Transport(int index);
    void Battle(int index);
    void Sescue(int index);
    void Drop(int index);
    void Exile(int index);
    void Kill(int index);
    void DeffBattle(int index);
    void ChangeLeader(int index);
    void Chief(int index);
    void OnSescure();
    void OnSescureFail();
    // OK of the march (17): on to the food to take along.
    void BattleOK();
    // OK of the defence (114): the battle starts.
    void DeffBattleOK();

    // Enemy-hero orders.
    void Discord(int index, int type);
    void Investigate(int index);

    void Created() override;
    void Start() override;
    void OnAnimComplete() override;
    void OnClick(const std::string& btnName) override;
    void OnDestroy() override;

    // The heroes chosen so far for a march (17) or a defence (114), last chosen last, each with
    // the row he came from; they are shown in the bar above the buttons.
    struct Chosen {
        HeroDetial row;
        int index = 0;
    };
    const std::vector<Chosen>& ChosenHeroes() const { return chosen_; }
    // Takes the last chosen hero back into the list, at the row he came from.
    void TakeBackLast();

    // The summary of the last all-heroes order (tests): who carried it out and what changed.
    const std::string& LastSummary() const { return lastSummary_; }

    // True while an all-heroes order is running (tests).
    bool AllHeroesRunning() const { return allHeroesRunning_; }

    // Runs `tap` once for every hero listed when it starts, from the last row up, one every
    // kAllHeroesStep; rows may come and go meanwhile. Stops with the toast `stop` gives for the
    // city (empty: go on).
    void StartAllHeroes(Tap tap, std::function<std::string(const City&)> stop);
    engine::Routine AllHeroes(Tap tap, std::function<std::string(const City&)> stop);

  private:
    engine::Routine LoadRows();
    void ApplyButtons(const Code* code);
    // The march's and the defence's own parts: the chosen heroes' bar, the attacking force.
    void LayoutChoice();
    // A list of the able heroes with nobody left in it says so instead of staying blank.
    void ShowEmpty();
    void ShowChosen();
    void NoteChosen(int index);
    std::vector<int>* ChosenIds();
    std::vector<Chosen> chosen_;
    // While an all-heroes order runs, the results are gathered for one summary at its end.
    std::optional<commands::AllHeroesSummary> summary_;
    std::string lastSummary_;
    bool scrollRectKept_ = false;
    engine::Vec2 scrollPos_, scrollSize_;

    bool listening_ = false;
    int lastTapIndex_ = -1;
    double lastTapTime_ = -1;
    bool allHeroesRunning_ = false;
};
