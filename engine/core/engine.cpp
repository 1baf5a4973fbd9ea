/*
 * Runs the scene on one clock of game seconds. Step either runs a Frame or, when NeedsFrame finds
 * nothing due, sleeps and adds the time slept to the clock. A Frame takes input, then starts and
 * updates components, resumes routines, steps animators, frees what was destroyed and draws.
 * Render compares the new list's fingerprint with the last one, and that result feeds back into
 * NeedsFrame. Destroy only marks and queues, so the phases of a frame must skip destroyed objects
 * themselves until FlushDestroyed runs.
 */
#include "engine/core/engine.h"

#include "engine/core/canvas_shape.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/threading.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <limits>
#include <unordered_set>

#include "engine/audio/audio_device.h"
#include "engine/core/application.h"
#include "engine/core/draw_list_hash.h"
#include "engine/core/log.h"
#include "engine/thread/main_thread.h"

namespace engine {

namespace {
std::unique_ptr<Engine>& Instance() {
    static std::unique_ptr<Engine> instance;
    return instance;
}
#ifdef __EMSCRIPTEN__
// The browser's loop is paused while nothing moves, as the desktop loop sleeps in its event wait:
// a timer (the next routine, at most kMaxIdleWait) or a wake-up (input, posted work, a picture
// that arrived) resumes it.
struct WebLoop {
    bool paused = false;
    bool resumed = false;  // the step after a pause counts the time slept
    // The length Step chose for the pause, handed to WaitForEvents when the loop resumes.
    double wait = 0;
    long timer = 0;
};
WebLoop& Loop() {
    static WebLoop loop;
    return loop;
}
// Several wake-ups may arrive for one pause; the first ends it and the others return at the check.
// The timer is cleared so that it cannot cut a later pause short.
void ResumeOnMain() {
    WebLoop& loop = Loop();
    if (!loop.paused) return;
    loop.paused = false;
    loop.resumed = true;
    if (loop.timer) emscripten_clear_timeout(loop.timer);
    loop.timer = 0;
    emscripten_resume_main_loop();
}
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
// The page calls this on input (see web/pre.js).
extern "C" EMSCRIPTEN_KEEPALIVE void tavrosk_wake() {
    Engine::WakeLoop();
}
#endif

// The loop may only be resumed on the browser's main runtime thread, so a call from another thread
// is forwarded there. On other platforms this does nothing.
void Engine::WakeLoop() {
#ifdef __EMSCRIPTEN__
    if (emscripten_is_main_runtime_thread())
        ResumeOnMain();
    else
        emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_V, &ResumeOnMain);
#endif
}

// The holder is the hidden parent of the root objects; its flag makes Destroy refuse it.
Engine::Engine() : nullAudio_(std::make_unique<NullAudio>()), holder_(new GameObject("<scene>")) {
    holder_->sceneHolder_ = true;
}

Engine::~Engine() {
    // At exit other singletons may be gone already: free the objects without running their
    // scripts' hooks (Reset runs them).
    routines_.Clear();
    holder_.reset();
}

Engine& Engine::Get() {
    auto& instance = Instance();
    if (!instance) instance.reset(new Engine());
    return *instance;
}

// Tears the old scene down while its engine is still the current instance, so hooks that call Get
// reach it and not a new one. Routines are cleared before the hooks run, and again afterwards
// because a hook may start new ones. Posted work is dropped last, before the new engine exists, so
// nothing from the old scene runs in the new one.
void Engine::Reset(std::unique_ptr<Backend> backend) {
    MainThread::Adopt();
    auto& instance = Instance();
    if (instance) {
        instance->routines_.Clear();
        for (GameObject* root : instance->Roots()) instance->Destroy(root);
        instance->FlushDestroyed();
        instance->routines_.Clear();
    }
    instance.reset();
    MainThread::Clear();
    instance.reset(new Engine());
    instance->backend_ = std::move(backend);
}

void Engine::Frame() {
    TAVROSK_ASSERT_MAIN_THREAD();
    // Whether nothing but an animation's next key can be due in this frame (see below).
    bool quiet = frame_ >= 2 && !pictureChanged_ && !componentsBusy_ && pendingStart_.empty() &&
                 destroyedObjects_.empty() && destroyedComponents_.empty() &&
                 MainThread::PendingCount() == 0;
    // Read before the clock moves and compared after it: a routine due at 10.01 makes the frame
    // from 10.00 to 10.016 not quiet.
    double routineDue = routines_.NextWake(time_);
    delta_ = (backend_ ? backend_->NextFrameDelta() : fixedStep_) * timeScale;
    time_ += delta_;
    ++frame_;

    Vec2 canvas = canvasSize_;
    FollowScreen();
    input_.clear();
    if (backend_) backend_->PollInput(input_);
    quiet = quiet && routineDue > time_ && input_.empty() && canvas == canvasSize_;
    animationReflowed_ = false;
    // Events need places that match the current tree and canvas. Without input this pass is
    // skipped, since DrawTree lays out again while drawing.
    if (!input_.empty()) {
        UpdateLayout();
        events_.Process(input_);
    }
    MainThread::RunPending();
    RunStarts();
    RunUpdates();
    routines_.Tick(frame_, time_);
    RunAnimators();
    // Comes after the script phases and before drawing, so OnDestroy hooks can still affect this
    // frame's picture.
    FlushDestroyed();
    Render();
    // A changed picture asks for the next frame anyway (layout may still be settling), unless
    // all that changed it were animation keys that only repaint (a sprite's next picture, a
    // colour): they move and size nothing, so there is nothing to settle.
    if (pictureChanged_ && quiet && !animationReflowed_ && pendingStart_.empty() &&
        destroyedObjects_.empty() && destroyedComponents_.empty() &&
        MainThread::PendingCount() == 0)
        pictureChanged_ = false;
    // Otherwise a component may ask for the next frame.
    componentsBusy_ = false;
    // With a changed picture NeedsFrame already returns true, so the walk over the tree is saved.
    if (!pictureChanged_)
        for (auto& root : holder_->children_)
            if (AnyWantsFrames(root.get())) componentsBusy_ = true;
}

// The impossible size -1 forces the canvas to be worked out again at once. Switching off leaves
// the canvas at its last size.
void Engine::FollowScreenShape(bool on) {
    followScreen_ = on;
    followedW_ = followedH_ = -1;
    FollowScreen();
}

void Engine::FollowScreen() {
    if (!followScreen_) return;
    ScreenInfo s = Screen();
    if (s.width == followedW_ && s.height == followedH_) return;
    followedW_ = s.width;
    followedH_ = s.height;
    canvasSize_ = CanvasForShape(s.width, s.height);
}

void Engine::RunFrames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

// Runs at least one frame, even for 0 seconds. The small margin absorbs rounding, so that steps
// summing to just under the target do not cost an extra frame. A zero delta, as with a time scale
// of 0, ends the loop, which would otherwise never reach its end.
void Engine::RunSeconds(double seconds) {
    double until = time_ + seconds - 1e-9;
    do {
        Frame();
    } while (time_ < until && delta_ > 0);
}

void Engine::Run() {
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: one step per animation frame, and this call does not return.
    running_ = true;
    // The rate of 0 ties the steps to the browser's animation frames. The final true abandons the
    // caller's stack, so code after Run and destructors of its locals must not be relied on.
    emscripten_set_main_loop_arg(
        [](void* self) {
            auto* engine = static_cast<Engine*>(self);
            if (engine->Stopping()) {
                emscripten_cancel_main_loop();
                // The page leaves the game (web/pre.js) once the storage has what was written.
                EM_ASM({
                    if (Module.tavroskLeave) Module.tavroskLeave();
                });
                return;
            }
            engine->GuardedStep();
        },
        this, 0, true);
#else
    while (!Stopping()) GuardedStep();
#endif
}

bool Engine::Stopping() const {
    return Application::IsShuttingDown() || (backend_ && backend_->QuitRequested());
}

// Without a fault handler the exception goes on to the caller. With one, the rest of the
// interrupted step is skipped and the loop carries on with the next.
void Engine::GuardedStep() {
    try {
        Step();
    } catch (const std::exception& e) {
        if (!faultHandler_) throw;
        faultHandler_(e.what());
    }
}

bool Engine::Step() {
#ifdef __EMSCRIPTEN__
    // The pause happened after the previous Step returned, so its length is collected here. It
    // goes to the clock and to slept_, as after an ordinary sleep.
    if (Loop().resumed && backend_) {
        Loop().resumed = false;
        double slept = backend_->WaitForEvents(Loop().wait) * timeScale;
        time_ += slept;
        slept_ += slept;
    }
#endif
    if ((backend_ && backend_->RunsEveryFrame()) || NeedsFrame()) {
        idle_ = false;
        Frame();
        return true;
    }
    double animated = NextAnimatedChange();
    // Since idle_ stays set until a frame runs, a row of sleeps with no frame between them calls
    // Idle at most once.
    if (!idle_ && backend_ && !std::isfinite(animated)) backend_->Idle();
    idle_ = true;
    double wait = kMaxIdleWait;
    double next = std::min(routines_.NextWake(time_), animated);
    // Wake times are in game seconds and the wait in real ones: at time 10, a wake at 10.5 and a
    // scale of 2 give 0.25 s. An overdue wake gives 0. With time stopped no wake can come closer,
    // so the longest wait stands.
    if (timeScale > 0 && std::isfinite(next))
        wait = std::clamp((next - time_) / timeScale, 0.0, wait);
    double waited;
    if (backend_)
        waited = backend_->WaitForEvents(wait);
    else  // no clock of its own: idle time passes at once, as the fixed step does
        waited = MainThread::PendingCount() > 0 ? 0 : wait;
    time_ += waited * timeScale;
    // Kept apart for RunAnimators, because the next frame's delta covers a normal step only.
    slept_ += waited * timeScale;
#ifdef __EMSCRIPTEN__
    // Run sets running_; a Step called directly must not pause a browser loop that was not set up.
    if (backend_ && running_) {
        WebLoop& loop = Loop();
        loop.paused = true;
        loop.wait = wait;
        emscripten_pause_main_loop();
        // The timeout is in milliseconds. The fired timer's id is zeroed first, so ResumeOnMain
        // does not try to clear it.
        loop.timer = emscripten_set_timeout([](void*) { Loop().timer = 0, ResumeOnMain(); },
                                            wait * 1000, nullptr);
    }
#endif
    return false;
}

// The checks run from cheap flags to walks over the animated components. The first two frames run
// unconditionally.
bool Engine::NeedsFrame() const {
    if (frame_ < 2 || pictureChanged_ || componentsBusy_) return true;
    if (!pendingStart_.empty() || !destroyedObjects_.empty() || !destroyedComponents_.empty())
        return true;
    if (backend_ && backend_->InputPending()) return true;
    if (MainThread::PendingCount() > 0) return true;
    // Asked afresh, because componentsBusy_ dates from the end of the last frame and counts only
    // started components.
    for (const auto& ref : animated_)
        if (const Component* c = ref.Get(); c && c->IsActiveAndEnabled() && c->WantsFrames())
            return true;
    // Due within the coming frame: the frame about to run will resume it, or show the change.
    int fps = Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : 60;
    double step = backend_ ? 1.0 / fps : fixedStep_;
    // At 60 frames a second the step is about 0.0167 s, so something due in 0.010 s runs a frame
    // now instead of sleeping first. A negative time scale counts as 0.
    double due = std::min(routines_.NextWake(time_), NextAnimatedChange());
    return due <= time_ + step * std::max(timeScale, 0.0);
}

// The result is a point in game time, measured from the last animator phase and not from now: a
// phase at 10.0 and a change in 0.5 s give 10.5, even once sleep has moved the clock to 10.3.
// Infinity means that no change is announced.
double Engine::NextAnimatedChange() const {
    double in = std::numeric_limits<double>::infinity();
    for (const auto& ref : animated_)
        if (const Component* c = ref.Get(); c && c->IsActiveAndEnabled())
            in = std::min(in, c->NextChangeIn());
    return animatedAt_ + in;
}

// An inactive object hides its whole subtree. Components not yet started are passed over, as
// RunUpdates does not update them either.
bool Engine::AnyWantsFrames(const GameObject* o) const {
    if (!o->activeSelf_ || o->destroyed_) return false;
    for (const auto& c : o->components_)
        if (c->started_ && c->enabled_ && !c->destroyed_ && c->WantsFrames()) return true;
    for (const auto& ch : o->children_)
        if (AnyWantsFrames(ch.get())) return true;
    return false;
}

std::vector<GameObject*> Engine::Roots() const {
    return holder_->Children();
}

// A string with a slash is a path from the roots, its leading slash dropped, and the object found
// must be active in the hierarchy. A plain name is searched for through the tree.
GameObject* Engine::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
        GameObject* o = holder_->Find(nameOrPath);
        return (o && o->ActiveInHierarchy()) ? o : nullptr;
    }
    return holder_->FindDeep(nameOrPath, false);
}

