#pragma once
// Carries `pendulum` round this object's world position in the physics step: each step it turns
// the pendulum's position about the pivot by `rotationSpeed` × step length (degrees,
// counter-clockwise), its orientation turning with it, and then turns the pendulum about its own
// centre by the same angle again. A pendulum with a moving body goes by position and rotation
// requests, so it pushes what it meets.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace game {

class RotateAroundPoint : public engine::Component {
 public:
  float rotationSpeed = 0.0f;  // degrees per second
  engine::Ref<engine::Object> pendulum;

  void OnFixedUpdate() override;

  static void Reflect(engine::TypeBuilder<RotateAroundPoint>& t);
};

}  // namespace game
