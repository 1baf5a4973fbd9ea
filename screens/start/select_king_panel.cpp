/*
 * Lets the player choose a ruler and starts the campaign with that choice. Start gathers and names
 * the city markers, subscribes to the selection event and launches BuildKingList, which creates a
 * toggle for each hero. A toggle switched on sends its index through the event centre to
 * KingSelected, which stores the ruler's id and refreshes portrait, labels and markers. StartBtn
 * writes the campaign row for the stored id before it asks for the map screen. An entry's index is
 * a position in Heroes, so that list must keep its order once the entries exist.
 */
#include "screens/start/select_king_panel.h"

#include <algorithm>
#include <utility>

#include "data/data_service.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/res/resources.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "framework/event_center.h"
#include "framework/hero_image_utils.h"
#include "framework/ui/fad_out.h"
#include "framework/ui/ui_manager.h"
#include "screens/screen_store.h"
#include "screens/start/click_sound.h"
#include "screens/start/start_rules.h"

// City markers.

void PointScript::Load(const engine::Fields& f) {
    engine::Animator* a = nullptr;
    if (f.Read("animator", a)) animator = a;
}

void PointScript::Awake() {
    // Falls back to the animator on the marker's own object when Load has set none.
    if (!animator.Get()) animator = GetComponent<engine::Animator>();
}

void PointScript::StartAnim() {
    if (auto* a = animator.Get()) a->Play("Point");
}

void PointScript::StopAnim() {
    if (auto* a = animator.Get()) a->Play("Nomal");
}

// Ruler list entries.

void KingButtonScript::Load(const engine::Fields& f) {
    engine::Text* t = nullptr;
    if (f.Read("TitleLabel", t)) TitleLabel = t;
}

void KingButtonScript::Awake() {
    // When Load has set no label, the entry's text is looked up among its children.
    if (!TitleLabel.Get()) TitleLabel = Owner()->GetComponentInChildren<engine::Text>(true);
}

// Runs for both changes of a toggle: losing the choice only turns the label white, while gaining
// it turns the label black and raises the event.
void KingButtonScript::KingOnClick(bool isOn) {
    if (engine::Text* t = TitleLabel.Get())
        t->color = isOn ? engine::Color::Black() : engine::Color::White();
    if (isOn) EventCenter::GetInstance().EventTrigger<int>(events::KingButtinSelect, index);
}

// The panel.

void SelectKingPanel::Load(const engine::Fields& f) {
    engine::Image* head = nullptr;
    if (f.Read("headImage", head)) headImage = head;
}

void SelectKingPanel::Start() {
    Points.clear();
    if (engine::GameObject* holder = Owner()->FindDeep("Points"))
        for (PointScript* p : holder->GetComponentsInChildren<PointScript>(true))
            Points.emplace_back(p);
    if (!headImage.Get()) headImage = GetControl<engine::Image>("HeadImage");
    // Each marker carries its city's name as the new scenario spells it.
    std::vector<City> cities = ScreenStore().GetCity();
    // Markers and cities are paired by position, up to the end of the shorter list; a city without
    // a name gets an empty label.
    for (size_t i = 0; i < Points.size() && i < cities.size(); ++i)
        if (PointScript* p = Points[i].Get())
            if (engine::GameObject* label = p->Owner()->FindDeep("CityNameText"))
                if (auto* t = label->GetComponent<engine::Text>())
                    t->SetText(cities[i].name.value_or(""));
    // Must be in place before BuildKingList switches the first toggle on, or the first ruler's
    // details would not be filled in.
    EventCenter::GetInstance().AddEventListener(events::KingButtinSelect, this,
                                                &SelectKingPanel::KingSelected);
    // Tells OnDestroy that there is a listener to remove; a panel destroyed before Start has none.
    listening_ = true;
    Heroes = ScreenStore().GetLeader();
    if (auto* scroll = GetControl<engine::ScrollView>("KingScroll")) {
        kingScroll_ = scroll;
        // The listener may be called when the panel is gone, so it holds a Ref and not a bare
        // pointer.
        engine::Ref<SelectKingPanel> self(this);
        scroll->onValueChanged.AddListener([self](engine::Vec2) {
            if (auto* panel = self.Get()) panel->UpdateScrollCues();
        });
    }
    // Sets the cues for the strip as it is now; BuildKingList does it again once the entries have
    // been laid out.
    UpdateScrollCues();
    StartCoroutine(BuildKingList());
}

