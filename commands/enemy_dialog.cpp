/*
 * Lists the possible targets of a scheme and orders the scheme when a row is tapped. Created
 * fetches the store and the list, Start opens the panel, and the rows are loaded once the opening
 * animation ends, so ActionType has to be set by then. Each filled row carries its index back
 * through HeroItemOnClick to Scheme, which runs the rule, announces the used hero and closes the
 * list. The row index is the position in enemyHeroes, which ties the shown rows to the targets.
 */
#include "commands/enemy_dialog.h"

#include "commands/rules/command_store.h"
#include "commands/show_command_result.h"
#include "data/data_service.h"
#include "engine/audio/audio_source.h"  // music_mgr.h needs the complete type
#include "engine/core/component_factory.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/scroll_view.h"
#include "framework/event_center.h"
#include "framework/hero_image_utils.h"
#include "framework/localization_manager.h"
#include "framework/music_mgr.h"
#include "framework/ui/panel_catalogue.h"

namespace {
std::string Text(const std::string& key) {
    return LocalizationManager::GetInstance().Text(key);
}
}  // namespace

void EnemyItemScript::SetHeadImg(int imageId) {
    if (auto* head = GetControl<engine::Image>("HeadImage"))
        HeroImageUtils::GetInstance().SetSprite(head, imageId);
}

void EnemyItemScript::SetArm(int arm) {
    if (arm >= 1 && arm <= 6) SetText("Arm", Text("str" + std::to_string(27 + arm)));
}

// The row is a single button, so the name of the clicked control is not needed.
void EnemyItemScript::OnClick(const std::string&) {
    if (clickAction) clickAction();
}

void EnemyDialogScript::SetHeroId(int heroId) {
    // The parameter may arrive before Created has set dataService, hence the fallback to the
    // common store.
    hero = (dataService ? *dataService : CommandStore()).GetHero(heroId);
}

void EnemyDialogScript::Created() {
    dataService = &CommandStore();
    if (auto* scroll = GetControl<engine::ScrollView>("Scroll")) {
        // The recycling list sits on the same object as the scroll view. Without the scroll view
        // both references stay empty and no rows are made.
        Scroll = scroll->Owner()->GetComponent<engine::RecyclingList>();
        ContentObject = scroll->content;
    }
}

void EnemyDialogScript::Start() {
    Open();
}

void EnemyDialogScript::OnAnimComplete() {
    StartCoroutine(LoadRows());
}

engine::Routine EnemyDialogScript::LoadRows() {
    // The list keeps the callbacks below, so they hold a reference they can test instead of a bare
    // pointer to a dialog that may be gone.
    engine::Ref<EnemyDialogScript> self(this);
    static const char* const kTitles[] = {"lijian", "zhaolan", "cefan", "quanxiang"};
    // Types count from 1 and titles from 0: type 3 takes kTitles[2], "cefan". A type outside 1 to
    // 4 keeps the title the panel already has.
    if (ActionType >= 1 && ActionType <= 4) SetText("TitleText", Text(kTitles[ActionType - 1]));
    // Any type outside 1 to 3 lists the rulers, not just type 4; for an unknown type the taps then
    // end in the default case of HeroItemOnClick.
    if (ActionType >= 1 && ActionType <= 3)
        InitEnemyHeroList();
    else
        InitEnemyLeaderHeroList();
    Count = static_cast<int>(enemyHeroes.size());
    if (Count > 0)
        if (engine::RecyclingList* list = Scroll.Get())
            list->Init(
                Count,
                [self](int index, engine::GameObject* row) {
                    if (auto* d = self.Get()) d->OnFillItem(index, row);
                },
                [self](int index) { return self.Get() ? self->OnHeightItem(index) : kRowHeight; });
    // Nothing follows the wait; the co_await is what makes this function a coroutine that can
    // return a Routine.
    co_await engine::NextFrame();
}

void EnemyDialogScript::InitEnemyHeroList() {
    enemyHeroes = commands::EnemyHeroList(*dataService);
}

void EnemyDialogScript::InitEnemyLeaderHeroList() {
    enemyHeroes = commands::EnemyLeaderHeroList(*dataService, Text("str129"));
}

