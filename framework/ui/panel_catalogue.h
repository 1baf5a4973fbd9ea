#pragma once
// Every panel and item template the game opens, with the controls its code looks up by name.
// Each library adds its own entries when it registers its components; one table test opens
// every entry headless and fails when a template lacks a control its code needs.

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

enum class ControlKind {
    Object,
    Button,
    Image,
    Text,
    Toggle,
    Slider,
    ScrollView,
    InputField,
    ToggleGroup,
    RecyclingList,
    Animator
};

struct ControlNeed {
    std::string name;
    ControlKind kind = ControlKind::Object;
};

struct PanelEntry {
    std::string name;          // panel name ("CheckingDialog") or item name ("Toast")
    std::string templatePath;  // "Panels/CheckingDialog", "Prefabs/Toast"
    std::string script;        // component type the template's root carries
    std::vector<ControlNeed> controls;
};

class PanelCatalogue {
  public:
    // Adds an entry (again under the same template path: replaces it).
    static void Add(PanelEntry entry);
    static const std::vector<PanelEntry>& All();
    static const PanelEntry* Find(const std::string& templatePath);

    // The controls of `entry` that are missing below `root` (or of the wrong kind), as
    // "name (kind)" texts; empty when the template has everything.
    static std::vector<std::string> Missing(const PanelEntry& entry, engine::GameObject* root);
};

const char* ControlKindName(ControlKind kind);
