// The tween manager: one list of running tweens, stepped once per frame in the tween phase.
//
// Storage is a vector kept in id order (ids only grow), so a handle finds its tween by binary
// search. Callbacks may start or cancel tweens while Update walks the list: Update visits only the
// tweens that existed when it began (new ones run from the next frame), a cancelled tween is only
// marked dead, and dead entries are swept once the walk is over. A callback is moved out of its
// slot while it runs, because starting a tween may grow the vector and move every entry.
//
// Start values (position, scale, rotation, colours) are read when the tween begins, i.e. on its
// first step after the delay, so changes made while it waits are respected.
#include "engine/base/Assert.h"
#include "engine/core/Tween.h"
#include "engine/base/Trig.h"
#include "engine/core/Guard.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace engine {

// ---- easing (Robert Penner's equations) ----

namespace {

float OutBounce(float t) {
  constexpr float n1 = 7.5625f, d1 = 2.75f;
  if (t < 1.0f / d1) return n1 * t * t;
  if (t < 2.0f / d1) {
    t -= 1.5f / d1;
    return n1 * t * t + 0.75f;
  }
  if (t < 2.5f / d1) {
    t -= 2.25f / d1;
    return n1 * t * t + 0.9375f;
  }
  t -= 2.625f / d1;
  return n1 * t * t + 0.984375f;
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
  // The ends are exact for every curve, so a finished tween lands on its end value.
  if (!(t > 0.0f)) return 0.0f;  // also NaN
  if (t >= 1.0f) return 1.0f;
  constexpr float kBack = 1.70158f;
  constexpr float kBackInOut = kBack * 1.525f;
  constexpr float kElastic = 2.0f * kPi / 3.0f;  // period 0.3
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic:
      return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      return 1.0f - std::pow(1.0f - t, 4.0f);
    case Ease::InOutQuart:
      return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
    case Ease::InSine:
      return 1.0f - engine::Cos(t * kPi / 2.0f);
    case Ease::OutSine:
      return engine::Sin(t * kPi / 2.0f);
    case Ease::InOutSine:
      return -(engine::Cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InExpo:
      return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
      return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                      : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InBack:
      return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      float u = t - 1.0f;
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      if (t < 0.5f) {
        float u = 2.0f * t;
        return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) / 2.0f;
      }
      float u = 2.0f * t - 2.0f;
      return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) / 2.0f;
    }
    case Ease::InElastic:
      return -std::pow(2.0f, 10.0f * t - 10.0f) * engine::Sin((t * 10.0f - 10.75f) * kElastic);
    case Ease::OutElastic:
      return std::pow(2.0f, -10.0f * t) * engine::Sin((t * 10.0f - 0.75f) * kElastic) + 1.0f;
    case Ease::InBounce:
      return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
      return OutBounce(t);
  }
  return t;
}

// ---- the manager ----

