/*
 * Connects the physics components' data fields and calls to the Box2D bodies, fixtures and joints
 * behind them. The shared state is rec_, the component's backend record: while it is null, a
 * body's pose calls go to the transform, and velocities and forces are dropped. Field edits reach
 * a body through ApplyData, which compares them with the copies in applied_. Colliders turn their
 * sizes or points into convex pieces, circles, capsules or segments in Build. Enabling goes
 * through Module::Get, while teardown uses Module::Find and does nothing when there is no module.
 */
#include <cmath>

#include "Module.h"
#include "engine/base/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Geometry.h"

namespace engine {
namespace {

using physics_internal::B2;
using physics_internal::Module;
using physics_internal::V;
bool Finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

// ---- Rigidbody2D ----

void Rigidbody2D::ApplyData() {
  // Without a record applied_ stays as it was, so edits made meanwhile still count as differences
  // on a later call.
  if (!rec_) return;
  // Asked for every body every step: a body whose fields are as applied has nothing to do.
  if (bodyType == applied_.bodyType && mass == applied_.mass && gravityScale == applied_.gravityScale &&
      linearDrag == applied_.linearDrag && angularDrag == applied_.angularDrag &&
      freezeRotation == applied_.fr && freezePositionX == applied_.fx && freezePositionY == applied_.fy)
    return;
  // Leaving before applied_ is written keeps the edit pending for the next call.
  Module* m = Module::Find();
  if (!m) return;
  b2Body* b = rec_->body;
  bool massDirty = false;
  if (bodyType != applied_.bodyType) {
    applied_.bodyType = bodyType;
    // Any type other than Dynamic or Kinematic ends up Static.
    m->world.SetKind(rec_, bodyType == RigidbodyType2D::Dynamic     ? physics_internal::BodyKind::Dynamic
                           : bodyType == RigidbodyType2D::Kinematic ? physics_internal::BodyKind::Kinematic
                                                                    : physics_internal::BodyKind::Static);
  }
  if (mass != applied_.mass) {
    applied_.mass = mass;
    // applied_ keeps the raw field and the record gets the usable value. A mass of -2 is
    // remembered as -2 but simulated as 0.0001, so the next call sees no change and does not redo
    // the work.
    rec_->mass = std::isfinite(mass) && mass > 0.0f ? mass : 1e-4f;
    massDirty = true;
  }
  if (gravityScale != applied_.gravityScale) {
    applied_.gravityScale = gravityScale;
    // A negative scale passes through and makes the body fall upwards; only NaN and infinity are
    // replaced, by 1.
    b->SetGravityScale(std::isfinite(gravityScale) ? gravityScale : 1.0f);
  }
  if (linearDrag != applied_.linearDrag) {
    applied_.linearDrag = linearDrag;
    // Negative damping would add speed at each step, so -0.5 becomes 0. The finite test comes
    // first because std::max does not reliably filter NaN.
    b->SetLinearDamping(std::isfinite(linearDrag) ? std::max(0.0f, linearDrag) : 0.0f);
  }
  if (angularDrag != applied_.angularDrag) {
    applied_.angularDrag = angularDrag;
    b->SetAngularDamping(std::isfinite(angularDrag) ? std::max(0.0f, angularDrag) : 0.0f);
  }
  if (freezeRotation != applied_.fr) {
    applied_.fr = freezeRotation;
    b->SetFixedRotation(freezeRotation);  // resets the backend's mass
    massDirty = true;
  }
  applied_.fx = freezePositionX;
  applied_.fy = freezePositionY;
  // The backend body has no per-axis lock, so these two flags go on the record instead of through
  // a body call.
  rec_->freezeX = freezePositionX;
  rec_->freezeY = freezePositionY;
  // Must stay after SetFixedRotation, which recomputes mass from the fixtures and would overwrite
  // the value set here. One call serves both a mass edit and a rotation edit.
  if (massDirty) m->world.UpdateMass(rec_);
}

// Writing the field alone waits for the next ApplyData; the setter makes the change at once.
void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  bodyType = type;
  ApplyData();
}
void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale = scale;
  ApplyData();
}
void Rigidbody2D::SetFreezePosition(bool x, bool y) {
  freezePositionX = x;
  freezePositionY = y;
  ApplyData();
}

// While a record exists the body is the authority on the pose, not the transform.
Vec2 Rigidbody2D::Position() const {
  return rec_ ? V(rec_->body->GetPosition()) : transform().Position();
}
float Rigidbody2D::Rotation() const {
  return rec_ ? rec_->body->GetAngle() * physics_internal::kToDeg : transform().Rotation();
}

