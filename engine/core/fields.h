#pragma once
// A component's fields as a layout file writes them, with references to other objects of the
// same tree by path: "Content/Row" is relative to the component's object, "/Content/Row" to the
// root of the layout file, ".." goes up one level.
//
// Event bindings (a button's "onClick", a toggle's "onValueChanged") are lists of calls:
//     "onClick": [{"target": "/", "component": "LvSelectDialogScript", "method": "BtnOnClick",
//     "arg": 2}] "onClick": ["Close"]                       (the root object, any component with
//     "Close")
// "target" defaults to the root, "component" to the first component with the method; "arg"
// (a number, text or boolean) is fixed; "argObject" passes an object by path. Without either,
// the event's own value (the toggle's state, the slider's value, the field's text) is passed
// when the method takes one.

#include <concepts>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component_factory.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/signal.h"

namespace engine {

// A call bound in a layout file.
class Binding {
  public:
    Binding(GameObject* target, std::string component, std::string method, Arg fixed,
            bool hasFixed);
    // Calls the method with the fixed argument, or `value`, or nothing, whichever the method takes.
    void Call(const Arg& value) const;
    const std::string& Method() const { return method_; }

  private:
    Ref<GameObject> target_;
    std::string component_;
    std::string method_;
    Arg fixed_;
    bool hasFixed_;
};

inline Arg ToArg() {
    return Arg::None();
}
inline Arg ToArg(bool v) {
    return Arg::Bool(v);
}
inline Arg ToArg(int v) {
    return Arg::Int(v);
}
inline Arg ToArg(float v) {
    return Arg::Float(v);
}
inline Arg ToArg(const std::string& v) {
    return Arg::String(v);
}

class Fields {
  public:
    Fields(const nlohmann::json& spec, GameObject* self, GameObject* root, std::string where);

    const nlohmann::json& Json() const { return spec_; }
    bool Has(std::string_view key) const;
    const nlohmann::json* Get(std::string_view key) const;

    // Each returns true when the key is present and usable; a wrong kind of value is reported.
    bool Read(std::string_view key, int& out) const;
    bool Read(std::string_view key, float& out) const;
    bool Read(std::string_view key, double& out) const;
    bool Read(std::string_view key, bool& out) const;
    bool Read(std::string_view key, std::string& out) const;
    bool Read(std::string_view key, Vec2& out) const;
    bool Read(std::string_view key, Color& out) const;
    bool Read(std::string_view key, std::vector<int>& out) const;
    bool Read(std::string_view key, std::vector<float>& out) const;
    bool Read(std::string_view key, std::vector<std::string>& out) const;
    bool Read(std::string_view key, std::vector<Color>& out) const;

    // References.
    GameObject* Resolve(std::string_view path) const;
    bool Read(std::string_view key, GameObject*& out) const;
    bool Read(std::string_view key, std::vector<GameObject*>& out) const;
    template <class T>
    requires std::derived_from<T, Component>
    bool Read(std::string_view key, T*& out) const {
        GameObject* o = nullptr;
        if (!Read(key, o) || !o) return false;
        out = o->GetComponent<T>();
        if (!out)
            Warn(std::string("'") + std::string(key) +
                 "' names an object without the component it needs");
        return out != nullptr;
    }
    template <class T>
    requires std::derived_from<T, Component>
    bool Read(std::string_view key, std::vector<T*>& out) const {
        std::vector<GameObject*> objs;
        if (!Read(key, objs)) return false;
        out.clear();
        for (GameObject* o : objs)
            if (T* t = o ? o->GetComponent<T>() : nullptr) out.push_back(t);
        return true;
    }
    template <class E>
    bool ReadEnum(std::string_view key, E& out,
                  std::initializer_list<std::pair<const char*, E>> names) const {
        std::string s;
        if (!Read(key, s)) return false;
        for (const auto& [n, v] : names)
            if (s == n) {
                out = v;
                return true;
            }
        Warn("unknown value '" + s + "' for '" + std::string(key) + "'");
        return false;
    }

    // Event bindings.
    std::vector<Binding> Bindings(std::string_view key) const;
    template <class... A>
    void ReadEvent(std::string_view key, Signal<A...>& signal) const {
        for (const Binding& b : Bindings(key))
            signal.AddListener([b](A... args) { b.Call(ToArg(args...)); });
    }

    void Warn(const std::string& message) const;
    GameObject* Self() const { return self_; }
    GameObject* Root() const { return root_; }

  private:
    // A list of numbers; entries that are not numbers are skipped.
    template <class T>
    bool ReadNumbers(std::string_view key, std::vector<T>& out) const;

    const nlohmann::json& spec_;
    GameObject* self_;
    GameObject* root_;
    std::string where_;
};

// Resolves a reference path (see above) from `self` within the tree rooted at `root`.
GameObject* ResolvePath(GameObject* self, GameObject* root, std::string_view path);

}  // namespace engine