namespace {

constexpr int kDefaultCapacity = 256;

enum class Kind {
  Value,
  Move,
  MoveLocal,
  MoveLocalX,
  MoveLocalY,
  Scale,
  RotateLocal,
  RotateForever,
  Alpha,
  Color
};

// One IColorTarget component of an alpha/colour tween, with its colour when the tween began.
struct ColorSlot {
  Ref<Component> component;  // the target is touched only while this reads alive
  IColorTarget* target = nullptr;
  Color from;
};

struct TweenData {
  int id = 0;
  Kind kind = Kind::Value;
  bool bound = false;  // dies with `owner`
  Ref<Object> owner;
  // Value, single-axis position, rotation (degrees), alpha; for RotateForever `to1` is degrees/s.
  float from1 = 0, to1 = 0;
  Vec2 from2, to2;  // positions, scales
  Color toColor;
  std::vector<ColorSlot> colors;
  float duration = 0;  // seconds of one loop
  float delay = 0;     // seconds still to wait before the first step
  float elapsed = 0;   // seconds into the current loop
  Ease ease = Ease::Linear;
  bool ignoreTimeScale = false;
  int loops = 1;  // total plays; < 0 endless
  int loopsDone = 0;
  LoopType loopType = LoopType::Restart;
  bool started = false;  // start values captured
  bool dead = false;
  std::function<void(float)> onUpdate;
  std::function<void()> onComplete;
};

int gNextId = 1;  // never reset: ids are unique for the whole run, across engines

// The engine's tweens (Engine::Context).
struct Manager {
  std::vector<TweenData> tweens;  // ascending ids
  int capacity = kDefaultCapacity;
  int live = 0;  // entries not marked dead
  bool overCapacityLogged = false;
  bool updating = false;
};

Manager& M() {
  return Engine::Get().Context<Manager>();
}

TweenData* FindAny(int id) {
  auto& v = M().tweens;
  auto it = std::lower_bound(v.begin(), v.end(), id, [](const TweenData& t, int i) { return t.id < i; });
  return it != v.end() && it->id == id ? &*it : nullptr;
}

TweenData* FindLive(int id) {
  TweenData* t = FindAny(id);
  return t && !t->dead ? t : nullptr;
}

void MarkDead(TweenData& t) {
  if (t.dead) return;
  t.dead = true;
  --M().live;
  // Release captures now; a callback that is running has already been moved out of its slot.
  t.onUpdate = nullptr;
  t.onComplete = nullptr;
}

bool OwnerGone(const TweenData& t) {
  return t.bound && !t.owner;
}

const char* KindName(Kind k) {
  switch (k) {
    case Kind::Value:
      return "Value";
    case Kind::Move:
      return "Move";
    case Kind::MoveLocal:
      return "MoveLocal";
    case Kind::MoveLocalX:
      return "MoveLocalX";
    case Kind::MoveLocalY:
      return "MoveLocalY";
    case Kind::Scale:
      return "Scale";
    case Kind::RotateLocal:
      return "RotateLocal";
    case Kind::RotateForever:
      return "RotateForever";
    case Kind::Alpha:
      return "Alpha";
    case Kind::Color:
      return "ColorTo";
  }
  return "?";
}

template <class F>
void Guarded(const Object* owner, int id, const char* what, F&& f) {
  HookSite site(owner, what);
  site.serial = id;
  CallGuarded(site, std::forward<F>(f));
}

float Lerp(float a, float b, float p) {
  if (p == 1.0f) return b;
  if (p == 0.0f) return a;
  return a + (b - a) * p;
}
Vec2 Lerp(Vec2 a, Vec2 b, float p) {
  return {Lerp(a.x, b.x, p), Lerp(a.y, b.y, p)};
}
Color Lerp(Color a, Color b, float p) {
  return {Lerp(a.r, b.r, p), Lerp(a.g, b.g, p), Lerp(a.b, b.b, p), Lerp(a.a, b.a, p)};
}

void Capture(TweenData& t) {
  t.started = true;
  Object* o = t.owner.Get();
  if (!o) return;
  Transform& tr = o->transform;
  switch (t.kind) {
    case Kind::Value:
    case Kind::RotateForever:
      break;
    case Kind::Move:
      t.from2 = tr.Position();
      break;
    case Kind::MoveLocal:
      t.from2 = tr.LocalPosition();
      break;
    case Kind::MoveLocalX:
      t.from1 = tr.LocalPosition().x;
      break;
    case Kind::MoveLocalY:
      t.from1 = tr.LocalPosition().y;
      break;
    case Kind::Scale:
      t.from2 = tr.LocalScale();
      break;
    case Kind::RotateLocal:
      t.from1 = tr.LocalRotation();
      break;
    case Kind::Alpha:
    case Kind::Color:
      for (auto& c : o->Components())
        if (auto* target = dynamic_cast<IColorTarget*>(c.get());
            target && c->IsAlive() && !c->IsPendingDestroy())
          t.colors.push_back({Ref<Component>(c.get()), target, target->GetColor()});
      break;
  }
}

// Sets the tween's target to eased progress `p` (0 = start, 1 = end); returns the value for value tweens.
float Apply(TweenData& t, float p) {
  if (t.kind == Kind::Value) return Lerp(t.from1, t.to1, p);
  Object* o = t.owner.Get();
  if (!o) return p;
  Transform& tr = o->transform;
  switch (t.kind) {
    case Kind::Value:
    case Kind::RotateForever:
      break;
    case Kind::Move:
      tr.SetPosition(Lerp(t.from2, t.to2, p));
      break;
    case Kind::MoveLocal:
      tr.SetLocalPosition(Lerp(t.from2, t.to2, p));
      break;
    case Kind::MoveLocalX:
      tr.SetLocalPosition({Lerp(t.from1, t.to1, p), tr.LocalPosition().y});
      break;
    case Kind::MoveLocalY:
      tr.SetLocalPosition({tr.LocalPosition().x, Lerp(t.from1, t.to1, p)});
      break;
    case Kind::Scale:
      tr.SetLocalScale(Lerp(t.from2, t.to2, p));
      break;
    case Kind::RotateLocal:
      tr.SetLocalRotation(Lerp(t.from1, t.to1, p));
      break;
    case Kind::Alpha:
      for (auto& s : t.colors)
        if (s.component) {
          Color c = s.target->GetColor();
          c.a = Lerp(s.from.a, t.to1, p);
          s.target->SetColor(c);
        }
      break;
    case Kind::Color:
      for (auto& s : t.colors)
        if (s.component) s.target->SetColor(Lerp(s.from, t.toColor, p));
      break;
  }
  return p;
}

bool Forward(const TweenData& t) {
  return t.loopType == LoopType::Restart || t.loopsDone % 2 == 0;
}

// Eased progress at the very end of the tween: where the last loop stops.
float FinalProgress(const TweenData& t) {
  if (t.loopType == LoopType::PingPong && t.loops > 0 && t.loops % 2 == 0) return 0.0f;
  return 1.0f;
}

void RunOnUpdate(size_t index, float arg) {
  auto& v = M().tweens;
  if (!v[index].onUpdate) return;
  int id = v[index].id;
  const Object* owner = v[index].owner.Get();
  auto f = std::move(v[index].onUpdate);
  v[index].onUpdate = nullptr;
  Guarded(owner, id, "tween update callback", [&] { f(arg); });
  // The entry may have moved (new tweens) or been given a new callback meanwhile.
  TweenData& t = M().tweens[index];
  if (!t.dead && !t.onUpdate) t.onUpdate = std::move(f);
}

// Marks the tween finished and runs its completion (the tween is already gone while it runs).
void Complete(size_t index) {
  TweenData& t = M().tweens[index];
  int id = t.id;
  const Object* owner = t.owner.Get();
  auto f = std::move(t.onComplete);
  MarkDead(t);
  if (f) Guarded(owner, id, "tween completion", f);
}

// Jumps to the end value and completes (Cancel with complete).
void FinishNow(size_t index) {
  TweenData& t = M().tweens[index];
  if (t.kind != Kind::RotateForever) {
    if (!t.started) Capture(t);
    float p = FinalProgress(t);
    float value = Apply(t, p);
    RunOnUpdate(index, t.kind == Kind::Value ? value : p);
  }
  if (!M().tweens[index].dead) Complete(index);
}

void Step(size_t index, float dt) {
  TweenData* t = &M().tweens[index];
  if (!t->started) {
    if (t->delay > 0.0f) {
      t->delay -= dt;
      if (t->delay > 0.0f) return;
      dt = -t->delay;  // the part of this frame left after the delay
      t->delay = 0.0f;
    }
    Capture(*t);
  }

  if (t->kind == Kind::RotateForever) {
    if (Object* o = t->owner.Get()) o->transform.SetLocalRotation(o->transform.LocalRotation() + t->to1 * dt);
    t->elapsed += dt;
    // Progress through the current full turn.
    float turn = t->to1 != 0.0f ? 360.0f / std::fabs(t->to1) : 0.0f;
    RunOnUpdate(index, turn > 0.0f ? std::fmod(t->elapsed, turn) / turn : 0.0f);
    return;
  }

  t->elapsed += dt;
  bool loopEnd = t->elapsed >= t->duration;
  float progress = loopEnd ? 1.0f : math::Clamp01(t->elapsed / t->duration);
  float eased = EvaluateEase(t->ease, Forward(*t) ? progress : 1.0f - progress);
  float value = Apply(*t, eased);
  RunOnUpdate(index, M().tweens[index].kind == Kind::Value ? value : progress);

  t = &M().tweens[index];
  if (t->dead || !loopEnd) return;
  ++t->loopsDone;
  if (t->loops >= 0 && t->loopsDone >= std::max(t->loops, 1)) {
    Complete(index);
    return;
  }
  // Next loop; the overshoot carries over so long loops keep time.
  t->elapsed = std::clamp(t->elapsed - t->duration, 0.0f, t->duration);
}

Tween Start(Kind kind, Object* owner, bool bound, float duration) {
  ENGINE_ASSERT(!bound || owner != nullptr, "Tweens: a tween of an object needs the object (null given)");
  Manager& m = M();
  if (bound && (!owner || !owner->IsAlive())) {
    LogError(std::string("Tweens::") + KindName(kind) + ": no object to tween; ignored");
    return Tween();
  }
  if (!(duration >= 0.0f)) {
    LogError(std::string("Tweens::") + KindName(kind) + ": negative or invalid duration " +
             std::to_string(duration) + "; using 0");
    duration = 0.0f;
  }
  if (m.tweens.capacity() < static_cast<size_t>(m.capacity))
    m.tweens.reserve(static_cast<size_t>(m.capacity));
  if (m.live >= m.capacity && !m.overCapacityLogged) {
    m.overCapacityLogged = true;
    LogError("Tweens: more than " + std::to_string(m.capacity) +
             " tweens at once; they still run, but raise Tweens::SetCapacity");
  }
  TweenData& t = m.tweens.emplace_back();
  t.id = gNextId++;
  t.kind = kind;
  t.bound = bound;
  t.owner = owner;
  t.duration = duration;
  ++m.live;
  return Tween(t.id);
}

TweenData& Last() {
  return M().tweens.back();
}

}  // namespace

