// Builds object trees from layout files. See docs/layout-format.md.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/component_factory.h"
#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/res/resources.h"

namespace engine {

using nlohmann::json;

namespace {

// Depth counts prefab levels, not children: at 0 to 15 a node may load one more file, and at 16
// Node gives up, which ends a prefab that includes itself.
constexpr int kMaxPrefabDepth = 16;

// Takes [x, y], or one number for both axes: 2 gives {2, 2}. Anything else returns false with
// `out` untouched, which the callers use to keep the old value.
bool ReadVec(const json& j, Vec2& out) {
    if (j.is_number()) {
        out = {j.get<float>(), j.get<float>()};
        return true;
    }
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        out = {j[0].get<float>(), j[1].get<float>()};
        return true;
    }
    return false;
}

struct AnchorPreset {
    const char* name;
    Vec2 min, max;
};

// Values run from 0 to 1 with y growing downwards: "top" is y 0, "bottom" y 1. Equal min and max
// make a point; differing ones, as in "topStretch" (x 0 to 1, y 0), span that axis.
const AnchorPreset kPresets[] = {
    {"stretch", {0, 0}, {1, 1}},
    {"center", {0.5f, 0.5f}, {0.5f, 0.5f}},
    {"top", {0.5f, 0}, {0.5f, 0}},
    {"bottom", {0.5f, 1}, {0.5f, 1}},
    {"left", {0, 0.5f}, {0, 0.5f}},
    {"right", {1, 0.5f}, {1, 0.5f}},
    {"topLeft", {0, 0}, {0, 0}},
    {"topRight", {1, 0}, {1, 0}},
    {"bottomLeft", {0, 1}, {0, 1}},
    {"bottomRight", {1, 1}, {1, 1}},
    {"topStretch", {0, 0}, {1, 0}},
    {"middleStretch", {0, 0.5f}, {1, 0.5f}},
    {"bottomStretch", {0, 1}, {1, 1}},
    {"leftStretch", {0, 0}, {0, 1}},
    {"centerStretch", {0.5f, 0}, {0.5f, 1}},
    {"rightStretch", {1, 0}, {1, 1}},
};

// Builds one tree in stages: Node creates the objects and components and notes each component in
// pending_, then Build loads the fields and finally awakens them. An instance serves one Build,
// since pending_ and holders_ are not emptied.
class Builder {
  public:
    explicit Builder(std::string where) : where_(std::move(where)) {}

    // Returns null when the top node is not an object or its prefab cannot be used; pending_ is
    // then still empty, as components are added only after a node has its object.
    GameObject* Build(const json& node, GameObject* parent) {
        Engine& engine = Engine::Get();
        engine.BeginBuild();
        GameObject* root = nullptr;
        try {
            root = Node(node, parent, 0, where_);
            // Fields are loaded once the whole tree stands, because each Fields gets the finished
            // root. The order is that of creation: a node's components before its children's, and
            // a prefab's own before those the using node adds.
            for (auto& [c, spec, path] : pending_) {
                Fields f(*spec, c->Owner(), root, path);
                c->Load(f);
            }
        } catch (...) {
            // Reading a JSON value of the wrong type can throw, so the build must be ended on this
            // way out too.
            engine.EndBuild();
            throw;
        }
        engine.EndBuild();
        // Awaken comes last, so a component that wakes finds the others' fields already loaded.
        for (auto& p : pending_) engine.Awaken(std::get<0>(p));
        return root;
    }

  private:
    void Warn(const std::string& where, const std::string& msg) { LogWarning(where + ": " + msg); }

    void ApplyRect(GameObject* o, const json& r, const std::string& where) {
        if (!r.is_object()) {
            Warn(where, "\"rect\" should be an object");
            return;
        }
        RectTransform& rt = o->Rect();
        Vec2 v;
        // The preset or four-number form goes first, so that anchorMin or anchorMax below can
        // override one corner.
        if (auto a = r.find("anchors"); a != r.end()) {
            if (a->is_string()) {
                bool found = false;
                for (const auto& p : kPresets)
                    if (*a == p.name) {
                        rt.anchorMin = p.min;
                        rt.anchorMax = p.max;
                        found = true;
                    }
                if (!found) Warn(where, "unknown anchors preset " + a->dump());
            } else if (a->is_array() && a->size() == 4) {
                rt.anchorMin = {(*a)[0].get<float>(), (*a)[1].get<float>()};
                rt.anchorMax = {(*a)[2].get<float>(), (*a)[3].get<float>()};
            } else {
                Warn(where, "\"anchors\" should be a preset name or [minX, minY, maxX, maxY]");
            }
        }
        if (r.contains("anchorMin") && ReadVec(r["anchorMin"], v)) rt.anchorMin = v;
        if (r.contains("anchorMax") && ReadVec(r["anchorMax"], v)) rt.anchorMax = v;
        if (r.contains("pivot") && ReadVec(r["pivot"], v)) rt.pivot = v;
        if (r.contains("size") && ReadVec(r["size"], v)) rt.sizeDelta = v;
        if (r.contains("position") && ReadVec(r["position"], v)) rt.anchoredPosition = v;
        if (r.contains("offsetMin") || r.contains("offsetMax")) {
            // Starts from the present offsets, so an offset that is left out or malformed keeps
            // its value while the other changes.
            Vec2 mn = rt.OffsetMin(), mx = rt.OffsetMax();
            if (r.contains("offsetMin")) ReadVec(r["offsetMin"], mn);
            if (r.contains("offsetMax")) ReadVec(r["offsetMax"], mx);
            rt.SetOffsets(mn, mx);
        }
        if (r.contains("scale") && ReadVec(r["scale"], v)) rt.localScale = v;
        if (r.contains("rotation") && r["rotation"].is_number())
            rt.rotation = r["rotation"].get<float>();
    }

