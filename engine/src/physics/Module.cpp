/*
 * Keeps a Box2D world in step with the engine's bodies, colliders and joints, and carries contacts
 * and pointer hits back to component hooks. Each fixed step pushes changed component data into the
 * world, runs the solver, writes poses back to transforms and only then calls hooks. Components
 * hold a record pointer into the world plus a copy of the values last applied, and comparing
 * against that copy decides what is rebuilt. A collider hangs on the nearest enabled body at or
 * above its object, or on a static body of its own.
 */
#include "Module.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Guard.h"
#include "engine/physics/Geometry.h"

namespace engine::physics_internal {
namespace {

BodyKind KindOf(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Dynamic:
      return BodyKind::Dynamic;
    case RigidbodyType2D::Kinematic:
      return BodyKind::Kinematic;
    case RigidbodyType2D::Static:
      return BodyKind::Static;
  }
  // Reached only by a value outside the three enumerators, which then gives a body that does not
  // move.
  return BodyKind::Static;
}

// Counts the ancestors: a root gives 0, its grandchild 2. The body list is sorted by this number.
int Depth(const Object& o) {
  int d = 0;
  for (const Object* p = o.Parent(); p; p = p->Parent()) ++d;
  return d;
}

bool Finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

// A pose the backend can take; otherwise one error line and the caller keeps the old pose.
bool FinitePose(const Object& o, Vec2 at, float angle) {
  if (Finite(at) && std::isfinite(angle)) return true;
  LogError(o.Path() + ": transform is not a finite number; the physics body keeps its last pose");
  return false;
}

}  // namespace

// The whole parent chain is checked, because a pending destroy on an ancestor takes this component
// with it. A null pointer or a component without an object counts as doomed too, so callers can
// pass lookup results straight in.
bool Doomed(const Component* c) {
  if (!c || !c->IsAlive() || !c->GetObject()) return true;
  for (const Object* o = c->GetObject(); o; o = o->Parent()) {
    if (o->IsPendingDestroy() || !o->IsAlive()) return true;
  }
  return false;
}

// ---- PieceBuilder ----

PieceBuilder::PieceBuilder(const Transform& t, b2Vec2 bodyPosition, float bodyAngle, const Object& object)
    : object_(object) {
  scale_ = t.LossyScale();
  Vec2 objPos = t.Position();
  float objDeg = t.Rotation();
  // A scale this close to zero on either axis would flatten the shape. The flag makes each shape
  // method return at once, so the collider ends up with no pieces.
  degenerate_ = !Finite(scale_) || std::fabs(scale_.x) < 1e-6f || std::fabs(scale_.y) < 1e-6f ||
                !Finite(objPos) || !std::isfinite(objDeg);
  // The backend's angle is in radians, the transform's in degrees.
  float bodyDeg = bodyAngle * kToDeg;
  if (objPos == V(bodyPosition) && std::fabs(objDeg - bodyDeg) < 1e-4f) {
    // The collider sits on its body's object: no rounding from going through the world.
    relPos_ = {};
    // An exact zero here also lets ToBody skip the rotation.
    relDeg_ = 0.0f;
  } else {
    // The world offset is turned back by the body's angle to express it in the body's frame. With
    // the body at (1,0) turned 90 degrees and the object at (1,2), the offset (0,2) becomes (2,0).
    relPos_ = Vec2::Rotate(objPos - V(bodyPosition), -bodyDeg);
    relDeg_ = objDeg - bodyDeg;
  }
}

Vec2 PieceBuilder::ToBody(Vec2 local) const {
  // Scale comes before rotation because it acts along the object's own axes; the other order would
  // skew a turned collider.
  Vec2 s = Vec2::Scale(local, scale_);
  return relDeg_ == 0.0f ? relPos_ + s : relPos_ + Vec2::Rotate(s, relDeg_);
}

void PieceBuilder::Polygon(std::span<const Vec2> local) {
  if (degenerate_) return;
  Piece p;
  p.kind = Piece::Kind::Polygon;
  for (Vec2 q : local) p.points.push_back(ToBody(q));
  // A negative scale on one axis mirrors the outline and flips its winding, and IsUsablePiece
  // accepts only counter-clockwise points. Scale (-1,1) turns (0,0),(1,0),(0,1) into
  // (0,0),(-1,0),(0,1) with a doubled area of -1, so the order is reversed.
  if (geometry::SignedArea2(p.points) < 0.0f) std::reverse(p.points.begin(), p.points.end());
  if (geometry::IsUsablePiece(p.points)) pieces.push_back(std::move(p));
}

