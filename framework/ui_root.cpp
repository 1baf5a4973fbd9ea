/*
 * Builds the object tree that holds the panels and registers the framework's own component types.
 */
#include "framework/ui_root.h"

#include "engine/core/component_factory.h"
#include "engine/core/game_object.h"
#include "framework/localization_text.h"
#include "framework/mono_mgr.h"

engine::GameObject* CreateUiRoot(const std::string& name) {
    engine::GameObject* root = engine::GameObject::Create(name);
    root->Rect().Stretch();
    // UIManager::Init finds these children by exactly these names, and their order decides which
    // layer covers which, so neither can change alone.
    for (const char* layer : {"Bot", "Mid", "Top", "System"}) {
        engine::GameObject* l = engine::GameObject::Create(layer, root);
        l->Rect().Stretch();
    }
    return root;
}

void RegisterFrameworkComponents() {
    auto& f = engine::ComponentFactory::Instance();
    f.Register<LocalizationText>("LocalizationText").Method("Refresh", &LocalizationText::Refresh);
    f.Register<MonoController>("MonoController");
}