// The roots are only queued here; they stay in the tree, marked as destroyed, until the next
// flush.
void Engine::ClearScene() {
    for (GameObject* root : Roots())
        if (!root->dontDestroyOnLoad) Destroy(root);
}

void Engine::Destroy(GameObject* obj) {
    TAVROSK_ASSERT_MAIN_THREAD();
    // The destroyed check also keeps an object from entering the queue twice.
    if (!obj || obj->destroyed_ || obj->sceneHolder_) return;
    obj->MarkDestroyed();
    destroyedObjects_.push_back(obj);
}

void Engine::Destroy(Component* c) {
    TAVROSK_ASSERT_MAIN_THREAD();
    if (!c || c->destroyed_) return;
    c->destroyed_ = true;
    destroyedComponents_.push_back(c);
}

// Within one object every OnDisable runs before the first OnDestroy, so a component being
// destroyed finds its neighbours already disabled; children follow their parent. OnDestroy is
// paired with Awake, so a component that never awoke gets none.
void Engine::DisableAndDestroy(GameObject* obj) {
    // Hooks may add components: index, do not iterate.
    for (size_t i = 0; i < obj->components_.size(); ++i) {
        Component* c = obj->components_[i].get();
        if (c->enableCalled_) {
            // Cleared before the call, so a hook that leads back here cannot run OnDisable twice.
            c->enableCalled_ = false;
            c->OnDisable();
        }
    }
    for (size_t i = 0; i < obj->components_.size(); ++i) {
        Component* c = obj->components_[i].get();
        if (c->awake_) c->OnDestroy();
    }
    for (GameObject* child : obj->Children()) DisableAndDestroy(child);
}

