/*
 * Opens, reuses and closes panels by name. ShowPanelAs first looks in panelDic: a live panel is
 * shown again at once, otherwise the template is loaded, now or in the background, and both ways
 * end in Completed, which attaches the new panel to its layer and registers it. Init has to run
 * before the first panel opens, since Completed needs the layer containers. The calls that change
 * panels assert the main thread, as panelDic and the load counter have no lock.
 */
#include "framework/ui/ui_manager.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/res/resources.h"
#include "engine/thread/main_thread.h"
#include "engine/ui/map_drag_area.h"

namespace {

std::string TemplatePath(const std::string& panelPath) {
    return "Panels/" + panelPath;
}

// An asset of another kind gives null just like an absent template, so Completed needs a single
// test.
std::shared_ptr<const engine::Template> TemplateOf(const engine::Asset& asset) {
    return asset.kind == engine::AssetKind::Template ? asset.tmpl : nullptr;
}

void ReportMissingTemplate(const std::string& panelName, const std::string& path) {
    std::string roots;
    // The separator goes before every root but the first: roots "a" and "b" give "a, b". With no
    // roots the string stays empty, which selects the "no asset folder" wording below.
    for (const auto& r : engine::Resources::Roots())
        roots += (roots.empty() ? "" : ", ") + r.string();
    engine::LogWarning("cannot open panel '" + panelName + "': no template '" + path +
                       "' (looked for " + path + ".json under " +
                       (roots.empty() ? std::string("no asset folder") : roots) + ")");
}

}  // namespace

void UIManager::Init(engine::GameObject* root) {
    TAVROSK_ASSERT_MAIN_THREAD();
    canvas = root;
    bot = root ? root->Find("Bot") : nullptr;
    mid = root ? root->Find("Mid") : nullptr;
    top = root ? root->Find("Top") : nullptr;
    system = root ? root->Find("System") : nullptr;
    // A missing layer only causes a warning here; opening a panel on that layer later stops in
    // Completed.
    if (!root || !bot || !mid || !top || !system)
        engine::LogWarning("the root canvas lacks one of the layers Bot, Mid, Top, System");
}

BasePanel* UIManager::Find(const std::string& name) const {
    auto it = panelDic.find(name);
    // An entry whose Ref no longer yields a panel counts as unregistered, the same as an unknown
    // name.
    return it == panelDic.end() ? nullptr : it->second.Get();
}

void UIManager::RegisterPanel(const std::string& name, BasePanel* panel) {
    TAVROSK_ASSERT_MAIN_THREAD();
    panelDic[name] = panel;
}

engine::GameObject* UIManager::GetLayerFather(E_UI_Layer layer) const {
    switch (layer) {
        case E_UI_Layer::Bot:
            return bot.Get();
        case E_UI_Layer::Mid:
            return mid.Get();
        case E_UI_Layer::Top:
            return top.Get();
        case E_UI_Layer::System:
            return system.Get();
    }
    return nullptr;
}

// Differs from GetLayerFather for a value outside the enum: that one returns null, while this one
// falls back to Bot, so a panel still gets a place.
engine::GameObject* UIManager::LayerFor(E_UI_Layer layer) const {
    switch (layer) {
        case E_UI_Layer::Mid:
            return mid.Get();
        case E_UI_Layer::Top:
            return top.Get();
        case E_UI_Layer::System:
            return system.Get();
        default:
            return bot.Get();
    }
}

void UIManager::ReportWrongKind(const std::string& panelName) {
    engine::LogWarning("panel '" + panelName +
                       "' is not of the kind its caller expects; the callback is skipped");
}

void UIManager::ShowRegistered(BasePanel* panel, const PanelCallback& callBack) {
    // A dismissed panel comes back when it is shown again.
    if (!panel->Owner()->ActiveSelf()) panel->Owner()->SetActive(true);
    // ShowMe runs before the callback here, but after it for a new panel in Completed. A callback
    // must work in both orders.
    panel->ShowMe();
    if (callBack) callBack(panel);
}