void PieceBuilder::Circle(Vec2 localCenter, float localRadius) {
  if (degenerate_) return;
  // A circle cannot become an ellipse, so the larger axis wins: radius 0.5 under scale (2,-3)
  // gives 1.5.
  float r = localRadius * std::max(std::fabs(scale_.x), std::fabs(scale_.y));
  // Written as a negated comparison so that NaN is refused along with zero and negative radii.
  if (!(r > 0.0f) || !std::isfinite(r)) return;
  Piece p;
  p.kind = Piece::Kind::Circle;
  p.center = ToBody(localCenter);
  p.radius = r;
  if (Finite(p.center)) pieces.push_back(std::move(p));
}

void PieceBuilder::Segment(Vec2 a, Vec2 b) {
  if (degenerate_) return;
  Piece p;
  p.kind = Piece::Kind::Segment;
  p.points = {ToBody(a), ToBody(b)};
  if (Finite(p.points[0]) && Finite(p.points[1]) &&
      Vec2::Distance(p.points[0], p.points[1]) >= geometry::kWeldDistance)
    pieces.push_back(std::move(p));
}

void PieceBuilder::Capsule(Vec2 localCenter, Vec2 localSize, bool vertical) {
  if (degenerate_) return;
  // The size is scaled before the capsule is made, which keeps its ends round. A vertical 1 by 2
  // capsule under scale (2,1) becomes 2 by 2, so its radius is 1 and both end centres coincide.
  // Mirroring does not change a capsule, hence the absolute values.
  Vec2 absScale{std::fabs(scale_.x), std::fabs(scale_.y)};
  geometry::Capsule cap = geometry::MakeCapsule(Vec2::Scale(localSize, absScale), vertical);
  if (!(cap.radius > 0.0f) || !std::isfinite(cap.radius)) return;
  Vec2 centre = ToBody(localCenter);
  if (!Finite(centre)) return;
  // The end offsets already include the scale, so they are only rotated; sending them through
  // ToBody would scale them twice.
  Vec2 c0 = centre + Vec2::Rotate(cap.c0, relDeg_);
  Vec2 c1 = centre + Vec2::Rotate(cap.c1, relDeg_);
  Piece end0;
  end0.kind = Piece::Kind::Circle;
  end0.center = c0;
  end0.radius = cap.radius;
  pieces.push_back(end0);
  // One circle covers the shape when the ends coincide, and the direction taken below needs two
  // distinct points.
  if (Vec2::Distance(c0, c1) < geometry::kWeldDistance) return;
  Piece end1 = end0;
  end1.center = c1;
  pieces.push_back(end1);
  Vec2 dir = (c1 - c0).Normalized();
  // This is the direction turned a quarter left, so the four corners below run counter-clockwise
  // as IsUsablePiece requires.
  Vec2 side = Vec2{-dir.y, dir.x} * cap.radius;
  Piece mid;
  mid.kind = Piece::Kind::Polygon;
  mid.points = {c0 - side, c1 - side, c1 + side, c0 + side};
  if (geometry::IsUsablePiece(mid.points)) pieces.push_back(std::move(mid));
}

// ---- Module ----

Module::Module() = default;
Module::~Module() {
  // Components outliving the module (engine shutdown order) must not reach into a dead world.
  for (Collider2D* c : colliders_) {
    c->rec_ = nullptr;
    c->body_ = nullptr;
  }
  for (Rigidbody2D* rb : bodies_) rb->rec_ = nullptr;
  for (Joint2D* j : joints_) j->rec_ = nullptr;
}

Module& Module::Get() {
  return PhysicsModule::Of(Engine::Get()).Impl();
}

// Unlike Get, this answers null when there is no engine or no physics module. The engine's
// existence is tested before it is asked for.
Module* Module::Find() {
  if (!Engine::Exists()) return nullptr;
  auto* m = Engine::Get().GetModule<PhysicsModule>();
  return m ? &m->Impl() : nullptr;
}

