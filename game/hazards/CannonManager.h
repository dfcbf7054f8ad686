#pragma once
// A cannon that fires when the character's core ("Player") enters its range (a trigger collider on
// this object): a copy of `cannonBallTemplate` appears at `firePoint`, unrotated, and is kicked so
// that its velocity changes by `direction` × 10 units per second, `direction` being `checkPoint`'s
// position relative to its parent (the aim). Each shot raises the Explosion cue and plays
// `muzzleFlash` when set. At most one shot per 0.5 s (`checkFire` while cooling down); limbs do not
// set it off. The ball comes from one place (SpawnBall): a copy from the template's pool, placed
// under the cannon's parent; the ball's CannonBall returns it to the pool after its flight.
//
// Warnings: a CannonSight renderer draws the range and the aim at all times; Heat() says how close
// the core is to the range (it drives the sight's glow), and a shot kicks `recoilArt` back along
// its own -x, easing home over the cool-down. All of it is drawing: it reads the world in the frame
// step and never touches a body.
#include <span>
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
  static constexpr float kCoolDown = 0.5f;      // seconds between shots
  static constexpr float kShotSpeed = 10.0f;    // velocity change per unit of aim
  static constexpr int kWarmBalls = 9;          // copies built when the cannon starts
  static constexpr float kWarnDistance = 3.0f;  // world units from the range where the glow begins
  static constexpr float kRecoil = 0.24f;       // world units the barrel kicks back
  static constexpr float kKickSeconds = 0.05f;  // the kick; the rest of the cool-down brings it home

  std::string cannonBallTemplate;  // template path; the ball must carry a Rigidbody2D
  engine::Ref<engine::Object> firePoint;
  engine::Ref<engine::Object> checkPoint;
  bool checkFire = false;
  engine::Vec2 direction;
  engine::Ref<engine::ParticleEffect> muzzleFlash;  // optional
  engine::Ref<engine::Object> recoilArt;            // optional: the barrel's art, kicked by a shot

  void OnStart() override;
  void OnUpdate() override;
  void OnTriggerEnter(engine::Collider2D& other) override;
  void Fire();
  engine::Routine SetFire();

  // 0..1 for a core point `distance` world units from the range: 1 on and inside it, falling to 0
  // at kWarnDistance and beyond.
  static float HeatAt(float distance);
  // HeatAt of the nearest of `corePoints` (world), 0 for none.
  float HeatFor(std::span<const engine::Vec2> corePoints) const;
  // The heat of the character's core as of this frame.
  float Heat() const { return heat_; }
  // 0..1: how far back the barrel stands (1 just after the kick, 0 at rest and once cooled down).
  float Recoil() const;
  // The range's corners in world units (the first BoxCollider2D on this object); false without one.
  bool RangeCorners(engine::Vec2 (&out)[4]) const;
  // World distance from `world` to the range (0 inside it); a large value without a range.
  float DistanceToRange(engine::Vec2 world) const;
  // Where the next ball starts and the velocity it gets (world units, units per second).
  engine::Vec2 FirePosition() const;
  engine::Vec2 AimVelocity() const;

  static void Reflect(engine::TypeBuilder<CannonManager>& t);

 private:
  engine::Object* SpawnBall(engine::Vec2 at);
  float heat_ = 0;
  float sinceShot_ = kCoolDown;  // seconds of frame time since the last shot
  engine::Vec2 artRest_;
  bool artRestKnown_ = false;
};

}  // namespace game
