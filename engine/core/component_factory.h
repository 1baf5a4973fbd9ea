#pragma once
// Components by type name, so layout files can attach them, and methods by name, so layout
// files can bind a button to a script's method and the host can call a panel's method
// ("OnSescure") by name.
//
//     ComponentFactory::Instance().Register<LvSelectDialogScript>("LvSelectDialogScript")
//         .Extends<DialogScript>()
//         .Method("BtnOnClick", &LvSelectDialogScript::BtnOnClick);
//
// Each library that has components registers them in one function (the engine's own are
// registered on first use of the factory); the program and the test harness call those.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class GameObject;

enum class ArgKind { None, Int, Float, Bool, String, Object };

// An argument for a method called by name.
struct Arg {
    ArgKind kind = ArgKind::None;
    int i = 0;
    float f = 0;
    bool b = false;
    std::string s;
    GameObject* object = nullptr;

    static Arg None() { return {}; }
    static Arg Int(int v) {
        Arg a;
        a.kind = ArgKind::Int;
        a.i = v;
        a.f = static_cast<float>(v);
        return a;
    }
    static Arg Float(float v) {
        Arg a;
        a.kind = ArgKind::Float;
        a.f = v;
        return a;
    }
    static Arg Bool(bool v) {
        Arg a;
        a.kind = ArgKind::Bool;
        a.b = v;
        return a;
    }
    static Arg String(std::string v) {
        Arg a;
        a.kind = ArgKind::String;
        a.s = std::move(v);
        return a;
    }
    static Arg Object(GameObject* o) {
        Arg a;
        a.kind = ArgKind::Object;
        a.object = o;
        return a;
    }
};

struct ComponentType {
    struct Method {
        ArgKind kind;
        std::function<void(Component&, const Arg&)> call;
    };
    std::string name;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::multimap<std::string, Method, std::less<>> methods;
    std::vector<std::string> names;  // its own name and those of registered bases

    void AddMethod(const std::string& method, ArgKind kind,
                   std::function<void(Component&, const Arg&)> call);
    const Method* FindMethod(std::string_view method, ArgKind kind) const;
    bool HasExact(std::string_view method, ArgKind kind) const;
};

class ComponentFactory {
  public:
    static ComponentFactory& Instance();

    template <class T>
    class Registration {
      public:
        explicit Registration(ComponentType& t) : t_(t) {}
        template <class B>
        Registration& Extends() {
            static_assert(std::is_base_of_v<B, T>);
            if (const ComponentType* base = Instance().Find(std::type_index(typeid(B)))) {
                for (const auto& [n, m] : base->methods)
                    if (!t_.HasExact(n, m.kind)) t_.AddMethod(n, m.kind, m.call);
                for (const auto& n : base->names)
                    if (n != t_.name) t_.names.push_back(n);
            }
            return *this;
        }
        Registration& Method(const std::string& n, void (T::*m)()) {
            t_.AddMethod(n, ArgKind::None,
                         [m](Component& c, const Arg&) { (static_cast<T&>(c).*m)(); });
            return *this;
        }
        Registration& Method(const std::string& n, void (T::*m)(int)) {
            t_.AddMethod(n, ArgKind::Int,
                         [m](Component& c, const Arg& a) { (static_cast<T&>(c).*m)(a.i); });
            return *this;
        }
        Registration& Method(const std::string& n, void (T::*m)(float)) {
            t_.AddMethod(n, ArgKind::Float,
                         [m](Component& c, const Arg& a) { (static_cast<T&>(c).*m)(a.f); });
            return *this;
        }
        Registration& Method(const std::string& n, void (T::*m)(bool)) {
            t_.AddMethod(n, ArgKind::Bool,
                         [m](Component& c, const Arg& a) { (static_cast<T&>(c).*m)(a.b); });
            return *this;
        }
        Registration& Method(const std::string& n, void (T::*m)(const std::string&)) {
            t_.AddMethod(n, ArgKind::String,
                         [m](Component& c, const Arg& a) { (static_cast<T&>(c).*m)(a.s); });
            return *this;
        }
        Registration& Method(const std::string& n, void (T::*m)(std::string)) {
            t_.AddMethod(n, ArgKind::String,
                         [m](Component& c, const Arg& a) { (static_cast<T&>(c).*m)(a.s); });
            return *this;
        }
        Registration& Method(const std::string& n, void (T::*m)(GameObject*)) {
            t_.AddMethod(n, ArgKind::Object,
                         [m](Component& c, const Arg& a) { (static_cast<T&>(c).*m)(a.object); });
            return *this;
        }

      private:
        ComponentType& t_;
    };

    // Registers T under `name` (again: the same entry, with methods added or replaced).
    template <class T>
    Registration<T> Register(const std::string& name) {
        static_assert(std::is_base_of_v<Component, T>);
        std::function<std::unique_ptr<Component>()> create;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            create = [] { return std::make_unique<T>(); };
        return Registration<T>(Entry(name, std::type_index(typeid(T)), std::move(create)));
    }

    // A new component of the named type, or null when the name is unknown or abstract.
    std::unique_ptr<Component> Create(std::string_view name) const;
    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    const ComponentType* TypeOf(const Component& c) const {
        return Find(std::type_index(typeid(c)));
    }
    // True when the component's type is registered under `name` or extends a type that is.
    bool IsA(const Component& c, std::string_view name) const;
    // Calls the method; an argument of kind None also finds a method taking nothing, an Int
    // argument a method taking a float. False when the component has no such method.
    bool Invoke(Component& c, std::string_view method, const Arg& arg) const;
    bool HasMethod(const Component& c, std::string_view method) const;
    std::vector<std::string> Names() const;

  private:
    ComponentFactory() = default;
    ComponentType& Entry(const std::string& name, std::type_index type,
                         std::function<std::unique_ptr<Component>()> create);

    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
};

// The registered name of a component type, or its C++ name without namespaces.
std::string ComponentTypeName(const std::type_info& type);

// Registers the engine's own components (controls, animator, audio source...). Idempotent.
void RegisterEngineComponents();

}  // namespace engine