// ---- handle ----

bool Tween::IsRunning() const {
  const TweenData* t = FindLive(id_);
  return t && !OwnerGone(*t);
}

Tween& Tween::SetDelay(float seconds) {
  if (TweenData* t = FindLive(id_); t && !t->started) t->delay = seconds > 0.0f ? seconds : 0.0f;
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  if (TweenData* t = FindLive(id_)) t->ease = ease;
  return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
  if (TweenData* t = FindLive(id_)) t->ignoreTimeScale = ignore;
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (TweenData* t = FindLive(id_)) {
    t->loops = count < 0 ? -1 : std::max(count, 1);
    t->loopType = type;
  }
  return *this;
}

Tween& Tween::SetOnUpdate(std::function<void(float)> f) {
  if (TweenData* t = FindLive(id_)) t->onUpdate = std::move(f);
  return *this;
}

Tween& Tween::SetOnComplete(std::function<void()> f) {
  if (TweenData* t = FindLive(id_)) t->onComplete = std::move(f);
  return *this;
}

// ---- starting ----

Tween Tweens::Value(Object* owner, float from, float to, float duration,
                    std::function<void(float)> onUpdate) {
  Tween h = Start(Kind::Value, owner, owner != nullptr, duration);
  if (h.Id() < 0) return h;
  TweenData& t = Last();
  t.from1 = from;
  t.to1 = to;
  t.onUpdate = std::move(onUpdate);
  return h;
}

