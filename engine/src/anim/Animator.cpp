/*
 * Runs a small state machine on several independent layers, where a state either plays a skeletal
 * animation or tweens one property of an object from keys. Step advances a layer's clock, poses
 * the tween, raises the events passed and then looks for a transition, which leads through
 * StartState and round again with a zero step. Animation states use the AnimationState track with
 * the layer's number, and SyncSkeletonSpeed keeps the two clocks in pace. The parameter setters
 * and Play first call EnsureStarted, because the deferred reset would otherwise wipe what they
 * wrote.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/SkeletonComponent.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

constexpr int kMaxEventCycles = 64;
constexpr int kTransitionsPerLayer = 8;

std::string Where(const Component& c) {
  return c.GetObject() ? "animator of '" + c.GetObject()->name + "'" : "animator";
}

Vec2 ReadProperty(Object& o, AnimatorProperty p) {
  switch (p) {
    case AnimatorProperty::Position:
      return o.transform.LocalPosition();
    case AnimatorProperty::Rotation:
      return {o.transform.LocalRotation(), 0};
    case AnimatorProperty::Scale:
      return o.transform.LocalScale();
    case AnimatorProperty::Alpha:
      // Reading takes the first colour target while WriteProperty sets them all; without one,
      // alpha counts as 1. Single numbers travel in x.
      for (auto& c : o.Components())
        if (auto* t = dynamic_cast<IColorTarget*>(c.get())) return {t->GetColor().a, 0};
      return {1, 0};
    case AnimatorProperty::None:
      break;
  }
  return {};
}

void WriteProperty(Object& o, AnimatorProperty p, Vec2 v) {
  switch (p) {
    case AnimatorProperty::Position:
      o.transform.SetLocalPosition(v);
      break;
    case AnimatorProperty::Rotation:
      o.transform.SetLocalRotation(v.x);
      break;
    case AnimatorProperty::Scale:
      o.transform.SetLocalScale(v);
      break;
    case AnimatorProperty::Alpha:
      for (auto& c : o.Components())
        if (auto* t = dynamic_cast<IColorTarget*>(c.get())) {
          Color col = t->GetColor();
          col.a = v.x;
          t->SetColor(col);
        }
      break;
    case AnimatorProperty::None:
      break;
  }
}

// The keyed value at normalised time t (keys in any order; sorted copies are not kept because
// states are small).
Vec2 Sample(const std::vector<AnimatorKey>& keys, float t) {
  if (keys.empty()) return {};
  const AnimatorKey* before = nullptr;
  const AnimatorKey* after = nullptr;
  // Finds the nearest key on each side of t. The >= lets the later of two keys with equal times
  // win, which allows a jump at that time. For keys at 0, 0.5 and 1 and t = 0.75 the pair is 0.5
  // and 1, and the ease of the first of them gets 0.5.
  for (const AnimatorKey& k : keys) {
    if (k.time <= t && (!before || k.time >= before->time)) before = &k;
    if (k.time > t && (!after || k.time < after->time)) after = &k;
  }
  if (!before) return after->value;
  if (!after) return before->value;
  const float span = after->time - before->time;
  const float u = EvaluateEase(before->ease, std::clamp((t - before->time) / span, 0.0f, 1.0f));
  return Vec2::Lerp(before->value, after->value, u);
}

}  // namespace

void AnimatorKey::Reflect(StructBuilder<AnimatorKey>& s) {
  s.Field("time", &AnimatorKey::time).Field("value", &AnimatorKey::value).Field("ease", &AnimatorKey::ease);
}
void AnimatorEvent::Reflect(StructBuilder<AnimatorEvent>& s) {
  s.Field("time", &AnimatorEvent::time)
      .Field("name", &AnimatorEvent::name)
      .Field("intParameter", &AnimatorEvent::intParameter);
}
void AnimatorCondition::Reflect(StructBuilder<AnimatorCondition>& s) {
  s.Field("parameter", &AnimatorCondition::parameter).Field("value", &AnimatorCondition::value);
}
void AnimatorTransition::Reflect(StructBuilder<AnimatorTransition>& s) {
  s.Field("to", &AnimatorTransition::to)
      .Field("trigger", &AnimatorTransition::trigger)
      .Field("conditions", &AnimatorTransition::conditions)
      .Field("hasExitTime", &AnimatorTransition::hasExitTime)
      .Field("exitTime", &AnimatorTransition::exitTime)
      .Field("offset", &AnimatorTransition::offset);
}
void AnimatorState::Reflect(StructBuilder<AnimatorState>& s) {
  s.Field("name", &AnimatorState::name)
      .Field("animation", &AnimatorState::animation)
      .Field("property", &AnimatorState::property)
      .Field("path", &AnimatorState::path)
      .Field("relative", &AnimatorState::relative)
      .Field("keys", &AnimatorState::keys)
      .Field("length", &AnimatorState::length)
      .Field("loop", &AnimatorState::loop)
      .Field("speed", &AnimatorState::speed)
      .Field("events", &AnimatorState::events)
      .Field("transitions", &AnimatorState::transitions);
}
void AnimatorParameter::Reflect(StructBuilder<AnimatorParameter>& s) {
  s.Field("name", &AnimatorParameter::name)
      .Field("type", &AnimatorParameter::type)
      .Field("defaultBool", &AnimatorParameter::defaultBool);
}

void Animator::Reflect(TypeBuilder<Animator>& t) {
  t.Field("states", &Animator::states)
      .Field("parameters", &Animator::parameters)
      .Field("defaultState", &Animator::defaultState)
      .Field("speed", &Animator::speed)
      .Field("unscaledTime", &Animator::unscaledTime)
      .Field("keepStateOnDisable", &Animator::keepStateOnDisable)
      .Field("skeleton", &Animator::skeleton);
  t.Op("SetTrigger", &Animator::SetTriggerOp).Op("Play", &Animator::PlayOp);
}

void Animator::SetTriggerOp(std::string name) {
  SetTrigger(name);
}
void Animator::PlayOp(std::string stateName) {
  Play(stateName);
}

// ---- states ----

const AnimatorState* Animator::FindState(std::string_view stateName) const {
  // The first of two states with the same name wins. Callers subtract states.data() from the
  // result to get an index, so it has to point into the list itself.
  for (const AnimatorState& s : states)
    if (s.name == stateName) return &s;
  return nullptr;
}

SkeletonComponent* Animator::Skeleton() {
  if (skeleton) return skeleton.Get();
  return GetObject() ? GetComponent<SkeletonComponent>() : nullptr;
}

Object* Animator::TweenTarget(const AnimatorState& s) {
  if (!GetObject()) return nullptr;
  return s.path.empty() ? GetObject() : GetObject()->Find(s.path);
}

float Animator::StateLength(const AnimatorState& s) {
  // An animation name overrides the length field. A missing skeleton or animation gives 0, which
  // Step treats as a state that is already at its end.
  if (s.animation.empty()) return std::max(0.0f, s.length);
  SkeletonComponent* sk = Skeleton();
  AnimationState* as = sk ? sk->GetAnimationState() : nullptr;
  const Animation* a = as ? as->Data().FindAnimation(s.animation) : nullptr;
  return a ? std::max(0.0f, a->duration) : 0.0f;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  EnsureStarted();
  if (layer < 0 || layer >= kMaxLayers) {
    LogError(Where(*this) + ": no layer " + std::to_string(layer) + " (layers 0.." +
             std::to_string(kMaxLayers - 1) + ")");
    return;
  }
  const AnimatorState* s = FindState(stateName);
  if (!s) {
    LogError(Where(*this) + ": no state '" + std::string(stateName) + "'");
    return;
  }
  StartState(layer, static_cast<int>(s - states.data()), normalizedTime);
}

void Animator::StopLayer(int layer) {
  if (layer < 0 || layer >= kMaxLayers) return;
  Layer& l = layers_[layer];
  // The layer number is also the track number. A tween needs no such cleanup; its property stays
  // at the last value written.
  if (l.state >= 0 && !states[l.state].animation.empty())
    if (SkeletonComponent* sk = Skeleton())
      if (AnimationState* as = sk->GetAnimationState()) as->ClearTrack(layer);
  l = Layer{};
  ++l.serial;
}

void Animator::StartState(int layer, int stateIndex, float normalizedTime) {
  Layer& l = layers_[layer];
  const AnimatorState& s = states[stateIndex];
  const float length = StateLength(s);
  // One-shots start within 0 to 1, while a loop may start at 2.25, in its third pass. The check
  // below catches NaN, which passes through the clamp, and infinite starts of loops.
  if (!s.loop) normalizedTime = std::clamp(normalizedTime, 0.0f, 1.0f);
  if (!std::isfinite(normalizedTime)) normalizedTime = 0.0f;

  Object* target = s.animation.empty() ? TweenTarget(s) : nullptr;
  if (!s.animation.empty()) {
    SkeletonComponent* sk = Skeleton();
    AnimationState* as = sk ? sk->GetAnimationState() : nullptr;
    if (!as) {
      // A missing skeleton is logged, yet the layer still enters the state, with length 0, so exit
      // times up to 1 are met at once and transitions can lead out of it.
      LogError(Where(*this) + ": state '" + s.name + "' needs a skeleton");
    } else if (TrackEntry* e = as->SetAnimation(layer, s.animation, s.loop)) {
      e->trackTime = normalizedTime * length;
    }
  } else if (s.property != AnimatorProperty::None && !target) {
    LogError(Where(*this) + ": state '" + s.name + "': no object '" + s.path + "'");
  }
  // A relative tween that follows another on the same property of the same object keeps the
  // first one's starting value, so restarting a shake mid-way does not move its rest pose.
  const bool keepBase = s.relative && target && l.baseTarget == target && l.baseProperty == s.property;
  // Otherwise the value is read now, before PoseTween below changes it. An absolute tween clears
  // baseTarget, so a relative one after it takes a new base.
  if (!keepBase) {
    l.base = target && s.relative ? ReadProperty(*target, s.property) : Vec2{};
    l.baseTarget = s.relative ? target : nullptr;
    l.baseProperty = s.relative ? s.property : AnimatorProperty::None;
  }
  l.state = stateIndex;
  l.time = normalizedTime * length;
  // The flag makes the next Step include events at the exact start position, and the new serial
  // tells a running event loop that the state was left, even when the same state restarts.
  l.fresh = true;
  ++l.serial;
  SyncSkeletonSpeed(layer);
  PoseTween(l, s);
}

void Animator::PoseTween(Layer& l, const AnimatorState& s) {
  if (!s.animation.empty() || s.property == AnimatorProperty::None || s.keys.empty()) return;
  Object* target = TweenTarget(s);
  if (!target) return;
  const float length = StateLength(s);
  // Past the end a one-shot holds at 1, while a loop keeps the fraction: time 2.5 at length 1
  // gives 0.5. With length 0 a one-shot shows its end and a loop its start.
  float n = length > 0 ? l.time / length : 1.0f;
  n = s.loop ? n - std::floor(n) : std::min(n, 1.0f);
  Vec2 v = Sample(s.keys, n);
  if (s.relative) {
    // Relative scale multiplies, so a base of 2 and a key of 1.5 give 3; position, rotation and
    // alpha add.
    if (s.property == AnimatorProperty::Scale)
      v = Vec2::Scale(l.base, v);
    else
      v = l.base + v;
  }
  WriteProperty(*target, s.property, v);
}

void Animator::SyncSkeletonSpeed(int layer) {
  const Layer& l = layers_[layer];
  if (l.state < 0 || states[l.state].animation.empty()) return;
  SkeletonComponent* sk = Skeleton();
  AnimationState* as = sk ? sk->GetAnimationState() : nullptr;
  TrackEntry* e = as ? as->GetCurrent(layer) : nullptr;
  if (!e || e->Name() != states[l.state].animation) return;
  // Negative speeds count as 0, as in Step, so track and layer run at the same pace: 2 times 0.5
  // gives 1. While the animator is inactive the track is frozen.
  e->timeScale = IsActiveAndEnabled() ? std::max(0.0f, speed) * std::max(0.0f, states[l.state].speed) : 0.0f;
}

// ---- parameters ----

int Animator::ParameterIndex(std::string_view name, bool logMissing) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  if (logMissing) LogError(Where(*this) + ": no parameter '" + std::string(name) + "'");
  return -1;
}

bool Animator::HasParameter(std::string_view name) const {
  return ParameterIndex(name, false) >= 0;
}

void Animator::SetTrigger(std::string_view name) {
  const int i = ParameterIndex(name, true);
  if (i < 0) return;
  EnsureStarted();
  // Parameters may have been added since the start; the resize gives them a slot set to false and
  // keeps the other values.
  values_.resize(parameters.size());
  values_[i] = true;
}

void Animator::ResetTrigger(std::string_view name) {
  const int i = ParameterIndex(name, true);
  if (i < 0) return;
  EnsureStarted();
  values_.resize(parameters.size());
  values_[i] = false;
}

void Animator::SetBool(std::string_view name, bool value) {
  const int i = ParameterIndex(name, true);
  if (i < 0) return;
  EnsureStarted();
  values_.resize(parameters.size());
  values_[i] = value;
}

bool Animator::GetBool(std::string_view name) const {
  const int i = ParameterIndex(name, true);
  if (i < 0) return false;
  // This const method cannot start the machine, so before that it answers from the default, which
  // for a trigger is false.
  if (static_cast<size_t>(i) < values_.size()) return values_[i];
  return parameters[i].type == AnimatorParameterType::Bool && parameters[i].defaultBool;
}

void Animator::EnsureStarted() {
  if (!started_) ResetToDefaults();
}

void Animator::ResetToDefaults() {
  started_ = true;
  values_.assign(parameters.size(), false);
  for (size_t i = 0; i < parameters.size(); ++i)
    values_[i] = parameters[i].type == AnimatorParameterType::Bool && parameters[i].defaultBool;
  for (int i = 0; i < kMaxLayers; ++i) {
    layers_[i] = Layer{};
    ++layers_[i].serial;
  }
  // With no name given the first state is used; a name that is not found is logged and leaves
  // layer 0 idle. Other layers stay idle until Play starts them.
  const AnimatorState* first =
      defaultState.empty() ? (states.empty() ? nullptr : &states[0]) : FindState(defaultState);
  if (!first && !defaultState.empty()) LogError(Where(*this) + ": no default state '" + defaultState + "'");
  if (first) StartState(0, static_cast<int>(first - states.data()), 0.0f);
}

// ---- queries ----

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (layer < 0 || layer >= kMaxLayers || layers_[layer].state < 0) return info;
  const Layer& l = layers_[layer];
  const AnimatorState& s = states[l.state];
  info.name = s.name;
  info.length = const_cast<Animator*>(this)->StateLength(s);
  // Not wrapped for loops: time 5 at length 2 reads 2.5, meaning halfway through the third pass.
  info.normalizedTime = info.length > 0 ? l.time / info.length : 1.0f;
  info.loop = s.loop;
  return info;
}

bool Animator::IsPlaying(std::string_view stateName, int layer) const {
  return GetCurrentStateInfo(layer).name == stateName && !stateName.empty();
}

// ---- time ----

void Animator::OnEnable() {
  // EnsureStarted takes care of the first start, so nothing is reset on the first enable. After a
  // disable, the machine restarts unless it is told to keep its state.
  if (wasDisabled_ && !keepStateOnDisable) ResetToDefaults();
  wasDisabled_ = false;
  for (int i = 0; i < kMaxLayers; ++i) SyncSkeletonSpeed(i);
}

void Animator::OnDisable() {
  wasDisabled_ = true;
  for (int i = 0; i < kMaxLayers; ++i) SyncSkeletonSpeed(i);
}

void Animator::OnUpdate() {
  Step(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void Animator::Step(float dt) {
  EnsureStarted();
  // Turns negative and NaN steps into 0. The pass still runs, so start events fire and triggers
  // are followed even while time stands still.
  if (!(dt > 0.0f)) dt = 0.0f;
  for (int li = 0; li < kMaxLayers; ++li) {
    float step = dt;
    for (int transitions = 0;; ++transitions) {
      Layer& l = layers_[li];
      if (l.state < 0 || l.state >= static_cast<int>(states.size())) break;
      const AnimatorState& s = states[l.state];
      const float length = StateLength(s);
      const float from = l.time;
      l.time += step * std::max(0.0f, speed) * std::max(0.0f, s.speed);
      const bool fresh = l.fresh;
      l.fresh = false;
      SyncSkeletonSpeed(li);
      PoseTween(l, s);
      const unsigned serial = l.serial;
      RaiseEvents(li, s, from, l.time, fresh, length);
      // An event handler may have played another state or stopped this layer.
      if (layers_[li].serial != serial || layers_[li].state < 0) break;

      // Also unwrapped, so an exitTime of 1.5 on a loop means the middle of the second pass.
      const float n = length > 0 ? l.time / length : 1.0f;
      const AnimatorTransition* taken = nullptr;
      int target = -1;
      for (const AnimatorTransition& t : s.transitions) {
        int trig = -1;
        if (!t.trigger.empty()) {
          trig = ParameterIndex(t.trigger, false);
          if (trig < 0 || static_cast<size_t>(trig) >= values_.size() || !values_[trig]) continue;
        }
        bool ok = !t.hasExitTime || n >= t.exitTime;
        for (const AnimatorCondition& c : t.conditions) {
          const int p = ParameterIndex(c.parameter, false);
          ok = ok && p >= 0 && static_cast<size_t>(p) < values_.size() && values_[p] == c.value;
        }
        if (!ok) continue;
        const AnimatorState* to = FindState(t.to);
        if (!to) {
          LogError(Where(*this) + ": state '" + s.name + "' has a transition to unknown state '" + t.to +
                   "'");
          continue;
        }
        // Cleared only after conditions, exit time and target have passed; a transition that is
        // not ready leaves the trigger set for later transitions and frames.
        if (trig >= 0) values_[trig] = false;
        taken = &t;
        target = static_cast<int>(to - states.data());
        break;
      }
      if (!taken) break;
      // Stops rings of states whose transitions are immediately ready again, which would otherwise
      // keep this loop running forever.
      if (transitions >= kTransitionsPerLayer) {
        LogError(Where(*this) + ": more than " + std::to_string(kTransitionsPerLayer) +
                 " transitions in one frame on layer " + std::to_string(li) +
                 "; the rest wait for the next frame");
        break;
      }
      StartState(li, target, taken->offset);
      step = 0.0f;  // the new state starts where this frame ends: its start events fire now
    }
  }
}

void Animator::RaiseEvents(int layer, const AnimatorState& s, float from, float to, bool includeFrom,
                           float length) {
  if (s.events.empty()) return;
  // Events are copied because a handler may change the states list they come from.
  std::vector<std::pair<float, AnimatorEvent>> due;
  if (length <= 0.0f) {
    if (includeFrom)
      for (const AnimatorEvent& e : s.events) due.emplace_back(e.time, e);
  } else {
    const float a = from / length;
    float b = to / length;
    if (!s.loop) b = std::min(b, 1.0f);
    // The start is exclusive except on entry, so an event exactly on the boundary between two
    // steps fires once.
    auto inRange = [&](float p) { return (includeFrom ? p >= a : p > a) && p <= b; };
    if (s.loop) {
      const long last = static_cast<long>(std::floor(b));
      // From a = 0.8 to b = 2.1, an event at 0.9 fires at 0.9 and 1.9 but not at 2.9. Starting one
      // cycle early catches an event at time 1 when the state is entered exactly on a cycle start.
      const long first = std::max(static_cast<long>(std::floor(a)) - 1, last - kMaxEventCycles);
      for (long k = first; k <= last; ++k)
        for (const AnimatorEvent& e : s.events)
          if (inRange(static_cast<float>(k) + e.time)) due.emplace_back(static_cast<float>(k) + e.time, e);
    } else {
      for (const AnimatorEvent& e : s.events)
        if (e.time >= 0.0f && e.time <= 1.0f && inRange(e.time)) due.emplace_back(e.time, e);
    }
  }
  // A stable sort keeps events of one cycle with equal times in their list order.
  std::stable_sort(due.begin(), due.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  const unsigned serial = layers_[layer].serial;
  for (const auto& [at, e] : due) {
    Raise(e);
    if (layers_[layer].serial != serial) return;  // the handler left this state
  }
}

void Animator::Raise(const AnimatorEvent& e) {
  if (onEvent) onEvent(e);
  if (!GetObject() || e.name.empty()) return;
  // Receivers are gathered before the calls because a handler may add or remove components. The
  // animator itself is left out, so an event named Play does not reach its own operation.
  std::vector<Component*> receivers;
  for (auto& c : GetObject()->Components())
    if (c.get() != this && c->Type() && c->Type()->FindOperation(e.name)) receivers.push_back(c.get());
  for (Component* c : receivers)
    if (!c->IsPendingDestroy()) CallOperation(*c, e.name, OpArg(e.intParameter));
}

}  // namespace engine
