/*
 * Turns JSON descriptions of keyframed states into AnimState values and plays one state at a time
 * on game objects. Load fills states_, Play copies one entry into current_, looks up the object
 * for each track and sets the pose at time 0, and from the next frame on AnimationStep passes
 * elapsed time to Advance. Advance moves time_, writes the pose through Apply and calls event and
 * end handlers, which may stop the state, so playing_ is read again after them. NextChangeIn has
 * to find keys the same way as ApplyTrack, since the loop sleeps for as long as it reports.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/res/resources.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace engine {

using nlohmann::json;

// Maps the fraction of the way between two keys to the fraction of the value change. The input is
// clamped but the result is not: at u = 0.5 InBack gives about -0.088 and OutBack about 1.088, so
// values can pass beyond both keys.
float ApplyEase(Ease e, float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    const float c1 = 1.70158f, c3 = c1 + 1;
    switch (e) {
        case Ease::Linear:
            return u;
        case Ease::Step:
            return u < 1 ? 0.0f : 1.0f;
        case Ease::InQuad:
            return u * u;
        case Ease::OutQuad:
            return 1 - (1 - u) * (1 - u);
        case Ease::InOutQuad:
            return u < 0.5f ? 2 * u * u : 1 - std::pow(-2 * u + 2, 2.0f) / 2;
        case Ease::InCubic:
            return u * u * u;
        case Ease::OutCubic:
            return 1 - std::pow(1 - u, 3.0f);
        case Ease::InOutCubic:
            return u < 0.5f ? 4 * u * u * u : 1 - std::pow(-2 * u + 2, 3.0f) / 2;
        case Ease::InBack:
            return c3 * u * u * u - c1 * u * u;
        case Ease::OutBack:
            return 1 + c3 * std::pow(u - 1, 3.0f) + c1 * std::pow(u - 1, 2.0f);
    }
    // Reached only with a value outside the enumerators, which then behaves as Linear.
    return u;
}

namespace {

// Matches exactly, case included. On failure out is untouched, so a key with an unknown ease keeps
// its Linear default.
bool ParseEase(const std::string& s, Ease& out) {
    static const std::pair<const char*, Ease> kNames[] = {
        {"linear", Ease::Linear},       {"step", Ease::Step},
        {"inQuad", Ease::InQuad},       {"outQuad", Ease::OutQuad},
        {"inOutQuad", Ease::InOutQuad}, {"inCubic", Ease::InCubic},
        {"outCubic", Ease::OutCubic},   {"inOutCubic", Ease::InOutCubic},
        {"inBack", Ease::InBack},       {"outBack", Ease::OutBack},
    };
    for (const auto& [n, e] : kNames)
        if (s == n) {
            out = e;
            return true;
        }
    return false;
}

bool ParseProperty(const std::string& s, AnimTrack::Property& out) {
    using P = AnimTrack::Property;
    static const std::pair<const char*, P> kNames[] = {
        {"position", P::Position},
        {"x", P::X},
        {"y", P::Y},
        {"scale", P::Scale},
        {"rotation", P::Rotation},
        {"size", P::Size},
        {"alpha", P::Alpha},
        {"color", P::Color},
        {"fill", P::Fill},
        {"sprite", P::Sprite},
        {"active", P::Active},
    };
    for (const auto& [n, p] : kNames)
        if (s == n) {
            out = p;
            return true;
        }
    return false;
}

// Sprites fill key.s and all other properties fill key.v. False can leave the key partly filled,
// as for [1, "a"], so the caller has to drop it.
bool ParseValue(const json& v, AnimTrack::Property p, AnimKey& key) {
    using P = AnimTrack::Property;
    if (p == P::Sprite) {
        if (!v.is_string()) return false;
        key.s = v.get<std::string>();
        return true;
    }
    // Only a colour written as text is handled here. Numbers and arrays go on to the general cases
    // below, so a single 0.5 ends up in all four channels when the track is applied.
    if (p == P::Color) {
        Color c;
        if (v.is_string()) {
            if (!Color::Parse(v.get<std::string>(), c)) return false;
            key.v = {c.r, c.g, c.b, c.a};
            return true;
        }
    }
    if (v.is_boolean()) {
        key.v = {v.get<bool>() ? 1.0f : 0.0f};
        return true;
    }
    if (v.is_number()) {
        float f = v.get<float>();
        key.v = (p == P::Scale) ? std::vector<float>{f, f} : std::vector<float>{f};
        return true;
    }
    if (v.is_array()) {
        key.v.clear();
        for (const auto& x : v) {
            if (!x.is_number()) return false;
            key.v.push_back(x.get<float>());
        }
        return !key.v.empty();
    }
    return false;
}

}  // namespace

// An unreadable state, track, key or event is reported and left out while its neighbours are kept.
// A state that is an object is stored even when none of its tracks survive.
std::map<std::string, AnimState> ParseAnimStates(const json& states, const std::string& where) {
    std::map<std::string, AnimState> out;
    if (!states.is_object()) {
        LogWarning(where + ": animation states should be an object of named states");
        return out;
    }
    for (const auto& [name, spec] : states.items()) {
        std::string at = where + " state '" + name + "'";
        AnimState st;
        st.name = name;
        if (!spec.is_object()) {
            LogWarning(at + ": should be an object");
            continue;
        }
        st.loop = spec.value("loop", false);
        st.speed = spec.value("speed", 1.0f);
        // Latest time among the keys and events that were kept. It becomes the duration when the
        // state gives none: keys at 0 and 0.5 with an event at 0.8 give 0.8.
        float end = 0;
        if (auto tr = spec.find("tracks"); tr != spec.end() && tr->is_array()) {
            for (const auto& t : *tr) {
                AnimTrack track;
                track.target = t.value("target", std::string());
                std::string prop = t.value("property", std::string());
                if (!ParseProperty(prop, track.property)) {
                    LogWarning(at + ": unknown property '" + prop + "'");
                    continue;
                }
                for (const auto& k : t.value("keys", json::array())) {
                    AnimKey key;
                    const json* value = nullptr;
                    std::string ease;
                    // A key is either [0.5, 1, "outQuad"] or {"t": 0.5, "v": 1, "ease":
                    // "outQuad"}. Any other shape leaves value null and is reported below.
                    if (k.is_array() && k.size() >= 2 && k[0].is_number()) {
                        key.t = k[0].get<float>();
                        value = &k[1];
                        if (k.size() >= 3 && k[2].is_string()) ease = k[2].get<std::string>();
                    } else if (k.is_object() && k.contains("t") && k.contains("v")) {
                        key.t = k["t"].get<float>();
                        value = &k["v"];
                        ease = k.value("ease", std::string());
                    }
                    if (!value || !ParseValue(*value, track.property, key)) {
                        LogWarning(at + ": a key of '" + prop + "' cannot be read: " + k.dump());
                        continue;
                    }
                    if (!ease.empty() && !ParseEase(ease, key.ease))
                        LogWarning(at + ": unknown ease '" + ease + "'");
                    // These have no halfway value, so an ease from the file is overridden.
                    // NextChangeIn relies on it: with another ease a sprite track would ask for
                    // every frame.
                    if (track.property == AnimTrack::Property::Sprite ||
                        track.property == AnimTrack::Property::Active)
                        key.ease = Ease::Step;
                    end = std::max(end, key.t);
                    track.keys.push_back(std::move(key));
                }
                // ApplyTrack and NextChangeIn stop at the first key later than the current time,
                // so keys must be in time order. The stable sort keeps file order for equal times:
                // of two keys at 1.0, the track moves towards the first and jumps to the second on
                // arrival.
                std::stable_sort(track.keys.begin(), track.keys.end(),
                                 [](const AnimKey& a, const AnimKey& b) { return a.t < b.t; });
                // ApplyTrack indexes the first and last key without testing for an empty list, so
                // a track with no keys must not be stored.
                if (!track.keys.empty()) st.tracks.push_back(std::move(track));
            }
        }
        if (auto ev = spec.find("events"); ev != spec.end() && ev->is_array()) {
            for (const auto& e : *ev) {
                if (!e.is_object() || !e.contains("t") || !e.contains("name")) {
                    LogWarning(at + ": an event needs \"t\" and \"name\"");
                    continue;
                }
                // Events stay in file order, so two that fall within the same step are fired in
                // that order.
                st.events.push_back({e["t"].get<float>(), e["name"].get<std::string>()});
                end = std::max(end, st.events.back().t);
            }
        }
        st.duration = spec.value("duration", end);
        out[name] = std::move(st);
    }
    return out;
}

// The lock is held through loading, so threads asking for the same path read the file once. The
// result is null when the file is absent or has no states, and callers must test for it.
std::shared_ptr<const std::map<std::string, AnimState>> LoadAnimLibrary(const std::string& path) {
    static std::mutex m;
    static std::map<std::string, std::shared_ptr<const std::map<std::string, AnimState>>> cache;
    std::lock_guard lock(m);
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::shared_ptr<const std::map<std::string, AnimState>> lib;
    if (auto text = Resources::LoadText(path)) {
        // With exceptions turned off, malformed text yields a discarded value that is not an
        // object, so it ends in the warning below.
        json doc = json::parse(*text, nullptr, false);
        if (doc.is_object() && doc.contains("states"))
            lib = std::make_shared<std::map<std::string, AnimState>>(
                ParseAnimStates(doc["states"], path));
        else
            LogWarning("animation file " + path + " has no \"states\"");
    } else {
        LogWarning("animation file not found: " + path);
    }
    // A failure is cached too, as null: later calls for the path neither try the file again nor
    // repeat the warning.
    cache[path] = lib;
    return lib;
}

std::vector<std::string> Animator::StateNames() const {
    std::vector<std::string> out;
    for (const auto& [n, s] : states_) out.push_back(n);
    return out;
}

// Replaces any state of the same name. A state already playing is a copy in current_, so it runs
// on unchanged until the next Play. Each track needs at least one key, as in parsed states.
void Animator::AddState(AnimState state) {
    std::string name = state.name;
    states_[name] = std::move(state);
}

void Animator::Play(const std::string& state) {
    TAVROSK_ASSERT_MAIN_THREAD();
    auto it = states_.find(state);
    if (it == states_.end()) {
        LogWarning("'" + (Owner() ? Owner()->Path() : std::string("?")) +
                   "' has no animation state '" + state + "'");
        // An empty state of duration 0 that carries the requested name: the next Advance finds it
        // finished, and the end handlers are told that name.
        current_ = AnimState{};
        current_.name = state;
    } else {
        current_ = it->second;
    }
    targets_.clear();
    for (const auto& track : current_.tracks) {
        GameObject* t = track.target.empty() ? Owner() : Owner()->Find(track.target);
        if (!t)
            LogWarning("animation '" + state + "' of '" + Owner()->Path() + "': no object '" +
                       track.target + "'");
        // Added even when the object was not found, because Apply pairs tracks and targets by
        // index. Skipping one would shift every later track onto the wrong object.
        targets_.emplace_back(t);
    }
    time_ = 0;
    playing_ = true;
    // Advance does nothing while the frame number is still this one, so the starting pose set
    // below lasts until a later frame.
    playFrame_ = Engine::Get().FrameCount();
    sleptBeforePlay_ = Engine::Get().SleptSinceAnimators();
    Apply(0);
    // On an inactive object the state is only prepared. OnEnable registers the animator later, and
    // a defaultState then takes its place.
    if (IsActiveAndEnabled()) Engine::Get().AddAnimated(this);
}

// Leaves the objects in their current pose and keeps time_ and the state's name.
void Animator::Stop() {
    playing_ = false;
}

void Animator::Finish() {
    // Nothing to end when the state is stopped or already complete, so the end handlers are not
    // called a second time.
    if (!playing_) return;
    time_ = current_.duration;
    Apply(current_.duration);
    FireEvents(-1, current_.duration);
    Complete();
}

// OnDisable ends the state instead of pausing it, so each enabling starts defaultState from its
// beginning.
void Animator::OnEnable() {
    Engine::Get().AddAnimated(this);
    if (!defaultState.empty()) Play(defaultState);
}

void Animator::OnDisable() {
    playing_ = false;
    Engine::Get().RemoveAnimated(this);
}

void Animator::AnimationStep(double dt) {
    // The loop's sleep before this state began is not this state's time.
    dt -= sleptBeforePlay_;
    // Deducted from one step only. With 0.5 recorded at Play and a step of 0.516, Advance receives
    // 0.016, and later steps count in full.
    sleptBeforePlay_ = 0;
    if (!manual) Advance(dt);
}

// Moves the state on by dt game seconds, scaled by both the animator's and the state's speed. One
// call can cross several turns of a loop.
void Animator::Advance(double dt) {
    if (!playing_ || playFrame_ == Engine::Get().FrameCount()) return;
    // Summed steps can fall just short of the end: ten steps of 0.1 add up to slightly less than
    // 1. The margin ends the state on that step instead of one later.
    constexpr double kEpsilon = 1e-6;
    float from = static_cast<float>(time_);
    time_ += dt * speed * current_.speed;
    double d = current_.duration;
    if (current_.loop && d > 0) {
        // Each full turn fires its own events. With duration 1, time 0.9 and a step of 1.3, time
        // becomes 2.2: events in (0.9, 1] fire, then the whole of the next turn, then those up to
        // 0.2.
        while (time_ + kEpsilon >= d) {
            FireEvents(from, current_.duration);
            // The margin can let a turn end slightly early, which would make the remainder
            // negative.
            time_ = std::max(0.0, time_ - d);
            from = -1;
            if (!playing_) return;
        }
        FireEvents(from, static_cast<float>(time_));
        if (playing_) Apply(static_cast<float>(time_));
        return;
    }
    if (time_ + kEpsilon >= d) {
        time_ = d;
        // The end pose is written before events and end handlers run, so they see the objects
        // where the state leaves them.
        Apply(current_.duration);
        FireEvents(from, current_.duration);
        if (playing_) Complete();
        return;
    }
    Apply(static_cast<float>(time_));
    FireEvents(from, static_cast<float>(time_));
}

// Takes the earliest of the state's end, the next key of each track and the next event. Returning
// too late a time would make the loop sleep through a change.
double Animator::NextChangeIn() const {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    if (!playing_ || manual) return kNever;
    double rate = static_cast<double>(speed) * current_.speed;
    if (rate == 0) return kNever;
    if (rate < 0) return 0;  // running backwards: no schedule of keys to wait for
    // As Apply reads the state: a key applies once the state's time reaches it.
    const float t = static_cast<float>(time_);
    double next = current_.duration;  // the end, or the turn of a loop to its first keys
    for (const AnimTrack& track : current_.tracks) {
        const auto& keys = track.keys;
        size_t k = 0;
        while (k < keys.size() && keys[k].t <= t) ++k;
        if (k == keys.size()) continue;  // past its last key: it holds to the end
        if (k > 0) {
            const AnimKey& a = keys[k - 1];
            const AnimKey& b = keys[k];
            bool holds = a.v == b.v && a.s == b.s;
            // Sprites and on/off switch when the ease reaches the next key; values move between
            // keys unless the ease is a step.
            if (!holds && b.ease != Ease::Step) return 0;
        }
        // This key counts even if its value equals the previous one, because the pair that starts
        // there may move. With equal keys at 0 and 1, state time 0.25 and rate 2, the wait is 0.75
        // / 2 = 0.375.
        next = std::min(next, static_cast<double>(keys[k].t));
    }
    for (const AnimEventKey& e : current_.events)
        if (e.t > t) next = std::min(next, static_cast<double>(e.t));
    // Dividing by the rate turns state time into game time. The clamp is needed because t was
    // rounded to float, so time_ may already lie slightly past the key or event chosen.
    return std::max(0.0, (next - time_) / rate);
}

void Animator::FireEvents(float from, float to) {
    // Events at t with from < t <= to (from = -1 includes t = 0).
    std::string state = current_.name;
    for (const auto& e : current_.events) {
        if (!(e.t > from && e.t <= to)) continue;
        Engine::Get().NoteAnimationReflow();  // its handlers may do anything
        // The list is taken before any handler runs, since a handler may add or remove components.
        // Each reference is tested again just before its call.
        std::vector<Ref<Component>> comps;
        for (const auto& c : Owner()->Components()) comps.emplace_back(c.get());
        for (auto& r : comps)
            if (Component* c = r.Get()) c->OnAnimationEvent(e.name);
        if (!playing_ || current_.name != state) return;  // a handler changed the state
    }
}

void Animator::Complete() {
    // Cleared before the handlers run, so a handler can call Play and the new state keeps playing.
    playing_ = false;
    Engine::Get().NoteAnimationReflow();
    // Copied because a handler's Play replaces current_. Every component, and onComplete after
    // them, must still hear the name of the state that ended.
    std::string name = current_.name;
    std::vector<Ref<Component>> comps;
    for (const auto& c : Owner()->Components()) comps.emplace_back(c.get());
    for (auto& r : comps)
        if (Component* c = r.Get()) c->OnAnimationEnd(name);
    onComplete.Invoke(name);
}

// Tracks are applied in order, so the later of two that write the same property wins. A target
// that no longer exists is skipped.
void Animator::Apply(float t) {
    for (size_t i = 0; i < current_.tracks.size() && i < targets_.size(); ++i)
        if (GameObject* target = targets_[i].Get()) ApplyTrack(current_.tracks[i], target, t);
}

// Blends from a, the last key at or before t, to b, the key after it. Keys 0:10 and 2:20 at t =
// 0.5 give 12.5 with Linear and 14.375 with OutQuad. Before the first key and after the last, a
// and b are the same key and its value holds.
void Animator::ApplyTrack(const AnimTrack& track, GameObject* target, float t) {
    const auto& keys = track.keys;
    size_t next = 0;
    while (next < keys.size() && keys[next].t <= t) ++next;
    const AnimKey& a = keys[next == 0 ? 0 : next - 1];
    const AnimKey& b = keys[next < keys.size() ? next : keys.size() - 1];
    float u = 0;
    // The ease belongs to the key being approached. Comparing the times keeps the division from
    // having a zero divisor.
    if (&a != &b && b.t > a.t) u = ApplyEase(b.ease, (t - a.t) / (b.t - a.t));
    if (next == 0) u = 0;
    // A missing component repeats the last one given, so a size of {5} is 5 by 5 and a colour of
    // {1, 0.5} has 0.5 in its last three channels.
    auto val = [&](size_t i) {
        float x = i < a.v.size() ? a.v[i] : (a.v.empty() ? 0 : a.v.back());
        float y = i < b.v.size() ? b.v[i] : (b.v.empty() ? 0 : b.v.back());
        return x + (y - x) * u;
    };
    using P = AnimTrack::Property;
    RectTransform& r = target->Rect();
    // Sprites, colours, alpha and fill only repaint; the rest may move what layout places.
    if (track.property != P::Sprite && track.property != P::Color && track.property != P::Alpha &&
        track.property != P::Fill)
        Engine::Get().NoteAnimationReflow();
    switch (track.property) {
        case P::Position:
            r.anchoredPosition = {val(0), val(1)};
            break;
        case P::X:
            r.anchoredPosition.x = val(0);
            break;
        case P::Y:
            r.anchoredPosition.y = val(0);
            break;
        case P::Scale:
            r.localScale = {val(0), val(1)};
            break;
        case P::Rotation:
            r.rotation = val(0);
            break;
        case P::Size:
            r.sizeDelta = {val(0), val(1)};
            break;
        case P::Alpha:
            // A CanvasGroup takes the alpha instead of the graphics. Without one, each Graphic
            // gets it in its own colour and keeps its red, green and blue.
            if (auto* g = target->GetComponent<CanvasGroup>())
                g->alpha = val(0);
            else
                for (Graphic* gr : target->GetComponents<Graphic>()) gr->color.a = val(0);
            break;
        case P::Color:
            for (Graphic* gr : target->GetComponents<Graphic>())
                gr->color = {val(0), val(1), val(2), val(3)};
            break;
        case P::Fill:
            if (auto* img = target->GetComponent<Image>()) img->fillAmount = val(0);
            break;
        case P::Sprite: {
            // Parsed sprite keys use Step, so a is shown until b's time comes, and from then on
            // the search returns that key as a.
            const AnimKey& k = (u >= 1) ? b : a;
            // The pose is written on every step, so the sprite is set only when its name differs.
            if (auto* img = target->GetComponent<Image>(); img && img->Sprite() != k.s)
                img->SetSprite(k.s);
            break;
        }
        case P::Active: {
            const AnimKey& k = (u >= 1) ? b : a;
            // Any non-zero number means on, and a key without a value means off.
            bool on = !k.v.empty() && k.v[0] != 0;
            if (target->ActiveSelf() != on) target->SetActive(on);
            break;
        }
    }
}

// Library states come first, in list order, then the object's own. A later state replaces an
// earlier one of the same name as a whole, so an object can override a shared state. Nothing is
// played here; OnEnable starts defaultState.
void Animator::Load(const Fields& f) {
    std::vector<std::string> libs;
    if (const json* j = f.Get("library")) {
        if (j->is_string())
            libs.push_back(j->get<std::string>());
        else
            f.Read("library", libs);
    }
    for (const auto& path : libs)
        if (auto states = LoadAnimLibrary(path))
            for (const auto& [n, s] : *states) states_[n] = s;
    if (const json* s = f.Get("states"))
        for (auto& [n, st] : ParseAnimStates(*s, Owner()->Path())) states_[n] = std::move(st);
    f.Read("defaultState", defaultState);
    f.Read("speed", speed);
}

}  // namespace engine