void Module::EnableBody(Rigidbody2D* rb) {
  if (rb->rec_) return;
  Transform& t = rb->transform();
  Vec2 at = t.Position();
  float angle = t.Rotation() * kToRad;
  // A new body has no earlier pose to fall back on, so a bad transform starts it at the origin
  // with angle 0.
  if (!FinitePose(rb->object(), at, angle)) {
    at = {};
    angle = 0.0f;
  }
  rb->rec_ = world.CreateBody(KindOf(rb->bodyType), at, angle, rb);
  rb->applied_ = {};
  // The body was created with this kind, so it is recorded as already applied before ApplyData
  // runs.
  rb->applied_.bodyType = rb->bodyType;
  rb->ApplyData();
  // The body has just been given this pose; recording the version stops SyncIn from pushing it
  // again until the transform changes.
  rb->syncedVersion_ = t.Version();
  rb->depth_ = Depth(rb->object());
  // Keeps the list ordered from parents to children, with a newcomer placed after others of equal
  // depth. WriteBack relies on this order.
  auto where = std::upper_bound(bodies_.begin(), bodies_.end(), rb->depth_,
                                [](int d, const Rigidbody2D* x) { return d < x->depth_; });
  bodies_.insert(where, rb);
  // Colliders at or below this object may hang on a body further up or on static bodies of their
  // own; Attach now finds this one first where it is nearest.
  RehomeSubtree(rb->object());
  // BuildJoint gives up while either body lacks a record, so joints that were waiting for this one
  // get another try.
  for (Joint2D* j : joints_) {
    if (j->applied_.wanted) BuildJoint(j);
  }
}

void Module::DisableBody(Rigidbody2D* rb) {
  if (!rb->rec_) return;
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), rb), bodies_.end());
  BodyRec* rec = rb->rec_;
  // Cleared before the loop so that Attach passes over this body in its search and settles on the
  // next one up.
  rb->rec_ = nullptr;
  bool doomed = Doomed(rb);
  // The loop walks a copy because rehoming and forgetting take colliders off this body. They must
  // all be gone before the body is destroyed.
  std::vector<ColliderRec*> attached = rec->colliders;
  for (ColliderRec* cr : attached) {
    Collider2D* c = OwnerOf(cr);
    if (doomed || Doomed(c)) {
      ForgetCollider(c);
    } else {
      c->body_ = nullptr;
      Attach(c);
    }
  }
  world.DestroyBody(rec);  // its backend joints go too; their components rebuild when they can
}

// Colliders without a record are skipped, since EnableCollider attaches them when their turn
// comes.
void Module::RehomeSubtree(Object& root) {
  for (Collider2D* c : root.GetComponentsInChildren<Collider2D>(true)) {
    if (c->rec_) Attach(c);
  }
}

void Module::Attach(Collider2D* c) {
  Rigidbody2D* want = nullptr;
  for (Object* o = c->GetObject(); o; o = o->Parent()) {
    Rigidbody2D* rb = o->GetComponent<Rigidbody2D>();
    // A body component without a record is disabled, so the search goes on to the parents.
    if (rb && rb->rec_) {
      want = rb;
      break;
    }
  }
  // A null body_ alone does not prove that the collider sits on its own static body: DisableBody
  // clears it while the record still hangs on the departing body. Checking the owner tells the two
  // cases apart.
  if (c->rec_ && c->body_ == want && (want || c->rec_->body->owner == c)) return;
  BodyRec* target = want ? want->rec_ : nullptr;
  if (!target) {
    Transform& t = c->transform();
    Vec2 at = t.Position();
    float angle = t.Rotation() * kToRad;
    if (!FinitePose(c->object(), at, angle)) {
      at = {};
      angle = 0.0f;
    }
    // Passing the collider as owner marks this body as its private one; that mark is what later
    // decides whether the body is destroyed along with it.
    target = world.CreateBody(BodyKind::Static, at, angle, c);
  }
  if (!c->rec_) {
    c->rec_ = world.CreateCollider(target, c);
  } else {
    // Taken before the move, after which the record refers to the new body.
    BodyRec* old = c->rec_->body;
    world.MoveCollider(c->rec_, target);
    if (old->owner == c) world.DestroyBody(old);
  }
  c->body_ = want;
  // Pieces are stored relative to the body, so a new body means building them again even if the
  // shape is unchanged. SyncCollider reads body_, which therefore has to be set first.
  SyncCollider(c, true);
}

void Module::EnableCollider(Collider2D* c) {
  if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
  if (!c->rec_) {
    Attach(c);
  } else {
    Attach(c);
    // Attach returns early if the collider is already in place, yet DisableCollider has emptied
    // its pieces, so they are restored here.
    SyncCollider(c, true);
  }
}

