#pragma once
// A small state machine that plays named states on layers: each state is either an animation of a
// skeleton (SkeletonAnimation or SkeletonGraphic) or a tween of one property of an object (local
// position, rotation, scale or alpha) through keys. Triggers and bool parameters drive transitions;
// animation events (a name and an int) are raised at set times of a state.
//
//   auto* a = obj->AddComponent<Animator>();
//   AnimatorState pop;                       // a tween state: scale up and back in 0.3 s
//   pop.name = "Pop";
//   pop.property = AnimatorProperty::Scale;
//   pop.length = 0.3f;
//   pop.keys = {{0, {1, 1}, Ease::OutQuad}, {0.5f, {1.2f, 1.2f}}, {1, {1, 1}}};
//   a->states = {pop};
//   a->Play("Pop");
//
// Time. Each frame (the frame hook, with the scaled game delta, or the real delta when
// `unscaledTime`) every layer's state advances by delta x `speed` x the state's `speed` (speeds
// below 0 count as 0). Nothing advances while the component is disabled or its object inactive.
// A state's normalised time is its time / its length: it passes 1 for a non-looping state that has
// ended (whose pose then holds its last frame) and counts cycles for a looping one. A skeleton
// state's track advances in the skeleton's own update at the same speed (the animator sets the
// track's time scale, 0 while disabled), so keep the skeleton's own timeScale at 1 and its clock
// (scaled or real time) the same as the animator's.
//
// Length. A skeleton state lasts its animation's duration; a tween state lasts `length` seconds.
// A state of length 0 (or a skeleton state whose animation cannot be found) is complete at once.
//
// Layers. Up to kMaxLayers layers, each with its own current state and time; layer n plays
// skeleton states on the skeleton's track n, and a tween on a higher layer is written after (so
// over) a lower one. Layer 0 starts in `defaultState` (the first state when empty) on first use
// (the first frame, Play or parameter write), so fields set in code right after AddComponent
// count; other layers start empty.
//
// Transitions are checked on a layer after its time advances, in list order; the first whose
// conditions all hold is taken: its trigger (if named) is set, every bool condition matches, and
// with `hasExitTime` the normalised time has reached `exitTime`. Taking a transition consumes its
// trigger and starts the target state at `offset` (normalised), whose start events fire in the
// same frame. At most 8 transitions run per layer and frame (one error line beyond), so a cycle of
// instant transitions cannot hang a frame.
//
// Events. An event fires when the state's time passes its `time` (normalised, within one cycle):
// for a state started at normalised time t, events at t or later fire once the time reaches them;
// a looping state raises its events on every cycle (at most 64 cycles per frame); a non-looping
// one only in its first. A fired event calls `onEvent` (if set) and then the named operation of
// every component on the animator's object that has one (Reflect.h), with the event's int when
// the operation takes an int. Events are raised in time order, after the pose of that frame; once
// a handler plays another state on that layer (or stops it), the old state's remaining events are
// dropped.
//
// Parameters are declared in `parameters`; reading or writing an undeclared name logs one error
// line and does nothing (reads give false). GetBool on a trigger tells whether it is set.
//
// Disable and enable. With `keepStateOnDisable` false (the default) an animator whose object is
// deactivated or that is disabled starts over when it is enabled again: parameters back to their
// defaults, layer 0 in its default state from time 0, other layers empty. With it true it goes on
// where it stopped.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Tween.h"

