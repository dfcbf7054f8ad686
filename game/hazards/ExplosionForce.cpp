/*
 * Delivers a delayed blast as forces on nearby bodies. doExplosion sets isDetonate and starts
 * waitAndExplode, which collects the bodies after the wait and passes each one to
 * AddExplosionForce. The centre is read after the wait too, so the blast starts from where the
 * object is by then.
 */
#include "game/hazards/ExplosionForce.h"

#include <algorithm>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace game {

void ExplosionForce::doExplosion() {
  if (isDetonate) return;
  StartRoutine(waitAndExplode());
  isDetonate = true;
}

engine::Routine ExplosionForce::waitAndExplode() {
  co_await engine::WaitFixed();
  const engine::Vec2 at = transform().Position();
  std::vector<engine::Rigidbody2D*> pushed;
  for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll(at, radius)) {
    auto* body = c->GetObject() ? c->GetObject()->GetComponent<engine::Rigidbody2D>() : nullptr;
    // A body with several overlapping colliders turns up once for each of them; the list keeps its
    // push from being multiplied.
    if (!body || std::find(pushed.begin(), pushed.end(), body) != pushed.end()) continue;
    pushed.push_back(body);
    AddExplosionForce(*body, force, at, radius, upliftModifer);
  }
}

void ExplosionForce::AddExplosionForce(engine::Rigidbody2D& body, float explosionForce,
                                       engine::Vec2 explosionPosition, float explosionRadius,
                                       float upliftModifier) {
  const engine::Vec2 d = body.Position() - explosionPosition;
  const float dist = d.Length();
  // A body at the centre has no outward direction, so the radial push becomes zero instead of
  // dividing by zero.
  const engine::Vec2 u = dist > 1e-5f ? d * (1.0f / dist) : engine::Vec2{0, 0};
  // With radius 50 and force 2000, a body 10 away gets 0.8 × 2000 = 1600. Overlap is tested on
  // colliders but distance on the body's position, so dist can exceed the radius.
  const float factor = explosionRadius > 0.0f ? std::max(0.0f, 1.0f - dist / explosionRadius) : 0.0f;
  body.AddForce(u * (factor * explosionForce));
  if (upliftModifer != 0.0f && explosionRadius > 0.0f)
    body.AddForce({0, (1.0f - upliftModifier / explosionRadius) * explosionForce});
}

void ExplosionForce::Reflect(engine::TypeBuilder<ExplosionForce>& t) {
  t.Field("isDetonate", &ExplosionForce::isDetonate)
      .Field("force", &ExplosionForce::force)
      .Field("radius", &ExplosionForce::radius)
      .Field("upliftModifer", &ExplosionForce::upliftModifer);
  t.Op("doExplosion", &ExplosionForce::doExplosion);
}

SKYHOOK_REGISTER_COMPONENT(ExplosionForce);

}  // namespace game