    // Only fields present with the expected type are applied. On a prefab node they override what
    // the prefab set, except tags, which are added to the prefab's.
    void ApplyCommon(GameObject* o, const json& node, const std::string& where) {
        if (auto n = node.find("name"); n != node.end() && n->is_string())
            o->SetName(n->get<std::string>());
        if (auto a = node.find("active"); a != node.end() && a->is_boolean())
            o->SetActive(a->get<bool>());
        if (auto t = node.find("tags"); t != node.end() && t->is_array())
            for (const auto& tag : *t)
                if (tag.is_string()) o->AddTag(tag.get<std::string>());
        if (auto r = node.find("rect"); r != node.end()) ApplyRect(o, *r, where);
    }

    void AddComponents(GameObject* o, const json& node, const std::string& where) {
        auto comps = node.find("components");
        if (comps == node.end()) return;
        if (!comps->is_array()) {
            Warn(where, "\"components\" should be a list");
            return;
        }
        for (const auto& spec : *comps) {
            std::string type = spec.is_object() ? spec.value("type", std::string()) : std::string();
            if (type.empty()) {
                Warn(where, "a component without \"type\"");
                continue;
            }
            std::unique_ptr<Component> c = ComponentFactory::Instance().Create(type);
            if (!c) {
                Warn(where, "unknown component type '" + type + "'");
                continue;
            }
            Component* raw = o->AddComponent(std::move(c));
            // Keeps a pointer into the JSON, not a copy, so the document must live until Build has
            // loaded the fields.
            pending_.emplace_back(raw, &spec, where + " [" + type + "]");
        }
    }

    void AddChildren(GameObject* o, const json& node, int depth, const std::string& where) {
        auto kids = node.find("children");
        if (kids == node.end()) return;
        if (!kids->is_array()) {
            Warn(where, "\"children\" should be a list");
            return;
        }
        for (const auto& child : *kids) Node(child, o, depth, where);
    }

    GameObject* Node(const json& node, GameObject* parent, int depth,
                     const std::string& parentWhere) {
        if (!node.is_object()) {
            Warn(parentWhere, "a child that is not an object");
            return nullptr;
        }
        std::string name = node.value("name", std::string("GameObject"));
        std::string where = parentWhere + "/" + name;
        GameObject* o = nullptr;
        if (auto p = node.find("prefab"); p != node.end() && p->is_string()) {
            // Another layout file in place of this node; this node's fields apply on top.
            std::string path = p->get<std::string>();
            if (depth >= kMaxPrefabDepth) {
                Warn(where, "prefabs nested too deep (a prefab including itself?)");
                return nullptr;
            }
            auto t = Resources::LoadTemplate(path);
            if (!t) return nullptr;
            holders_.push_back(t);  // keep the JSON alive until the fields are loaded
            // Warnings from inside the prefab start with its own path. The depth grows here alone;
            // AddChildren passes it on unchanged.
            o = Node(t->Root(), parent, depth + 1, path);
            if (!o) return nullptr;
            // Set after the inner Node call, so with prefabs in a chain the outermost path wins.
            o->SetTemplatePath(path);
        } else {
            o = GameObject::Create(name, parent);
        }
        ApplyCommon(o, node, where);
        AddComponents(o, node, where);
        AddChildren(o, node, depth, where);
        return o;
    }

    std::string where_;
    std::vector<std::tuple<Component*, const json*, std::string>> pending_;
    std::vector<std::shared_ptr<const Template>> holders_;
};

}  // namespace

// Each call builds a new tree from the same parsed JSON. The root is marked with this template's
// path even if its node was itself a prefab.
GameObject* Template::Instantiate(GameObject* parent) const {
    TAVROSK_ASSERT_MAIN_THREAD();
    Builder b(path_);
    GameObject* o = b.Build(Root(), parent);
    if (o) o->SetTemplatePath(path_);
    return o;
}

}  // namespace engine
