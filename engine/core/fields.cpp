/*
 * Reads typed values by key from a JSON object and builds method bindings from it. The Read
 * overloads look the key up through Get: a missing key returns false silently, while a value of
 * the wrong type returns false with a warning. Paths inside the values are resolved against self_
 * or root_. Bindings finds its target objects while reading, but Binding::Call picks the component
 * anew on each call, through the ComponentFactory.
 */
#include "engine/core/fields.h"

#include "engine/core/log.h"

namespace engine {

using nlohmann::json;

Binding::Binding(GameObject* target, std::string component, std::string method, Arg fixed,
                 bool hasFixed)
    : target_(target),
      component_(std::move(component)),
      method_(std::move(method)),
      fixed_(std::move(fixed)),
      hasFixed_(hasFixed) {}

// Tries the matching components in order until one Invoke returns true. A fixed argument replaces
// the caller's value; if the method refuses the argument, it is tried again with none. With a
// fixed 3, for example, the method is offered 3 first and then no argument, and the caller's value
// is not used.
void Binding::Call(const Arg& value) const {
    GameObject* target = target_.Get();
    if (!target) return;
    ComponentFactory& f = ComponentFactory::Instance();
    for (const auto& c : target->Components()) {
        if (c->IsDestroyed()) continue;
        if (!component_.empty() && !f.IsA(*c, component_)) continue;
        if (!f.HasMethod(*c, method_)) continue;
        if (hasFixed_) {
            // Leaving right after a successful call means the loop does not touch the component
            // list again, which the method may have changed.
            if (f.Invoke(*c, method_, fixed_)) return;
        } else if (value.kind != ArgKind::None && f.Invoke(*c, method_, value)) {
            return;
        }
        if (f.Invoke(*c, method_, Arg::None())) return;
    }
}

Fields::Fields(const json& spec, GameObject* self, GameObject* root, std::string where)
    : spec_(spec), self_(self), root_(root), where_(std::move(where)) {}

bool Fields::Has(std::string_view key) const {
    return Get(key) != nullptr;
}

// A null value counts as missing, so the caller's default stays in place. If the spec is not an
// object, every key is missing.
const json* Fields::Get(std::string_view key) const {
    if (!spec_.is_object()) return nullptr;
    auto it = spec_.find(key);
    if (it == spec_.end() || it->is_null()) return nullptr;
    return &*it;
}

void Fields::Warn(const std::string& message) const {
    LogWarning(where_ + ": " + message);
}

namespace {
// Accepts integers and fractions but not booleans or numeric texts; out is untouched on failure.
bool Number(const json& j, double& out) {
    if (!j.is_number()) return false;
    out = j.get<double>();
    return true;
}
}  // namespace

bool Fields::Read(std::string_view key, int& out) const {
    const json* j = Get(key);
    double d;
    if (!j) return false;
    if (!Number(*j, d)) {
        Warn("'" + std::string(key) + "' should be a number");
        return false;
    }
    // Drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
    out = static_cast<int>(d);
    return true;
}

bool Fields::Read(std::string_view key, float& out) const {
    double d;
    // The double overload does the lookup and the warning, so no second warning is needed here.
    if (!Read(key, d)) return false;
    out = static_cast<float>(d);
    return true;
}

bool Fields::Read(std::string_view key, double& out) const {
    const json* j = Get(key);
    if (!j) return false;
    if (!Number(*j, out)) {
        Warn("'" + std::string(key) + "' should be a number");
        return false;
    }
    return true;
}

bool Fields::Read(std::string_view key, bool& out) const {
    const json* j = Get(key);
    if (!j) return false;
    if (j->is_boolean()) {
        out = j->get<bool>();
        return true;
    }
    // Numbers work as flags: 0 is false and anything else, such as 0.5, is true. The text "true"
    // is refused.
    if (j->is_number()) {
        out = j->get<double>() != 0;
        return true;
    }
    Warn("'" + std::string(key) + "' should be true or false");
    return false;
}

bool Fields::Read(std::string_view key, std::string& out) const {
    const json* j = Get(key);
    if (!j) return false;
    if (j->is_string()) {
        out = j->get<std::string>();
        return true;
    }
    // Whole numbers are taken as their digits, so 42 gives "42", but 4.5 ends in the warning.
    if (j->is_number_integer()) {
        out = std::to_string(j->get<long long>());
        return true;
    }
    Warn("'" + std::string(key) + "' should be a text");
    return false;
}

bool Fields::Read(std::string_view key, Vec2& out) const {
    const json* j = Get(key);
    if (!j) return false;
    // A single number fills both parts: 8 gives {8, 8}.
    if (j->is_number()) {
        float v = j->get<float>();
        out = {v, v};
        return true;
    }
    if (j->is_array() && j->size() == 2 && (*j)[0].is_number() && (*j)[1].is_number()) {
        out = {(*j)[0].get<float>(), (*j)[1].get<float>()};
        return true;
    }
    Warn("'" + std::string(key) + "' should be [x, y]");
    return false;
}

namespace {
bool ParseColor(const json& j, Color& out) {
    if (j.is_string()) return Color::Parse(j.get<std::string>(), out);
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so [1, 0, 0] becomes opaque red. The values are not clamped to 0..1.
        float v[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return false;
            v[i] = j[i].get<float>();
        }
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
    return false;
}
}  // namespace

bool Fields::Read(std::string_view key, Color& out) const {
    const json* j = Get(key);
    if (!j) return false;
    if (ParseColor(*j, out)) return true;
    Warn("'" + std::string(key) +
         "' should be a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] in 0..1)");
    return false;
}

// Shared by the int and float list overloads below. Entries that are not numbers are skipped
// without a warning, so [1, "a", 3] gives two values and later ones move up.
template <class T>
bool Fields::ReadNumbers(std::string_view key, std::vector<T>& out) const {
    const json* j = Get(key);
    if (!j) return false;
    if (!j->is_array()) {
        Warn("'" + std::string(key) + "' should be a list of numbers");
        return false;
    }
    // Cleared once the value is known to be a list, so a missing key or a wrong type leaves the
    // caller's default list intact, while an empty list empties it.
    out.clear();
    for (const auto& v : *j)
        if (v.is_number()) out.push_back(v.get<T>());
    return true;
}

bool Fields::Read(std::string_view key, std::vector<int>& out) const {
    return ReadNumbers(key, out);
}

bool Fields::Read(std::string_view key, std::vector<float>& out) const {
    return ReadNumbers(key, out);
}

bool Fields::Read(std::string_view key, std::vector<std::string>& out) const {
    const json* j = Get(key);
    if (!j) return false;
    if (!j->is_array()) {
        Warn("'" + std::string(key) + "' should be a list of texts");
        return false;
    }
    out.clear();
    for (const auto& v : *j)
        if (v.is_string()) out.push_back(v.get<std::string>());
    return true;
}

bool Fields::Read(std::string_view key, std::vector<Color>& out) const {
    const json* j = Get(key);
    if (!j) return false;
    if (!j->is_array()) {
        Warn("'" + std::string(key) + "' should be a list of colours");
        return false;
    }
    // Unlike the number and text lists, this one warns about each entry it skips. The result may
    // be shorter than the list in the spec, and the return value is still true.
    out.clear();
    for (const auto& v : *j) {
        Color c;
        if (ParseColor(v, c))
            out.push_back(c);
        else
            Warn("a colour in '" + std::string(key) + "' cannot be read");
    }
    return true;
}

// A leading slash starts the search at root, otherwise it starts at self: "/Top/Title" looks up
// "Top/Title" from root. A null starting object gives null.
GameObject* ResolvePath(GameObject* self, GameObject* root, std::string_view path) {
    GameObject* at = self;
    if (!path.empty() && path[0] == '/') {
        at = root;
        path.remove_prefix(1);
    }
    return at ? at->Find(path) : nullptr;
}

GameObject* Fields::Resolve(std::string_view path) const {
    return ResolvePath(self_, root_, path);
}

bool Fields::Read(std::string_view key, GameObject*& out) const {
    const json* j = Get(key);
    if (!j) return false;
    if (!j->is_string()) {
        Warn("'" + std::string(key) + "' should be a path");
        return false;
    }
    // Once the value is a text, out is overwritten even when nothing is found, so a failed lookup
    // leaves null and not the caller's default.
    out = Resolve(j->get<std::string>());
    if (!out) Warn("'" + std::string(key) + "': no object at '" + j->get<std::string>() + "'");
    return out != nullptr;
}

bool Fields::Read(std::string_view key, std::vector<GameObject*>& out) const {
    const json* j = Get(key);
    if (!j) return false;
    if (!j->is_array()) {
        Warn("'" + std::string(key) + "' should be a list of paths");
        return false;
    }
    out.clear();
    for (const auto& v : *j) {
        // Entries that are not texts are treated like paths that lead nowhere: each is reported
        // and left out, and the rest keep their order.
        GameObject* o = v.is_string() ? Resolve(v.get<std::string>()) : nullptr;
        if (!o)
            Warn("'" + std::string(key) + "': no object at " + v.dump());
        else
            out.push_back(o);
    }
    return true;
}

std::vector<Binding> Fields::Bindings(std::string_view key) const {
    std::vector<Binding> out;
    const json* j = Get(key);
    if (!j) return out;
    // One binding may stand without a list around it; it is wrapped here so the loop handles both
    // forms.
    json list = j->is_array() ? *j : json::array({*j});
    for (const auto& b : list) {
        std::string target = "/", component, method;
        Arg fixed;
        bool hasFixed = false;
        // The short form is a bare method name: the target stays "/" and any component with that
        // method will do.
        if (b.is_string()) {
            method = b.get<std::string>();
        } else if (b.is_object()) {
            target = b.value("target", std::string("/"));
            component = b.value("component", std::string());
            method = b.value("method", std::string());
            if (auto a = b.find("arg"); a != b.end()) {
                hasFixed = true;
                // Integers must be tested before numbers in general, since is_number also accepts
                // them: 3 becomes an Int and 3.5 a Float. A null, list or object here clears
                // hasFixed, so the caller's value is passed at call time. Whenever "arg" is
                // present, "argObject" is ignored.
                if (a->is_boolean())
                    fixed = Arg::Bool(a->get<bool>());
                else if (a->is_number_integer())
                    fixed = Arg::Int(a->get<int>());
                else if (a->is_number())
                    fixed = Arg::Float(a->get<float>());
                else if (a->is_string())
                    fixed = Arg::String(a->get<std::string>());
                else
                    hasFixed = false;
            } else if (auto o = b.find("argObject"); o != b.end() && o->is_string()) {
                hasFixed = true;
                // Resolved once, at reading time. A path that leads nowhere still counts as a
                // fixed argument, without a warning.
                fixed = Arg::Object(Resolve(o->get<std::string>()));
            }
        }
        if (method.empty()) {
            Warn("a binding in '" + std::string(key) + "' has no method");
            continue;
        }
        GameObject* t = Resolve(target);
        if (!t) {
            Warn("binding '" + method + "': no object at '" + target + "'");
            continue;
        }
        // This search decides only whether to warn. The binding is added either way, and because
        // Call searches again, a matching component added later can still answer it.
        bool found = false;
        ComponentFactory& f = ComponentFactory::Instance();
        for (const auto& c : t->Components())
            if ((component.empty() || f.IsA(*c, component)) && f.HasMethod(*c, method))
                found = true;
        if (!found)
            Warn("binding '" + method + "': '" + t->Name() + "' has no component with that method" +
                 (component.empty() ? "" : " (" + component + ")"));
        out.emplace_back(t, component, method, fixed, hasFixed);
    }
    return out;
}

}  // namespace engine