// A collider that is only switched off keeps its record and its place on the body, whereas a
// doomed one is removed at once.
void Module::DisableCollider(Collider2D* c) {
  if (Doomed(c)) {
    ForgetCollider(c);
    return;
  }
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
  if (c->rec_) world.SetPieces(c->rec_, {});  // touching pairs end: exits after the next step
}

void Module::ForgetCollider(Collider2D* c) {
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
  if (!c->rec_) return;
  ColliderRec* r = c->rec_;
  // The body is read before the record goes, because a private static body has to be destroyed
  // after its collider.
  BodyRec* b = r->body;
  world.DestroyCollider(r, true);
  if (b->owner == c) world.DestroyBody(b);
  c->rec_ = nullptr;
  c->body_ = nullptr;
}

void Module::SyncCollider(Collider2D* c, bool force) {
  ColliderRec* r = c->rec_;
  if (!r) return;
  Object& o = c->object();
  auto& a = c->applied_;
  if (o.Layer() != a.layer || force) {
    a.layer = o.Layer();
    world.SetLayer(r, a.layer);
  }
  unsigned version = o.transform.Version();
  bool shapeChanged = c->ShapeChanged() || c->offset != a.offset;
  bool moved = version != a.version;
  bool material = c->density != a.density || c->friction != a.friction || c->bounciness != a.bounciness;
  bool trigger = c->isTrigger != a.isTrigger;
  // The usual exit for a collider at rest. Attach and EnableCollider pass force to get past it.
  if (!force && !shapeChanged && !moved && !material && !trigger) return;
  if (shapeChanged || force) c->RememberShape();
  a.offset = c->offset;
  a.version = version;
  a.density = c->density;
  a.friction = c->friction;
  a.bounciness = c->bounciness;
  a.isTrigger = c->isTrigger;
  // Only the record gets the clamped density; applied_ keeps the raw one. With density -1 the
  // record holds 0 and the copy -1, so the next step sees no change.
  r->density = std::max(0.0f, c->density);
  r->friction = c->friction;
  r->bounciness = c->bounciness;
  b2Body* body = r->body->body;
  // Without a Rigidbody2D the private static body follows the transform. It has to move before
  // PieceBuilder reads its pose, or the pieces would be offset by the distance moved.
  if (!c->body_ && moved) {
    Transform& t = o.transform;
    Vec2 at = t.Position();
    float angle = t.Rotation() * kToRad;
    if (FinitePose(o, at, angle)) body->SetTransform(B2(at), angle);
  }
  PieceBuilder pb(o.transform, body->GetPosition(), body->GetAngle(), o);
  // A collider that is off (or on its way off) keeps its place on the body but touches nothing.
  if (!pb.Degenerate() && c->IsActiveAndEnabled()) c->Build(pb);
  // Comparing pieces avoids a rebuild when a collider moved together with its body and so kept its
  // place on it. New material values need SetPieces even for equal pieces, while a trigger change
  // alone takes the lighter call below.
  if (force || material || pb.pieces != r->pieces) {
    r->isTrigger = c->isTrigger;
    world.SetPieces(r, pb.pieces);
  } else if (trigger) {
    world.SetTrigger(r, c->isTrigger);
  }
}

void Module::EnableJoint(Joint2D* j) {
  if (std::find(joints_.begin(), joints_.end(), j) == joints_.end()) joints_.push_back(j);
  // Remembered even if building fails now, so that EnableBody and SyncIn try again later.
  j->applied_.wanted = true;
  BuildJoint(j);
}

// Removes the backend joint but keeps the record for a later enable; ForgetJoint drops the record
// as well.
void Module::DisableJoint(Joint2D* j) {
  j->applied_.wanted = false;
  if (j->rec_) world.SetJoint(j->rec_, nullptr);
  joints_.erase(std::remove(joints_.begin(), joints_.end(), j), joints_.end());
}

void Module::ForgetJoint(Joint2D* j) {
  DisableJoint(j);
  if (j->rec_) world.DestroyJoint(j->rec_);
  j->rec_ = nullptr;
}