void UIManager::ShowPanelAs(const std::string& panelName, const std::string& panelPath,
                            E_UI_Layer layer, PanelCallback callBack, bool synchronous) {
    TAVROSK_ASSERT_MAIN_THREAD();
    // A reused panel stays where it is attached: panelPath and layer have no effect on it.
    if (BasePanel* panel = Find(panelName)) {
        if (!panel->IsLeaving()) {
            ShowRegistered(panel, callBack);
            return;
        }
        // A dialog closing under this name: it goes its way and a new one is built.
        panelDic.erase(panelName);
    }
    std::string path = TemplatePath(panelPath);
    if (synchronous) {
        Completed(panelName, path, layer, callBack, TemplateOf(engine::Resources::Load(path)));
        return;
    }
    // Raised before the request is made, so the decrement in the callback always has its match.
    // The synchronous path above never touches the counter.
    ++pendingLoads_;
    engine::Resources::LoadAsync(
        path, [panelName, path, layer, callBack = std::move(callBack)](const engine::Asset& asset) {
            UIManager& ui = UIManager::GetInstance();
            --ui.pendingLoads_;
            ui.Completed(panelName, path, layer, callBack, TemplateOf(asset));
        });
}

void UIManager::Completed(const std::string& panelName, const std::string& path, E_UI_Layer layer,
                          const PanelCallback& callBack,
                          const std::shared_ptr<const engine::Template>& tmpl) {
    // Checked again because time has passed since ShowPanelAs looked. If "A" is requested twice
    // before its template arrives, both calls start a load; the first completion builds the panel,
    // and the second finds it here and only runs its own callback on it.
    if (BasePanel* panel = Find(panelName); panel && !panel->IsLeaving()) {
        // Registered while this load was on its way (two loads of one new name).
        ShowRegistered(panel, callBack);
        return;
    }
    if (!tmpl) {
        ReportMissingTemplate(panelName, path);
        return;
    }
    engine::GameObject* father = LayerFor(layer);
    if (!father) {
        engine::LogWarning("cannot open panel '" + panelName +
                           "': the panel manager has no layer container");
        return;
    }
    engine::GameObject* obj = tmpl->Instantiate(father);
    if (!obj) {
        ReportMissingTemplate(panelName, path);
        return;
    }
    // The object takes the panel's name, not the template's, so panels sharing one template can be
    // told apart.
    obj->SetName(panelName);
    engine::RectTransform& rt = obj->Rect();
    rt.anchoredPosition = {0, 0};
    rt.localScale = {1, 1};
    rt.Stretch();
    BasePanel* panel = obj->GetComponent<BasePanel>();
    if (!panel) {
        engine::LogWarning("cannot open panel '" + panelName + "': template '" + path +
                           "' has no panel script");
        // The object already hangs in the layer, so it has to be destroyed or it would stay on
        // screen with no name to close it by.
        engine::Engine::Get().Destroy(obj);
        return;
    }
    if (callBack) callBack(panel);
    panel->ShowMe();
    // Registered last, so GetPanel cannot find this panel by name during its callback or ShowMe;
    // code there should use the pointer it is given. The assignment also replaces the entry of a
    // panel that was leaving under the same name.
    panelDic[panelName] = panel;
}

void UIManager::HidePanel(const std::string& panelName) {
    TAVROSK_ASSERT_MAIN_THREAD();
    auto it = panelDic.find(panelName);
    if (it == panelDic.end()) return;
    BasePanel* panel = it->second.Get();
    // The name is forgotten before HideMe runs. A nested HidePanel for it then returns at once,
    // and the iterator is no longer needed when panel code may change the map.
    panelDic.erase(it);
    if (!panel) return;
    panel->HideMe();
    engine::Engine::Get().Destroy(panel->Owner());
}

void UIManager::DismissPanel(const std::string& panelName) {
    TAVROSK_ASSERT_MAIN_THREAD();
    // The entry stays in panelDic, so IsRegistered remains true and the next show reactivates the
    // object without a load.
    if (BasePanel* panel = Find(panelName)) panel->Owner()->SetActive(false);
}

void UIManager::AddCustomEventListener(engine::GameObject* control, unsigned type,
                                       std::function<void(engine::PointerEventData&)> callBack) {
    TAVROSK_ASSERT_MAIN_THREAD();
    if (!control || !callBack) return;
    auto* trigger = control->GetComponent<engine::EventTrigger>();
    // Repeated calls for one control share a single trigger component, which collects their
    // handlers.
    if (!trigger) trigger = control->AddComponent<engine::EventTrigger>();
    trigger->Add(type, std::move(callBack));
}