engine::Routine SelectKingPanel::BuildKingList() {
    auto prefab = engine::Resources::LoadTemplate(kKingButtonPrefab);
    engine::GameObject* content = ControlObject("Content");
    auto* group = content ? content->GetComponent<engine::ToggleGroup>() : nullptr;
    if (prefab && content) {
        engine::Toggle* first = nullptr;
        for (size_t k = 0; k < Heroes.size(); ++k) {
            engine::GameObject* entry = prefab->Instantiate(content);
            if (!entry) continue;
            entry->SetName("KingButton" +
                           std::to_string(k));  // entries are told apart by their index
            entry->Rect().localScale = {1, 1};
            auto* button = entry->GetComponent<KingButtonScript>();
            if (button) {
                // The index has to be set before the toggle is switched on at the end, because
                // KingOnClick sends it.
                button->index = static_cast<int>(k);
                if (engine::Text* t = button->TitleLabel.Get())
                    t->SetText(start_rules::VerticalName(Heroes[k].name.value_or("")));
            }
            auto* toggle = entry->GetComponent<engine::Toggle>();
            if (toggle && group) toggle->SetGroup(group);
            if (!first) first = toggle;
        }
        // Stores the first ruler directly as well, so StartBtn has a valid choice even if no
        // toggle raised the event.
        if (!Heroes.empty()) {
            SelectKingId = Heroes.front().id;
            SelectKingCountry = Heroes.front().country;
        }
        // Left until all entries exist and have joined the group; switching it on is what shows
        // the first ruler's details.
        if (first) first->SetIsOn(true);
    }
    // The strip's length is known once the row has been laid out.
    engine::Engine::Get().UpdateLayout();
    UpdateScrollCues();
    // Nothing follows this wait, but the co_await makes the function a coroutine, which lets it
    // return a Routine without a return statement.
    co_await engine::NextFrame();
}

void SelectKingPanel::UpdateScrollCues() {
    bool before = false, beyond = false;
    if (engine::ScrollView* scroll = kingScroll_.Get()) {
        // The width that does not fit: content of 1000 in a viewport of 800 hides 200. At offset 0
        // only the right-hand cues show, at 100 both sides, at 200 only the left arrow. The margin
        // of 0.5 keeps a rounding remainder from leaving an arrow on at the end. Without a scroll
        // view all three cues are hidden.
        float hidden = scroll->ContentSize().x - scroll->ViewportSize().x;
        float offset = scroll->ScrollOffset().x;
        before = offset > 0.5f;
        beyond = hidden - offset > 0.5f;
    }
    for (auto [name, shown] : {std::pair{"MoreLeft", before}, std::pair{"MoreRight", beyond},
                               std::pair{"ScrollHint", beyond}})
        if (engine::GameObject* o = ControlObject(name)) o->SetActive(shown);
}

void SelectKingPanel::PageKings(int direction) {
    engine::ScrollView* scroll = kingScroll_.Get();
    if (!scroll) return;
    // The difference is negative when all entries fit; raising it to 0 keeps the upper bound of
    // the clamp below from falling under the lower one.
    float hidden = std::max(0.0f, scroll->ContentSize().x - scroll->ViewportSize().x);
    // A page keeps one entry of the last one in sight, so the player sees where he was.
    float page = std::max(1.0f, scroll->ViewportSize().x - kEntryPitch);
    // With a viewport of 936 a page is 936 - 104 = 832. If 500 is hidden, a step right from 0 asks
    // for 832 and stops at 500; a step left from there asks for -332 and stops at 0.
    float x = std::clamp(scroll->ScrollOffset().x + direction * page, 0.0f, hidden);
    // Ends movement still under way, which could otherwise carry the strip off the offset set
    // next.
    scroll->StopMovement();
    scroll->SetScrollOffset({x, scroll->ScrollOffset().y});
    UpdateScrollCues();
}

