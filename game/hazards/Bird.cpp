/*
 * Derives the patrol position from elapsed time rather than adding up steps, so frame rate cannot
 * make it drift. OnUpdate and OnFixedUpdate test MovingBody in opposite ways, so only one of them
 * places the bird at a time. A Player collision clears isMoving, which halts both.
 */
#include "game/hazards/Bird.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "game/hazards/ExplosionForce.h"
#include "game/hazards/HazardMotion.h"

namespace game {

engine::Vec2 Bird::PatrolAt(float t) const {
  if (!a || !b) return transform().Position();
  // Adding 2 before the second fmod folds negative phases into 0..2. Phase 0.5 gives f = 0.5 on
  // the way out, 1 gives f = 1 at b, and 1.5 gives 0.5 on the way back.
  const float p = std::fmod(std::fmod(t * speed, 2.0f) + 2.0f, 2.0f);
  const float f = 1.0f - std::fabs(p - 1.0f);
  const engine::Vec2 pa = a->transform.Position();
  return pa + (b->transform.Position() - pa) * f;
}

void Bird::OnStart() {
  startTime_ = engine::Time::time();
}

void Bird::OnUpdate() {
  if (isMoving && !MovingBody(*this)) PlaceAt(object(), PatrolAt(engine::Time::time() - startTime_));
}

void Bird::OnFixedUpdate() {
  // The body arrives at the end of the step, so it aims for the step's end.
  if (isMoving && MovingBody(*this))
    PlaceAt(object(), PatrolAt(engine::Time::fixedTime() + engine::Time::fixedDeltaTime() - startTime_));
}

void Bird::OnCollisionEnter(const engine::Collision2D& collision) {
  if (!collision.other || !collision.other->CompareTag("Player")) return;
  if (auto* explosion = GetComponent<ExplosionForce>()) explosion->doExplosion();
  // isMoving is tested before it is cleared, so later hits do not stack another spin on the hand.
  if (isMoving && hand) engine::Tweens::RotateForever(hand.Get(), -360.0f / kHandTurn);
  isMoving = false;
}

void Bird::Reflect(engine::TypeBuilder<Bird>& t) {
  t.Field("hand", &Bird::hand)
      .Field("a", &Bird::a)
      .Field("b", &Bird::b)
      .Field("speed", &Bird::speed)
      .Field("isMoving", &Bird::isMoving);
}

SKYHOOK_REGISTER_COMPONENT(Bird);

}  // namespace game
