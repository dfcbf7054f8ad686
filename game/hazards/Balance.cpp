/*
 * Eases a body's rotation towards a set angle by a fraction of the remaining turn in each physics
 * step; without a body it does nothing.
 */
#include "game/hazards/Balance.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/hazards/HazardMotion.h"

namespace game {

void Balance::OnStart() {
  if (!rb) rb.Reset(GetComponent<engine::Rigidbody2D>());
}

void Balance::OnFixedUpdate() {
  engine::Rigidbody2D* body = rb.Get();
  if (!body) return;
  const float r = body->Rotation();
  // From 350 to a target of 10 the raw difference is -340, which wraps to a turn of 20 through
  // zero.
  const float d = WrapDegrees(targetRotation - r);
  // The upper clamp prevents overshoot. Force 10 with a 0.02 s step gives 0.2, a fifth of the
  // remaining turn.
  const float c = std::clamp(force * engine::Time::fixedDeltaTime(), 0.0f, 1.0f);
  if (c == 0.0f || d == 0.0f) return;
  body->MoveRotation(r + d * c);
}

void Balance::Reflect(engine::TypeBuilder<Balance>& t) {
  t.Field("targetRotation", &Balance::targetRotation)
      .Field("rb", &Balance::rb)
      .Field("force", &Balance::force);
}

SKYHOOK_REGISTER_COMPONENT(Balance);

}  // namespace game