void Module::BuildJoint(Joint2D* j) {
  auto& a = j->applied_;
  // The old joint goes first, so each early return below leaves none behind.
  if (j->rec_) world.SetJoint(j->rec_, nullptr);
  Rigidbody2D* own = j->GetComponent<Rigidbody2D>();
  if (!own) {
    // SyncIn comes back here on each step while there is no backend joint, so the flag limits the
    // error to one line until the setup becomes valid.
    if (!a.complained)
      LogError(j->object().Path() + ": joint has no Rigidbody2D on its object; it does nothing");
    a.complained = true;
    return;
  }
  Rigidbody2D* other = j->connectedBody.Get();
  if (other == own) {
    if (!a.complained) LogError(j->object().Path() + ": joint is connected to its own body; it does nothing");
    a.complained = true;
    return;
  }
  a.complained = false;
  if (!own->rec_ || (other && !other->rec_)) return;  // built when both bodies exist
  b2Body* ba = own->rec_->body;
  // With no connected body the joint holds to the world's ground body.
  b2Body* bb = other ? other->rec_->body : world.Ground();
  if (!Finite(j->anchor)) j->anchor = {};
  if (!Finite(j->connectedAnchor)) j->connectedAnchor = {};
  b2Vec2 anchorWorld = ba->GetWorldPoint(B2(j->anchor));
  // Picks the point on the other body that coincides with the anchor now, so the joint starts
  // without a pull. With unturned bodies at (2,0) and (1,0), anchor (0,1) lies at (2,1) in the
  // world and gives (1,1).
  if (j->autoConfigureConnectedAnchor) j->connectedAnchor = V(bb->GetLocalPoint(anchorWorld));
  if (!j->rec_) j->rec_ = world.CreateJoint(j);
  // Copied after the corrections above, so that SyncIn does not mistake them for edits and rebuild
  // the joint.
  a.connected = other;
  a.anchor = j->anchor;
  a.connectedAnchor = j->connectedAnchor;
  a.enableCollision = j->enableCollision;
  if (j->IsHinge()) {
    auto* h = static_cast<HingeJoint2D*>(j);
    b2RevoluteJointDef d;
    d.bodyA = bb;
    d.bodyB = ba;
    d.localAnchorA = B2(j->connectedAnchor);
    d.localAnchorB = B2(j->anchor);
    // The present angle between the bodies becomes zero for the limits. With this body at 90
    // degrees and the other at 30, the reference is 60 degrees and the limits count from there.
    d.referenceAngle = ba->GetAngle() - bb->GetAngle();
    d.collideConnected = j->enableCollision;
    d.enableLimit = h->useLimits;
    float lower = std::isfinite(h->lowerAngle) ? h->lowerAngle : 0.0f;
    float upper = std::isfinite(h->upperAngle) ? h->upperAngle : 0.0f;
    // Limits given in the wrong order are swapped: 30 and -10 become -10 to 30.
    float lo = std::min(lower, upper), hi = std::max(lower, upper);
    d.lowerAngle = lo * kToRad;
    d.upperAngle = hi * kToRad;
    a.useLimits = h->useLimits;
    a.lower = h->lowerAngle;
    a.upper = h->upperAngle;
    world.SetJoint(j->rec_, &d);
  } else {
    auto* f = static_cast<FixedJoint2D*>(j);
    const float referenceAngle = ba->GetAngle() - bb->GetAngle();
    // The component's own fields are overwritten because NaN differs from its own copy, which
    // would make SyncIn rebuild the joint on every step.
    for (float* v : {&f->maxForce, &f->maxTorque, &f->correction})
      if (!std::isfinite(*v)) *v = 0.0f;
    auto usable = [](float v) { return std::max(0.0f, v); };
    a.maxForce = f->maxForce;
    a.maxTorque = f->maxTorque;
    a.correction = f->correction;
    // The force chooses the joint type: above zero gives a soft motor joint, zero or less a rigid
    // weld.
    if (usable(f->maxForce) > 0.0f) {
      // Soft: a motor joint that keeps this body's origin at a fixed offset in the connected
      // body's frame, the offset that puts the two anchors together at the reference angle.
      b2MotorJointDef d;
      d.bodyA = bb;
      d.bodyB = ba;
      // With connected anchor (1,1), anchor (0,1) and reference angle 0, the offset is (1,0).
      d.linearOffset = B2(j->connectedAnchor) - b2Mul(b2Rot(referenceAngle), B2(j->anchor));
      d.angularOffset = referenceAngle;
      d.maxForce = usable(f->maxForce);
      d.maxTorque = usable(f->maxTorque);
      // Box2D accepts a correction factor from 0 to 1 only, so 1.5 becomes 1 and a negative value
      // 0.
      d.correctionFactor = std::min(1.0f, usable(f->correction));
      d.collideConnected = j->enableCollision;
      world.SetJoint(j->rec_, &d);
    } else {
      b2WeldJointDef d;
      d.bodyA = bb;
      d.bodyB = ba;
      d.localAnchorA = B2(j->connectedAnchor);
      d.localAnchorB = B2(j->anchor);
      d.referenceAngle = referenceAngle;
      d.collideConnected = j->enableCollision;
      d.stiffness = 0.0f;  // rigid
      d.damping = 0.0f;
      world.SetJoint(j->rec_, &d);
    }
  }
}

