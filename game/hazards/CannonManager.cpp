/*
 * Turns a trigger contact into a launched ball taken from a pool. OnTriggerEnter sets checkFire,
 * calls Fire and starts SetFire, which clears the flag after the cool-down. Fire does not look at
 * the flag, so calling it directly bypasses the wait.
 */
#include "game/hazards/CannonManager.h"

#include "engine/base/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/audio/SoundManager.h"

namespace game {

void CannonManager::OnTriggerEnter(engine::Collider2D& other) {
  engine::Object* o = other.GetObject();
  // An entry during the cool-down is dropped, not queued for later.
  if (!o || !o->CompareTag("Player") || checkFire) return;
  checkFire = true;
  Fire();
  StartRoutine(SetFire());
}

engine::Routine CannonManager::SetFire() {
  co_await engine::Wait(kCoolDown);
  checkFire = false;
}

// A ball with the default 4 s lifetime and a shot every 0.5 s make about 8 balls in flight, so 9
// copies leave one spare.
void CannonManager::OnStart() {
  // Warm the pool up with the balls a cannon has in the air at once (one per cool-down over a
  // ball's lifetime), so shots take parked copies instead of building new ones.
  if (engine::ObjectPool* pool = engine::ObjectPool::Get())
    if (!cannonBallTemplate.empty()) pool->CreatePool(cannonBallTemplate, kWarmBalls);
}

engine::Object* CannonManager::SpawnBall(engine::Vec2 at) {
  engine::Object* ball = engine::ObjectPool::SpawnOrInstantiate(cannonBallTemplate, object().Parent());
  if (!ball) {
    engine::LogError("CannonManager: no ball from template '" + cannonBallTemplate + "' on '" +
                     object().Path() + "'");
    return nullptr;
  }
  // CannonBall has already zeroed the velocities in OnSpawn; the pose is set here, before Fire
  // adds the kick.
  ball->transform.SetPosition(at);
  ball->transform.SetRotation(0.0f);
  return ball;
}

void CannonManager::Fire() {
  // The aim is read again for each shot, so moving checkPoint redirects the cannon; without one
  // the stored direction applies. It is not normalised: an aim of length 1.5 launches at 15 units
  // per second.
  if (engine::Object* aim = checkPoint.Get()) direction = aim->transform.LocalPosition();
  const engine::Vec2 at = firePoint ? firePoint->transform.Position() : transform().Position();
  if (engine::Object* ball = SpawnBall(at)) {
    // Multiplying by mass cancels the division an impulse undergoes. Direction (1, 0.5) and mass 2
    // give an impulse of (20, 10), hence a velocity change of (10, 5).
    if (auto* body = ball->GetComponent<engine::Rigidbody2D>())
      body->AddForce(direction * (kShotSpeed * body->mass), engine::ForceMode2D::Impulse);
    else
      engine::LogError("CannonManager: the ball '" + cannonBallTemplate + "' has no Rigidbody2D");
  }
  if (engine::ParticleEffect* flash = muzzleFlash.Get()) flash->Play();
  if (SoundManager* s = SoundManager::instance.Get()) s->Explosion();
}

void CannonManager::Reflect(engine::TypeBuilder<CannonManager>& t) {
  t.Field("cannonBallTemplate", &CannonManager::cannonBallTemplate)
      .Field("firePoint", &CannonManager::firePoint)
      .Field("checkPoint", &CannonManager::checkPoint)
      .Field("checkFire", &CannonManager::checkFire)
      .Field("direction", &CannonManager::direction)
      .Field("muzzleFlash", &CannonManager::muzzleFlash);
  t.Op("Fire", &CannonManager::Fire);
}

SKYHOOK_REGISTER_COMPONENT(CannonManager);

}  // namespace game