void Rigidbody2D::SetPosition(Vec2 p) {
  if (!Finite(p)) {
    LogError(object().Path() + ": Rigidbody2D position is not a finite number; ignored");
    return;
  }
  if (!rec_) {
    transform().SetPosition(p);
    return;
  }
  // Teleports the body and keeps its angle. SetTransform does not wake a sleeping body, hence the
  // explicit wake that follows.
  rec_->body->SetTransform(B2(p), rec_->body->GetAngle());
  rec_->body->SetAwake(true);
  // Writes the same pose to the transform, so both agree before the next step.
  transform().SetWorldPoseSilently(p, Rotation());
}

// Unlike SetPosition, a value that is not finite is dropped without a log line.
void Rigidbody2D::SetRotation(float degrees) {
  if (!std::isfinite(degrees)) return;
  if (!rec_) {
    transform().SetRotation(degrees);
    return;
  }
  rec_->body->SetTransform(rec_->body->GetPosition(), degrees * physics_internal::kToRad);
  rec_->body->SetAwake(true);
  transform().SetWorldPoseSilently(Position(), degrees);
}

Vec2 Rigidbody2D::Velocity() const {
  return rec_ ? V(rec_->body->GetLinearVelocity()) : Vec2{};
}
void Rigidbody2D::SetVelocity(Vec2 v) {
  if (!rec_ || !Finite(v)) return;
  // Pending field edits go first because the backend ignores a velocity set on a static body. If
  // bodyType was just changed from Static to Dynamic, the velocity would otherwise be lost.
  ApplyData();
  rec_->body->SetLinearVelocity(B2(v));
}
float Rigidbody2D::AngularVelocity() const {
  return rec_ ? rec_->body->GetAngularVelocity() * physics_internal::kToDeg : 0.0f;
}
void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!rec_ || !std::isfinite(degreesPerSecond)) return;
  ApplyData();
  // The component works in degrees, the backend in radians: 180 per second becomes about 3.14.
  rec_->body->SetAngularVelocity(degreesPerSecond * physics_internal::kToRad);
}

void Rigidbody2D::MovePosition(Vec2 p) {
  if (!Finite(p)) {
    LogError(object().Path() + ": MovePosition to a point that is not finite; ignored");
    return;
  }
  if (!rec_) {
    transform().SetPosition(p);
    return;
  }
  // Only stores the target. Position() still returns the old place right after this call, and a
  // second call replaces the first target.
  rec_->movePosition = B2(p);
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (!std::isfinite(degrees)) return;
  if (!rec_) {
    transform().SetRotation(degrees);
    return;
  }
  // Held apart from the position target, so a move and a turn can be pending together.
  rec_->moveAngle = degrees * physics_internal::kToRad;
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (!rec_ || !Finite(force)) return;
  ApplyData();
  // An impulse changes velocity at once, a force acts over the next step. On an undamped body of
  // mass 2, an impulse of 6 adds 3 to the speed, while a force of 6 over a 0.02 s step adds 0.06.
  // The final true wakes the body.
  if (mode == ForceMode2D::Impulse)
    rec_->body->ApplyLinearImpulseToCenter(B2(force), true);
  else
    rec_->body->ApplyForceToCenter(B2(force), true);
}

// Off-centre pushes also turn the body: a force of (0, 2) applied 3 units to the right of the
// centre of mass gives a torque of 6.
void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
  if (!rec_ || !Finite(force) || !Finite(worldPoint)) return;
  ApplyData();
  if (mode == ForceMode2D::Impulse)
    rec_->body->ApplyLinearImpulse(B2(force), B2(worldPoint), true);
  else
    rec_->body->ApplyForce(B2(force), B2(worldPoint), true);
}

// Has no effect on the spin while freezeRotation is applied, as the backend then treats the
// rotational inertia as infinite.
void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!rec_ || !std::isfinite(torque)) return;
  ApplyData();
  if (mode == ForceMode2D::Impulse)
    rec_->body->ApplyAngularImpulse(torque, true);
  else
    rec_->body->ApplyTorque(torque, true);
}

bool Rigidbody2D::IsAwake() const {
  return rec_ && rec_->body->IsAwake();
}
void Rigidbody2D::WakeUp() {
  if (rec_) rec_->body->SetAwake(true);
}

void Rigidbody2D::OnEnable() {
  Module::Get().EnableBody(this);
}
void Rigidbody2D::OnDisable() {
  // Called whether or not rec_ is set, so DisableBody has to accept a body without a record.
  if (Module* m = Module::Find()) m->DisableBody(this);
}
void Rigidbody2D::OnDestroy() {
  if (Module* m = Module::Find()) m->DisableBody(this);
}
Rigidbody2D::~Rigidbody2D() {
  // Catches a body destroyed while it still holds its record.
  if (rec_)
    if (Module* m = Module::Find()) m->DisableBody(this);
}

