#pragma once
// Components give scene objects their behaviour. Lifecycle, in order:
//   Awake()      when the component is created (for a layout file: once the whole tree is built
//                and every field is loaded),
//   OnEnable()   whenever it becomes active and enabled,
//   Start()      once, at the start of the first frame in which it is active (the first-show
//                set-up),
//   Update(dt)   every frame while active and enabled,
//   OnDisable()  whenever it stops being active and enabled,
//   OnDestroy()  once, when it is freed at the end of the frame in which it was destroyed.

#include <limits>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Fields;
struct DrawContext;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    GameObject* Owner() const { return owner_; }
    // The registered type name (as layout files name it), or the C++ type name.
    std::string TypeName() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Routines owned by this component; they end when it is destroyed.
    RoutineHandle StartCoroutine(Routine r);
    void StopCoroutine(RoutineHandle h);
    void StopAllCoroutines();

    // Lifecycle.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(double /*dt*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Fields of the component as written in a layout file.
    virtual void Load(const Fields& /*fields*/) {}

    // An animation state of this object's Animator has ended / passed a named event.
    virtual void OnAnimationEnd(const std::string& /*state*/) {}
    virtual void OnAnimationEvent(const std::string& /*name*/) {}

    // Pointer handling: the events this component takes (kPointer... bits), and the handlers.
    virtual unsigned HandledPointerEvents() const { return kPointerNone; }
    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    virtual void OnPointerClick(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
    virtual void OnScroll(PointerEventData&) {}

    // Keyboard input while this component has the focus (Engine::Events().SetFocus); true when
    // the event was used.
    virtual bool OnKeyInput(const InputEvent& /*event*/) { return false; }
    virtual void OnFocusLost() {}

    // Drawing, hit testing and layout, overridden by the controls. Draw emits this component's
    // draw commands; TakesTouches says it is a target for pointer hits; a component whose
    // LetsTouchesThrough is true makes its whole subtree transparent to touches; Clips limits
    // the subtree's drawing and touches to this object's rectangle; GroupAlpha multiplies the
    // subtree's opacity; Layout may place the children before they are drawn.
    virtual void Draw(DrawContext& /*ctx*/) const {}
    virtual bool TakesTouches() const { return false; }
    virtual bool LetsTouchesThrough() const { return false; }
    virtual bool Clips() const { return false; }
    // The subtree is drawn once into a picture of its own and that picture shown from then on,
    // until what the subtree lists changes (see DrawLayer); Opaque: it covers its rectangle.
    virtual bool CachesDrawing() const { return false; }
    virtual bool CachedOpaque() const { return false; }
    virtual float GroupAlpha() const { return 1; }
    virtual void Layout(Vec2 /*ownSize*/) {}

    // Called by the animator phase of the frame loop for components that registered with
    // Engine::AddAnimated().
    virtual void AnimationStep(double /*dt*/) {}

    // True while this component's Update or AnimationStep has work in the coming frames (an
    // animation playing, a list gliding, text being typed). The main loop sleeps only when no
    // active component says so (Engine::NeedsFrame).
    virtual bool WantsFrames() const { return false; }
    // For a component of the animator phase that does not want every frame: the game seconds,
    // counted from the last animator phase, until it next changes the picture by itself (the
    // next key of a sprite's frames, say). The loop sleeps until then; infinity: not by itself.
    virtual double NextChangeIn() const { return std::numeric_limits<double>::infinity(); }

  private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool startQueued_ = false;
};

}  // namespace engine