void Engine::FreeObject(GameObject* obj) {
    // The hooks run while the object still hangs in the tree, so they can reach its parents.
    DisableAndDestroy(obj);
    std::unique_ptr<GameObject> owned = obj->Detach();
    owned.reset();
}

void Engine::FlushDestroyed() {
    // OnDestroy may destroy more: repeat until nothing is left.
    for (int round = 0;
         round < 100 && (!destroyedObjects_.empty() || !destroyedComponents_.empty()); ++round) {
        std::vector<Component*> comps;
        // Emptying the queues first lets hooks add to them for the next round without disturbing
        // this one.
        comps.swap(destroyedComponents_);
        std::vector<GameObject*> objs;
        objs.swap(destroyedObjects_);
        std::unordered_set<const GameObject*> dying(objs.begin(), objs.end());

        for (Component* c : comps) {
            GameObject* owner = c->owner_;
            bool ownerDying = false;
            for (const GameObject* o = owner; o; o = o->parent_)
                if (dying.count(o)) ownerDying = true;
            if (ownerDying) continue;  // freed with its object
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->OnDisable();
            }
            if (c->awake_) c->OnDestroy();
            auto& list = owner->components_;
            for (auto it = list.begin(); it != list.end(); ++it)
                if (it->get() == c) {
                    list.erase(it);
                    break;
                }
        }
        for (GameObject* o : objs) {
            bool ancestorDying = false;
            for (const GameObject* p = o->parent_; p; p = p->parent_)
                if (dying.count(p)) ancestorDying = true;
            if (!ancestorDying) FreeObject(o);
        }
    }
}