void Rigidbody2D::Reflect(TypeBuilder<Rigidbody2D>& t) {
  t.Field("bodyType", &Rigidbody2D::bodyType)
      .Field("mass", &Rigidbody2D::mass)
      .Field("gravityScale", &Rigidbody2D::gravityScale)
      .Field("linearDrag", &Rigidbody2D::linearDrag)
      .Field("angularDrag", &Rigidbody2D::angularDrag)
      .Field("freezePositionX", &Rigidbody2D::freezePositionX)
      .Field("freezePositionY", &Rigidbody2D::freezePositionY)
      .Field("freezeRotation", &Rigidbody2D::freezeRotation);
  t.Op("WakeUp", &Rigidbody2D::WakeUp);
}

// ---- Collider2D ----

Rigidbody2D* Collider2D::AttachedRigidbody() const {
  // Returns the stored pointer, unlike the joint version below, which searches the components on
  // every call.
  return body_;
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
  if (!rec_ || !Finite(worldPoint)) return false;
  // One collider can own several fixtures, such as the pieces of a concave polygon, so a hit in
  // one of them is enough.
  for (b2Fixture* f : rec_->fixtures)
    if (f->TestPoint(B2(worldPoint))) return true;
  return false;
}

void Collider2D::OnEnable() {
  Module::Get().EnableCollider(this);
}
void Collider2D::OnDisable() {
  if (Module* m = Module::Find()) m->DisableCollider(this);
}
void Collider2D::OnDestroy() {
  // Destruction uses ForgetCollider, whereas disabling uses DisableCollider; joints make the same
  // distinction.
  if (Module* m = Module::Find()) m->ForgetCollider(this);
}
Collider2D::~Collider2D() {
  if (rec_)
    if (Module* m = Module::Find()) m->ForgetCollider(this);
}

void Collider2D::Reflect(TypeBuilder<Collider2D>& t) {
  t.Field("offset", &Collider2D::offset)
      .Field("isTrigger", &Collider2D::isTrigger)
      .Field("density", &Collider2D::density)
      .Field("friction", &Collider2D::friction)
      .Field("bounciness", &Collider2D::bounciness);
}

namespace {
// A collider's size from data must be a positive number: a negative or zero one is refused with
// one error line and the collider touches nothing.
bool SizeOk(const Component& c, const char* what, float v) {
  // NaN fails the first comparison; infinity passes it and is caught by the second.
  if (v > 0.0f && std::isfinite(v)) return true;
  LogError(c.object().Path() + ": " + what + " " + std::to_string(v) +
           " must be a number greater than 0; the collider touches nothing");
  return false;
}
}  // namespace

void BoxCollider2D::Build(physics_internal::PieceBuilder& out) const {
  // The test stops at the first bad side, so a box with two bad sides logs one error.
  if (!SizeOk(*this, "BoxCollider2D size.x", size.x) || !SizeOk(*this, "BoxCollider2D size.y", size.y)) return;
  Vec2 h = size * 0.5f;
  // Counter-clockwise from the lower left. Size (2, 1) with offset (3, 0) spans x from 2 to 4 and
  // y from -0.5 to 0.5.
  const Vec2 corners[4] = {offset + Vec2{-h.x, -h.y}, offset + Vec2{h.x, -h.y}, offset + Vec2{h.x, h.y},
                           offset + Vec2{-h.x, h.y}};
  out.Polygon(corners);
}
void BoxCollider2D::Reflect(TypeBuilder<BoxCollider2D>& t) {
  t.Base<Collider2D>();
  t.Field("size", &BoxCollider2D::size);
}

void CircleCollider2D::Build(physics_internal::PieceBuilder& out) const {
  if (!SizeOk(*this, "CircleCollider2D radius", radius)) return;
  out.Circle(offset, radius);
}
void CircleCollider2D::Reflect(TypeBuilder<CircleCollider2D>& t) {
  t.Base<Collider2D>();
  t.Field("radius", &CircleCollider2D::radius);
}

void CapsuleCollider2D::Build(physics_internal::PieceBuilder& out) const {
  if (!SizeOk(*this, "CapsuleCollider2D size.x", size.x) || !SizeOk(*this, "CapsuleCollider2D size.y", size.y))
    return;
  // Takes the full size, not half extents as in the box; any direction other than Vertical counts
  // as horizontal.
  out.Capsule(offset, size, direction == CapsuleDirection2D::Vertical);
}
void CapsuleCollider2D::Reflect(TypeBuilder<CapsuleCollider2D>& t) {
  t.Base<Collider2D>();
  t.Field("size", &CapsuleCollider2D::size).Field("direction", &CapsuleCollider2D::direction);
}

