#pragma once
// The base of the scene's small tweens: a target point, a speed and the id of the running tween.
// Play and Stop do nothing here; each derived tween fills them in (Play with `loop` repeats).
#include "engine/base/Math.h"
#include "engine/core/Reflect.h"

namespace game {

class BaseTween : public engine::Component {
 public:
  engine::Vec3 target;
  float speed = 0;
  int tweenId = -1;

  virtual void Play(bool /*loop*/) {}
  virtual void Stop() {}

  static void Reflect(engine::TypeBuilder<BaseTween>& t);
};

}  // namespace game
