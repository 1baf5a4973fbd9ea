/*
 * Indexes a panel's controls by object name and turns their events into virtual calls that carry
 * that name. Awake builds the index and adds the listeners before it calls Created, so lookups
 * already work there. Lookups that find nothing are logged and added to one list shared by all
 * panels, which TakeMissingControls empties.
 */
#include "framework/ui/base_panel.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"

namespace {

std::mutex& MissingMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::string>& Missing() {
    static std::vector<std::string> v;
    return v;
}

// Turns a type's mangled name into a readable one and drops the 8 characters of "engine::", so
// engine::Text is reported as "Text". If demangling fails, the raw name is used.
std::string Demangled(const std::type_info& t) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(
        abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && d) ? d.get() : t.name();
    if (name.rfind("engine::", 0) == 0) name = name.substr(8);
    return name;
}

// Appends each control to the list under its object's name. Objects that share a name share one
// list, and a lookup returns the first live match of the kind asked for.
template <class T>
void Collect(BasePanel& panel, engine::GameObject* root) {
    for (T* c : root->GetComponentsInChildren<T>(true))
        panel.controlDic[c->Owner()->Name()].emplace_back(c);
}

}  // namespace

// Derived panels cannot override this and put their set-up in Created, which keeps the index
// filled before they use it.
void BasePanel::Awake() {
    FindChildrenControls();
    Created();
}

void BasePanel::FindChildrenControls() {
    engine::GameObject* root = Owner();
    Collect<engine::Button>(*this, root);
    Collect<engine::Image>(*this, root);
    Collect<engine::Text>(*this, root);
    Collect<engine::Toggle>(*this, root);
    Collect<engine::Slider>(*this, root);
    Collect<engine::ScrollView>(*this, root);
    Collect<engine::InputField>(*this, root);
    Collect<engine::ToggleGroup>(*this, root);

    // The click and change handlers; the name is the control's at creation time.
    engine::Ref<BasePanel> self(this);
    for (engine::Button* b : root->GetComponentsInChildren<engine::Button>(true)) {
        // Copied once, so renaming the object later changes neither the name passed to OnClick nor
        // its key in controlDic.
        std::string name = b->Owner()->Name();
        b->onClick.AddListener([self, name] {
            if (BasePanel* p = self.Get()) p->OnClick(name);
        });
    }
    for (engine::Toggle* t : root->GetComponentsInChildren<engine::Toggle>(true)) {
        std::string name = t->Owner()->Name();
        t->onValueChanged.AddListener([self, name](bool on) {
            if (BasePanel* p = self.Get()) p->OnValueChanged(name, on);
        });
    }
}

engine::GameObject* BasePanel::ControlObject(const std::string& controlName) const {
    if (auto it = controlDic.find(controlName); it != controlDic.end())
        for (const auto& c : it->second)
            if (engine::Component* comp = c.Get()) return comp->Owner();
    return nullptr;
}

void BasePanel::SetText(const std::string& labelName, const std::string& text) const {
    if (engine::Text* t = GetControl<engine::Text>(labelName)) t->SetText(text);
}

// Acts on the whole object, so an image and a button on the same object are shown or hidden
// together.
void BasePanel::SetControlActive(const std::string& controlName, bool active) const {
    if (engine::GameObject* o = ControlObject(controlName))
        o->SetActive(active);
    else
        ReportMissing(controlName, typeid(engine::GameObject));
}

void BasePanel::ReportMissing(const std::string& controlName, const std::type_info& kind) const {
    std::string panel = Owner() ? Owner()->Name() : std::string("?");
    std::string entry = panel + ": " + controlName + " (" + Demangled(kind) + ")";
    engine::LogWarning("panel '" + panel + "' has no control '" + controlName + "' of kind " +
                       Demangled(kind));
    std::lock_guard lock(MissingMutex());
    Missing().push_back(entry);
}

std::vector<std::string> BasePanel::TakeMissingControls() {
    std::lock_guard lock(MissingMutex());
    std::vector<std::string> out;
    // Taking and emptying happen under one lock, so an entry added meanwhile is neither lost nor
    // returned twice.
    out.swap(Missing());
    return out;
}