namespace engine {

class SkeletonComponent;

enum class AnimatorProperty { None, Position, Rotation, Scale, Alpha };
enum class AnimatorParameterType { Bool, Trigger };

// One key of a tween state: at normalised `time` the property is `value` (Rotation and Alpha use
// value.x); `ease` shapes the way from this key to the next.
struct AnimatorKey {
  float time = 0.0f;
  Vec2 value;
  Ease ease = Ease::Linear;
  static void Reflect(StructBuilder<AnimatorKey>& s);
};

struct AnimatorEvent {
  float time = 0.0f;  // normalised, 0..1 of one cycle
  std::string name;   // operation name (and what onEvent is told)
  int intParameter = 0;
  static void Reflect(StructBuilder<AnimatorEvent>& s);
};

struct AnimatorCondition {
  std::string parameter;
  bool value = true;
  static void Reflect(StructBuilder<AnimatorCondition>& s);
};

struct AnimatorTransition {
  std::string to;       // target state
  std::string trigger;  // "" = none needed
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;  // normalised
  float offset = 0.0f;    // normalised start time of the target state
  static void Reflect(StructBuilder<AnimatorTransition>& s);
};

struct AnimatorState {
  std::string name;
  // Skeleton state: the animation name on the animator's skeleton. Empty for a tween state.
  std::string animation;
  // Tween state: which property of the object at `path` (relative to the animator's object, "" =
  // itself) follows `keys`. With `relative`, values are added to (Scale: multiplied into) the
  // property's value when the state started.
  AnimatorProperty property = AnimatorProperty::None;
  std::string path;
  bool relative = false;
  std::vector<AnimatorKey> keys;
  float length = 1.0f;  // seconds, tween states
  bool loop = false;
  float speed = 1.0f;
  std::vector<AnimatorEvent> events;
  std::vector<AnimatorTransition> transitions;
  static void Reflect(StructBuilder<AnimatorState>& s);
};

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  bool defaultBool = false;
  static void Reflect(StructBuilder<AnimatorParameter>& s);
};

// What a layer is playing.
struct AnimatorStateInfo {
  std::string name;  // "" when the layer plays nothing
  float normalizedTime = 0.0f;
  float length = 0.0f;  // seconds
  bool loop = false;
};

class Animator : public Component {
 public:
  static constexpr int kMaxLayers = 8;

  std::vector<AnimatorState> states;
  std::vector<AnimatorParameter> parameters;
  std::string defaultState;  // layer 0's first state; "" = the first of `states`
  float speed = 1.0f;
  bool unscaledTime = false;
  bool keepStateOnDisable = false;
  // The skeleton that skeleton states play on; null = the SkeletonComponent on this object.
  Ref<SkeletonComponent> skeleton;

  // Called for every event raised, before the named operations.
  std::function<void(const AnimatorEvent&)> onEvent;

  // Plays `stateName` on `layer` from `normalizedTime` (0 = its start; for a looping state any
  // value, for a non-looping one clamped to 0..1). Unknown state or layer: one error line, nothing
  // changes. Playing the current state again restarts it.
  void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
  // Stops `layer` (its pose stays as last written).
  void StopLayer(int layer);

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  float Speed() const { return speed; }
  void SetSpeed(float s) { speed = s; }

  AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
  bool IsPlaying(std::string_view stateName, int layer = 0) const;
  const AnimatorState* FindState(std::string_view stateName) const;

  // Advances every layer by `dt` seconds (before `speed`), poses and raises events. The frame
  // hook calls it; tests and tools may too.
  void Step(float dt);

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

  static void Reflect(TypeBuilder<Animator>& t);

 private:
  struct Layer {
    int state = -1;      // index into `states`, -1 = nothing
    float time = 0.0f;   // seconds into the state
    bool fresh = false;  // started since the last Step: events at the start time fire
    Vec2 base;           // relative tweens: the property's value when the state started
    Object* baseTarget = nullptr;
    AnimatorProperty baseProperty = AnimatorProperty::None;
    unsigned serial = 0;  // bumped whenever the layer starts or stops a state
  };
  // Bound to buttons and scene events by name.
  void SetTriggerOp(std::string name);
  void PlayOp(std::string stateName);
  int ParameterIndex(std::string_view name, bool logMissing) const;
  void EnsureStarted();  // sets up the layers and parameters on first use
  void ResetToDefaults();
  void StartState(int layer, int stateIndex, float normalizedTime);
  float StateLength(const AnimatorState& s);
  SkeletonComponent* Skeleton();
  Object* TweenTarget(const AnimatorState& s);
  void PoseTween(Layer& layer, const AnimatorState& s);
  void SyncSkeletonSpeed(int layer);
  void RaiseEvents(int layer, const AnimatorState& s, float from, float to, bool includeFrom, float length);
  void Raise(const AnimatorEvent& e);

  Layer layers_[kMaxLayers];
  std::vector<bool> values_;  // one per parameter
  bool started_ = false;      // layers set up since the last reset
  bool wasDisabled_ = false;
};

}  // namespace engine