// A component sits in the queue at most once. The entry is a Ref because the component may be
// destroyed before its turn.
void Engine::QueueStart(Component* c) {
    if (c->started_ || c->startQueued_) return;
    c->startQueued_ = true;
    pendingStart_.emplace_back(c);
}

void Engine::Awaken(Component* c) {
    if (c->awake_ || c->destroyed_) return;
    // Set before the hook, so that a nested call cannot awaken the component again.
    c->awake_ = true;
    c->Awake();
    // Looked at after Awake, because the hook may have destroyed, disabled or already enabled the
    // component, or deactivated its object.
    if (c->destroyed_ || !c->enabled_ || c->enableCalled_ || !c->owner_->ActiveInHierarchy())
        return;
    c->enableCalled_ = true;
    c->OnEnable();
    if (!c->started_) QueueStart(c);
}

void Engine::RunStarts() {
    // Components that appear during this phase start in it too.
    for (int round = 0; round < 100 && !pendingStart_.empty(); ++round) {
        std::vector<Ref<Component>> batch;
        batch.swap(pendingStart_);
        for (auto& ref : batch) {
            Component* c = ref.Get();
            if (!c) continue;
            // Cleared before the test below; otherwise QueueStart would turn the component away
            // when it is enabled later.
            c->startQueued_ = false;
            if (c->started_ || !c->IsActiveAndEnabled()) continue;  // queued again when enabled
            c->started_ = true;
            c->Start();
        }
    }
}

