/*
 * Shows the stored custom heroes as rows of a recycling list and lets the player delete them or
 * open the panel that adds one. RefreshHero copies the heroes from the store into `heroes` and
 * gives the list its callbacks; OnFillItem then binds a row object to an index in that copy.
 * Deleting shortens the copy and redraws the rows before the store is told, while an added hero
 * arrives through the CustomHeroDialogRefresh event and a full reload. Row listeners remember
 * indexes, not heroes, so an index must be checked against the current size before use.
 */
#include "screens/custom_heroes/custom_hero_dialog.h"

#include "data/data_service.h"
#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/text.h"
#include "framework/event_center.h"
#include "framework/hero_image_utils.h"
#include "framework/localization_manager.h"
#include "framework/mono_mgr.h"
#include "framework/ui/ui_manager.h"
#include "screens/custom_heroes/custom_hero_rules.h"
#include "screens/screen_store.h"
#include "screens/start/click_sound.h"

namespace {
std::string Text(const std::string& key) {
    return LocalizationManager::GetInstance().Text(key);
}
}  // namespace

// Rows.

void CustomHeroItemScript::OnClick(const std::string& btnName) {
    // The row's own button is recognised by the name of the row's object, so that name must differ
    // from "DeleteButton", which is tested first. A row without listeners ignores both clicks.
    if (btnName == "DeleteButton") {
        if (deleteAction) deleteAction();
    } else if (Owner() && btnName == Owner()->Name()) {
        if (clickAction) clickAction();
    }
}

void CustomHeroItemScript::SetHeadImg(int imageId) {
    if (auto* img = GetControl<engine::Image>("HeadImage"))
        HeroImageUtils::GetInstance().SetSprite(img, imageId);
}
void CustomHeroItemScript::SetName(const std::string& name) {
    SetText("Name", name);
}
void CustomHeroItemScript::SetStringth(const std::string& text) {
    SetText("Stringth", text);
}
void CustomHeroItemScript::SetWit(const std::string& text) {
    SetText("Wit", text);
}
void CustomHeroItemScript::SetLoyal(const std::string& text) {
    SetText("Loyal", text);
}
void CustomHeroItemScript::SetAp(const std::string& text) {
    SetText("Ap", text);
}
void CustomHeroItemScript::SetSolder(const std::string& text) {
    SetText("Solder", text);
}
void CustomHeroItemScript::SetArm(const std::string& text) {
    SetText("Arm", text);
}

// The list.

void CustomHeroDialogScript::Load(const engine::Fields& f) {
    DialogScript::Load(f);
    engine::GameObject* o = nullptr;
    // One pointer serves all three reads, so it is copied only after a successful Read; otherwise
    // a missing field could take over the object read before it.
    if (f.Read("OKObj", o)) OKObj = o;
    if (f.Read("CloseObj", o)) CloseObj = o;
    if (f.Read("ContentObject", o)) ContentObject = o;
    engine::RecyclingList* list = nullptr;
    if (f.Read("Scroll", list)) Scroll = list;
}

void CustomHeroDialogScript::Start() {
    EventCenter::GetInstance().AddEventListener(events::CustomHeroDialogRefresh, this,
                                                &CustomHeroDialogScript::RefreshHero);
    // OnDestroy unsubscribes only when this is set, that is, when Start has run.
    listening_ = true;
    // A list named in the layout wins; the search among the children is only the fallback.
    if (!Scroll.Get()) Scroll = Owner()->GetComponentInChildren<engine::RecyclingList>(true);
    Open();
    if (engine::GameObject* ok = OKObj.Get())
        if (auto* button = ok->GetComponent<engine::Button>()) {
            engine::Ref<CustomHeroDialogScript> self(this);
            button->onClick.AddListener([self] {
                PlayClick();
                if (auto* d = self.Get()) d->ShowAddCustomHeroDialog();
            });
        }
}

// The first fill waits for the opening animation; later ones come from the refresh event.
void CustomHeroDialogScript::OnAnimComplete() {
    RefreshHero();
}

void CustomHeroDialogScript::RefreshHero() {
    MonoMgr::GetInstance().StartCoroutine(LoadHeroes(engine::Ref<CustomHeroDialogScript>(this)));
}

// Static and given a Ref by value, so the coroutine's own frame holds all it needs even if the
// dialog has gone before it runs. There is no suspension after the check, so `d` stays usable to
// the end.
engine::Routine CustomHeroDialogScript::LoadHeroes(engine::Ref<CustomHeroDialogScript> self) {
    CustomHeroDialogScript* d = self.Get();
    if (!d) co_return;
    d->dataService = &ScreenStore();
    d->heroes = d->dataService->GetCustomHero();
    d->Count = static_cast<int>(d->heroes.size());
    engine::RecyclingList* list = d->Scroll.Get();
    if (d->Count > 0 && list) {
        list->Init(
            d->Count,
            [self](int index, engine::GameObject* row) {
                if (auto* p = self.Get()) p->OnFillItem(index, row);
            },
            [self](int index) {
                auto* p = self.Get();
                // The list needs a height even when the dialog is gone, hence the constant as
                // fallback.
                return p ? p->OnHeightItem(index) : kRowHeight;
            });
    }
    co_return;
}