// Splits the outline into convex pieces and caches them with the points they came from. Build
// reads only the cache, so edited points have no effect on it until this runs again.
void PolygonCollider2D::RememberShape() {
  builtPoints_ = points;
  geometry::ConvexPieces r = geometry::DecomposePolygon(points);
  if (r.error != geometry::PolygonError::None) {
    LogError(object().Path() + ": PolygonCollider2D outline refused (" +
             std::string(geometry::ToString(r.error)) + "); the collider touches nothing");
  }
  pieces_ = std::move(r.pieces);
}
void PolygonCollider2D::Build(physics_internal::PieceBuilder& out) const {
  std::vector<Vec2> moved;
  for (const auto& piece : pieces_) {
    moved.clear();
    // The offset is added here and not in the cached pieces, so changing it needs no new
    // decomposition.
    for (Vec2 p : piece) moved.push_back(p + offset);
    out.Polygon(moved);
  }
}
void PolygonCollider2D::Reflect(TypeBuilder<PolygonCollider2D>& t) {
  t.Base<Collider2D>();
  t.Field("points", &PolygonCollider2D::points);
}

void EdgeCollider2D::Build(physics_internal::PieceBuilder& out) const {
  std::vector<Vec2> chain = geometry::PrepareEdgeChain(points);
  // Four points give three segments, and the last point is not joined to the first. Writing i + 1
  // < size() instead of i < size() - 1 avoids unsigned wraparound on an empty chain; zero or one
  // point adds nothing.
  for (size_t i = 0; i + 1 < chain.size(); ++i) out.Segment(chain[i] + offset, chain[i + 1] + offset);
}
void EdgeCollider2D::Reflect(TypeBuilder<EdgeCollider2D>& t) {
  t.Base<Collider2D>();
  t.Field("points", &EdgeCollider2D::points);
}

// ---- joints ----

Rigidbody2D* Joint2D::AttachedRigidbody() const {
  return GetComponent<Rigidbody2D>();
}
bool Joint2D::IsBuilt() const {
  // A record can exist before its backend joint does, so both are checked.
  return rec_ && rec_->joint;
}
bool Joint2D::WorldAnchors(Vec2& own, Vec2& connected) const {
  // On false, neither output is written.
  if (!IsBuilt()) return false;
  // Body A of the backend joint is the connected body (or the ground), body B this one.
  const b2Vec2 a = rec_->joint->GetBodyA()->GetWorldPoint({connectedAnchor.x, connectedAnchor.y});
  // Uses the component's current anchor fields, not the anchors stored in the backend joint.
  const b2Vec2 b = rec_->joint->GetBodyB()->GetWorldPoint({anchor.x, anchor.y});
  own = {b.x, b.y};
  connected = {a.x, a.y};
  return true;
}

void Joint2D::OnEnable() {
  Module::Get().EnableJoint(this);
}
void Joint2D::OnDisable() {
  if (Module* m = Module::Find()) m->DisableJoint(this);
}
void Joint2D::OnDestroy() {
  if (Module* m = Module::Find()) m->ForgetJoint(this);
}
Joint2D::~Joint2D() {
  if (rec_)
    if (Module* m = Module::Find()) m->ForgetJoint(this);
}

void Joint2D::Reflect(TypeBuilder<Joint2D>& t) {
  t.Field("connectedBody", &Joint2D::connectedBody)
      .Field("anchor", &Joint2D::anchor)
      .Field("connectedAnchor", &Joint2D::connectedAnchor)
      .Field("autoConfigureConnectedAnchor", &Joint2D::autoConfigureConnectedAnchor)
      .Field("enableCollision", &Joint2D::enableCollision);
}

void FixedJoint2D::Reflect(TypeBuilder<FixedJoint2D>& t) {
  t.Base<Joint2D>();
  t.Field("maxForce", &FixedJoint2D::maxForce)
      .Field("maxTorque", &FixedJoint2D::maxTorque)
      .Field("correction", &FixedJoint2D::correction);
}

float HingeJoint2D::JointAngle() const {
  if (!rec_ || !rec_->joint) return 0.0f;
  // The cast is unchecked and relies on a hinge's record holding a revolute joint. The angle is
  // this body's rotation relative to the connected one, measured from the joint's reference angle.
  return static_cast<b2RevoluteJoint*>(rec_->joint)->GetJointAngle() * physics_internal::kToDeg;
}
void HingeJoint2D::Reflect(TypeBuilder<HingeJoint2D>& t) {
  t.Base<Joint2D>();
  t.Field("useLimits", &HingeJoint2D::useLimits)
      .Field("lowerAngle", &HingeJoint2D::lowerAngle)
      .Field("upperAngle", &HingeJoint2D::upperAngle);
}

}  // namespace engine
