#pragma once
// A cannon that fires when the character's core ("Player") enters its range (a trigger collider on
// this object): a copy of `cannonBallTemplate` appears at `firePoint`, unrotated, and is kicked so
// that its velocity changes by `direction` × 10 units per second, `direction` being `checkPoint`'s
// position relative to its parent (the aim). Each shot raises the Explosion cue and plays
// `muzzleFlash` when set. At most one shot per 0.5 s (`checkFire` while cooling down); limbs do not
// set it off. The ball comes from one place (SpawnBall): a copy from the template's pool, placed
// under the cannon's parent; the ball's CannonBall returns it to the pool after its flight.
#include <string>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/physics/ContactHandler.h"
#include "engine/render/ParticleEffect.h"

namespace game {

class CannonManager : public engine::Component, public engine::ContactHandler {
 public:
  static constexpr float kCoolDown = 0.5f;    // seconds between shots
  static constexpr float kShotSpeed = 10.0f;  // velocity change per unit of aim
  static constexpr int kWarmBalls = 9;        // copies built when the cannon starts

  std::string cannonBallTemplate;  // template path; the ball must carry a Rigidbody2D
  engine::Ref<engine::Object> firePoint;
  engine::Ref<engine::Object> checkPoint;
  bool checkFire = false;
  engine::Vec2 direction;
  engine::Ref<engine::ParticleEffect> muzzleFlash;  // optional

  void OnStart() override;
  void OnTriggerEnter(engine::Collider2D& other) override;
  void Fire();
  engine::Routine SetFire();

  static void Reflect(engine::TypeBuilder<CannonManager>& t);

 private:
  engine::Object* SpawnBall(engine::Vec2 at);
};

}  // namespace game