// Parents are listed before their children. Going down only through active objects makes each
// listed component active in the hierarchy without a walk up.
void Engine::CollectUpdates(GameObject* o, std::vector<Component*>& out) {
    for (auto& c : o->components_)
        if (c->started_ && c->enabled_ && !c->destroyed_) out.push_back(c.get());
    for (auto& ch : o->children_)
        if (ch->activeSelf_ && !ch->destroyed_) CollectUpdates(ch.get(), out);
}

void Engine::RunUpdates() {
    updateList_.clear();
    for (auto& root : holder_->children_)
        if (root->activeSelf_ && !root->destroyed_) CollectUpdates(root.get(), updateList_);
    // Objects are freed only at the end of the frame, so the pointers stay valid here.
    std::vector<Component*> list;
    list.swap(updateList_);
    // Everything listed was active when listed; only a change since then needs the walk up.
    std::uint64_t epoch = GameObject::HierarchyEpoch();
    // An earlier Update may have disabled or destroyed a later entry, so each is tested again.
    // Components created during this loop are not in the list and wait for a later frame.
    for (Component* c : list)
        if (c->enabled_ && !c->destroyed_ &&
            (GameObject::HierarchyEpoch() == epoch || c->owner_->ActiveInHierarchy()))
            c->Update(delta_);
    // Handing the emptied buffer back keeps its capacity, which saves an allocation in the next
    // frame.
    list.clear();
    updateList_.swap(list);
}

void Engine::AddAnimated(Component* c) {
    for (auto& r : animated_)
        if (r.GetEvenIfDestroyed() == c) return;
    animated_.emplace_back(c);
}

// Entries whose component no longer exists are dropped along the way.
void Engine::RemoveAnimated(Component* c) {
    animated_.erase(std::remove_if(animated_.begin(), animated_.end(),
                                   [c](const Ref<Component>& r) {
                                       return r.GetEvenIfDestroyed() == c ||
                                              !r.GetEvenIfDestroyed();
                                   }),
                    animated_.end());
}

// After a sleep of 0.5 s and a frame of 0.016 s, the components advance by 0.516 s.
void Engine::RunAnimators() {
    // The time the loop slept since the last animator phase is theirs too: an animation that
    // slept until its next key arrives at that key.
    double dt = delta_ + slept_;
    slept_ = 0;
    animatedAt_ = time_;
    // A copy, because a step may add or remove animated components while the loop runs.
    std::vector<Ref<Component>> list = animated_;
    for (auto& ref : list) {
        Component* c = ref.Get();
        if (c && c->IsActiveAndEnabled()) c->AnimationStep(dt);
    }
    animated_.erase(std::remove_if(animated_.begin(), animated_.end(),
                                   [](const Ref<Component>& r) { return !r.Get(); }),
                    animated_.end());
}

AudioDevice& Engine::Audio() {
    if (backend_)
        if (AudioDevice* d = backend_->Audio()) return *d;
    return *nullAudio_;
}

const TextMetrics& Engine::Metrics() const {
    static const TextMetrics approximate;
    return backend_ ? backend_->Metrics() : approximate;
}

ScreenInfo Engine::Screen() const {
    return backend_ ? backend_->Screen() : ScreenInfo{};
}

// Passes sizes down from parent to child without drawing; the walk order matches DrawTree, so a
// parent's Layout can place children before theirs runs.
void Engine::LayoutTree(GameObject* o, Vec2 parentSize) {
    if (!o->activeSelf_ || o->destroyed_) return;
    Vec2 size = o->rect_.Size(parentSize);
    for (auto& c : o->components_)
        if (c->enabled_ && c->awake_ && !c->destroyed_) c->Layout(size);
    for (auto& ch : o->children_) LayoutTree(ch.get(), size);
}

void Engine::UpdateLayout() {
    for (auto& root : holder_->children_) LayoutTree(root.get(), canvasSize_);
}