Tween Tweens::Move(Object* o, Vec2 worldTo, float duration) {
  Tween h = Start(Kind::Move, o, true, duration);
  if (h.Id() >= 0) Last().to2 = worldTo;
  return h;
}

Tween Tweens::MoveLocal(Object* o, Vec2 localTo, float duration) {
  Tween h = Start(Kind::MoveLocal, o, true, duration);
  if (h.Id() >= 0) Last().to2 = localTo;
  return h;
}

Tween Tweens::MoveLocalX(Object* o, float x, float duration) {
  Tween h = Start(Kind::MoveLocalX, o, true, duration);
  if (h.Id() >= 0) Last().to1 = x;
  return h;
}

Tween Tweens::MoveLocalY(Object* o, float y, float duration) {
  Tween h = Start(Kind::MoveLocalY, o, true, duration);
  if (h.Id() >= 0) Last().to1 = y;
  return h;
}

Tween Tweens::Scale(Object* o, Vec2 to, float duration) {
  Tween h = Start(Kind::Scale, o, true, duration);
  if (h.Id() >= 0) Last().to2 = to;
  return h;
}

Tween Tweens::RotateLocal(Object* o, float degreesTo, float duration) {
  Tween h = Start(Kind::RotateLocal, o, true, duration);
  if (h.Id() >= 0) Last().to1 = degreesTo;
  return h;
}

