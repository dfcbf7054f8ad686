/*
 * Fires a pooled ball when the core enters the trigger, and works out each frame what the warning
 * art shows. A shot runs from OnTriggerEnter through Fire to SpawnBall, and checkFire holds off
 * the next one until the SetFire routine clears it. OnUpdate turns the core's distance from the
 * range into heat_, and the time since the last shot into the barrel's offset. The two paths meet
 * in sinceShot_, which Fire resets and OnUpdate advances.
 */
#include "game/hazards/CannonManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/audio/SoundManager.h"
#include "game/gameplay/PlayerController.h"

namespace game {

using engine::Vec2;

void CannonManager::OnTriggerEnter(engine::Collider2D& other) {
  engine::Object* o = other.GetObject();
  if (!o || !o->CompareTag("Player") || checkFire) return;
  // Set before firing, so the core's other collider entering during the cool-down causes no second
  // shot. Such an entry is dropped, not queued.
  checkFire = true;
  Fire();
  StartRoutine(SetFire());
}

engine::Routine CannonManager::SetFire() {
  co_await engine::Wait(kCoolDown);
  checkFire = false;
}

void CannonManager::OnStart() {
  // Warm the pool up with the balls a cannon has in the air at once (one per cool-down over a
  // ball's lifetime), so shots take parked copies instead of building new ones.
  if (engine::ObjectPool* pool = engine::ObjectPool::Get())
    if (!cannonBallTemplate.empty()) pool->CreatePool(cannonBallTemplate, kWarmBalls);
}

// The negated test gives NaN full heat, as it does zero and negative distances. At 1.5 units the
// heat is 1 - 1.5 / 3 = 0.5; the infinite distance of a cannon without a range clamps to 0.
float CannonManager::HeatAt(float distance) {
  if (!(distance > 0)) return 1.0f;
  return std::clamp(1.0f - distance / kWarnDistance, 0.0f, 1.0f);
}

float CannonManager::HeatFor(std::span<const Vec2> corePoints) const {
  float nearest = std::numeric_limits<float>::infinity();
  for (Vec2 p : corePoints) nearest = std::min(nearest, DistanceToRange(p));
  return corePoints.empty() ? 0.0f : HeatAt(nearest);
}

// Linear out, quadratic back: 0.025 s after a shot gives 0.5, 0.05 s gives 1, and 0.275 s, halfway
// home, gives 0.5 × 0.5 = 0.25.
float CannonManager::Recoil() const {
  if (sinceShot_ >= kCoolDown) return 0.0f;
  if (sinceShot_ < kKickSeconds) return sinceShot_ / kKickSeconds;
  const float back = 1.0f - (sinceShot_ - kKickSeconds) / (kCoolDown - kKickSeconds);
  return back * back;
}

void CannonManager::OnUpdate() {
  sinceShot_ = std::min(kCoolDown, sinceShot_ + engine::Time::deltaTime());
  // The core is the character's two "Player" colliders; no allocation in the frame step.
  std::array<Vec2, 4> core;
  size_t n = 0;
  if (PlayerController* p = PlayerController::instance.Get())
    for (const auto& c : p->colliders)
      if (n < core.size() && c && c->GetObject()->CompareTag("Player")) core[n++] = c->transform().Position();
  heat_ = HeatFor(std::span<const Vec2>(core.data(), n));
  if (engine::Object* art = recoilArt.Get()) {
    // The rest position is read once, before the first offset is written, and each frame starts
    // from it, so the recoil does not accumulate.
    if (!artRestKnown_) {
      artRest_ = art->transform.LocalPosition();
      artRestKnown_ = true;
    }
    art->transform.SetLocalPosition({artRest_.x - kRecoil * Recoil(), artRest_.y});
  }
}

// The corners go round the box, so neighbours share an edge; DistanceToRange and the sight's
// dashed edge rely on that order.
bool CannonManager::RangeCorners(Vec2 (&out)[4]) const {
  auto* box = GetComponent<engine::BoxCollider2D>();
  if (!box) return false;
  const Vec2 h = box->size * 0.5f, o = box->offset;
  const Vec2 local[4] = {
      {o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
  for (int i = 0; i < 4; ++i) out[i] = transform().TransformPoint(local[i]);
  return true;
}

float CannonManager::DistanceToRange(Vec2 world) const {
  Vec2 c[4];
  if (!RangeCorners(c)) return std::numeric_limits<float>::infinity();
  // Inside when the point is on the same side of all four edges (either winding: a mirrored cannon
  // turns the box over).
  bool pos = false, neg = false;
  float nearest = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 4; ++i) {
    const Vec2 a = c[i], b = c[(i + 1) % 4], ab = b - a, ap = world - a;
    const float cross = ab.x * ap.y - ab.y * ap.x;
    (cross >= 0 ? pos : neg) = true;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    // Clamping keeps the nearest point between the edge's ends; a zero-length edge uses its first
    // corner instead of dividing by zero.
    const float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
    nearest = std::min(nearest, Vec2::Distance(world, a + ab * t));
  }
  return pos && neg ? nearest : 0.0f;
}

Vec2 CannonManager::FirePosition() const {
  return firePoint ? firePoint->transform.Position() : transform().Position();
}

// Picks the aim by the same rule as Fire, checkPoint first and the stored direction otherwise, so
// the drawn flight matches the shot; change both together.
Vec2 CannonManager::AimVelocity() const {
  const Vec2 aim = checkPoint ? checkPoint->transform.LocalPosition() : direction;
  return aim * kShotSpeed;
}

engine::Object* CannonManager::SpawnBall(Vec2 at) {
  engine::Object* ball = engine::ObjectPool::SpawnOrInstantiate(cannonBallTemplate, object().Parent());
  if (!ball) {
    engine::LogError("CannonManager: no ball from template '" + cannonBallTemplate + "' on '" +
                     object().Path() + "'");
    return nullptr;
  }
  ball->transform.SetPosition(at);
  ball->transform.SetRotation(0.0f);
  return ball;
}

void CannonManager::Fire() {
  if (engine::Object* aim = checkPoint.Get()) direction = aim->transform.LocalPosition();
  const Vec2 at = FirePosition();
  if (engine::Object* ball = SpawnBall(at)) {
    // Scaling by mass makes the velocity change independent of it: direction (0.6, 0.8) on a mass
    // of 2 gives an impulse of (12, 16) and a change of (6, 8).
    if (auto* body = ball->GetComponent<engine::Rigidbody2D>())
      body->AddForce(direction * (kShotSpeed * body->mass), engine::ForceMode2D::Impulse);
    else
      engine::LogError("CannonManager: the ball '" + cannonBallTemplate + "' has no Rigidbody2D");
  }
  sinceShot_ = 0;
  if (engine::ParticleEffect* flash = muzzleFlash.Get()) flash->Play();
  if (SoundManager* s = SoundManager::instance.Get()) s->Explosion();
}

void CannonManager::Reflect(engine::TypeBuilder<CannonManager>& t) {
  t.Field("cannonBallTemplate", &CannonManager::cannonBallTemplate)
      .Field("firePoint", &CannonManager::firePoint)
      .Field("checkPoint", &CannonManager::checkPoint)
      .Field("checkFire", &CannonManager::checkFire)
      .Field("direction", &CannonManager::direction)
      .Field("muzzleFlash", &CannonManager::muzzleFlash)
      .Field("recoilArt", &CannonManager::recoilArt);
  // Fire itself neither checks nor sets checkFire, so a shot called by name ignores the cool-down.
  t.Op("Fire", &CannonManager::Fire);
}

SKYHOOK_REGISTER_COMPONENT(CannonManager);

}  // namespace game
