#pragma once
// The frame loop and the scene. One engine per process, reached through Engine::Get().
//
// Each frame, in this order:
//   1. input events (the backend's, then hit testing and pointer handlers),
//   2. the main-thread dispatcher queue (MainThread::Post, asynchronous resource loads),
//   3. first-show set-ups (Start of components that became active),
//   4. updates,
//   5. routines,
//   6. animators,
//   7. freeing of destroyed objects,
//   8. layout and drawing (the tree is walked into a draw list for the backend).
// Without a backend the engine advances a fixed time step and draws into a list nobody reads.
//
// The main loop (Run, one Step at a time) runs a frame only when NeedsFrame() says there is
// something to do, and otherwise sleeps in the backend until input arrives, work is posted, the
// next waiting routine is due or an animation's picture next changes (a sprite's next frame): a
// screen that waits for a tap costs next to nothing, and one whose pieces loop through a few
// frames a second draws only those.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/backend.h"
#include "engine/core/event_system.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace engine {

class AudioDevice;
class NullAudio;

class Engine {
  public:
    static Engine& Get();
    // Frees every object, drops queued work and routines, restarts the clock and makes the
    // calling thread the main thread. The backend is replaced by `backend` (may be null).
    static void Reset(std::unique_ptr<Backend> backend = nullptr);

    ~Engine();

    Backend* GetBackend() const { return backend_.get(); }

    // One frame (see above).
    void Frame();
    void RunFrames(int n);
    // Runs frames until at least `seconds` of game time have passed.
    void RunSeconds(double seconds);
    // Runs the main loop (Step) until the application quits or the window closes. An exception
    // that escapes a step goes to the fault handler, and the loop goes on (the rest of the
    // failed frame is skipped); without a handler it leaves Run().
    void Run();
    // The handler gets the exception's text. It must not throw.
    void SetFaultHandler(std::function<void(const std::string& what)> handler) {
        faultHandler_ = std::move(handler);
    }
    // One turn of the main loop: a frame when NeedsFrame() (or when the backend runs every
    // frame); otherwise waits in the backend, at most until the next routine is due or the
    // next animation changes, and returns false. Game time follows the time waited.
    bool Step();
    // True when a frame now would do something: input or posted work is waiting, components
    // wait for their first-show set-up or to be freed, a routine is due within a frame, an
    // animation's picture changes within a frame (a tween every frame, a sprite's frames at
    // their keys: Component::NextChangeIn), an active component wants frames
    // (Component::WantsFrames), or the last frame's picture differed from the one before
    // (layout may still be settling; not after a frame that only showed animation keys that
    // repaint, see NoteAnimationReflow).
    bool NeedsFrame() const;
    // Longest single wait of an idle loop, in seconds (the loop checks again after it).
    static constexpr double kMaxIdleWait = 1.0;
    // Wakes a main loop that waits (the browser's loop is paused then). Safe from any thread.
    static void WakeLoop();

    // Game time at the start of this frame, the step of this frame, frames begun so far.
    double Time() const { return time_; }
    double DeltaTime() const { return delta_; }
    std::uint64_t FrameCount() const { return frame_; }
    // Time step used without a backend (default 1/60 s).
    void SetFixedStep(double seconds) { fixedStep_ = seconds; }
    double FixedStep() const { return fixedStep_; }
    // Multiplies the time step (0 pauses game time).
    double timeScale = 1;

    // The canvas: 1080 x 1920 units unless set, or made to follow the screen's shape.
    Vec2 CanvasSize() const { return canvasSize_; }
    void SetCanvasSize(Vec2 size) { canvasSize_ = size; }
    // While on, the canvas takes the screen's shape (CanvasForShape) now and whenever the
    // screen's size changes (a window resized, a phone turned), checked at each frame's start.
    void FollowScreenShape(bool on);
    bool FollowsScreenShape() const { return followScreen_; }

    // Every label is drawn this much larger (the larger-text setting: 1.25), each as far as its
    // box allows and never smaller than its own size.
    float TextScale() const { return textScale_; }
    void SetTextScale(float scale) { textScale_ = scale > 0 ? scale : 1; }

    // Scene.
    GameObject* SceneHolder() const { return holder_.get(); }
    std::vector<GameObject*> Roots() const;
    // An active object by path from the top ("Canvas/Top/CheckingDialog"), or, for a plain name,
    // the first active object of that name anywhere (depth first).
    GameObject* Find(std::string_view nameOrPath) const;
    // Destroys every top-level object not marked dontDestroyOnLoad (freed at the end of the frame).
    void ClearScene();

