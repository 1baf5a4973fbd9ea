#pragma once
// The panel manager: every screen and dialog is a panel built from a template ("Panels/" + path),
// attached under one of the four layers of the root canvas and registered by name. Screens open,
// find and close each other only by name.
//
// Showing a registered panel calls its ShowMe() and then the callback. Showing a new one loads
// the template asynchronously (a later frame); on completion the panel is attached, the callback
// runs, then ShowMe(), then it is registered. Its first-show set-up (Start) runs after all that.
// A missing template is reported on standard error with its path and nothing opens.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/object.h"
#include "framework/base_manager.h"
#include "framework/ui/base_panel.h"

namespace engine {
class GameObject;
class Template;
}  // namespace engine

enum class E_UI_Layer { Bot = 0, Mid = 1, Top = 2, System = 3 };

class UIManager : public BaseManager<UIManager> {
  public:
    using PanelCallback = std::function<void(BasePanel*)>;

    // Panels by name. The start scene registers the battle screen here directly ("PlayingPanel").
    std::map<std::string, engine::Ref<BasePanel>> panelDic;

    // Remembers the root canvas and takes its children "Bot", "Mid", "Top" and "System" as the
    // four layer containers.
    void Init(engine::GameObject* root);
    engine::GameObject* Canvas() const { return canvas.Get(); }

    template <class T>
    void ShowPanel(const std::string& panelName, E_UI_Layer layer = E_UI_Layer::Mid,
                   std::function<void(T*)> callBack = nullptr) {
        ShowPanelAs(panelName, panelName, layer, Cast<T>(panelName, std::move(callBack)), false);
    }
    // A new panel is built from "Panels/" + panelPath but registered (and named) panelName, so one
    // template can serve several panels at once ("GameOverTip" from "ActionDetialDialog").
    template <class T>
    void ShowPanel(const std::string& panelName, const std::string& panelPath, E_UI_Layer layer,
                   std::function<void(T*)> callBack = nullptr) {
        ShowPanelAs(panelName, panelPath, layer, Cast<T>(panelName, std::move(callBack)), false);
    }
    // Like ShowPanel, but the template is loaded at once: the panel exists and the callback has
    // run when the call returns.
    template <class T>
    void ShowPanelSyn(const std::string& panelName, E_UI_Layer layer = E_UI_Layer::Mid,
                      std::function<void(T*)> callBack = nullptr) {
        ShowPanelAs(panelName, panelName, layer, Cast<T>(panelName, std::move(callBack)), true);
    }

    // Calls the panel's HideMe(), destroys it and forgets the name. Unknown names are ignored.
    void HidePanel(const std::string& panelName);
    // Only deactivates the panel; it stays registered (the battle screen is reused).
    void DismissPanel(const std::string& panelName);

    template <class T>
    T* GetPanel(const std::string& name) const {
        return dynamic_cast<T*>(Find(name));
    }
    bool IsRegistered(const std::string& name) const { return Find(name) != nullptr; }
    // Registers an existing panel under a name (its object keeps its own name).
    void RegisterPanel(const std::string& name, BasePanel* panel);

    // The container of a layer; null for a value that is no layer.
    engine::GameObject* GetLayerFather(E_UI_Layer layer) const;

    // Adds a handler for one pointer event type (engine::kPointerDown, kPointerUp, kPointerDrag...)
    // to a control, creating its event-trigger component when it has none.
    static void AddCustomEventListener(engine::GameObject* control, unsigned type,
                                       std::function<void(engine::PointerEventData&)> callBack);

    // The core of the three ShowPanel forms, for callers that hold a plain BasePanel callback.
    void ShowPanelAs(const std::string& panelName, const std::string& panelPath, E_UI_Layer layer,
                     PanelCallback callBack, bool synchronous);

    // Loads still on their way (tests).
    int PendingLoads() const { return pendingLoads_; }

  private:
    friend class BaseManager<UIManager>;
    UIManager() = default;

    template <class T>
    static PanelCallback Cast(const std::string& panelName, std::function<void(T*)> callBack) {
        if (!callBack) return nullptr;
        return [panelName, callBack = std::move(callBack)](BasePanel* panel) {
            if (T* t = dynamic_cast<T*>(panel))
                callBack(t);
            else
                ReportWrongKind(panelName);
        };
    }
    static void ReportWrongKind(const std::string& panelName);

    BasePanel* Find(const std::string& name) const;
    // Step 1 of showing: a registered panel.
    void ShowRegistered(BasePanel* panel, const PanelCallback& callBack);
    // The load of a new panel has completed.
    void Completed(const std::string& panelName, const std::string& path, E_UI_Layer layer,
                   const PanelCallback& callBack,
                   const std::shared_ptr<const engine::Template>& tmpl);
    engine::GameObject* LayerFor(E_UI_Layer layer) const;

    engine::Ref<engine::GameObject> canvas;
    engine::Ref<engine::GameObject> bot, mid, top, system;
    int pendingLoads_ = 0;
};