void Module::ComponentDestroyed(Component& c) {
  if (auto* col = dynamic_cast<Collider2D*>(&c))
    ForgetCollider(col);
  else if (auto* rb = dynamic_cast<Rigidbody2D*>(&c))
    DisableBody(rb);
  else if (auto* j = dynamic_cast<Joint2D*>(&c))
    ForgetJoint(j);
}

void Module::SyncIn() {
  // Objects destroyed earlier in this frame leave the world now, without exits. Every destroy
  // changes the engine's lookup generation: while it stands still there is nobody to look for.
  if (doomScan_ != Engine::LookupGeneration()) {
    doomScan_ = Engine::LookupGeneration();
    // Gathered first and removed afterwards, because DisableBody and ForgetCollider erase from the
    // lists being walked.
    std::vector<Rigidbody2D*> goneBodies;
    for (Rigidbody2D* rb : bodies_) {
      if (Doomed(rb)) goneBodies.push_back(rb);
    }
    for (Rigidbody2D* rb : goneBodies) DisableBody(rb);
    std::vector<Collider2D*> goneColliders;
    for (Collider2D* c : colliders_) {
      if (Doomed(c)) goneColliders.push_back(c);
    }
    for (Collider2D* c : goneColliders) ForgetCollider(c);
  }

  // Bodies are placed before colliders and joints, since collider pieces and joint anchors are
  // worked out from the body poses.
  for (Rigidbody2D* rb : bodies_) {
    rb->ApplyData();
    Transform& t = rb->transform();
    unsigned v = t.Version();
    if (v != rb->syncedVersion_) {
      // Recorded even if the pose turns out not to be finite, so the error is logged once per
      // transform change and not on every step.
      rb->syncedVersion_ = v;
      Vec2 at = t.Position();
      float angle = t.Rotation() * kToRad;
      if (FinitePose(rb->object(), at, angle)) {
        rb->rec_->body->SetTransform(B2(at), angle);
        rb->rec_->body->SetAwake(true);  // a sleeping body put somewhere new must notice it
      }
    }
  }
  for (Collider2D* c : colliders_) SyncCollider(c, false);
  for (Joint2D* j : joints_) {
    auto& a = j->applied_;
    if (!a.wanted || Doomed(j)) continue;
    bool changed = j->connectedBody.Get() != a.connected || j->anchor != a.anchor ||
                   j->connectedAnchor != a.connectedAnchor || j->enableCollision != a.enableCollision;
    if (j->IsHinge()) {
      auto* h = static_cast<HingeJoint2D*>(j);
      changed =
          changed || h->useLimits != a.useLimits || h->lowerAngle != a.lower || h->upperAngle != a.upper;
    } else {
      auto* f = static_cast<FixedJoint2D*>(j);
      changed = changed || f->maxForce != a.maxForce || f->maxTorque != a.maxTorque || f->correction != a.correction;
    }
    // The missing-joint test also picks up joints that lost their backend joint when one of their
    // bodies was destroyed.
    if (changed || !j->rec_ || !j->rec_->joint) BuildJoint(j);
  }
}

void Module::WriteBack() {
  // Parents come first in this list, so a child's world pose is set after its parent has moved.
  for (Rigidbody2D* rb : bodies_) {
    b2Body* b = rb->rec_->body;
    // A sleeping body has not been moved by the solver, so its transform is left alone unless a
    // move was requested.
    if (!b->IsAwake() && !rb->rec_->movedByRequest) continue;
    rb->transform().SetWorldPoseSilently(V(b->GetPosition()), b->GetAngle() * kToDeg);
  }
}

void Module::FixedStep() {
  SyncIn();
  // The flag covers the solver run alone. Hooks run later from Dispatch, with the flag down and
  // the transforms already holding the new poses.
  stepping_ = true;
  world.Step();
  stepping_ = false;
  WriteBack();
  Dispatch();
}

