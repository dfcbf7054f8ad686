#pragma once
// Swings its object back and forth about z: each frame it turns by frame time × `rotationSpeed` ×
// sin(t × `corner`), t being the seconds since the level started (radians inside the sine). With
// the defaults it swings through 200° with a period of π seconds, starting from its placed angle
// at the level's start, so every attempt swings the same way. With a moving body on its object it
// turns by rotation requests in the physics step.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace game {

class RotatePingpong : public engine::Component {
 public:
  float corner = 2.0f;           // angular frequency of the swing, radians per second
  float rotationSpeed = 200.0f;  // degrees per second at the swing's fastest

  void OnStart() override;
  void OnUpdate() override;
  void OnFixedUpdate() override;

  static void Reflect(engine::TypeBuilder<RotatePingpong>& t);

 private:
  void Turn(float t, float dt);
  float startTime_ = 0.0f;
};

}  // namespace game
