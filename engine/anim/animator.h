#pragma once
// Named animation states with keyframe tracks. A state has a duration, may loop, and animates
// properties of this object or of objects below it: position, x, y, scale, rotation, size,
// alpha, color, fill, sprite (frames) and active. When a state that does not loop ends, every
// component of this object is told its name (Component::OnAnimationEnd) and onComplete is
// called; named events inside a state call Component::OnAnimationEvent as they pass.
//
// States come from the layout file ("states"), from shared animation files ("library":
// "Animations/Dialog"), or from code (AddState). See docs/layout-format.md.

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"

namespace engine {

class GameObject;

enum class Ease {
    Linear,
    Step,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack
};
float ApplyEase(Ease e, float u);

struct AnimKey {
    float t = 0;
    std::vector<float> v;
    std::string s;  // sprite frames
    Ease ease = Ease::Linear;
};

struct AnimTrack {
    enum class Property {
        Position,
        X,
        Y,
        Scale,
        Rotation,
        Size,
        Alpha,
        Color,
        Fill,
        Sprite,
        Active
    };
    std::string target;  // path below the animator's object; "" is the object itself
    Property property = Property::Scale;
    std::vector<AnimKey> keys;
};

struct AnimEventKey {
    float t = 0;
    std::string name;
};

struct AnimState {
    std::string name;
    float duration = 0;
    bool loop = false;
    float speed = 1;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEventKey> events;
};

// Parses {"<name>": {...state...}, ...}; problems are reported with `where`.
std::map<std::string, AnimState> ParseAnimStates(const nlohmann::json& states,
                                                 const std::string& where);
// The states of an animation file ({"states": {...}}), loaded once per path.
std::shared_ptr<const std::map<std::string, AnimState>> LoadAnimLibrary(const std::string& path);

class Animator : public Component {
  public:
    // Starts the state from its beginning (also when it is already playing). An unknown state
    // is reported and ends at once, so whoever waits for it is not left waiting.
    void Play(const std::string& state);
    // Stops without telling anyone.
    void Stop();
    bool IsPlaying() const { return playing_; }
    bool Looping() const { return playing_ && current_.loop; }
    bool IsPlaying(const std::string& state) const { return playing_ && current_.name == state; }
    const std::string& CurrentState() const { return current_.name; }
    float StateTime() const { return static_cast<float>(time_); }
    bool HasState(const std::string& state) const { return states_.count(state) > 0; }
    std::vector<std::string> StateNames() const;
    void AddState(AnimState state);
    // Jumps to the end pose of the state and ends it (as if it had played).
    void Finish();

    std::string defaultState;  // played whenever the object becomes active
    float speed = 1;
    // Stepped by its owner through Advance (a picture that needs fewer steps a second than the
    // frame rate, such as the battle's weather), not by every frame; it then asks for no frames.
    bool manual = false;
    void Advance(double dt);
    Signal<std::string> onComplete;

    void OnEnable() override;
    void OnDisable() override;
    void AnimationStep(double dt) override;
    // Every frame only while a track moves between two keys (a tween). A state that changes in
    // steps (a sprite's frames, a value that jumps or holds) asks for a frame at its next key,
    // event or end (NextChangeIn), and the loop sleeps until then.
    bool WantsFrames() const override { return NextChangeIn() == 0; }
    // Game seconds from where the state stands to its next change of the picture (0: it is
    // moving now); infinity when nothing plays, the state is stepped by hand or its speed is 0.
    double NextChangeIn() const override;
    void Load(const Fields& f) override;

  private:
    void Apply(float t);
    void ApplyTrack(const AnimTrack& track, GameObject* target, float t);
    void FireEvents(float from, float to);
    void Complete();

    std::map<std::string, AnimState> states_;
    AnimState current_;
    std::vector<Ref<GameObject>> targets_;
    double time_ = 0;
    bool playing_ = false;
    std::uint64_t playFrame_ = 0;  // a state starts advancing in the frame after Play
    double sleptBeforePlay_ = 0;   // of the next animator step's time, what passed before Play
};

}  // namespace engine
