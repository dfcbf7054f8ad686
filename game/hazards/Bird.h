#pragma once
// A bird patrolling between the scene points `a` and `b`, one leg per 1 / `speed` seconds, there
// and back (a triangle wave whose phase counts from the level's start). When the character's core
// ("Player") hits it, the ExplosionForce on its object goes off (once), the bird stops where it is
// and `hand`, when set, spins clockwise for good, a full turn every 0.2 s. Limbs do nothing. With a
// moving body on its object it goes by position requests in the physics step.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/physics/ContactHandler.h"

namespace game {

class Bird : public engine::Component, public engine::ContactHandler {
 public:
  static constexpr float kHandTurn = 0.2f;  // seconds per clockwise turn of the hand

  engine::Ref<engine::Object> hand;
  engine::Ref<engine::Object> a;
  engine::Ref<engine::Object> b;
  float speed = 1.0f;  // legs per second
  bool isMoving = true;

  // Where the patrol puts the bird `t` seconds after the level's start.
  engine::Vec2 PatrolAt(float t) const;

  void OnStart() override;
  void OnUpdate() override;
  void OnFixedUpdate() override;
  void OnCollisionEnter(const engine::Collision2D& collision) override;

  static void Reflect(engine::TypeBuilder<Bird>& t);

 private:
  float startTime_ = 0.0f;
};

}  // namespace game
