#pragma once
// The two dialogs of the battle screen: the stratagem picker "PlanDialog" and the hero details
// "HeroInfoDialog" (both on the Top layer).

#include <functional>
#include <string>
#include <vector>

#include "battle/rule.h"
#include "data/battle_data.h"
#include "data/records.h"
#include "framework/ui/checking_dialog.h"
#include "framework/ui/dialog_script.h"

// Lists the stratagems, each item (Prefabs/PlanItem, named after the stratagem) showing its name
// and success chance today (at most 100 %), the inspection its bare name. A touch on an item calls
// the listener with that stratagem; the listener decides whether the dialog closes.
// 委任's question, panel "DelegateDialog": the confirmation with a third choice, the computer for
// the rest of the battle ("AllDaysButton"); OK is this day only.
class DelegateDialogScript : public CheckingDialogScript {
  public:
    std::function<void()> allDaysAction;
    void SetAllDaysOnClickListener(std::function<void()> action) {
        allDaysAction = std::move(action);
    }
    void Start() override;
};

class PlanDialogScript : public DialogScript {
  public:
    using Listener = std::function<void(const Plan&)>;
    // The name a player reads: the text "plan<id>" of the display language, so that the
    // catalogue keeps one copy of each name; the record's own name where there is no such text
    // (the inspection, a stratagem the language files do not know).
    static std::string ShownName(const Plan& plan);
    void InitData(const std::vector<Plan>& plans, const Piece& piece, const Rule& rule,
                  int weather);
    void SetOnClickListener(Listener action) { listener = std::move(action); }
    // The listed stratagems, in order (tests).
    const std::vector<Plan>& Plans() const { return plans_; }
    // Why a listed stratagem cannot be used ("需3级", "天气不宜", "需山地"), from the rule's check.
    static std::string RefusalNote(PlanRefusal refusal, const Plan& plan);
    static std::string TerrainText(int terrain);
    // Picks the item of the stratagem at `index`, as a touch does.
    void Pick(std::size_t index);
    Listener listener;

    void Start() override;
    void OnClick(const std::string& btnName) override;

  private:
    std::vector<Plan> plans_;
};

class HeroInfoDialogScript : public DialogScript {
  public:
    std::string HeroName;
    int HeroLv = 0;
    int HeroArm = 0;
    int HeroStrength = 0;
    int HeroWit = 0;
    int HeroExp = 0;
    int Skill = 0;
    int Attack = 0;
    int Defense = 0;
    int Solder = 0;

    void Start() override;
    void OnClick(const std::string& btnName) override;
};
