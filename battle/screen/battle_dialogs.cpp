/*
 * Fills the battle's dialogs and passes the player's choice on. The stratagem picker builds one
 * item per plan, and a touch goes through Pick to the listener by index into plans_. The hero
 * dialog copies its public fields into texts once, on Start. The delegate dialog adds one button
 * to the confirmation it extends. Choosing a stratagem or "all days" does not close the dialog
 * here; the callback has to do that.
 */
#include "battle/screen/battle_dialogs.h"

#include <algorithm>

#include "battle/rule.h"
#include "engine/audio/audio_source.h"  // music_mgr.h needs the complete type
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/res/resources.h"
#include "engine/ui/controls.h"
#include "engine/ui/text.h"
#include "framework/localization_manager.h"
#include "framework/music_mgr.h"

namespace {
std::string Txt(const std::string& key) {
    return LocalizationManager::GetInstance().Text(key);
}
std::string Fmt(const std::string& key, const std::vector<std::string>& args) {
    return LocalizationManager::GetInstance().Format(key, args);
}
}  // namespace

// There is no default case, so a compiler with switch warnings on can point out a new refusal
// reason. None ends in the empty string.
std::string PlanDialogScript::RefusalNote(PlanRefusal refusal, const Plan& plan) {
    LocalizationManager& l = LocalizationManager::GetInstance();
    switch (refusal) {
        case PlanRefusal::Level:
            return l.Format("planNeedLevel", {std::to_string(plan.lv)});
        case PlanRefusal::Weather:
            return Txt("planBadWeather");
        case PlanRefusal::Terrain:
            return l.Format("planNeedTerrain", {TerrainText(plan.celltype)});
        case PlanRefusal::None:
            break;
    }
    return "";
}

std::string PlanDialogScript::TerrainText(int terrain) {
    switch (terrain) {
        case terrain::Open:
            return Txt("str164");
        case terrain::River:
            return Txt("str165");
        case terrain::Grass:
            return Txt("str166");
        case terrain::Mountain:
            return Txt("str167");
        default:
            return "";
    }
}

std::string PlanDialogScript::ShownName(const Plan& plan) {
    // Id 0 skips the lookup and uses the record's name; id 7, for example, looks for the text
    // "plan7" first.
    if (plan.id != 0)
        if (auto text =
                LocalizationManager::GetInstance().GetValue("plan" + std::to_string(plan.id)))
            return *text;
    return plan.name.value_or("");
}

void PlanDialogScript::InitData(const std::vector<Plan>& plans, const Piece& piece,
                                const Rule& rule, int weather) {
    // The items keep only an index, so the plans are copied here and the caller's list may go. The
    // rule, piece and weather are used during this call only: if any of them changes, the labels
    // stay as they are until InitData runs again.
    plans_ = plans;
    engine::GameObject* content = Owner()->FindDeep("Content");
    if (!content) return;
    // Clears the items of an earlier call, whose indexes would now point into the new list.
    for (engine::GameObject* old : content->Children()) engine::Engine::Get().Destroy(old);
    for (std::size_t i = 0; i < plans.size(); ++i) {
        const Plan& plan = plans[i];
        engine::GameObject* item = engine::Resources::Instantiate("Prefabs/PlanItem", content);
        if (!item) return;
        // The object carries the record's name, not the translated one, so it does not depend on
        // the display language.
        item->SetName(plan.name.value_or(""));
        std::string label = ShownName(plan);
        // A stratagem the piece cannot use here today says why instead of giving a chance.
        PlanRefusal refusal = rule.CheckPlan(piece, plan, weather);
        // The reason for a refusal takes the place of the chance. PlanPecent is not capped, so 130
        // is shown as "100%", and id 0 gets no percentage.
        if (refusal != PlanRefusal::None)
            label += " " + RefusalNote(refusal, plan);
        else if (plan.id != 0)
            label +=
                " " + std::to_string(std::min(rule.PlanPecent(piece, weather, plan), 100)) + "%";
        if (auto* t = item->Find("Text"))
            if (auto* text = t->GetComponent<engine::Text>()) {
                text->SetText(label);
                if (refusal != PlanRefusal::None) text->color = engine::Color{0.5f, 0.45f, 0.4f, 1};
            }
        // A greyed item gets its click handler too, so the listener also receives stratagems that
        // were refused and must be ready for them.
        if (auto* b = item->GetComponent<engine::Button>()) {
            engine::Ref<PlanDialogScript> self(this);
            // The index is captured by value, and the dialog is looked up again on each click
            // because it may be gone by then.
            b->onClick.AddListener([self, i] {
                if (auto* d = self.Get()) d->Pick(i);
            });
        }
    }
}

void PlanDialogScript::Pick(std::size_t index) {
    // Ignores touches while the dialog is closing, and an index that is out of range, as any
    // caller may pass one.
    if (IsClosing() || index >= plans_.size()) return;
    // The listener gets a reference into plans_, which the next InitData replaces, so it must copy
    // the plan to keep it.
    if (listener) listener(plans_[index]);
}

void PlanDialogScript::Start() {
    Open();
}

void PlanDialogScript::OnClick(const std::string& btnName) {
    // The closing test keeps a second touch from playing the sound and closing again.
    if (btnName != "CloseButton" || IsClosing()) return;
    MusicMgr::GetInstance().PlaySound("click");
    Close();
}

// Reads the fields once, so they must be set before Start runs; later changes do not reach the
// texts.
void HeroInfoDialogScript::Start() {
    SetText("HeroName", Txt("str132") + "-" + HeroName);
    SetText("HeroLv", Txt("str34") + " " + std::to_string(HeroLv));
    SetText("HeroStrength", Txt("str22") + " " + std::to_string(HeroStrength));
    SetText("HeroWit", Txt("str23") + " " + std::to_string(HeroWit));
    SetText("HeroExp", Txt("str25") + " " + std::to_string(HeroExp));
    SetText("Skill", Fmt("labelled", {Txt("str178"), std::to_string(Skill)}));
    SetText("Attack", Fmt("labelled", {Txt("str179"), std::to_string(Attack)}));
    SetText("Defense", Fmt("labelled", {Txt("str180"), std::to_string(Defense)}));
    SetText("Solder", Fmt("labelled", {Txt("str181"), std::to_string(Solder)}));
    // Arms 1 to 6 map to the texts str28 to str33. For any other arm the control keeps the text it
    // already had.
    if (HeroArm >= 1 && HeroArm <= 6) SetText("HeroArm", Txt("str" + std::to_string(27 + HeroArm)));
    Open();
}

void HeroInfoDialogScript::OnClick(const std::string& btnName) {
    if (btnName != "CloseButton" || IsClosing()) return;
    MusicMgr::GetInstance().PlaySound("click");
    Close();
}

void DelegateDialogScript::Start() {
    // The base sets up its part of the dialog first; this class only adds the third button.
    CheckingDialogScript::Start();
    engine::Ref<DelegateDialogScript> self(this);
    if (auto* all = GetControl<engine::Button>("AllDaysButton"))
        all->onClick.AddListener([self] {
            DelegateDialogScript* d = self.Get();
            if (!d || d->IsClosing()) return;
            MusicMgr::GetInstance().PlaySound("click");
            // Looked up at the click and not at Start, so the action may be set or replaced while
            // the dialog is open. With none set, the button only makes its sound.
            if (d->allDaysAction) d->allDaysAction();
        });
}
