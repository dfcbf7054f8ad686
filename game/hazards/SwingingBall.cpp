/*
 * Pumps a hanging ball with forces scaled by its own height, carrying the factor and the flag from
 * one physics step to the next.
 */
#include "game/hazards/SwingingBall.h"

namespace game {

void SwingingBall::OnStart() {
  // The impulse uses thrust as configured, before the physics step overwrites it.
  if (engine::Rigidbody2D* body = pendulum.Get())
    body->AddForce(transform().Right() * thrust, engine::ForceMode2D::Impulse);
}

void SwingingBall::OnFixedUpdate() {
  engine::Rigidbody2D* body = pendulum.Get();
  if (!body) return;
  // Uses the flag and factor left by the step before, so this must come ahead of the lines that
  // renew them.
  if (bajando) {
    bajando = false;
    body->AddForce(body->Velocity() * thrust);
  }
  const float y = body->Position().y;
  if (y < kPumpBelow) bajando = true;
  // For a ball at height 2, a force in the next step is twice its velocity at that time.
  thrust = y;
}

void SwingingBall::Reflect(engine::TypeBuilder<SwingingBall>& t) {
  t.Field("bajando", &SwingingBall::bajando)
      .Field("pendulum", &SwingingBall::pendulum)
      .Field("thrust", &SwingingBall::thrust);
}

SKYHOOK_REGISTER_COMPONENT(SwingingBall);

}  // namespace game