template <class F>
void Module::ForReceivers(Collider2D* self, F&& f) {
  Object* objects[2] = {self->GetObject(), nullptr};
  // The body's object is added only if it differs from the collider's, so its components are not
  // called twice.
  if (self->body_ && self->body_->GetObject() != objects[0]) objects[1] = self->body_->GetObject();
  for (Object* o : objects) {
    if (!o) continue;
    // Hooks may add components, which can move the vector's storage; an index with the size read
    // again each round survives that.
    for (size_t i = 0; i < o->Components().size(); ++i) {
      Component* comp = o->Components()[i].get();
      if (!comp->IsActiveAndEnabled()) continue;  // destroyed components read as not enabled
      // A false result ends the walk for both objects, not just the current one.
      if (!f(comp)) return;
    }
  }
}

void Module::DeliverTrigger(ContactKind kind, Collider2D* self, Collider2D* other) {
  ForReceivers(self, [&](Component* comp) {
    // Tested before each receiver, because the hook just called may have destroyed either
    // collider.
    if (Doomed(self) || Doomed(other)) return false;
    auto* handler = dynamic_cast<ContactHandler*>(comp);
    if (!handler) return true;
    switch (kind) {
      case ContactKind::TriggerEnter:
        CallGuarded(HookSite(comp, "OnTriggerEnter"), [&] { handler->OnTriggerEnter(*other); });
        break;
      case ContactKind::TriggerStay:
        CallGuarded(HookSite(comp, "OnTriggerStay"), [&] { handler->OnTriggerStay(*other); });
        break;
      case ContactKind::TriggerExit:
        CallGuarded(HookSite(comp, "OnTriggerExit"), [&] { handler->OnTriggerExit(*other); });
        break;
      default:
        break;
    }
    return true;
  });
}

void Module::DeliverCollision(ContactKind kind, Collider2D* self, Collider2D* other, const ContactEvent& e,
                              bool flip) {
  Collision2D info;
  info.collider = self;
  info.otherCollider = other;
  info.other = other->GetObject();
  info.otherRigidbody = other->body_;
  // The event is stored from the first collider's side, so the second one receives the normal
  // reversed.
  Vec2 normal = flip ? -e.normal : e.normal;
  for (Vec2 p : e.points) info.contacts.push_back({p, normal});
  // e.relativeVelocity is b's minus a's; ours is this body's minus the other's.
  info.relativeVelocity = flip ? e.relativeVelocity : -e.relativeVelocity;
  ForReceivers(self, [&](Component* comp) {
    if (Doomed(self) || Doomed(other)) return false;
    auto* handler = dynamic_cast<ContactHandler*>(comp);
    if (!handler) return true;
    if (kind == ContactKind::CollisionEnter)
      CallGuarded(HookSite(comp, "OnCollisionEnter"), [&] { handler->OnCollisionEnter(info); });
    else
      CallGuarded(HookSite(comp, "OnCollisionExit"), [&] { handler->OnCollisionExit(info); });
    return true;
  });
}

void Module::Dispatch() {
  const std::vector<ContactEvent>& events = world.Events();
  for (size_t i = 0; i < events.size(); ++i) {
    const ContactEvent& e = events[i];
    // Looked up afresh for each event, since hooks run for an earlier event may have removed a
    // collider.
    Collider2D* ca = OwnerOf(world.FindCollider(e.a));
    Collider2D* cb = OwnerOf(world.FindCollider(e.b));
    if (!ca || !cb || Doomed(ca) || Doomed(cb)) continue;
    switch (e.kind) {
      case ContactKind::TriggerEnter:
      case ContactKind::TriggerStay:
      case ContactKind::TriggerExit:
        DeliverTrigger(e.kind, ca, cb);
        DeliverTrigger(e.kind, cb, ca);
        break;
      case ContactKind::CollisionEnter:
      case ContactKind::CollisionExit:
        DeliverCollision(e.kind, ca, cb, e, false);
        DeliverCollision(e.kind, cb, ca, e, true);
        break;
    }
  }
}

