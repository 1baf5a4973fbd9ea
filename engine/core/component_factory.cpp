/*
 * Maps component names and C++ types to entries that can create a component and call its methods
 * by name. A call goes from the object's dynamic type to its entry, then to the method whose
 * argument kind fits, and finally to the stored function. The name map owns the entries and the
 * type map only points at them, so both must be filled together, in Entry.
 */
#include "engine/core/component_factory.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/game_object.h"

namespace engine {

void ComponentType::AddMethod(const std::string& method, ArgKind kind,
                              std::function<void(Component&, const Arg&)> call) {
    auto range = methods.equal_range(method);
    // One name may hold a method for each argument kind. Registering the same name and kind again
    // replaces the call instead of adding a second one.
    for (auto it = range.first; it != range.second; ++it)
        if (it->second.kind == kind) {
            it->second.call = std::move(call);
            return;
        }
    methods.emplace(method, Method{kind, std::move(call)});
}

const ComponentType::Method* ComponentType::FindMethod(std::string_view method,
                                                       ArgKind kind) const {
    auto range = methods.equal_range(method);
    const Method* fallback = nullptr;
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second.kind == kind) return &it->second;
        // An exact match wins whatever the order. The fallback works because Arg::Int fills in
        // both numbers: Int(3) also carries 3.0f.
        if (kind == ArgKind::Int && it->second.kind == ArgKind::Float) fallback = &it->second;
    }
    return fallback;
}

// Leaves out the Int to Float fallback, so that Extends still copies a base's int method when the
// derived type has only a float one.
bool ComponentType::HasExact(std::string_view method, ArgKind kind) const {
    auto range = methods.equal_range(method);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second.kind == kind) return true;
    return false;
}

ComponentFactory& ComponentFactory::Instance() {
    // Never deleted, so it stays usable while other statics are destroyed at exit.
    static ComponentFactory* factory = new ComponentFactory();
    static bool engineRegistered = false;
    if (!engineRegistered) {
        // Set before the call, so that registration code coming back through Instance() gets the
        // factory instead of recursing.
        engineRegistered = true;
        RegisterEngineComponents();
    }
    return *factory;
}

ComponentType& ComponentFactory::Entry(const std::string& name, std::type_index type,
                                       std::function<std::unique_ptr<Component>()> create) {
    auto it = byName_.find(name);
    if (it == byName_.end()) {
        auto t = std::make_unique<ComponentType>();
        t->name = name;
        t->names.push_back(name);
        it = byName_.emplace(name, std::move(t)).first;
    }
    it->second->create = std::move(create);
    // A type registered under two names resolves to the later one here, while both names stay in
    // byName_.
    byType_[type] = it->second.get();
    return *it->second;
}

std::unique_ptr<Component> ComponentFactory::Create(std::string_view name) const {
    const ComponentType* t = Find(name);
    if (!t || !t->create) return nullptr;
    return t->create();
}

const ComponentType* ComponentFactory::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentFactory::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

bool ComponentFactory::IsA(const Component& c, std::string_view name) const {
    const ComponentType* t = TypeOf(c);
    if (!t) return false;
    // The names of bases were copied by Extends, so a base registered after that call is not
    // recognised.
    for (const auto& n : t->names)
        if (n == name) return true;
    return false;
}

bool ComponentFactory::Invoke(Component& c, std::string_view method, const Arg& arg) const {
    const ComponentType* t = TypeOf(c);
    if (!t) return false;
    const ComponentType::Method* m = t->FindMethod(method, arg.kind);
    if (!m) return false;
    m->call(c, arg);
    return true;
}

bool ComponentFactory::HasMethod(const Component& c, std::string_view method) const {
    const ComponentType* t = TypeOf(c);
    // Looks at the name only; Invoke can still fail when the argument's kind does not fit.
    return t && t->methods.find(method) != t->methods.end();
}

std::vector<std::string> ComponentFactory::Names() const {
    std::vector<std::string> out;
    for (const auto& [n, t] : byName_) out.push_back(n);
    return out;
}

std::string Component::TypeName() const {
    return ComponentTypeName(typeid(*this));
}

std::string ComponentTypeName(const std::type_info& type) {
    if (const ComponentType* t = ComponentFactory::Instance().Find(std::type_index(type)))
        return t->name;
    int status = 0;
    const char* mangled = type.name();
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    // The demangled text is allocated with malloc. It was copied into the string above, and
    // freeing null is harmless.
    std::free(demangled);
    auto colon = name.rfind("::");
    // "engine::AudioSource" becomes "AudioSource".
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace engine
