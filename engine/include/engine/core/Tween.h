#pragma once
// Tweens: timed changes of values, positions, rotations, scales, alphas and colours.
//
// Tweens are stepped once per frame in the tween phase (after routines, before late hooks), with
// the scaled frame delta, or the real delta when ignoring the time scale. Update and completion
// callbacks run on the main thread inside that phase. A tween bound to an object (every object
// tween, and value tweens given an owner) dies silently with it: no completion. The default easing
// is Linear.
//
//   Tweens::MoveLocal(panel, {0, 200}, 0.3f).SetEase(Ease::OutQuad).SetOnComplete([] { ... });
//   int id = Tweens::Value(nullptr, 0, 1, 6.0f, [&](float v) { bar.fill = v; }).Id();
//   Tweens::Cancel(panel, /*complete=*/true);
#include <functional>

#include "engine/base/Math.h"
#include "engine/core/Object.h"

namespace engine {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InBounce,
  OutBounce,
};
// Maps progress t in [0, 1] to eased progress (0 → 0, 1 → 1; Back/Elastic overshoot in between).
float EvaluateEase(Ease ease, float t);

enum class LoopType { Restart, PingPong };

// Something whose colour a tween can change (renderers and UI graphics implement it).
class IColorTarget {
 public:
  virtual ~IColorTarget() = default;
  virtual Color GetColor() const = 0;
  virtual void SetColor(Color c) = 0;
};

// A handle to a running tween; all setters are safe on a finished or cancelled tween (no effect).
class Tween {
 public:
  Tween() = default;
  explicit Tween(int id) : id_(id) {}
  int Id() const { return id_; }
  bool IsRunning() const;
  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);
  Tween& SetIgnoreTimeScale(bool ignore = true);
  // count < 0 = endless; each loop restarts or goes back (ping-pong). Completion fires after the last.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  Tween& SetOnUpdate(std::function<void(float value)> f);
  Tween& SetOnComplete(std::function<void()> f);

 private:
  int id_ = -1;
};

struct Tweens {
  // Value from → to over duration; `owner` (optional) binds the tween's life to an object.
  static Tween Value(Object* owner, float from, float to, float duration,
                     std::function<void(float)> onUpdate);
  static Tween Move(Object* o, Vec2 worldTo, float duration);
  static Tween MoveLocal(Object* o, Vec2 localTo, float duration);
  static Tween MoveLocalX(Object* o, float x, float duration);
  static Tween MoveLocalY(Object* o, float y, float duration);
  static Tween Scale(Object* o, Vec2 to, float duration);
  static Tween RotateLocal(Object* o, float degreesTo, float duration);
  // Endless rotation at `degreesPerSecond` about z (until cancelled or the object dies).
  static Tween RotateForever(Object* o, float degreesPerSecond);
  // Alpha / colour of every IColorTarget component on the object (children not included).
  static Tween Alpha(Object* o, float to, float duration);
  static Tween ColorTo(Object* o, Color to, float duration);

  // Cancels every tween bound to `o`; with complete, each jumps to its end value and its
  // completion runs first.
  static void Cancel(Object* o, bool complete = false);
  static void Cancel(int id, bool complete = false);
  static bool IsTweening(const Object* o);
  static int Count();
  // Room for this many simultaneous tweens; beyond it new tweens still run, with one error line.
  static void SetCapacity(int capacity);
  static int Capacity();

  // Engine internals.
  static void Update(float scaledDelta, float unscaledDelta);
  static void Reset();
};

}  // namespace engine
