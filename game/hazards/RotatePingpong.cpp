/*
 * Adds a sine-shaped turn to the object at each update, using the frame clock without a moving
 * body and the physics clock with one.
 */
#include "game/hazards/RotatePingpong.h"

#include <cmath>

#include "engine/base/Trig.h"
#include "engine/core/Time.h"
#include "game/hazards/HazardMotion.h"

namespace game {

void RotatePingpong::OnStart() {
  // Both updates subtract this moment, so the sine starts near zero.
  startTime_ = engine::Time::time();
}

void RotatePingpong::Turn(float t, float dt) {
  // The sine sets a turning speed, not an angle: summed over time, the swing spans 2 ×
  // rotationSpeed / corner degrees.
  TurnBy(object(), dt * rotationSpeed * engine::Sin(t * corner));
}

void RotatePingpong::OnUpdate() {
  if (!MovingBody(*this)) Turn(engine::Time::time() - startTime_, engine::Time::deltaTime());
}

void RotatePingpong::OnFixedUpdate() {
  if (MovingBody(*this)) Turn(engine::Time::fixedTime() - startTime_, engine::Time::fixedDeltaTime());
}

void RotatePingpong::Reflect(engine::TypeBuilder<RotatePingpong>& t) {
  t.Field("corner", &RotatePingpong::corner).Field("rotationSpeed", &RotatePingpong::rotationSpeed);
}

SKYHOOK_REGISTER_COMPONENT(RotatePingpong);

}  // namespace game
