#pragma once
// A scene object: name, active flag, parent and children, tags, a layout rectangle and
// components. Objects are made with GameObject::Create and freed by Engine::Destroy at the end
// of the frame; until then raw pointers to them stay valid.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/rect_transform.h"
#include "engine/thread/main_thread.h"

namespace engine {

class GameObject : public Object {
  public:
    // A new object under `parent` (null: a top-level object of the scene).
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Names from the top-level object down, joined with '/'.
    std::string Path() const;
    // The layout file the object was built from as a whole ("Prefabs/HeroItem"), whatever its
    // code renamed it; empty for an object that is not the root of a built template.
    const std::string& TemplatePath() const { return templatePath_; }
    void SetTemplatePath(std::string path) { templatePath_ = std::move(path); }

    // Tags.
    const std::vector<std::string>& Tags() const { return tags_; }
    bool HasTag(std::string_view tag) const;
    void AddTag(const std::string& tag);
    void RemoveTag(std::string_view tag);

    // Active flag.
    bool ActiveSelf() const { return activeSelf_; }
    // Changes whenever an object anywhere is switched on or off, moved or destroyed: a list of
    // objects found active stays so while it is unchanged.
    static std::uint64_t HierarchyEpoch() { return hierarchyEpoch_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // Survives Engine::ClearScene().
    bool dontDestroyOnLoad = false;

    // Hierarchy.
    GameObject* Parent() const;
    // Moves the object under `parent` (null: top level), at `index` among its children (-1: last).
    void SetParent(GameObject* parent, int index = -1);
    size_t ChildCount() const { return children_.size(); }
    GameObject* Child(size_t i) const { return children_[i].get(); }
    std::vector<GameObject*> Children() const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsDescendantOf(const GameObject* ancestor) const;
    // A child path such as "Content/Row/Name" ("" is this object, ".." the parent); inactive
    // objects are found too, destroyed ones are not.
    GameObject* Find(std::string_view path) const;
    // The first object below this one (depth first, in child order) with the name.
    GameObject* FindDeep(std::string_view name, bool includeInactive = true) const;
    // Every object below this one with the tag.
    std::vector<GameObject*> FindWithTag(std::string_view tag, bool includeInactive = true) const;

    // Layout rectangle.
    RectTransform& Rect() { return rect_; }
    const RectTransform& Rect() const { return rect_; }
    // Size of the parent's rectangle (the canvas for a top-level object).
    Vec2 ParentSize() const;
    engine::Rect LocalRect() const { return rect_.LocalRect(ParentSize()); }
    Vec2 Size() const { return rect_.Size(ParentSize()); }
    Affine LocalToCanvas() const;
    // Bounding box in canvas units, and its centre.
    engine::Rect CanvasRect() const;
    Vec2 CanvasCenter() const;

    // Components.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<A>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object's and its descendants' components of type T, depth first.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->Parent())
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // A component by its registered type name (or a registered base's name).
    Component* GetComponentByName(std::string_view typeName) const;

    // Calls the method registered under `method` (taking no argument) on every component of
    // this object that has one; returns how many were called.
    int SendMessage(std::string_view method);

  private:
    friend class Engine;
    explicit GameObject(std::string name);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (IsDestroyed() || (!includeInactive && !activeSelf_)) return;
        for (const auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
    }
    // Runs OnEnable/OnDisable below this object after its active state in the hierarchy changed.
    void PropagateActive(bool active);
    void MarkDestroyed();
    std::unique_ptr<GameObject> Detach();

    std::string name_;
    std::string templatePath_;
    std::vector<std::string> tags_;
    bool activeSelf_ = true;
    inline static std::uint64_t hierarchyEpoch_ = 0;
    bool sceneHolder_ = false;  // the hidden object that holds the top-level objects
    GameObject* parent_ = nullptr;
    RectTransform rect_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}

}  // namespace engine
