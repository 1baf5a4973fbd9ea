/*
 * Shows the known heroes as rows of a recycling list and lets the player reorder them. Created
 * finds the store and the list, Start opens the dialog, and OnAnimComplete calls Refresh, which
 * reads the rows, sorts them and gives the list callbacks that look them up by index. A sort
 * button reorders the same vector in place without reading the store again. The registration
 * function at the end ties both scripts to their templates and lists the controls these need.
 */
#include "screens/hero_register_dialog.h"

#include "data/data_service.h"
#include "engine/audio/audio_source.h"  // music_mgr.h needs the complete type
#include "engine/core/component_factory.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "framework/hero_image_utils.h"
#include "framework/localization_manager.h"
#include "framework/music_mgr.h"
#include "framework/ui/panel_catalogue.h"
#include "screens/screen_store.h"

namespace {

std::string T(const std::string& key) {
    return LocalizationManager::GetInstance().Text(key);
}

// Replaces the first "{0}" only: "of {0}" with "7" gives "of 7". A pattern without the mark comes
// back unchanged.
std::string With(const std::string& pattern, const std::string& value) {
    std::string s = pattern;
    if (auto at = s.find("{0}"); at != std::string::npos) s.replace(at, 3, value);
    return s;
}

// A figure after its prefix, or the hidden mark.
std::string Figure(const char* key, const std::optional<int>& value) {
    // The test is for presence, not for the number: a known 0 is printed as 0, and only an empty
    // optional gives the hidden text.
    return T(key) + (value ? std::to_string(*value) : T("registerHidden"));
}

const char* const kSprite = "Images/UI/button";
const char* const kChosenSprite = "Images/UI/button_gold";
// Gold captions on red, ink on the chosen gold button.
const engine::Color kCaption{0xF7 / 255.f, 0xE3 / 255.f, 0xB0 / 255.f, 1};
const engine::Color kChosenCaption{0x3B / 255.f, 0x24 / 255.f, 0x14 / 255.f, 1};

}  // namespace

// The list can hand over a row that showed another hero before, so each control is either written
// again or switched off here. The own-hero controls may keep old text while hidden, because they
// are switched on and rewritten in the same call.
void RegisterItemScript::SetData(const commands::RegisterRow& r) {
    using commands::RegisterGroup;
    if (auto* head = GetControl<engine::Image>("HeadImage"))
        HeroImageUtils::GetInstance().SetSprite(head, r.imgid);
    SetText("Name", r.name);
    std::string whose;
    switch (r.group) {
        case RegisterGroup::Own:
            // Leadership is tested first, so the player's own ruler gets the same label as a
            // foreign one instead of the plain label for own heroes.
            whose = r.leader ? T("str129") : T("registerOwn");
            break;
        case RegisterGroup::OtherKingdom:
            // A kingdom that lost its ruler shows the map's mark for it.
            whose = r.leader ? T("str129")
                             : With(T("registerOf"), r.ruler.empty() ? T("rulerNone") : r.ruler);
            break;
        case RegisterGroup::Wanderer:
            whose = T("registerWanderer");
            break;
    }
    SetText("Whose", whose);
    SetText("City", r.city);
    SetText("Lv", T("str34") + std::to_string(r.lv));
    // Arms 1 to 6 map to the keys "str28" to "str33" (27 + 1 up to 27 + 6). A number outside that
    // range blanks the text, so it can't pick an unrelated string.
    SetText("Arm", r.arm >= 1 && r.arm <= 6 ? T("str" + std::to_string(27 + r.arm)) : "");
    SetText("Solder", T("str27") + std::to_string(r.soldiers));
    SetText("Stringth", Figure("str22", r.strength));
    SetText("Wit", Figure("str23", r.wit));
    SetText("Loyal", Figure("str24", r.loyal));
    // Action points, experience and equipment only for the player's own heroes.
    bool own = r.group == RegisterGroup::Own;
    for (const char* part : {"Ap", "Exp", "Equip1", "Equip2"}) SetControlActive(part, own);
    if (own) {
        SetText("Ap", Figure("str26", r.ap));
        SetText("Exp", Figure("str25", r.exp));
        // A missing item and an empty name are treated alike: the slot then shows its own text for
        // that case ("str36" or "str38") without a name.
        std::string e1 = r.equip1.value_or(""), e2 = r.equip2.value_or("");
        SetText("Equip1", e1.empty() ? T("str36") : T("str35") + e1);
        SetText("Equip2", e2.empty() ? T("str38") : T("str37") + e2);
    }
}

// A button's position here is its sort key's number: ShowSort compares against it and OnClick
// casts it back. Reordering the names without the enum would make a button sort by another one's
// key.
const std::vector<std::string>& HeroRegisterDialogScript::SortButtons() {
    static const std::vector<std::string> names = {"SortStrength", "SortWit", "SortSoldiers",
                                                   "SortLevel"};
    return names;
}