void SelectKingPanel::KingSelected(int index) {
    // The negative test comes first because the cast would turn -1 into a huge position.
    if (index < 0 || static_cast<size_t>(index) >= Heroes.size()) return;
    const Hero& ruler = Heroes[static_cast<size_t>(index)];
    SelectKingId = ruler.id;
    SelectKingCountry = ruler.country;
    if (engine::Image* head = headImage.Get())
        HeroImageUtils::GetInstance().SetSprite(head, ruler.imgid);
    start_rules::RulerSummary s = start_rules::SummaryOf(ScreenStore(), ruler);
    SetText("KingNameText", s.kingName);
    SetText("CityNumText", s.cityNum);
    SetText("MoneyAllText", s.moneyAll);
    SetText("HeroNumText", s.heroNum);
    SetText("PoPulationAllText", s.populationAll);
    SetText("SocialAllText", s.socialAll);
    // All markers are stopped before any is started, so no city of the ruler chosen before stays
    // highlighted.
    for (auto& p : Points)
        if (PointScript* point = p.Get()) point->StopAnim();
    // City ids count from 1 and Points from 0, so city 3 starts Points[2]. An id without a marker
    // is passed over.
    for (int id : s.cityIds)
        if (id >= 1 && static_cast<size_t>(id) <= Points.size())
            if (PointScript* point = Points[static_cast<size_t>(id - 1)].Get()) point->StartAnim();
}

void SelectKingPanel::OKOnClick() {
    for (const Hero& h : Heroes)
        if (h.id == SelectKingId) {
            ScreenStore().CreateKingDB(start_rules::NewCampaignKing(h, model));
            return;
        }
}

void SelectKingPanel::OnClick(const std::string& btnName) {
    // Both exits set this flag and nothing here clears it, so taps during the fade can neither
    // start a second exit nor write the campaign twice.
    if (leaving_) return;
    UIManager& ui = UIManager::GetInstance();
    if (btnName == "MoreLeft" || btnName == "MoreRight") {
        PlayClick();
        PageKings(btnName == "MoreRight" ? 1 : -1);
    } else if (btnName == "Back") {
        leaving_ = true;
        PlayClick();
        ui.ShowPanel<FadOutScript>("FadOut", E_UI_Layer::Top, [](FadOutScript* fade) {
            fade->PlayAnim([] {
                UIManager& u = UIManager::GetInstance();
                u.HidePanel("SelectKingPanel");
                u.HidePanel("FadOut");
            });
        });
    } else if (btnName == "StartBtn") {
        // Tested before leaving_ is set, so with no rulers the panel stays usable and Back still
        // works.
        if (Heroes.empty()) return;
        leaving_ = true;
        PlayClick();
        OKOnClick();
        ui.ShowPanel<FadOutScript>("FadOut", E_UI_Layer::Top, [](FadOutScript* fade) {
            fade->PlayAnim([] {
                UIManager::GetInstance().ShowPanel<BasePanel>(
                    "GamePanel", E_UI_Layer::Mid, [](BasePanel* map) {
                        // Built inactive behind the overlay, shown once the ruler choice is gone.
                        map->Owner()->SetActive(false);
                        UIManager& u = UIManager::GetInstance();
                        u.HidePanel("SelectKingPanel");
                        u.HidePanel("FadOut");
                        map->Owner()->SetActive(true);
                    });
            });
        });
    }
}

void SelectKingPanel::OnDestroy() {
    if (listening_)
        EventCenter::GetInstance().RemoveEventListener(events::KingButtinSelect, this,
                                                       &SelectKingPanel::KingSelected);
}
