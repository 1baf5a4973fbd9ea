#pragma once
// The base of every panel. When the panel is created it collects the controls below it (buttons,
// images, labels, toggles, sliders, scroll views, input fields, toggle groups) by object name, and
// routes every button's click to OnClick(<button name>) and every toggle's change to
// OnValueChanged(<toggle name>, isOn). Screens react by overriding those and comparing names.
//
// Lifecycle: Created() when the panel is instantiated (after the controls are collected);
// ShowMe() whenever it is shown through the panel manager; Start() (the engine's first-show
// set-up) at the start of the next frame; HideMe() before it is destroyed by HidePanel.

#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class BasePanel : public engine::Component {
  public:
    // Controls below the panel by object name; one object may carry several (an image and a
    // button).
    std::map<std::string, std::vector<engine::Ref<engine::Component>>> controlDic;

    // The first control of kind T registered under the name, or null. A miss is reported on
    // standard error (a template that lacks a control the code needs) and remembered.
    template <class T>
    T* GetControl(const std::string& controlName) const {
        if (auto it = controlDic.find(controlName); it != controlDic.end())
            for (const auto& c : it->second)
                if (T* t = dynamic_cast<T*>(c.Get())) return t;
        ReportMissing(controlName, typeid(T));
        return nullptr;
    }
    // The same without the report, for controls a template may leave out.
    template <class T>
    T* FindControl(const std::string& controlName) const {
        if (auto it = controlDic.find(controlName); it != controlDic.end())
            for (const auto& c : it->second)
                if (T* t = dynamic_cast<T*>(c.Get())) return t;
        return nullptr;
    }
    // The object of a collected control (null when none has that name).
    engine::GameObject* ControlObject(const std::string& controlName) const;
    // Sets a label's text when the label exists.
    void SetText(const std::string& labelName, const std::string& text) const;
    // Shows or hides the object of a collected control.
    void SetControlActive(const std::string& controlName, bool active) const;

    virtual void Created() {}
    virtual void ShowMe() {}
    virtual void HideMe() {}
    virtual void OnClick(const std::string& /*btnName*/) {}
    virtual void OnValueChanged(const std::string& /*toggleName*/, bool /*value*/) {}
    // True while the panel is on its way out (a dialog playing its closing animation); showing
    // its name again then builds a new panel instead of reviving this one.
    virtual bool IsLeaving() const { return false; }

    void Awake() final;

    // Every lookup that missed since the last call, as "panel: control (kind)" (tests).
    static std::vector<std::string> TakeMissingControls();

  private:
    void FindChildrenControls();
    void ReportMissing(const std::string& controlName, const std::type_info& kind) const;
};
