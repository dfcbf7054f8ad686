/*
 * Puts the public physics calls on top of the internal Module and its World. Queries pass a layer
 * mask to the world, get collider records back and translate them into the owning components,
 * leaving out records with no owner and colliders on their way out. Settings such as gravity and
 * ignored layers go to the same world, reached through Module::Get(), so they belong to the
 * current engine. PhysicsModule forwards the engine's frame, fixed-step and component-destroyed
 * callbacks to the Module it owns.
 */
#include "engine/physics/Physics2D.h"

#include <cmath>

#include "Module.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/core/Reflect.h"

namespace engine {
namespace {

using physics_internal::Module;

// Bit n of the result stands for layer n. The cast keeps the bits, so -1 becomes 0xffffffff and
// matches all 32 layers.
uint32_t Mask(int layerMask) {
  return static_cast<uint32_t>(layerMask);
}

// Keeps the order of the records, which the world's point and circle queries sort by collider id.
// The result can be shorter than the input because doomed colliders are dropped.
std::vector<Collider2D*> Owners(const std::vector<physics_internal::ColliderRec*>& recs) {
  std::vector<Collider2D*> out;
  out.reserve(recs.size());
  for (auto* r : recs)
    if (Collider2D* c = Module::OwnerOf(r); c && !physics_internal::Doomed(c)) out.push_back(c);
  return out;
}

}  // namespace

PhysicsModule::PhysicsModule() : impl_(std::make_unique<Module>()) {
  RegisterPhysicsTypes();
}
PhysicsModule::~PhysicsModule() = default;

PhysicsModule& PhysicsModule::Of(Engine& engine) {
  auto* m = engine.GetModule<PhysicsModule>();
  ENGINE_ASSERT(m != nullptr,
                "the engine has no PhysicsModule: add one at start-up, "
                "engine.AddModule(std::make_unique<PhysicsModule>()), before any body, collider or query");
  return *m;
}

void PhysicsModule::OnFrameBegin(float) {
  impl_->FrameBegin();
}
void PhysicsModule::OnFixedStep(float) {
  impl_->FixedStep();
}
void PhysicsModule::OnComponentDestroyed(Component& c) {
  impl_->ComponentDestroyed(c);
}

std::vector<RaycastHit2D> Physics2D::Linecast(Vec2 a, Vec2 b, int layerMask) {
  std::vector<RaycastHit2D> out;
  if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) {
    LogError("Physics2D.Linecast: an end point is not a finite number; no hits");
    return out;
  }
  // Turns fractions into distances: from (0, 0) to (10, 0) the length is 10, so a hit at fraction
  // 0.25 reports a distance of 2.5.
  float length = Vec2::Distance(a, b);
  for (const auto& h : Module::Get().world.LineCast(a, b, Mask(layerMask))) {
    Collider2D* c = Module::OwnerOf(h.collider);
    if (!c || physics_internal::Doomed(c)) continue;
    out.push_back({c, c->GetObject(), Module::BodyOf(c), h.point, h.normal, h.fraction, h.fraction * length});
  }
  return out;
}

std::vector<RaycastHit2D> Physics2D::BoxCastAll(Vec2 origin, Vec2 size, float angleDegrees, Vec2 direction,
                                                float distance, int layerMask) {
  std::vector<RaycastHit2D> out;
  if (!std::isfinite(distance) || distance < 0.0f || !std::isfinite(direction.x) ||
      !std::isfinite(direction.y)) {
    LogError("Physics2D.BoxCastAll: the distance or direction is not a usable number; no hits");
    return out;
  }
  // A direction shorter than about 1e-6 cannot be normalized, so the translation becomes zero and
  // the box is tested where it stands. Other directions are reduced to unit length, so only the
  // distance sets how far the box goes.
  const Vec2 dir = direction.SqrLength() > 1e-12f ? direction.Normalized() : Vec2{0, 0};
  const Vec2 translation = dir * distance;
  const float radians = angleDegrees * 3.14159265358979f / 180.0f;
  // The world takes half extents and radians, while callers give the full size and degrees: a size
  // of (2, 4) goes in as (1, 2).
  for (const auto& h :
       Module::Get().world.BoxCast(origin, size * 0.5f, radians, translation, Mask(layerMask))) {
    Collider2D* c = Module::OwnerOf(h.collider);
    if (!c || physics_internal::Doomed(c)) continue;
    out.push_back(
        {c, c->GetObject(), Module::BodyOf(c), h.point, h.normal, h.fraction, h.fraction * distance});
  }
  return out;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, int layerMask) {
  return Owners(Module::Get().world.OverlapCircle(center, radius, Mask(layerMask)));
}

