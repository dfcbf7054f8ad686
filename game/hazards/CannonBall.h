#pragma once
// A cannon's ball: it lives `lifetime` seconds after each shot, or until it falls `dropLimit`
// units below the point it was fired from (out of the level), then goes back to its pool (or is
// destroyed when it came from none). Each spawn starts it afresh: at rest, the clock at zero.
#include "engine/core/Component.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Reflect.h"

namespace game {

class CannonBall : public engine::Component, public engine::IPoolable {
 public:
  float lifetime = 4.0f;    // seconds in flight before it returns
  float dropLimit = 25.0f;  // units below the fire point that count as out of the level

  void OnSpawn() override;
  void OnFixedUpdate() override;
  float Age() const { return age_; }

  static void Reflect(engine::TypeBuilder<CannonBall>& t);

 private:
  bool started_ = false;
  float age_ = 0;
  float firedAtY_ = 0;
};

}  // namespace game
