#pragma once
// A spinning saw blade (deadly when its object also carries a Fail). Starts at a random whole
// angle 0..359 and turns clockwise at `rotationSpeed` degrees per second (negative turns it the
// other way). With a moving body on its object it turns by rotation requests in the physics step.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace game {

class SawBlade : public engine::Component {
 public:
  float rotationSpeed = 0.0f;  // degrees per second, clockwise

  void OnStart() override;
  void OnUpdate() override;
  void OnFixedUpdate() override;

  static void Reflect(engine::TypeBuilder<SawBlade>& t);

 private:
  void Turn(float dt);
};

}  // namespace game
