/*
 * Lists pieces of equipment and fits or removes the one that is tapped. The rows come either from
 * the opener through initData or, if none were passed before Start, from the city's stock or the
 * hero's worn pieces. LoadRoutine turns the ids into records, and a tap runs through Act, which
 * calls the rule and closes the dialog on success. The lists equipIds, equipCount and equips run
 * in parallel, and one row index serves them all.
 */
#include "commands/equip_dialog.h"

#include "commands/rules/command_store.h"
#include "commands/rules/military.h"
#include "commands/rules/transfer_rules.h"
#include "commands/show_command_result.h"
#include "commands/transfer_dialogs.h"
#include "data/data_service.h"
#include "engine/audio/audio_source.h"  // music_mgr.h needs the complete type
#include "engine/core/game_object.h"
#include "engine/ui/controls.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/scroll_view.h"
#include "framework/event_center.h"
#include "framework/localization_manager.h"
#include "framework/music_mgr.h"

void EquipItemScript::Start() {
    // Rows are recycled: the button runs whatever action the row holds now.
    if (auto* b = Owner()->GetComponent<engine::Button>()) {
        engine::Ref<EquipItemScript> self(this);
        b->onClick.AddListener([self] {
            if (EquipItemScript* row = self.Get(); row && row->clickAction) row->clickAction();
        });
    }
}

void EquipDialogScript::SetHeroId(int heroId) {
    // Goes to the common store directly, since dataService is not set until Created has run.
    hero = CommandStore().GetHero(heroId);
}

void EquipDialogScript::Created() {
    dataService = &CommandStore();
    if (auto* scroll = GetControl<engine::ScrollView>("Scroll")) {
        Scroll = scroll->Owner()->GetComponent<engine::RecyclingList>();
        ContentObject = scroll->content;
    }
}

void EquipDialogScript::initData(const std::vector<int>& ids, const std::vector<int>& counts) {
    // Tells Start that rows were supplied, so it does not add the store's rows to them.
    listed_ = true;
    // The lists are appended to, not replaced: a second call with two ids after a first with three
    // gives five rows.
    equipIds.insert(equipIds.end(), ids.begin(), ids.end());
    equipCount.insert(equipCount.end(), counts.begin(), counts.end());
    // Owned by the dialog, so it never runs on after the dialog is gone.
    StartCoroutine(LoadRoutine());
}

void EquipDialogScript::ListsFromStore() {
    commands::EquipRows rows;
    if (ActionType == commands::kFitEquip) {
        cityEquips = dataService->GetCityEquips(cityId);
        // Act uses the row index on cityEquips, so the rows must keep the order of the stock.
        rows = commands::StockRows(cityEquips);
    } else if (hero) {
        // Without a hero the rows stay empty and no list is built.
        rows = commands::WornRows(*hero);
    }
    initData(rows.equipIds, rows.equipCount);
}

void EquipDialogScript::Start() {
    SetText("TitleText", LocalizationManager::GetInstance().Text(
                             ActionType == commands::kRemoveEquip ? "xiezai" : "zhuangbei"));
    Open();
    if (!listed_) ListsFromStore();
}

engine::Routine EquipDialogScript::LoadRoutine() {
    engine::Ref<EquipDialogScript> self(this);
    // The ids accumulate across calls, so the records are rebuilt from the full list each time.
    equips.clear();
    // An unknown id becomes a blank Equip instead of being skipped; skipping it would shift later
    // rows against their ids and counts.
    for (int id : equipIds) equips.push_back(dataService->GetEquip(id).value_or(Equip{}));
    Count = static_cast<int>(equips.size());
    if (Count > 0)
        if (engine::RecyclingList* list = Scroll.Get())
            list->Init(
                Count,
                [self](int index, engine::GameObject* row) {
                    if (auto* d = self.Get()) d->OnFillItem(index, row);
                },
                [](int) { return kRowHeight; });
    co_await engine::NextFrame();
}

void EquipDialogScript::OnFillItem(int index, engine::GameObject* row) {
    if (index < 0 || index >= Count) return;
    auto* item = row->GetComponent<EquipItemScript>();
    if (!item) return;
    const Equip& e = equips[static_cast<size_t>(index)];
    item->SetName(commands::EquipRowName(e));
    // A row without a matching count is treated as 0: with three ids and two counts, the third row
    // gets 0.
    int count =
        index < static_cast<int>(equipCount.size()) ? equipCount[static_cast<size_t>(index)] : 0;
    item->SetNum(commands::EquipRowCount(count));
    engine::Ref<EquipDialogScript> self(this);
    bool wit = commands::IsWitEquip(e);
    // The row keeps the index and slot kind from this fill, and the next fill of the same row
    // replaces both.
    item->AddListener([self, index, wit] {
        if (EquipDialogScript* d = self.Get()) {
            MusicMgr::GetInstance().PlaySound("click");
            wit ? d->Equip1ItemOnClick(index) : d->Equip2ItemOnClick(index);
        }
    });
}

void EquipDialogScript::Equip1ItemOnClick(int index) {
    Act(index);
}

void EquipDialogScript::Equip2ItemOnClick(int index) {
    Act(index);
}

// Both slots follow one rule; the piece's type picks the slot and the figure it adds to.
void EquipDialogScript::Act(int index) {
    // Count was taken from equips, which has one entry for each id, so this check also bounds
    // equipIds below.
    if (acted_ || !hero || index < 0 || index >= Count) return;
    commands::CommandResult r;
    if (ActionType == commands::kFitEquip) {
        // Fitting takes the stock record rather than the id, so the index needs its own check
        // against cityEquips.
        if (index >= static_cast<int>(cityEquips.size())) return;
        r = commands::FitEquip(*dataService, hero->id, cityEquips[static_cast<size_t>(index)]);
    } else {
        r = commands::RemoveEquip(*dataService, hero->id, cityId,
                                  equipIds[static_cast<size_t>(index)]);
    }
    commands::ShowCommandResult(r);
    // The toast has been shown by now; the dialog stays open and acted_ stays false, so another
    // row can be tapped.
    if (r.refused()) return;
    acted_ = true;  // a second tap while the dialog closes does nothing
    // Sent after the rule has succeeded, so whoever refreshes on it does so after the change.
    EventCenter::GetInstance().EventTrigger(events::ActionDialogRefresh);
    Close();
}

void EquipDialogScript::OnClick(const std::string& btnName) {
    if (btnName == "CloseButton") {
        MusicMgr::GetInstance().PlaySound("click");
        Close();
    }
}