void Engine::DrawTree(GameObject* o, const Affine& parentXf, const Rect& parentRect, float alpha,
                      const Rect* clip) {
    if (!o->activeSelf_ || o->destroyed_) return;
    const RectTransform& rt = o->rect_;
    // Layout first: it may change this object's own size as well as its children's places.
    Vec2 size = rt.Size(parentRect.Size());
    bool clips = false, caches = false, opaque = false;
    for (auto& c : o->components_) {
        if (!c->enabled_ || !c->awake_ || c->destroyed_) continue;
        c->Layout(size);
        // Group opacities multiply down the tree: 0.5 inside 0.5 gives 0.25. At 0 the children are
        // neither laid out nor drawn.
        alpha *= c->GroupAlpha();
        clips = clips || c->Clips();
        if (c->CachesDrawing()) {
            caches = true;
            opaque = opaque || c->CachedOpaque();
        }
    }
    // Worked out after the Layout calls, so that a size they changed counts in this frame.
    Rect local = rt.LocalRect(parentRect.Size());
    Affine xf = parentXf * rt.ToParent(parentRect);
    if (alpha <= 0) return;
    // A cached subtree (not one inside another) lists into a layer of its own; the main list
    // gets one command that shows it.
    std::vector<DrawCommand>* outer = out_;
    std::size_t layer = 0;
    if (caches && out_ == &drawList_.commands) {
        layer = drawList_.layers.size();
        DrawCommand& show = drawList_.commands.emplace_back();
        show.kind = DrawCommand::Layer;
        show.transform = xf;
        show.rect = local;
        show.source = o;
        show.layer = static_cast<std::uint32_t>(layer);
        drawList_.layers.emplace_back().opaque = opaque;
        // This pointer into the layers stays valid because no further layer is added until out_
        // points to the main list again.
        out_ = &drawList_.layers[layer].commands;
    }
    DrawContext ctx{drawList_, *o, xf, local, alpha, time_};
    ctx.out = out_ == &drawList_.commands ? nullptr : out_;
    Rect bounds = xf.Bounds(local);
    const Rect& shown = clip ? *clip : canvasRect_;
    // Rectangles that only touch count as outside: on a canvas 1080 wide, one starting at x = 1080
    // shows nothing.
    ctx.outside = bounds.x >= shown.x + shown.w || bounds.y >= shown.y + shown.h ||
                  bounds.x + bounds.w <= shown.x || bounds.y + bounds.h <= shown.y;
    for (auto& c : o->components_)
        if (c->enabled_ && c->awake_ && !c->destroyed_) c->Draw(ctx);
    if (!o->children_.empty()) {
        Rect clipRect;
        // Pushed after the object's own Draw, so only the children are clipped. The clip is an
        // upright bounding box, which for a rotated object is larger than its rectangle.
        if (clips) {
            clipRect = xf.Bounds(local);
            if (clip) clipRect = clipRect.Intersect(*clip);
            DrawCommand& push = out_->emplace_back();
            push.kind = DrawCommand::PushClip;
            push.clip = clipRect;
            push.source = o;
        }
        for (auto& ch : o->children_)
            DrawTree(ch.get(), xf, local, alpha, clips ? &clipRect : clip);
        if (clips) {
            DrawCommand& pop = out_->emplace_back();
            pop.kind = DrawCommand::PopClip;
            pop.source = o;
        }
    }
    if (out_ != outer) {
        DrawLayer& l = drawList_.layers[layer];
        // Must be set before Render hashes the main list, which reads it in place of the layer's
        // commands.
        l.fingerprint = HashCommands(l.commands);
        out_ = outer;
    }
}

void Engine::Render() {
    drawList_.Clear();
    drawList_.canvasSize = canvasSize_;
    out_ = &drawList_.commands;
    Rect canvas{0, 0, canvasSize_.x, canvasSize_.y};
    canvasRect_ = canvas;
    for (auto& root : holder_->children_) DrawTree(root.get(), Affine{}, canvas, 1, nullptr);
    drawList_.fingerprint = HashDrawList(drawList_);
    // The list goes to the backend even when nothing changed; this flag only steers whether
    // another frame is needed.
    pictureChanged_ = drawList_.fingerprint != lastFingerprint_;
    lastFingerprint_ = drawList_.fingerprint;
    if (backend_) backend_->Render(drawList_);
}

// Returns the real time that passed, which is shorter than asked when a post ends the wait early.
// The steady clock ignores changes to the system time.
double Backend::WaitForEvents(double seconds) {
    auto start = std::chrono::steady_clock::now();
    MainThread::WaitForPost(seconds);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

const TextMetrics& Backend::Metrics() const {
    static const TextMetrics approximate;
    return approximate;
}

}  // namespace engine
