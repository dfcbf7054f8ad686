#include "game/hazards/CannonBall.h"

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

// The pool places the copy before OnSpawn runs and the cannon moves it to the fire point and kicks
// it right after, so the ball starts at rest and its fall is measured from its first physics step.
void CannonBall::OnSpawn() {
  started_ = false;
  age_ = 0;
  if (auto* body = object().GetComponent<engine::Rigidbody2D>()) {
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
  }
}

void CannonBall::OnFixedUpdate() {
  if (!started_) {
    started_ = true;
    firedAtY_ = transform().Position().y;
  }
  age_ += engine::Time::fixedDeltaTime();
  if (age_ >= lifetime || transform().Position().y < firedAtY_ - dropLimit)
    engine::ObjectPool::RecycleOrDestroy(GetObject());
}

void CannonBall::Reflect(engine::TypeBuilder<CannonBall>& t) {
  t.Field("lifetime", &CannonBall::lifetime).Field("dropLimit", &CannonBall::dropLimit);
}

SKYHOOK_REGISTER_COMPONENT(CannonBall);

}  // namespace game