Tween Tweens::RotateForever(Object* o, float degreesPerSecond) {
  Tween h = Start(Kind::RotateForever, o, true, 0.0f);
  if (h.Id() >= 0) Last().to1 = degreesPerSecond;
  return h;
}

Tween Tweens::Alpha(Object* o, float to, float duration) {
  Tween h = Start(Kind::Alpha, o, true, duration);
  if (h.Id() >= 0) Last().to1 = to;
  return h;
}

Tween Tweens::ColorTo(Object* o, Color to, float duration) {
  Tween h = Start(Kind::Color, o, true, duration);
  if (h.Id() >= 0) Last().toColor = to;
  return h;
}

// ---- control ----

void Tweens::Cancel(Object* o, bool complete) {
  if (!o) return;
  // Tweens started by the completions below are new and are not cancelled.
  size_t n = M().tweens.size();
  for (size_t i = 0; i < n; ++i) {
    TweenData& t = M().tweens[i];
    if (t.dead || !t.bound || t.owner.Get() != o) continue;
    if (complete)
      FinishNow(i);
    else
      MarkDead(t);
  }
}

void Tweens::Cancel(int id, bool complete) {
  TweenData* t = FindLive(id);
  if (!t) return;
  if (OwnerGone(*t) || !complete) {
    MarkDead(*t);
    return;
  }
  FinishNow(static_cast<size_t>(t - M().tweens.data()));
}

bool Tweens::IsTweening(const Object* o) {
  if (!o) return false;
  for (const TweenData& t : M().tweens)
    if (!t.dead && t.bound && t.owner.Get() == o) return true;
  return false;
}

int Tweens::Count() {
  int n = 0;
  for (const TweenData& t : M().tweens)
    if (!t.dead && !OwnerGone(t)) ++n;
  return n;
}

void Tweens::SetCapacity(int capacity) {
  Manager& m = M();
  m.capacity = std::max(capacity, 0);
  m.tweens.reserve(static_cast<size_t>(m.capacity));
}

int Tweens::Capacity() {
  return M().capacity;
}

void Tweens::Update(float scaledDelta, float unscaledDelta) {
  Manager& m = M();
  if (m.updating) return;  // not re-entrant
  m.updating = true;
  size_t n = m.tweens.size();  // tweens started from callbacks wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    TweenData& t = m.tweens[i];
    if (t.dead) continue;
    if (OwnerGone(t)) {  // its object was destroyed: dropped without completion
      MarkDead(t);
      continue;
    }
    Step(i, t.ignoreTimeScale ? unscaledDelta : scaledDelta);
  }
  std::erase_if(m.tweens, [](const TweenData& t) { return t.dead; });
  m.updating = false;
}

void Tweens::Reset() {
  if (!Engine::Exists()) return;  // a new engine starts without tweens anyway
  Manager& m = M();
  if (m.updating) {
    for (TweenData& t : m.tweens) MarkDead(t);  // swept when the running Update ends
  } else {
    m.tweens.clear();
    m.live = 0;
  }
  m.overCapacityLogged = false;
}

}  // namespace engine
