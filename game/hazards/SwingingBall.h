#pragma once
// Keeps a hanging ball (`pendulum`, a dynamic body on a hinge) swinging. When first started it
// kicks the ball with an impulse of `thrust` along this object's right direction. Then, each
// physics step: if `bajando` is set, it is cleared and the ball gets a force of its velocity ×
// `thrust` for that step; then `bajando` is set while the ball is below y = 3; finally `thrust`
// becomes the ball's height. So after the first kick the pushing factor is the ball's height of the
// step before: a ball swinging low is pumped, one swinging high is left alone.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

class SwingingBall : public engine::Component {
 public:
  static constexpr float kPumpBelow = 3.0f;  // world y

  bool bajando = false;
  engine::Ref<engine::Rigidbody2D> pendulum;
  float thrust = 100.0f;

  void OnStart() override;
  void OnFixedUpdate() override;

  static void Reflect(engine::TypeBuilder<SwingingBall>& t);
};

}  // namespace game