void CustomHeroDialogScript::OnFillItem(int index, engine::GameObject* item) {
    // Negative indexes are ruled out before the cast, which would turn them into huge unsigned
    // values.
    if (!item || index < 0 || static_cast<size_t>(index) >= heroes.size()) return;
    auto* row = item->GetComponent<CustomHeroItemScript>();
    if (!row) return;
    const HeroCustom& h = heroes[static_cast<size_t>(index)];
    row->SetHeadImg(h.imgid);
    row->SetName(h.name.value_or(""));
    row->SetStringth(Text("str22") + std::to_string(h.strength));
    row->SetWit(Text("str23") + std::to_string(h.wit));
    row->SetLoyal(Text("str24") + std::to_string(h.loyal));
    // The label behind SetAp shows whether the hero is a ruler (leader 1, "str238") or not
    // ("str237"), not his action points.
    row->SetAp(LocalizationManager::GetInstance().Format(
        "labelled", {Text("str129"), Text(h.leader == 1 ? "str238" : "str237")}));
    row->SetSolder(Text("str27") + std::to_string(h.soldiers));
    std::string arm = custom_heroes::ArmKey(h.arm);
    if (!arm.empty()) row->SetArm(Text(arm));
    engine::Ref<CustomHeroDialogScript> self(this);
    // The row stores one action of each kind, so filling a reused row replaces the old listener
    // instead of adding a second one.
    row->AddListener([self, index] {
        if (auto* d = self.Get()) d->HeroItemOnClick(index);
    });
    row->AddDeleteListener([self, index] {
        PlayClick();
        auto* d = self.Get();
        // The list may have become shorter since this row was filled, so the index is checked
        // again.
        if (!d || static_cast<size_t>(index) >= d->heroes.size()) return;
        // After a delete the next hero moves up under the finger: the second tap of a double
        // tap must not delete him too.
        double now = engine::Engine::Get().Time();
        // After a delete on row 2 at 10.0 s, a tap there at 10.2 s is dropped and one at 10.4 s
        // counts. A dropped tap does not restart the time, and the initial index -1 matches no
        // row.
        if (index == d->lastDeleteIndex_ && now - d->lastDeleteTime_ < kDoubleTapSeconds) return;
        d->lastDeleteIndex_ = index;
        d->lastDeleteTime_ = now;
        d->RemoveHero(d->heroes[static_cast<size_t>(index)]);
    });
}

float CustomHeroDialogScript::OnHeightItem(int) const {
    return kRowHeight;
}

// Heroes are matched by id, and the search stops at the first match because erasing shifts the
// elements behind it. The store is asked to delete even if the local list has no such hero.
void CustomHeroDialogScript::RemoveHero(const HeroCustom& hero) {
    HeroCustom removed = hero;  // `hero` may be an element of the list about to change
    for (size_t i = 0; i < heroes.size(); ++i)
        if (heroes[i].id == removed.id) {
            heroes.erase(heroes.begin() + static_cast<std::ptrdiff_t>(i));
            RefreshData(static_cast<int>(i));
            break;
        }
    ScreenStore().DeleteCustomHero(removed);
}

// Rows before `index` keep their heroes, so only the rest is redrawn: removing index 2 of five
// heroes redraws from row 2 with a count of 4.
void CustomHeroDialogScript::RefreshData(int index) {
    Count = static_cast<int>(heroes.size());
    if (engine::RecyclingList* list = Scroll.Get()) list->RedrawFrom(index, Count);
}

void CustomHeroDialogScript::ShowAddCustomHeroDialog() {
    UIManager::GetInstance().ShowPanel<BasePanel>("AddCustomHeroDialog", E_UI_Layer::Top);
}

void CustomHeroDialogScript::HeroItemOnClick(int) {}

void CustomHeroDialogScript::OnClick(const std::string& btnName) {
    // CloseObj may be unset, so it is tested before its name is read.
    if (CloseObj.Get() && btnName == CloseObj->Name()) {
        PlayClick();
        Close();
    }
}

void CustomHeroDialogScript::OnDestroy() {
    if (listening_)
        EventCenter::GetInstance().RemoveEventListener(events::CustomHeroDialogRefresh, this,
                                                       &CustomHeroDialogScript::RefreshHero);
}