std::vector<ColliderOverlap2D> Physics2D::OverlapColliderAll(const Collider2D& collider, int layerMask) {
  std::vector<ColliderOverlap2D> out;
  // The cast is needed only because RecOf takes a non-const pointer. A collider without a record
  // gives null, for which the world returns no overlaps.
  auto* rec = Module::RecOf(const_cast<Collider2D*>(&collider));
  for (const auto& o : Module::Get().world.OverlapCollider(rec, Mask(layerMask)))
    if (Collider2D* c = Module::OwnerOf(o.collider); c && !physics_internal::Doomed(c))
      out.push_back({c, o.depth, o.away});
  return out;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask) {
  auto all = OverlapPointAll(point, layerMask);
  // The list is sorted by id, so where several colliders cover the point the one with the lowest
  // id wins, and repeated calls agree.
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, int layerMask) {
  return Owners(Module::Get().world.OverlapPoint(point, Mask(layerMask)));
}

Vec2 Physics2D::Gravity() {
  return Module::Get().world.Gravity();
}
void Physics2D::SetGravity(Vec2 g) {
  if (!std::isfinite(g.x) || !std::isfinite(g.y)) {
    LogError("Physics2D.SetGravity: not a finite vector; gravity unchanged");
    return;
  }
  Module::Get().world.SetGravity(g);
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  ENGINE_ASSERT(layerA >= 0 && layerA <= 31 && layerB >= 0 && layerB <= 31,
                "Physics2D::IgnoreLayerCollision: layers are numbered 0..31");
  // Layers index a 32-entry mask table and serve as shift counts, so a number outside 0..31 must
  // not get through. The call then logs and changes nothing.
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
    LogError("Physics2D.IgnoreLayerCollision: layers must be 0..31, got " + std::to_string(layerA) + " and " +
             std::to_string(layerB));
    return;
  }
  // The world stores which layers do collide, hence the negation here and in the getter.
  Module::Get().world.SetLayerCollision(layerA, layerB, !ignore);
}
bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
  return !Module::Get().world.LayersCollide(layerA, layerB);
}

void Physics2D::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
  ENGINE_ASSERT(a != nullptr && b != nullptr, "Physics2D::IgnoreCollision: both colliders are required");
  auto* ra = Module::RecOf(a);
  auto* rb = Module::RecOf(b);
  if (!ra || !rb) {
    // A collider that was never enabled has no identity in the world yet.
    LogError("Physics2D.IgnoreCollision: both colliders must be enabled at least once; nothing changed");
    return;
  }
  Module::Get().world.IgnorePair(ra, rb, ignore);
}
bool Physics2D::GetIgnoreCollision(Collider2D* a, Collider2D* b) {
  auto* ra = Module::RecOf(a);
  auto* rb = Module::RecOf(b);
  // A collider without a record reads as not ignored, in line with IgnoreCollision refusing such a
  // pair.
  return ra && rb && Module::Get().world.PairIgnored(ra->id, rb->id);
}

void Physics2D::SetPointer(Vec2 worldPosition, bool held) {
  Module::Get().SetPointer(worldPosition, held);
}
void Physics2D::ClearPointer() {
  Module::Get().ClearPointer();
}
void Physics2D::DrawDebug(DebugDraw2D& draw) {
  Module::Get().DrawDebug(draw);
}

void RegisterPhysicsTypes() {
  // The PhysicsModule constructor calls this for each module it builds, so the flag lets only the
  // first call register the names.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterEnum<RigidbodyType2D>({{"Dynamic", RigidbodyType2D::Dynamic},
                                 {"Kinematic", RigidbodyType2D::Kinematic},
                                 {"Static", RigidbodyType2D::Static}});
  RegisterEnum<CapsuleDirection2D>(
      {{"Vertical", CapsuleDirection2D::Vertical}, {"Horizontal", CapsuleDirection2D::Horizontal}});
  RegisterType<Rigidbody2D>("Rigidbody2D");
  RegisterType<Collider2D>("Collider2D");
  RegisterType<BoxCollider2D>("BoxCollider2D");
  RegisterType<CircleCollider2D>("CircleCollider2D");
  RegisterType<CapsuleCollider2D>("CapsuleCollider2D");
  RegisterType<PolygonCollider2D>("PolygonCollider2D");
  RegisterType<EdgeCollider2D>("EdgeCollider2D");
  RegisterType<Joint2D>("Joint2D");
  RegisterType<FixedJoint2D>("FixedJoint2D");
  RegisterType<HingeJoint2D>("HingeJoint2D");
}

}  // namespace engine