void EnemyDialogScript::OnFillItem(int index, engine::GameObject* row) {
    if (index < 0 || index >= static_cast<int>(enemyHeroes.size())) return;
    auto* item = row->GetComponent<EnemyItemScript>();
    if (!item) return;
    const commands::EnemyHero& e = enemyHeroes[static_cast<size_t>(index)];
    item->SetHeadImg(e.imgid);
    item->SetName(e.name.value_or(""));
    item->SetMonarch(
        LocalizationManager::GetInstance().Format("labelled", {Text("str129"), e.monarch}));
    item->SetText("Arm", "");  // a reused row must not keep another hero's arm
    item->SetArm(e.arm);
    engine::Ref<EnemyDialogScript> self(this);
    // AddListener replaces the row's former action, so a recycled row answers for the index it
    // shows now.
    item->AddListener([self, index] {
        if (auto* d = self.Get()) d->HeroItemOnClick(index);
    });
}

float EnemyDialogScript::OnHeightItem(int) const {
    return kRowHeight;
}

void EnemyDialogScript::HeroItemOnClick(int index) {
    switch (ActionType) {
        case commands::kDiscord:
            return Discord(index);
        case commands::kSolicit:
            return Solicit(index);
        case commands::kIncite:
            return Incite(index);
        case commands::kCapitulate:
            return Capitulate(index);
        default:
            return;
    }
}

void EnemyDialogScript::Discord(int index) {
    Scheme(index);
}
void EnemyDialogScript::Solicit(int index) {
    Scheme(index);
}
void EnemyDialogScript::Incite(int index) {
    Scheme(index);
}
void EnemyDialogScript::Capitulate(int index) {
    Scheme(index);
}

void EnemyDialogScript::Scheme(int index) {
    // The hero is optional, and a tap without one orders nothing.
    if (ordered_ || !hero || index < 0 || index >= static_cast<int>(enemyHeroes.size())) return;
    MusicMgr::GetInstance().PlaySound("click");
    commands::CommandResult r = commands::LeaveScheme(*dataService, ActionType, hero->id,
                                                      enemyHeroes[static_cast<size_t>(index)].id);
    // A refusal skips this block: the list stays open and ordered_ stays false, so another target
    // can be tapped.
    if (r.done()) {
        ordered_ = true;
        // The listeners get a copy with its action spent; the hero held by this dialog is not
        // changed.
        Hero acted = *hero;
        acted.action = 0;
        EventCenter::GetInstance().EventTrigger<Hero>(events::ActionDialogRemoveHero, acted);
        Close();
    }
    // Uses the local result and no member, so it does not depend on the dialog after Close.
    commands::ShowCommandResult(r);
}

void EnemyDialogScript::OnClick(const std::string& btnName) {
    if (btnName == "CloseButton") {
        MusicMgr::GetInstance().PlaySound("click");
        Close();
    }
}

void RegisterEnemyDialogComponents() {
    auto& f = engine::ComponentFactory::Instance();
    f.Register<EnemyItemScript>("EnemyItemScript").Extends<BasePanel>();
    f.Register<EnemyDialogScript>("EnemyDialogScript")
        .Extends<DialogScript>()
        .Method("ActionType", &EnemyDialogScript::SetActionType)
        .Method("heroId", &EnemyDialogScript::SetHeroId);
    using K = ControlKind;
    // The two Scroll entries match Created, which reads both components from one object.
    PanelCatalogue::Add({"EnemyDialog",
                         "Panels/EnemyDialog",
                         "EnemyDialogScript",
                         {{"TitleText", K::Text},
                          {"Scroll", K::ScrollView},
                          {"Scroll", K::RecyclingList},
                          {"CloseButton", K::Button}}});
    // The button bears the template's own name because the whole row is clickable.
    PanelCatalogue::Add({"EnemyItem",
                         "Prefabs/EnemyItem",
                         "EnemyItemScript",
                         {{"HeadImage", K::Image},
                          {"Name", K::Text},
                          {"Monarch", K::Text},
                          {"Arm", K::Text},
                          {"EnemyItem", K::Button}}});
}