void Module::FrameBegin() {
  std::vector<Collider2D*>& now = pointerNow_;
  now.clear();
  if (pointerPresent_) {
    world.OverlapPoint(pointer_, 0xffffffffu, pointerHits_);
    for (ColliderRec* r : pointerHits_) {
      Collider2D* c = OwnerOf(r);
      if (c && !Doomed(c) && c->IsActiveAndEnabled()) now.push_back(c);
    }
  }
  // True only in the frame where the button goes down. If the pointer disappears, the held state
  // is forgotten, so coming back with the button still down counts as a new press.
  bool pressed = pointerPresent_ && pointerHeld_ && !pointerWasHeld_;
  pointerWasHeld_ = pointerPresent_ && pointerHeld_;
  std::vector<Ref<Collider2D>>& before = pointerBefore_;
  // Last frame's hits move to before and this frame's are stored ahead of the hooks. Both lists
  // hold Ref, so a collider destroyed in between can read as null.
  before.swap(pointerOver_);
  pointerOver_.clear();
  for (Collider2D* c : now) pointerOver_.emplace_back(c);
  auto send = [&](Collider2D* c, void (PointerHandler::*hook)(), const char* hookName) {
    ForReceivers(c, [&](Component* comp) {
      if (Doomed(c)) return false;
      if (auto* handler = dynamic_cast<PointerHandler*>(comp))
        CallGuarded(HookSite(comp, hookName), [&] { (handler->*hook)(); });
      return true;
    });
  };
  // Exits go out before enters, so moving from one collider to another leaves the first before
  // entering the second.
  for (auto& ref : before) {
    Collider2D* c = ref.Get();
    if (c && !Doomed(c) && std::find(now.begin(), now.end(), c) == now.end()) {
      send(c, &PointerHandler::OnPointerExitCollider, "OnPointerExitCollider");
    }
  }
  // On the first frame over a collider the order is enter, over, then down if the button was just
  // pressed.
  for (Collider2D* c : now) {
    bool wasOver = std::any_of(before.begin(), before.end(), [&](auto& r) { return r.Get() == c; });
    if (!wasOver) send(c, &PointerHandler::OnPointerEnterCollider, "OnPointerEnterCollider");
    send(c, &PointerHandler::OnPointerOverCollider, "OnPointerOverCollider");
    if (pressed) send(c, &PointerHandler::OnPointerDownCollider, "OnPointerDownCollider");
  }
}

void Module::DrawDebug(DebugDraw2D& draw) {
  const Color trigger{1.0f, 0.9f, 0.2f, 1.0f}, dynamic{0.3f, 0.9f, 0.3f, 1.0f},
      kinematic{0.3f, 0.6f, 1.0f, 1.0f}, fixed{0.6f, 0.6f, 0.6f, 1.0f}, joint{1.0f, 0.2f, 0.2f, 1.0f};
  for (Collider2D* c : colliders_) {
    ColliderRec* r = c->rec_;
    if (!r) continue;
    b2Body* b = r->body->body;
    // The trigger colour takes precedence over the colour for the body's kind.
    Color color = r->isTrigger                       ? trigger
                  : b->GetType() == b2_dynamicBody   ? dynamic
                  : b->GetType() == b2_kinematicBody ? kinematic
                                                     : fixed;
    const b2Transform& xf = b->GetTransform();
    for (b2Fixture* f : r->fixtures) {
      const b2Shape* s = f->GetShape();
      std::vector<Vec2> outline;
      if (s->GetType() == b2Shape::e_circle) {
        auto* circle = static_cast<const b2CircleShape*>(s);
        b2Vec2 centre = b2Mul(xf, circle->m_p);
        // Sixteen points, 22.5 degrees apart, stand in for the circle.
        for (int i = 0; i < 16; ++i) {
          float t = 2.0f * kPi * static_cast<float>(i) / 16.0f;
          outline.push_back(
              {centre.x + circle->m_radius * std::cos(t), centre.y + circle->m_radius * std::sin(t)});
        }
      } else if (s->GetType() == b2Shape::e_polygon) {
        auto* poly = static_cast<const b2PolygonShape*>(s);
        for (int i = 0; i < poly->m_count; ++i) outline.push_back(V(b2Mul(xf, poly->m_vertices[i])));
      } else if (s->GetType() == b2Shape::e_edge) {
        auto* edge = static_cast<const b2EdgeShape*>(s);
        draw.Segment(V(b2Mul(xf, edge->m_vertex1)), V(b2Mul(xf, edge->m_vertex2)), color);
        // An edge is an open line and is already drawn, so it skips the closed outline below.
        continue;
      }
      draw.Polygon(outline, color);
    }
  }
  for (Joint2D* j : joints_) {
    if (!j->rec_ || !j->rec_->joint) continue;
    // The line shows how far apart the two anchors are. For a motor joint Box2D reports the body
    // positions as anchors, so there it links the bodies themselves.
    draw.Segment(V(j->rec_->joint->GetAnchorA()), V(j->rec_->joint->GetAnchorB()), joint);
  }
}

}  // namespace engine::physics_internal
