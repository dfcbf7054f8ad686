/*
 * Moves the object towards its target by a capped straight step. The frame and physics updates
 * test for a moving body in opposite ways, so the step is taken in the one that fits.
 */
#include "game/hazards/Movement.h"

#include "engine/core/Time.h"
#include "game/hazards/HazardMotion.h"

namespace game {

void Movement::Step(float dt) {
  engine::Object* t = target.Get();
  if (!t) return;
  engine::Rigidbody2D* body = MovingBody(*this);
  const engine::Vec2 from = body ? body->Position() : transform().Position();
  const engine::Vec2 to = t->transform.Position();
  const engine::Vec2 d = to - from;
  const float len = d.Length();
  const float step = speed * dt;
  // A step that would reach or pass the target lands on it: at speed 5 and dt 0.02 the step is
  // 0.1, so a gap of 0.08 is closed in full. The zero test avoids dividing by zero when speed is
  // negative.
  const engine::Vec2 next = len <= step || len == 0.0f ? to : from + d * (step / len);
  if (next == from) return;
  PlaceAt(object(), next);
}

void Movement::OnUpdate() {
  if (!MovingBody(*this)) Step(engine::Time::deltaTime());
}

void Movement::OnFixedUpdate() {
  if (MovingBody(*this)) Step(engine::Time::fixedDeltaTime());
}

void Movement::Reflect(engine::TypeBuilder<Movement>& t) {
  t.Field("target", &Movement::target).Field("speed", &Movement::speed);
}

SKYHOOK_REGISTER_COMPONENT(Movement);

}  // namespace game
