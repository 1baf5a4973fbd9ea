/*
 * Draws one map marker and passes its clicks on. Load takes the parts the layout names, and
 * Resolve looks up the rest once, on the first call that needs them, so a marker can be filled
 * before it wakes. Parts that are still missing are skipped. CityId and actions are read at click
 * time, so relabelling a marker needs no new listener.
 */
#include "commands/city_script.h"

#include "engine/anim/animator.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

void CityScript::Load(const engine::Fields& f) {
    f.Read("CityId", CityId);
    engine::Text* t = nullptr;
    // Read fills a plain pointer, so the reference is assigned only when the field was read;
    // otherwise it is left for Resolve to fill.
    if (f.Read("CityNameText", t)) CityNameText = t;
    t = nullptr;
    if (f.Read("CountryNameText", t)) CountryNameText = t;
    engine::Image* i = nullptr;
    if (f.Read("IvFlag", i)) IvFlag = i;
    engine::Animator* a = nullptr;
    if (f.Read("animator", a)) animator = a;
    f.Read("colors", colors);
}

void CityScript::Resolve() {
    // Parts the layout did not name are found by their object names. This may run before this
    // component's own Awake: the map screen sets its markers up as soon as it is created.
    if (resolved_) return;
    // Set before the search, so a part that is not found is not searched for again.
    resolved_ = true;
    engine::GameObject* root = Owner();
    auto named = [root](const char* name) { return root->FindDeep(name); };
    if (!CityNameText.Get())
        if (auto* o = named("CityNameText")) CityNameText = o->GetComponent<engine::Text>();
    if (!CountryNameText.Get())
        if (auto* o = named("CountryNameText")) CountryNameText = o->GetComponent<engine::Text>();
    if (!IvFlag.Get())
        if (auto* o = named("IvFlag")) IvFlag = o->GetComponent<engine::Image>();
    if (!animator.Get()) animator = root->GetComponentInChildren<engine::Animator>(true);
}

void CityScript::Awake() {
    Resolve();
    engine::Ref<CityScript> self(this);
    if (auto* b = GetComponent<engine::Button>())
        b->onClick.AddListener([self] {
            CityScript* c = self.Get();
            if (c && c->actions) c->actions(c->CityId);
        });
}

void CityScript::SetType(int type) {
    Resolve();
    if (colors.empty()) return;
    int n = static_cast<int>(colors.size());
    // Adding n before the second remainder keeps the index from going negative: with 39 colours,
    // type 40 gives 1 and type -1 gives 38.
    engine::Color c = colors[((type % n) + n) % n];
    if (engine::Image* flag = IvFlag.Get()) flag->color = c;
    if (engine::Text* label = CountryNameText.Get()) {
        // Weighted brightness of the flag: pure yellow gives 0.886 and a dark label, pure red
        // 0.299 and a white one.
        float luminance = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
        label->color =
            luminance > 0.6f ? engine::Color{0.13f, 0.09f, 0.05f, 1} : engine::Color{1, 1, 1, 1};
    }
}

void CityScript::SetName(const std::string& name) {
    Resolve();
    if (engine::Text* t = CityNameText.Get()) t->SetText(name);
}

void CityScript::SetCountry(const std::string& name) {
    Resolve();
    if (engine::Text* t = CountryNameText.Get()) t->SetText(name);
}

void CityScript::SetReachable(bool reachable) {
    reachable_ = reachable;
    auto* group = GetComponent<engine::CanvasGroup>();
    // The group is added on first use. The click listener does not consult the flag, so a dimmed
    // marker still calls actions.
    if (!group) group = Owner()->AddComponent<engine::CanvasGroup>();
    group->alpha = reachable ? 1.0f : 0.3f;
}

void CityScript::StartAnim() {
    Resolve();
    if (engine::Animator* a = animator.Get()) a->Play("City");
}

void CityScript::StopAnim() {
    Resolve();
    if (engine::Animator* a = animator.Get()) a->Play("Nomal");
}
