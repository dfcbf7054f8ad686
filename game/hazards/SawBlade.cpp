/*
 * Gives the blade a random start angle and then adds a turn per update, in the physics step when
 * there is a moving body and in the frame update otherwise.
 */
#include "game/hazards/SawBlade.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/hazards/HazardMotion.h"

namespace game {

void SawBlade::OnStart() {
  const float angle = static_cast<float>(engine::Random::Range(0, 360));
  // Without a body the angle is local, so a turned parent adds its own angle to it.
  if (engine::Rigidbody2D* body = MovingBody(*this))
    body->SetRotation(angle);
  else
    transform().SetLocalRotation(angle);
}

void SawBlade::Turn(float dt) {
  // The minus makes a positive speed clockwise: 90 degrees per second over 0.02 s is a turn of
  // -1.8.
  TurnBy(object(), -rotationSpeed * dt);
}

void SawBlade::OnUpdate() {
  if (!MovingBody(*this)) Turn(engine::Time::deltaTime());
}

void SawBlade::OnFixedUpdate() {
  if (MovingBody(*this)) Turn(engine::Time::fixedDeltaTime());
}

void SawBlade::Reflect(engine::TypeBuilder<SawBlade>& t) {
  t.Field("rotationSpeed", &SawBlade::rotationSpeed);
}

SKYHOOK_REGISTER_COMPONENT(SawBlade);

}  // namespace game
