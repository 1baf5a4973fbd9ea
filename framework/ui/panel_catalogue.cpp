/*
 * Keeps one process-wide list of templates with the controls they need, and checks an object tree
 * against such an entry. Add fills the list, keyed by template path, while Find and All give
 * direct access to it. A pointer from Find is therefore good only until the next Add, which may
 * move or overwrite the entries. Missing walks the tree by name and then tests the components of
 * the objects it found.
 */
#include "framework/ui/panel_catalogue.h"

#include <mutex>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"

namespace {

std::vector<PanelEntry>& Entries() {
    // A function-local static is built on first use, so registration works no matter which code
    // calls Add first.
    static std::vector<PanelEntry> entries;
    return entries;
}
std::mutex& EntriesMutex() {
    static std::mutex m;
    return m;
}

bool HasKind(const engine::GameObject* o, ControlKind kind) {
    switch (kind) {
        // The name alone is enough for this kind; no component is looked for.
        case ControlKind::Object:
            return true;
        case ControlKind::Button:
            return o->GetComponent<engine::Button>() != nullptr;
        case ControlKind::Image:
            return o->GetComponent<engine::Image>() != nullptr;
        case ControlKind::Text:
            return o->GetComponent<engine::Text>() != nullptr;
        case ControlKind::Toggle:
            return o->GetComponent<engine::Toggle>() != nullptr;
        case ControlKind::Slider:
            return o->GetComponent<engine::Slider>() != nullptr;
        case ControlKind::ScrollView:
            return o->GetComponent<engine::ScrollView>() != nullptr;
        case ControlKind::InputField:
            return o->GetComponent<engine::InputField>() != nullptr;
        case ControlKind::ToggleGroup:
            return o->GetComponent<engine::ToggleGroup>() != nullptr;
        case ControlKind::RecyclingList:
            return o->GetComponent<engine::RecyclingList>() != nullptr;
        case ControlKind::Animator:
            return o->GetComponent<engine::Animator>() != nullptr;
    }
    // Reached only by a value outside the enumerators, and such a need counts as unmet.
    return false;
}

// Every object of the name below (and including) `o`.
void FindAll(engine::GameObject* o, const std::string& name,
             std::vector<engine::GameObject*>& out) {
    // The walk goes on below a match, because one name may occur several times in a tree, even
    // nested.
    if (o->Name() == name) out.push_back(o);
    for (engine::GameObject* c : o->Children()) FindAll(c, name, out);
}

}  // namespace

const char* ControlKindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Object:
            return "object";
        case ControlKind::Button:
            return "Button";
        case ControlKind::Image:
            return "Image";
        case ControlKind::Text:
            return "Text";
        case ControlKind::Toggle:
            return "Toggle";
        case ControlKind::Slider:
            return "Slider";
        case ControlKind::ScrollView:
            return "ScrollView";
        case ControlKind::InputField:
            return "InputField";
        case ControlKind::ToggleGroup:
            return "ToggleGroup";
        case ControlKind::RecyclingList:
            return "RecyclingList";
        case ControlKind::Animator:
            return "Animator";
    }
    return "?";
}

void PanelCatalogue::Add(PanelEntry entry) {
    std::lock_guard lock(EntriesMutex());
    for (auto& e : Entries())
        if (e.templatePath == entry.templatePath) {
            // Replacing in place keeps each template path unique, so running a registration twice
            // does not lengthen the list.
            e = std::move(entry);
            return;
        }
    Entries().push_back(std::move(entry));
}

const std::vector<PanelEntry>& PanelCatalogue::All() {
    return Entries();
}

const PanelEntry* PanelCatalogue::Find(const std::string& templatePath) {
    for (const auto& e : Entries())
        if (e.templatePath == templatePath) return &e;
    return nullptr;
}

std::vector<std::string> PanelCatalogue::Missing(const PanelEntry& entry,
                                                 engine::GameObject* root) {
    std::vector<std::string> missing;
    for (const ControlNeed& need : entry.controls) {
        std::vector<engine::GameObject*> found;
        FindAll(root, need.name, found);
        bool ok = false;
        // One match of the right kind is enough: with an image and a button both named "OKButton",
        // a Button need is met. An absent name and a wrong kind both leave ok false and give the
        // same text, "OKButton (Button)".
        for (engine::GameObject* o : found) ok = ok || HasKind(o, need.kind);
        if (!ok) missing.push_back(need.name + " (" + ControlKindName(need.kind) + ")");
    }
    return missing;
}