    // Destroyed objects stop updating, drawing and taking touches at once and are freed (after
    // OnDisable and OnDestroy) at the end of the frame.
    void Destroy(GameObject* obj);
    void Destroy(Component* c);
    // Frees what was destroyed now; called by the frame loop, and by tests between frames.
    void FlushDestroyed();

    RoutineScheduler& Routines() { return routines_; }
    EventSystem& Events() { return events_; }
    AudioDevice& Audio();
    const TextMetrics& Metrics() const;
    ScreenInfo Screen() const;

    // Lays out the tree (layout groups and the like) without drawing; input and the harness use
    // it to hit-test what was built since the last frame.
    void UpdateLayout();
    // The draw list of the last frame.
    const DrawList& LastDrawList() const { return drawList_; }

    // Components taking part in the animator phase. Their step is the frame's plus the time the
    // loop slept since the last animator phase (SleptSinceAnimators), so one that sleeps until
    // its next change (Component::NextChangeIn) arrives there.
    void AddAnimated(Component* c);
    void RemoveAnimated(Component* c);
    double SleptSinceAnimators() const { return slept_; }
    // Told by an animation step that changed more than how things are painted: a place, a size,
    // a scale, what is shown, or code run through an event or the state's end. A frame woken
    // only by animation keys that repaint (a sprite's frames) needs no frame after it for
    // layout to settle; one with such a change gets it, as any other changed picture does.
    void NoteAnimationReflow() { animationReflowed_ = true; }

    // While > 0, new components wait for the builder to run their Awake (layout instantiation).
    void BeginBuild() { ++building_; }
    void EndBuild() { --building_; }
    bool Building() const { return building_ > 0; }
    // Queues the component's Start for the next first-show phase.
    void QueueStart(Component* c);
    // Runs Awake and, when active, OnEnable; used by AddComponent and the layout builder.
    void Awaken(Component* c);

  private:
    Engine();
    void RunStarts();
    void RunUpdates();
    void RunAnimators();
    void CollectUpdates(GameObject* o, std::vector<Component*>& out);
    void Render();
    void LayoutTree(GameObject* o, Vec2 parentSize);
    void DrawTree(GameObject* o, const Affine& parentXf, const Rect& parentRect, float alpha,
                  const Rect* clip);
    void FreeObject(GameObject* obj);
    bool Stopping() const;
    void GuardedStep();  // one step; a fault goes to the fault handler when one is set
    bool AnyWantsFrames(const GameObject* o) const;
    // Game time at which the next component of the animator phase changes the picture by itself
    // (Component::NextChangeIn); infinity when none will.
    double NextAnimatedChange() const;
    void DisableAndDestroy(GameObject* obj);

    std::unique_ptr<Backend> backend_;
    std::function<void(const std::string&)> faultHandler_;
    std::unique_ptr<NullAudio> nullAudio_;
    std::unique_ptr<GameObject> holder_;
    RoutineScheduler routines_;
    EventSystem events_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> animated_;
    std::vector<GameObject*> destroyedObjects_;
    std::vector<Component*> destroyedComponents_;
    std::vector<InputEvent> input_;
    std::vector<Component*> updateList_;
    DrawList drawList_;
    std::vector<DrawCommand>* out_ = &drawList_.commands;  // where DrawTree lists
    Vec2 canvasSize_{1080, 1920};
    bool followScreen_ = false;
    float textScale_ = 1;
    int followedW_ = -1, followedH_ = -1;  // the screen the canvas was last shaped for
    void FollowScreen();
    Rect canvasRect_{0, 0, 1080, 1920};  // what the frame being drawn shows
    double time_ = 0;
    double delta_ = 0;
    double fixedStep_ = 1.0 / 60.0;
    std::uint64_t frame_ = 0;
    int building_ = 0;
    // For NeedsFrame: the last frame's picture fingerprint and whether it changed, and whether
    // an active component wanted frames when the last frame ended.
    std::uint64_t lastFingerprint_ = 0;
    bool pictureChanged_ = true;
    bool componentsBusy_ = false;
    // The game time of the last animator phase, and the time slept since (the animators' step
    // includes it).
    double animatedAt_ = 0;
    double slept_ = 0;
    bool animationReflowed_ = false;  // NoteAnimationReflow in this frame
    bool idle_ = false;     // Step is waiting and the backend has been told (Backend::Idle)
    bool running_ = false;  // inside Run (the browser's loop, which an idle step pauses)
};

}  // namespace engine
