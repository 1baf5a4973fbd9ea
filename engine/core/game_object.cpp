/*
 * Keeps the tree of objects and tells components when they become active or inactive. A parent
 * owns its children, and an object created without a parent hangs under the engine's scene holder,
 * which Parent() hides. Calls that can change activity compare ActiveInHierarchy before and after,
 * and pass a difference down through PropagateActive, which calls OnEnable and OnDisable.
 * Destroying only sets marks here, so lookups by name, tag or component type skip marked entries
 * that are still in the lists.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/component_factory.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

// The parent's list owns the new object, as its last child; the returned pointer owns nothing.
GameObject* GameObject::Create(std::string name, GameObject* parent) {
    TAVROSK_ASSERT_MAIN_THREAD();
    std::unique_ptr<GameObject> obj(new GameObject(std::move(name)));
    GameObject* raw = obj.get();
    GameObject* p = parent ? parent : Engine::Get().SceneHolder();
    raw->parent_ = p;
    p->children_.push_back(std::move(obj));
    return raw;
}

std::string GameObject::Path() const {
    std::string path = name_;
    for (const GameObject* p = Parent(); p; p = p->Parent()) path = p->name_ + "/" + path;
    return path;
}

bool GameObject::HasTag(std::string_view tag) const {
    return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

void GameObject::AddTag(const std::string& tag) {
    if (!HasTag(tag)) tags_.push_back(tag);
}

void GameObject::RemoveTag(std::string_view tag) {
    tags_.erase(std::remove(tags_.begin(), tags_.end(), tag), tags_.end());
}

bool GameObject::ActiveInHierarchy() const {
    // The walk ends at the scene holder without testing it. An inactive or destroyed ancestor
    // makes the whole branch inactive.
    for (const GameObject* o = this; o && !o->sceneHolder_; o = o->parent_)
        if (!o->activeSelf_ || o->destroyed_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    TAVROSK_ASSERT_MAIN_THREAD();
    if (activeSelf_ == active) return;
    // Must be read before the flag changes. Under an inactive parent both answers are false, so no
    // handler runs and the new flag counts once the parent becomes active.
    bool was = ActiveInHierarchy();
    activeSelf_ = active;
    ++hierarchyEpoch_;
    bool now = ActiveInHierarchy();
    if (was != now) PropagateActive(now);
}

void GameObject::PropagateActive(bool active) {
    // A copy, because a handler may add components and so reallocate the list being walked.
    std::vector<Component*> comps;
    comps.reserve(components_.size());
    for (auto& c : components_) comps.push_back(c.get());
    for (Component* c : comps) {
        if (ActiveInHierarchy() != active) return;  // a handler changed it again
        if (c->destroyed_ || !c->awake_) continue;
        if (active && c->enabled_ && !c->enableCalled_) {
            // Set before the handler runs, so that a handler switching things again sees this call
            // as made. The flag keeps the calls paired: no second OnEnable without an OnDisable
            // between.
            c->enableCalled_ = true;
            c->OnEnable();
            if (!c->started_) Engine::Get().QueueStart(c);
        } else if (!active && c->enableCalled_) {
            c->enableCalled_ = false;
            c->OnDisable();
        }
    }
    for (GameObject* child : Children()) {
        if (ActiveInHierarchy() != active) return;
        // A child switched off itself does not change with its parent. One that a handler moved
        // elsewhere is left alone, since SetParent has dealt with it.
        if (child->activeSelf_ && !child->destroyed_ && child->parent_ == this)
            child->PropagateActive(active);
    }
}

GameObject* GameObject::Parent() const {
    return (parent_ && !parent_->sceneHolder_) ? parent_ : nullptr;
}

// Takes this object out of its parent's list and hands ownership to the caller; dropping the
// result would delete the object. parent_ still names the old parent until the caller sets it.
std::unique_ptr<GameObject> GameObject::Detach() {
    auto& siblings = parent_->children_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it)
        if (it->get() == this) {
            std::unique_ptr<GameObject> self = std::move(*it);
            siblings.erase(it);
            return self;
        }
    return nullptr;
}

void GameObject::SetParent(GameObject* parent, int index) {
    TAVROSK_ASSERT_MAIN_THREAD();
    GameObject* target = parent ? parent : Engine::Get().SceneHolder();
    // A cycle would cut the branch off from the tree, with its objects owning each other.
    if (target == this || target->IsDescendantOf(this)) {
        LogWarning("cannot put '" + name_ + "' under itself");
        return;
    }
    // Reordering under the same parent cannot change activity, so nothing needs to be propagated.
    if (target == parent_) {
        SetSiblingIndex(index);
        return;
    }
    bool was = ActiveInHierarchy();
    std::unique_ptr<GameObject> self = Detach();
    auto& siblings = target->children_;
    if (index < 0 || index >= static_cast<int>(siblings.size()))
        siblings.push_back(std::move(self));
    else
        siblings.insert(siblings.begin() + index, std::move(self));
    parent_ = target;
    ++hierarchyEpoch_;
    bool now = ActiveInHierarchy();
    // While the engine is building, a move sends no OnEnable or OnDisable.
    if (was != now && !Engine::Get().Building()) PropagateActive(now);
}

// Returns a copy, so callers may change the tree while looping. Children marked destroyed are
// included.
std::vector<GameObject*> GameObject::Children() const {
    std::vector<GameObject*> out;
    out.reserve(children_.size());
    for (const auto& c : children_) out.push_back(c.get());
    return out;
}

int GameObject::SiblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    int from = SiblingIndex();
    int last = static_cast<int>(siblings.size()) - 1;
    // The index is the place after the move, and a negative or too large one means last. In A, B,
    // C, D, moving A to 2 first leaves B, C, D, then gives B, C, A, D.
    int to = (index < 0 || index > last) ? last : index;
    if (from == to) return;
    std::unique_ptr<GameObject> self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(self));
}

bool GameObject::IsDescendantOf(const GameObject* ancestor) const {
    // Follows parent_ itself, so the scene holder counts as an ancestor. An object is not its own
    // descendant, which is why SetParent tests that case separately.
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

// Walks the path one part at a time; an empty path gives this object. "Row/../Label" enters Row,
// comes back and looks for Label here. Going above a top object gives null. Inactive children are
// found too, and the first of several with the same name wins.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (at && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            at = at->Parent();
            continue;
        }
        const GameObject* next = nullptr;
        for (const auto& c : at->children_)
            if (!c->destroyed_ && c->name_ == part) {
                next = c.get();
                break;
            }
        at = next;
    }
    return const_cast<GameObject*>(at);
}

// Searches depth first: a child's whole branch comes before its next sibling, so a deep match in
// the first child beats a direct second child. Without includeInactive, an inactive child hides
// everything below it.
GameObject* GameObject::FindDeep(std::string_view name, bool includeInactive) const {
    for (const auto& c : children_) {
        if (c->destroyed_ || (!includeInactive && !c->activeSelf_)) continue;
        if (c->name_ == name) return c.get();
        if (GameObject* found = c->FindDeep(name, includeInactive)) return found;
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindWithTag(std::string_view tag, bool includeInactive) const {
    std::vector<GameObject*> out;
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        // Pushed in reverse so that the first child is popped first: results list parents before
        // children and siblings in order. The starting object is not in the result.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) {
            const GameObject* c = it->get();
            if (c->destroyed_ || (!includeInactive && !c->activeSelf_)) continue;
            stack.push_back(c);
        }
        if (o != this && o->HasTag(tag)) out.push_back(const_cast<GameObject*>(o));
    }
    return out;
}

Vec2 GameObject::ParentSize() const {
    if (!parent_ || parent_->sceneHolder_) return Engine::Get().CanvasSize();
    return parent_->Size();
}

Affine GameObject::LocalToCanvas() const {
    // A top object is placed against the canvas, which ends the recursion; others are placed in
    // their parent's rectangle and then carried up by the parent's transform.
    if (!parent_ || parent_->sceneHolder_) {
        Vec2 canvas = Engine::Get().CanvasSize();
        return rect_.ToParent({0, 0, canvas.x, canvas.y});
    }
    return parent_->LocalToCanvas() * rect_.ToParent(parent_->LocalRect());
}

engine::Rect GameObject::CanvasRect() const {
    return LocalToCanvas().Bounds(LocalRect());
}

Vec2 GameObject::CanvasCenter() const {
    engine::Rect local = LocalRect();
    return LocalToCanvas().Apply(local.Center());
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
    TAVROSK_ASSERT_MAIN_THREAD();
    if (!c) return nullptr;
    c->owner_ = this;
    Component* raw = c.get();
    // A component added to a destroyed object is kept but marked too, so it is not awakened.
    if (destroyed_) raw->destroyed_ = true;
    components_.push_back(std::move(c));
    Engine& engine = Engine::Get();
    // owner_ is already set and the component is in the list, so its handlers can use the object.
    if (!engine.Building() && !raw->destroyed_) engine.Awaken(raw);
    return raw;
}

Component* GameObject::GetComponentByName(std::string_view typeName) const {
    ComponentFactory& f = ComponentFactory::Instance();
    for (const auto& c : components_)
        if (!c->destroyed_ && f.IsA(*c, typeName)) return c.get();
    return nullptr;
}

int GameObject::SendMessage(std::string_view method) {
    TAVROSK_ASSERT_MAIN_THREAD();
    std::vector<Ref<Component>> comps;
    // A called method may add or destroy components, so the loop runs over references and checks
    // each just before its call.
    for (const auto& c : components_) comps.emplace_back(c.get());
    int called = 0;
    for (auto& ref : comps)
        if (Component* c = ref.Get())
            if (ComponentFactory::Instance().Invoke(*c, method, Arg::None())) ++called;
    return called;
}

// Marks the whole branch without freeing anything or calling OnDisable.
void GameObject::MarkDestroyed() {
    destroyed_ = true;
    ++hierarchyEpoch_;
    for (auto& c : components_) c->destroyed_ = true;
    for (auto& ch : children_) ch->MarkDestroyed();
}

// Component members that need the scene.

void Component::SetEnabled(bool enabled) {
    TAVROSK_ASSERT_MAIN_THREAD();
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object only the flag is kept; PropagateActive reads it when the object
    // becomes active.
    if (!awake_ || destroyed_ || !owner_ || !owner_->ActiveInHierarchy()) return;
    if (enabled && !enableCalled_) {
        enableCalled_ = true;
        OnEnable();
        if (!started_) Engine::Get().QueueStart(this);
    } else if (!enabled && enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->ActiveInHierarchy();
}

RoutineHandle Component::StartCoroutine(Routine r) {
    TAVROSK_ASSERT_MAIN_THREAD();
    // Registered under this component, which is how StopAllCoroutines finds its routines.
    return Engine::Get().Routines().Start(this, std::move(r));
}

void Component::StopCoroutine(RoutineHandle h) {
    Engine::Get().Routines().Stop(h);
}

void Component::StopAllCoroutines() {
    Engine::Get().Routines().StopAll(this);
}

}  // namespace engine