void HeroRegisterDialogScript::Created() {
    dataService = &ScreenStore();
    // The recycling list is a component on the same object as the scroll view, hence the way
    // through Owner. If either is absent, Refresh still updates the count but fills no rows.
    if (auto* scroll = GetControl<engine::ScrollView>("Scroll"))
        Scroll = scroll->Owner()->GetComponent<engine::RecyclingList>();
    ShowSort();
}

void HeroRegisterDialogScript::Start() {
    Open();
}

void HeroRegisterDialogScript::OnAnimComplete() {
    Refresh();
}

void HeroRegisterDialogScript::Refresh() {
    rows = commands::HeroRegister(*dataService);
    // The sort has to come before Init, since the callbacks find a hero by his position in `rows`.
    commands::SortRegister(rows, sort);
    SetText("CountText", With(T("registerCount"), std::to_string(rows.size())));
    engine::RecyclingList* list = Scroll.Get();
    if (!list) return;
    // The list keeps the callbacks, so they hold a Ref and test it on each call: with the dialog
    // gone, filling does nothing and the height falls back to the constant.
    engine::Ref<HeroRegisterDialogScript> self(this);
    list->Init(
        static_cast<int>(rows.size()),
        [self](int index, engine::GameObject* row) {
            if (auto* d = self.Get()) d->OnFillItem(index, row);
        },
        [self](int index) { return self.Get() ? self->OnHeightItem(index) : kRowHeight; });
}

// Only the order changes, not the number of rows, so the list needs no new Init; the redraw is
// what puts the reordered heroes into the visible rows. Before the first Refresh `rows` is empty,
// and the key is simply kept for it.
void HeroRegisterDialogScript::SortBy(commands::RegisterSort key) {
    sort = key;
    ShowSort();
    commands::SortRegister(rows, sort);
    if (engine::RecyclingList* list = Scroll.Get()) {
        list->ScrollTo(0);
        list->Redraw();
    }
}

void HeroRegisterDialogScript::ShowSort() {
    const auto& names = SortButtons();
    for (size_t i = 0; i < names.size(); ++i) {
        bool chosen = static_cast<size_t>(sort) == i;
        auto* image = GetControl<engine::Image>(names[i]);
        // The caption is looked up below the image's object, so a button without an image keeps
        // its caption colour too.
        if (!image) continue;
        image->SetSprite(chosen ? kChosenSprite : kSprite);
        if (engine::GameObject* caption = image->Owner()->FindDeep("Text"))
            if (auto* t = caption->GetComponent<engine::Text>())
                t->color = chosen ? kChosenCaption : kCaption;
    }
}

void HeroRegisterDialogScript::OnFillItem(int index, engine::GameObject* row) {
    // Checked while still signed: a negative index cast to size_t would become a huge one.
    if (index < 0 || index >= static_cast<int>(rows.size())) return;
    if (auto* item = row->GetComponent<RegisterItemScript>())
        item->SetData(rows[static_cast<size_t>(index)]);
}

float HeroRegisterDialogScript::OnHeightItem(int) const {
    return kRowHeight;
}

void HeroRegisterDialogScript::OnClick(const std::string& btnName) {
    MusicMgr::GetInstance().PlaySound("click");
    if (btnName == "CloseButton") return Close();
    const auto& names = SortButtons();
    // A name that matches no sort button falls through with nothing done but the click sound.
    for (size_t i = 0; i < names.size(); ++i)
        if (btnName == names[i]) return SortBy(static_cast<commands::RegisterSort>(i));
}

void RegisterHeroRegisterComponents() {
    auto& f = engine::ComponentFactory::Instance();
    f.Register<RegisterItemScript>("RegisterItemScript").Extends<BasePanel>();
    f.Register<HeroRegisterDialogScript>("HeroRegisterDialogScript")
        .Extends<DialogScript>()
        .Method("Refresh", &HeroRegisterDialogScript::Refresh);
    using K = ControlKind;
    // "Scroll" is listed twice because Created needs both components on that one object.
    std::vector<ControlNeed> dialog = {{"Scroll", K::ScrollView},
                                       {"Scroll", K::RecyclingList},
                                       {"CountText", K::Text},
                                       {"CloseButton", K::Button}};
    // Each sort button needs a Button to be clicked and an Image whose sprite ShowSort can swap.
    for (const auto& name : HeroRegisterDialogScript::SortButtons()) {
        dialog.push_back({name, K::Button});
        dialog.push_back({name, K::Image});
    }
    PanelCatalogue::Add(
        {"HeroRegisterDialog", "Panels/HeroRegisterDialog", "HeroRegisterDialogScript", dialog});
    std::vector<ControlNeed> item = {{"HeadImage", K::Image}};
    // These are the names SetData writes to; a text added there belongs in this list as well.
    for (const char* name : {"Name", "Whose", "City", "Lv", "Arm", "Solder", "Stringth", "Wit",
                             "Loyal", "Ap", "Exp", "Equip1", "Equip2"})
        item.push_back({name, K::Text});
    PanelCatalogue::Add({"RegisterItem", "Prefabs/RegisterItem", "RegisterItemScript", item});
}
