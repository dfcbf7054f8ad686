#pragma once
// A one-shot radial push. doExplosion (once; later calls do nothing) waits for the next physics
// step and then pushes every rigid body with a collider overlapping the circle of `radius` around
// this object, each body once however many of its colliders overlap: for the following step it
// gets the force (1 − D / `radius`) × `force` away from the centre (D its distance; the factor is
// kept at 0 or more, so nothing is pulled in), plus, while `upliftModifer` is not 0, the upward
// force (1 − `upliftModifer` / `radius`) × `force` whatever its distance.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

class ExplosionForce : public engine::Component {
 public:
  bool isDetonate = false;
  float force = 2000.0f;  // newtons, for one physics step
  float radius = 50.0f;   // world units
  float upliftModifer = 5.0f;

  void doExplosion();
  engine::Routine waitAndExplode();
  void AddExplosionForce(engine::Rigidbody2D& body, float explosionForce, engine::Vec2 explosionPosition,
                         float explosionRadius, float upliftModifier);

  static void Reflect(engine::TypeBuilder<ExplosionForce>& t);
};

}  // namespace game
