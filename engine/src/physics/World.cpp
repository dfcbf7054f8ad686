/*
 * Wraps a Box2D world and keeps its own records for bodies, colliders and joints, which Box2D
 * objects point back to through their user data. A collider may own several fixtures, so contact
 * callbacks are counted per pair of colliders, and changed pairs are marked dirty. Step applies
 * requested moves and frozen axes, runs the backend, corrects the results and then calls
 * BuildEvents, which turns the dirty pairs into exit, enter and stay events. The queries gather
 * candidate fixtures by bounds or ray, test them exactly and report the collider records behind
 * them.
 */
#include "World.h"

#include <box2d/b2_distance.h>

#include <algorithm>
#include <cmath>

namespace engine::physics_internal {
namespace {

ColliderRec* RecOf(b2Fixture* f) {
  return reinterpret_cast<ColliderRec*>(f->GetUserData().pointer);
}
b2BodyType B2Type(BodyKind k) {
  switch (k) {
    case BodyKind::Dynamic:
      return b2_dynamicBody;
    case BodyKind::Kinematic:
      return b2_kinematicBody;
    case BodyKind::Static:
      return b2_staticBody;
  }
  // Reached only by a value outside the enum, which is then treated as static.
  return b2_staticBody;
}

// Most a requested move may cover by velocity in one step; the rest is a teleport before the step
// (the backend clamps translation at 2 m and rotation at a quarter turn per step).
constexpr float kMoveByVelocity = 0.95f * b2_maxTranslation;
// Both limits stay 5% below the backend's clamp, so the velocity that Step computes is not cut
// short: 1.9 m of travel, or about 1.49 radians, per step.
constexpr float kTurnByVelocity = 0.95f * b2_maxRotation;

}  // namespace

World::World() {
  world_ = std::make_unique<b2World>(b2Vec2{0.0f, -9.81f});
  world_->SetContactListener(this);
  // With this filter installed, ShouldCollide decides which fixtures may touch, so CreateFixtures
  // leaves Box2D's own category and mask bits at their defaults.
  world_->SetContactFilter(this);
  world_->SetDestructionListener(this);
  world_->SetAutoClearForces(true);
  world_->SetAllowSleeping(true);
  world_->SetContinuousPhysics(true);
  b2BodyDef def;
  // A default definition gives a static body at the origin. It has no BodyRec and is not in
  // bodyList_, so the loops in Step do not visit it.
  ground_ = world_->CreateBody(&def);
  // All bits set: at the start every layer collides with every layer.
  for (uint32_t& m : layerMask_) m = 0xffffffffu;
}

World::~World() {
  // Joints and fixtures go with the backend world; no listener may call back into a half-dead us.
  world_->SetContactListener(nullptr);
  world_->SetDestructionListener(nullptr);
  world_.reset();
}

BodyRec* World::CreateBody(BodyKind kind, Vec2 position, float angle, void* owner) {
  auto rec = std::make_unique<BodyRec>();
  rec->id = nextId_++;
  rec->owner = owner;
  b2BodyDef def;
  def.type = B2Type(kind);
  def.position = B2(position);
  def.angle = angle;
  // The backend body keeps this raw address. The record is therefore held by unique_ptr, which
  // keeps it in place when bodyStore_ grows.
  def.userData.pointer = reinterpret_cast<uintptr_t>(rec.get());
  rec->body = world_->CreateBody(&def);
  BodyRec* raw = rec.get();
  bodyStore_.push_back(std::move(rec));
  bodyList_.push_back(raw);
  UpdateMass(raw);
  return raw;
}

// Colliders go first, because DestroyCollider still needs the backend body to remove their
// fixtures. Each call takes its collider off the list, which is what ends the loop. They go
// silently, so their pairs produce no exit events.
void World::DestroyBody(BodyRec* body) {
  if (!body) return;
  while (!body->colliders.empty()) DestroyCollider(body->colliders.back(), true);
  world_->DestroyBody(body->body);  // its joints say goodbye first
  bodyList_.erase(std::find(bodyList_.begin(), bodyList_.end(), body));
  auto it = std::find_if(bodyStore_.begin(), bodyStore_.end(), [&](auto& p) { return p.get() == body; });
  bodyStore_.erase(it);
}

void World::SetKind(BodyRec* body, BodyKind kind) {
  if (body->body->GetType() == B2Type(kind)) return;
  body->body->SetType(B2Type(kind));
  // Box2D recomputes the mass from the fixture densities when the type changes, so the body's own
  // mass has to be put back.
  UpdateMass(body);
}

// Gives a dynamic body the mass set in its record while its shapes decide the centre and how the
// mass is spread. Call it after any change to fixtures or type, since both make the backend
// recompute the mass from density.
void World::UpdateMass(BodyRec* body) {
  b2Body* b = body->body;
  if (b->GetType() != b2_dynamicBody) return;
  b->ResetMassData();
  b2MassData md;
  b->GetMassData(&md);
  // The floor keeps a zero or negative mass from reaching the backend.
  float mass = std::max(body->mass, 1e-4f);
  bool hasShapes = false;
  for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) hasShapes = hasShapes || f->GetDensity() > 0;
  if (hasShapes && md.mass > 0.0f) {
    // Inertia grows in proportion to mass: if the shapes weigh 4 by density and the record says 2,
    // the inertia is halved.
    md.I *= mass / md.mass;
  } else {
    md.center = b2Vec2_zero;
    // With no weighted shape there is nothing to derive inertia from. Box2D treats zero inertia as
    // no response to torque.
    md.I = 0.0f;
  }
  md.mass = mass;
  b->SetMassData(&md);
}

ColliderRec* World::CreateCollider(BodyRec* body, void* owner) {
  auto rec = std::make_unique<ColliderRec>();
  rec->id = nextId_++;
  rec->owner = owner;
  rec->body = body;
  ColliderRec* raw = rec.get();
  colliderStore_.push_back(std::move(rec));
  colliders_[raw->id] = raw;
  // byId_ is indexed directly by id. Bodies draw from the same counter, so some slots stay null: a
  // collider with id 6 needs a size of 7, even if id 5 went to a body.
  if (byId_.size() <= raw->id) byId_.resize(raw->id + 1, nullptr);
  byId_[raw->id] = raw;
  body->colliders.push_back(raw);
  return raw;
}

// Builds one fixture for each usable piece. A circle without a positive radius, a polygon with
// fewer than 3 or too many points and a segment without exactly 2 points are skipped without a
// message. The pieces stay in the record, so SetTrigger can rebuild the fixtures without asking
// for the shape again.
void World::CreateFixtures(ColliderRec* c) {
  for (const Piece& p : c->pieces) {
    b2FixtureDef def;
    def.density = c->density;
    def.friction = c->friction;
    def.restitution = c->bounciness;
    def.isSensor = c->isTrigger;
    // All fixtures of a collider carry the same record, which lets the contact callbacks fold them
    // into one pair.
    def.userData.pointer = reinterpret_cast<uintptr_t>(c);
    b2CircleShape circle;
    b2PolygonShape poly;
    b2EdgeShape edge;
    switch (p.kind) {
      case Piece::Kind::Circle:
        if (!(p.radius > 0.0f)) continue;
        circle.m_p = B2(p.center);
        circle.m_radius = p.radius;
        def.shape = &circle;
        break;
      case Piece::Kind::Polygon: {
        if (p.points.size() < 3 || p.points.size() > b2_maxPolygonVertices) continue;
        b2Vec2 v[b2_maxPolygonVertices];
        for (size_t i = 0; i < p.points.size(); ++i) v[i] = B2(p.points[i]);
        poly.Set(v, static_cast<int32>(p.points.size()));
        def.shape = &poly;
        break;
      }
      case Piece::Kind::Segment:
        if (p.points.size() != 2) continue;
        edge.SetTwoSided(B2(p.points[0]), B2(p.points[1]));
        def.shape = &edge;
        break;
    }
    // CreateFixture copies the shape, so the locals above may go out of scope afterwards.
    c->fixtures.push_back(c->body->body->CreateFixture(&def));
  }
}

void World::DestroyFixtures(ColliderRec* c) {
  for (b2Fixture* f : c->fixtures) c->body->body->DestroyFixture(f);  // ends its contacts
  c->fixtures.clear();
}

// Replaces the whole shape. Removing the old fixtures ends their contacts at once, but a pair that
// touches again in the next step is back above zero before BuildEvents looks, so no exit or second
// enter is sent for it.
void World::SetPieces(ColliderRec* c, const std::vector<Piece>& pieces) {
  DestroyFixtures(c);
  c->pieces = pieces;
  CreateFixtures(c);
  UpdateMass(c->body);
}

// Leaves the collider on the new body with no shape, because pieces are expressed in the frame of
// the old body. SetPieces must follow to give it fixtures again, and it also updates the new
// body's mass.
void World::MoveCollider(ColliderRec* c, BodyRec* body) {
  DestroyFixtures(c);
  c->pieces.clear();
  auto& list = c->body->colliders;
  list.erase(std::find(list.begin(), list.end(), c));
  UpdateMass(c->body);
  c->body = body;
  body->colliders.push_back(c);
}

void World::SetTrigger(ColliderRec* c, bool trigger) {
  if (c->isTrigger == trigger) return;
  c->isTrigger = trigger;
  // New fixtures, so touching pairs end now and begin again in the other kind.
  DestroyFixtures(c);
  CreateFixtures(c);
  UpdateMass(c->body);
}

void World::SetLayer(ColliderRec* c, int layer) {
  if (c->layer == layer) return;
  c->layer = layer;
  Refilter(c);
}

void World::Refilter(ColliderRec* c) {
  // Box2D rechecks the filter for existing contacts and looks for new ones in the next step, so
  // the change does not take effect immediately.
  for (b2Fixture* f : c->fixtures) f->Refilter();
}

void World::ForgetPairsOf(uint32_t id) {
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->first.first == id || it->first.second == id) {
      // triggerPairs_ points into pairs_, so its entry has to go before the pair it refers to.
      triggerPairs_.erase(it->first);
      it = pairs_.erase(it);
    } else {
      ++it;
    }
  }
  // Ids come from a counter that only goes up, so an ignore entry for a dead collider could never
  // match again.
  for (auto it = ignored_.begin(); it != ignored_.end();) {
    if (it->first == id || it->second == id)
      it = ignored_.erase(it);
    else
      ++it;
  }
}

void World::DestroyCollider(ColliderRec* c, bool silent) {
  if (!c) return;
  // This must come before the fixtures are destroyed: EndContact then finds no pair and records
  // nothing. Without silent, the pairs stay, drop to a count of zero and are reported as exits by
  // the next BuildEvents.
  if (silent) ForgetPairsOf(c->id);
  DestroyFixtures(c);
  auto& list = c->body->colliders;
  list.erase(std::find(list.begin(), list.end(), c));
  UpdateMass(c->body);
  colliders_.erase(c->id);
  byId_[c->id] = nullptr;
  auto it = std::find_if(colliderStore_.begin(), colliderStore_.end(), [&](auto& p) { return p.get() == c; });
  colliderStore_.erase(it);
}

// Events carry ids instead of pointers. An id whose collider has since been destroyed gives null
// here, as does one that is out of range.
ColliderRec* World::FindCollider(uint32_t id) const {
  return id < byId_.size() ? byId_[id] : nullptr;
}

// The record starts without a backend joint; SetJoint supplies one and may replace it later while
// the record stays the same.
JointRec* World::CreateJoint(void* owner) {
  auto rec = std::make_unique<JointRec>();
  rec->owner = owner;
  JointRec* raw = rec.get();
  jointStore_.push_back(std::move(rec));
  return raw;
}

// Replaces the backend joint, or just removes it when def is null. Box2D does not call SayGoodbye
// for a joint destroyed explicitly, so the pointer is cleared by hand.
void World::SetJoint(JointRec* j, const b2JointDef* def) {
  if (j->joint) world_->DestroyJoint(j->joint);
  j->joint = nullptr;
  if (!def) return;
  j->joint = world_->CreateJoint(def);
  j->joint->GetUserData().pointer = reinterpret_cast<uintptr_t>(j);
}

void World::DestroyJoint(JointRec* j) {
  if (!j) return;
  SetJoint(j, nullptr);
  auto it = std::find_if(jointStore_.begin(), jointStore_.end(), [&](auto& p) { return p.get() == j; });
  jointStore_.erase(it);
}

// Called when a body takes its attached joints down with it. Clearing the pointer stops a later
// SetJoint or DestroyJoint from destroying the same backend joint again; the record itself lives
// on.
void World::SayGoodbye(b2Joint* joint) {
  if (auto* rec = reinterpret_cast<JointRec*>(joint->GetUserData().pointer)) rec->joint = nullptr;
}

void World::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  // Both directions are written, so LayersCollide needs to read only one. For layers 3 and 5, bit
  // 5 changes in entry 3 and bit 3 in entry 5.
  if (collide) {
    layerMask_[a] |= 1u << b;
    layerMask_[b] |= 1u << a;
  } else {
    layerMask_[a] &= ~(1u << b);
    layerMask_[b] &= ~(1u << a);
  }
  // Contacts that already exist were let through under the old rule, so colliders on either layer
  // are filtered again.
  for (auto& [id, c] : colliders_) {
    if (c->layer == a || c->layer == b) Refilter(c);
  }
}

bool World::LayersCollide(int a, int b) const {
  // The masking keeps the index and the shift within 0..31; a layer of 33 would read as layer 1.
  return (layerMask_[a & 31] >> (b & 31)) & 1u;
}

void World::IgnorePair(ColliderRec* a, ColliderRec* b, bool ignore) {
  if (!a || !b || a == b) return;
  PairKey k = Key(a->id, b->id);
  if (ignore)
    ignored_.insert(k);
  else
    ignored_.erase(k);
  Refilter(a);
  Refilter(b);
}

bool World::PairIgnored(uint32_t a, uint32_t b) const {
  // The empty check spares the key and the lookup when no pair is ignored, since this runs for
  // each filter query with two records.
  return !ignored_.empty() && ignored_.count(Key(a, b));
}

bool World::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  ColliderRec* a = RecOf(fa);
  ColliderRec* b = RecOf(fb);
  if (!a || !b) return true;
  return LayersCollide(a->layer, b->layer) && !PairIgnored(a->id, b->id);
}

// Counts touching fixture pairs per collider pair. If two pieces of one collider land on the same
// floor, the count goes to 1 and then 2, and only the first touch records the points, normal and
// velocity. Nothing is sent from here; the pair is only marked for BuildEvents.
void World::BeginContact(b2Contact* contact) {
  ColliderRec* a = RecOf(contact->GetFixtureA());
  ColliderRec* b = RecOf(contact->GetFixtureB());
  if (!a || !b || a == b) return;
  PairKey k = Key(a->id, b->id);
  Pair& p = pairs_[k];
  if (p.count++ == 0) {
    p.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    p.points.clear();
    p.normal = {};
    p.relativeVelocity = {};
    // Sensor contacts have no manifold, so a trigger pair keeps empty points and zero vectors.
    if (!p.trigger) {
      b2WorldManifold wm;
      contact->GetWorldManifold(&wm);
      int n = contact->GetManifold()->pointCount;
      for (int i = 0; i < n; ++i) p.points.push_back(V(wm.points[i]));
      // The stored normal runs from the collider in k.first to the one in k.second, whichever
      // order the backend used.
      bool flip = a->id != k.first;  // the backend's normal points from its A to its B
      p.normal = flip ? -V(wm.normal) : V(wm.normal);
      // With no contact point to measure at, the velocities are taken at the centre of mass of A's
      // body.
      b2Vec2 at = n > 0 ? wm.points[0] : contact->GetFixtureA()->GetBody()->GetWorldCenter();
      b2Vec2 va = contact->GetFixtureA()->GetBody()->GetLinearVelocityFromWorldPoint(at);
      b2Vec2 vb = contact->GetFixtureB()->GetBody()->GetLinearVelocityFromWorldPoint(at);
      // This is the velocity of k.second minus that of k.first: if the first is at rest and the
      // second falls at 3 m/s, the result is (0, -3).
      p.relativeVelocity = flip ? V(va - vb) : V(vb - va);
    }
  }
  if (!p.dirty) {
    p.dirty = true;
    dirtyPairs_.push_back(k);
  }
}

void World::EndContact(b2Contact* contact) {
  ColliderRec* a = RecOf(contact->GetFixtureA());
  ColliderRec* b = RecOf(contact->GetFixtureB());
  if (!a || !b || a == b) return;
  PairKey k = Key(a->id, b->id);
  auto it = pairs_.find(k);
  if (it == pairs_.end()) return;  // forgotten: one side was destroyed
  Pair& p = it->second;
  // A pair at zero is kept, because BuildEvents still needs its data for the exit event and erases
  // it afterwards.
  if (p.count > 0) --p.count;
  if (!p.dirty) {
    p.dirty = true;
    dirtyPairs_.push_back(k);
  }
}

// A requested move is done by velocity, so the body pushes what it meets on the way, and its
// earlier velocity is put back afterwards. Requests are used up by the step, and those on a
// disabled body are dropped.
void World::Step() {
  const float inv = 1.0f / kStep;
  std::vector<Saved>& moved = moved_;
  std::vector<Frozen>& frozen = frozen_;
  moved.clear();
  frozen.clear();
  for (BodyRec* r : bodyList_) {
    b2Body* b = r->body;
    r->movedByRequest = false;
    if (!b->IsEnabled()) {
      r->movePosition.reset();
      r->moveAngle.reset();
      continue;
    }
    if (r->movePosition || r->moveAngle) {
      Saved s{r, b->GetLinearVelocity(), b->GetAngularVelocity(), r->movePosition.value_or(b->GetPosition()),
              r->moveAngle.value_or(b->GetAngle())};
      b2Vec2 pos = b->GetPosition();
      float angle = b->GetAngle();
      b2Vec2 d = s.target - pos;
      float turn = s.angle - angle;
      // Cover what the backend cannot move in one step by a teleport first.
      float len = d.Length();
      b2Vec2 jump = b2Vec2_zero;
      // For a move of 5 m the body first jumps 5 - 1.9 = 3.1 m along the path and then covers the
      // last 1.9 m by velocity. Moves of up to 1.9 m need no jump.
      if (len > kMoveByVelocity) jump = (1.0f - kMoveByVelocity / len) * d;
      float spin = 0.0f;
      // copysign keeps the direction: a turn of -2 radians leaves about -0.51 to the teleport and
      // -1.49 to the velocity.
      if (std::fabs(turn) > kTurnByVelocity) spin = turn - std::copysign(kTurnByVelocity, turn);
      if (jump.LengthSquared() > 0.0f || spin != 0.0f) b->SetTransform(pos + jump, angle + spin);
      if (b->GetType() != b2_staticBody) {
        b->SetLinearVelocity(r->movePosition ? inv * (d - jump) : s.v);
        b->SetAngularVelocity(r->moveAngle ? inv * (turn - spin) : s.w);
        // A sleeping body would not be moved by the step.
        b->SetAwake(true);
      }
      moved.push_back(s);
      r->movedByRequest = true;
      r->movePosition.reset();
      r->moveAngle.reset();
    }
    // Clearing the velocity alone is not enough, since contacts and gravity can still push the
    // body during the step. The position is saved so that the frozen axis can be restored
    // afterwards.
    if ((r->freezeX || r->freezeY) && b->GetType() == b2_dynamicBody) {
      frozen.push_back({r, b->GetPosition()});
      b2Vec2 v = b->GetLinearVelocity();
      if (r->freezeX) v.x = 0.0f;
      if (r->freezeY) v.y = 0.0f;
      b->SetLinearVelocity(v);
    }
  }

  // Box2D locks the world during this call, so the contact callbacks only take notes and the
  // events are built once it has returned.
  world_->Step(kStep, kVelocityIterations, kPositionIterations);

  for (const Saved& s : moved) {
    b2Body* b = s.body->body;
    // Contacts and rounding may leave the body short of its target. The exact comparison skips the
    // transform update when it has already arrived.
    if (b->GetPosition() != s.target || b->GetAngle() != s.angle) b->SetTransform(s.target, s.angle);
    if (b->GetType() != b2_staticBody) {
      b->SetLinearVelocity(s.v);
      b->SetAngularVelocity(s.w);
    }
  }
  for (const Frozen& f : frozen) {
    b2Body* b = f.body->body;
    b2Vec2 p = b->GetPosition();
    b2Vec2 v = b->GetLinearVelocity();
    if (f.body->freezeX) {
      p.x = f.p.x;
      v.x = 0.0f;
    }
    if (f.body->freezeY) {
      p.y = f.p.y;
      v.y = 0.0f;
    }
    if (p != b->GetPosition()) b->SetTransform(p, b->GetAngle());
    b->SetLinearVelocity(v);
  }
  BuildEvents();
}

// Compares what was last reported for each dirty pair with its present state. A pair that began
// and ended touching since the last call was never reported, so it yields no event.
void World::BuildEvents() {
  events_.clear();
  // Sorting by key makes the event order independent of the order of the backend's callbacks.
  std::sort(dirtyPairs_.begin(), dirtyPairs_.end());
  std::vector<ContactEvent> enters;
  for (const PairKey& k : dirtyPairs_) {
    auto it = pairs_.find(k);
    // The pair was forgotten after it was marked, because one of its colliders was destroyed
    // silently.
    if (it == pairs_.end()) continue;
    Pair& p = it->second;
    p.dirty = false;
    auto make = [&](ContactKind kind) {
      ContactEvent e;
      e.kind = kind;
      e.a = k.first;
      e.b = k.second;
      if (kind == ContactKind::CollisionEnter || kind == ContactKind::CollisionExit) {
        e.points = p.points;
        e.normal = p.normal;
        e.relativeVelocity = p.relativeVelocity;
      }
      return e;
    };
    if (p.count > 0) {
      // A collider changed between solid and trigger while touching: the old kind gets its exit
      // here, and the pair then counts as new and enters as the other kind.
      if (p.reported && p.reportedTrigger != p.trigger) {
        events_.push_back(make(p.reportedTrigger ? ContactKind::TriggerExit : ContactKind::CollisionExit));
        p.reported = false;
        if (p.reportedTrigger) triggerPairs_.erase(k);
      }
      if (!p.reported) {
        enters.push_back(make(p.trigger ? ContactKind::TriggerEnter : ContactKind::CollisionEnter));
        p.reported = true;
        p.reportedTrigger = p.trigger;
        p.enteredNow = p.trigger;  // no stay in the step of the enter
        if (p.trigger) triggerPairs_[k] = &p;
      }
    } else {
      if (p.reported)
        events_.push_back(make(p.reportedTrigger ? ContactKind::TriggerExit : ContactKind::CollisionExit));
      if (p.reported && p.reportedTrigger) triggerPairs_.erase(k);
      // Has to come last, since p and the pointer in triggerPairs_ both refer to this entry.
      pairs_.erase(it);
    }
  }
  dirtyPairs_.clear();
  // Enters are held back until now so that all exits of the step come before them; the stays
  // follow below.
  events_.insert(events_.end(), enters.begin(), enters.end());
  for (auto& [k, p] : triggerPairs_) {
    if (p->enteredNow) {
      p->enteredNow = false;
      continue;
    }
    if (p->count > 0) {
      ContactEvent e;
      e.kind = ContactKind::TriggerStay;
      e.a = k.first;
      e.b = k.second;
      events_.push_back(std::move(e));
    }
  }
}

namespace {

// A fixture without a record never matches a mask, so queries leave it out.
bool InMask(const ColliderRec* c, uint32_t mask) {
  return c && ((mask >> (c->layer & 31)) & 1u);
}

class RayCollector final : public b2RayCastCallback {
 public:
  RayCollector(uint32_t mask, b2Vec2 a, b2Vec2 b) : mask_(mask), a_(a), b_(b) {}
  // Returning -1 makes Box2D ignore the fixture and go on. A collider with several fixtures keeps
  // only its nearest hit.
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    ColliderRec* c = RecOf(f);
    if (!InMask(c, mask_)) return -1.0f;
    auto it = std::find_if(hits.begin(), hits.end(), [&](const RayHit& h) { return h.collider == c; });
    if (it == hits.end())
      hits.push_back({c, V(point), V(normal), fraction});
    else if (fraction < it->fraction)
      *it = {c, V(point), V(normal), fraction};
    return 1.0f;  // keep going: every hit along the whole segment
  }
  std::vector<RayHit> hits;

 private:
  uint32_t mask_;
  b2Vec2 a_, b_;
};

class AabbCollector final : public b2QueryCallback {
 public:
  // The reference is bound to this object's own list, so a copy would still point at the
  // original's list.
  AabbCollector() : fixtures(own_) {}
  // Collects into `into` (cleared first), so a caller can keep one list from query to query.
  explicit AabbCollector(std::vector<b2Fixture*>& into) : fixtures(into) { into.clear(); }
  bool ReportFixture(b2Fixture* f) override {
    fixtures.push_back(f);
    return true;
  }

 private:
  std::vector<b2Fixture*> own_;

 public:
  std::vector<b2Fixture*>& fixtures;
};

// A collider is found once per matching fixture. Sorting by id puts the duplicates side by side
// for unique and gives a stable order.
void SortUnique(std::vector<ColliderRec*>& v) {
  std::sort(v.begin(), v.end(), [](auto* x, auto* y) { return x->id < y->id; });
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

}  // namespace

std::vector<ColliderRec*> World::OverlapPoint(Vec2 p, uint32_t mask) {
  std::vector<ColliderRec*> out;
  OverlapPoint(p, mask, out);
  return out;
}

void World::OverlapPoint(Vec2 p, uint32_t mask, std::vector<ColliderRec*>& out) {
  out.clear();
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  // Uses the list kept in the world, so repeated point queries can reuse its memory.
  AabbCollector q(pointFixtures_);
  b2AABB box;
  box.lowerBound = {p.x - 1e-4f, p.y - 1e-4f};
  box.upperBound = {p.x + 1e-4f, p.y + 1e-4f};
  world_->QueryAABB(&q, box);
  for (b2Fixture* f : q.fixtures) {
    ColliderRec* c = RecOf(f);
    // The small box only finds candidates by their bounds; TestPoint decides. Box2D's segments
    // have no inside, so they are never found by a point.
    if (InMask(c, mask) && f->TestPoint(B2(p))) out.push_back(c);
  }
  SortUnique(out);
}

std::vector<ColliderRec*> World::OverlapCircle(Vec2 center, float radius, uint32_t mask) {
  if (std::isnan(radius)) return {};
  // A zero or negative radius is answered as a point query, while NaN and infinity give no result.
  if (!(radius > 0.0f)) return OverlapPoint(center, mask);
  std::vector<ColliderRec*> out;
  if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(radius)) return out;
  b2CircleShape circle;
  circle.m_radius = radius;
  b2Transform at;
  at.Set(B2(center), 0.0f);
  AabbCollector q;
  b2AABB box;
  box.lowerBound = {center.x - radius, center.y - radius};
  box.upperBound = {center.x + radius, center.y + radius};
  world_->QueryAABB(&q, box);
  for (b2Fixture* f : q.fixtures) {
    ColliderRec* c = RecOf(f);
    if (!InMask(c, mask)) continue;
    const b2Shape* shape = f->GetShape();
    for (int32 i = 0; i < shape->GetChildCount(); ++i) {
      if (b2TestOverlap(&circle, 0, shape, i, at, f->GetBody()->GetTransform())) {
        out.push_back(c);
        break;
      }
    }
  }
  SortUnique(out);
  return out;
}

namespace {

// How far two overlapping backend shapes reach into each other along their contact normal (a
// negative depth when they do not overlap), and that normal, pointing from `a` into `b`. Segments
// have no inside, so two of them never overlap.
struct PieceContact {
  float depth = -1.0f;
  b2Vec2 normal{0.0f, 0.0f};
};
PieceContact PieceDepth(const b2Shape* a, const b2Transform& xa, const b2Shape* b, const b2Transform& xb) {
  using T = b2Shape::Type;
  // Box2D's pair functions take the polygon or segment first and the circle last.
  auto rank = [](T t) { return t == T::e_polygon ? 0 : t == T::e_edge ? 1 : 2; };
  // Swapping the arguments turns the result around, so the normal is negated to point from the
  // caller's a into b again.
  if (rank(a->GetType()) > rank(b->GetType())) {
    PieceContact c = PieceDepth(b, xb, a, xa);
    c.normal = -c.normal;
    return c;
  }
  const T ta = a->GetType(), tb = b->GetType();
  auto circle = [](const b2Shape* s) { return static_cast<const b2CircleShape*>(s); };
  auto edge = [](const b2Shape* s) { return static_cast<const b2EdgeShape*>(s); };
  auto polygon = [](const b2Shape* s) { return static_cast<const b2PolygonShape*>(s); };
  b2Manifold m;
  m.pointCount = 0;
  if (ta == T::e_polygon && tb == T::e_polygon)
    b2CollidePolygons(&m, polygon(a), xa, polygon(b), xb);
  else if (ta == T::e_polygon && tb == T::e_circle)
    b2CollidePolygonAndCircle(&m, polygon(a), xa, circle(b), xb);
  else if (ta == T::e_polygon && tb == T::e_edge)
    b2CollideEdgeAndPolygon(&m, edge(b), xb, polygon(a), xa);
  else if (ta == T::e_edge && tb == T::e_circle)
    b2CollideEdgeAndCircle(&m, edge(a), xa, circle(b), xb);
  else if (ta == T::e_circle && tb == T::e_circle)
    b2CollideCircles(&m, circle(a), xa, circle(b), xb);
  if (m.pointCount == 0) return {};
  b2WorldManifold wm;
  PieceContact c;
  if (ta == T::e_polygon && tb == T::e_edge) {
    // The manifold was made with the segment first, so its transform and radius must come first
    // here as well.
    wm.Initialize(&m, xb, b->m_radius, xa, a->m_radius);
    c.normal = -wm.normal;  // that manifold runs from the segment to the polygon
  } else {
    wm.Initialize(&m, xa, a->m_radius, xb, b->m_radius);
    c.normal = wm.normal;
  }
  c.depth = 0.0f;
  // Separations are negative inside an overlap, so -0.02 and -0.05 give a depth of 0.05.
  for (int32 i = 0; i < m.pointCount; ++i) c.depth = std::max(c.depth, -wm.separations[i]);
  return c;
}

}  // namespace

// Lists each other collider once, with the depth and direction of its deepest piece. The direction
// leads out of the other collider: moving this one along it by the depth undoes that overlap. A
// collider without fixtures gives an empty list.
std::vector<World::Overlap> World::OverlapCollider(const ColliderRec* c, uint32_t mask) {
  std::vector<Overlap> out;
  if (!c) return out;
  for (b2Fixture* mine : c->fixtures) {
    const b2Shape* shape = mine->GetShape();
    const b2Transform& xf = mine->GetBody()->GetTransform();
    for (int32 i = 0; i < shape->GetChildCount(); ++i) {
      b2AABB box;
      shape->ComputeAABB(&box, xf, i);
      AabbCollector q;
      world_->QueryAABB(&q, box);
      for (b2Fixture* f : q.fixtures) {
        ColliderRec* other = RecOf(f);
        if (other == c || !InMask(other, mask)) continue;
        const b2Shape* theirs = f->GetShape();
        const b2Transform& theirXf = f->GetBody()->GetTransform();
        for (int32 j = 0; j < theirs->GetChildCount(); ++j) {
          if (!b2TestOverlap(shape, i, theirs, j, xf, theirXf)) continue;
          PieceContact piece;
          if (shape->GetType() != b2Shape::e_chain && theirs->GetType() != b2Shape::e_chain)
            piece = PieceDepth(shape, xf, theirs, theirXf);
          // The overlap test can succeed where no contact points are produced, and the depth of -1
          // then becomes 0.
          const float depth = std::max(0.0f, piece.depth);
          const Vec2 away{-piece.normal.x, -piece.normal.y};
          auto it =
              std::find_if(out.begin(), out.end(), [&](const Overlap& o) { return o.collider == other; });
          if (it == out.end()) {
            out.push_back({other, depth, away});
          } else if (depth > it->depth) {
            it->depth = depth;
            it->away = away;
          }
        }
      }
    }
  }
  std::sort(out.begin(), out.end(),
            [](const Overlap& x, const Overlap& y) { return x.collider->id < y.collider->id; });
  return out;
}

std::vector<RayHit> World::LineCast(Vec2 a, Vec2 b, uint32_t mask) {
  std::vector<RayHit> hits;
  if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return hits;
  Vec2 dir = (b - a).Normalized();
  // Box2D's ray cast does not report a shape the ray starts inside, so those colliders are added
  // first, at fraction 0 with a normal facing back along the ray. The loop below does not add them
  // twice.
  for (ColliderRec* c : OverlapPoint(a, mask)) hits.push_back({c, a, -dir, 0.0f});
  // Box2D requires a ray with some length, so a segment shorter than about 1e-6 is answered by the
  // point query alone.
  if ((b - a).SqrLength() > 1e-12f) {
    RayCollector rc(mask, B2(a), B2(b));
    world_->RayCast(&rc, B2(a), B2(b));
    for (const RayHit& h : rc.hits) {
      auto it =
          std::find_if(hits.begin(), hits.end(), [&](const RayHit& x) { return x.collider == h.collider; });
      if (it == hits.end()) hits.push_back(h);
    }
  }
  std::sort(hits.begin(), hits.end(), [](const RayHit& x, const RayHit& y) {
    // Hits at the same fraction are ordered by id, so the result does not depend on the backend's
    // order.
    return x.fraction != y.fraction ? x.fraction < y.fraction : x.collider->id < y.collider->id;
  });
  return hits;
}

std::vector<RayHit> World::BoxCast(Vec2 from, Vec2 half, float angle, Vec2 translation, uint32_t mask) {
  std::vector<RayHit> hits;
  if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(half.x) || !std::isfinite(half.y) ||
      !std::isfinite(angle) || !std::isfinite(translation.x) || !std::isfinite(translation.y) ||
      !(half.x > 0.0f) || !(half.y > 0.0f))
    return hits;
  b2PolygonShape box;
  box.SetAsBox(half.x, half.y);
  b2Transform at;
  at.Set(B2(from), angle);
  // Broad phase: the box's bounds at both ends of the sweep.
  b2AABB startBox, endBox, swept;
  box.ComputeAABB(&startBox, at, 0);
  b2Transform atEnd = at;
  atEnd.p += B2(translation);
  box.ComputeAABB(&endBox, atEnd, 0);
  // The combined bounds can cover more than the sweep touches. A unit half-size box going from (0,
  // 0) to (5, 5) gets bounds from (-1, -1) to (6, 6), and the cast below sorts out the corners it
  // misses.
  swept.Combine(startBox, endBox);
  AabbCollector q;
  world_->QueryAABB(&q, swept);
  b2DistanceProxy moving;
  moving.Set(&box, 0);
  for (b2Fixture* f : q.fixtures) {
    ColliderRec* c = RecOf(f);
    if (!InMask(c, mask)) continue;
    const b2Shape* shape = f->GetShape();
    const b2Transform& xf = f->GetBody()->GetTransform();
    std::optional<RayHit> best;
    for (int32 i = 0; i < shape->GetChildCount(); ++i) {
      if (b2TestOverlap(&box, 0, shape, i, at, xf)) {
        // A box that already overlaps at the start has no entry point or side, so the hit uses the
        // starting centre, a zero normal and fraction 0. Nothing can come earlier, so the other
        // children are skipped.
        best = RayHit{c, from, {0, 0}, 0.0f};
        break;
      }
      b2ShapeCastInput in;
      in.proxyA.Set(shape, i);
      in.proxyB = moving;
      in.transformA = xf;
      in.transformB = at;
      in.translationB = B2(translation);
      b2ShapeCastOutput out;
      // lambda is the part of the translation covered at contact, so the smallest one over the
      // children is the first touch of this fixture.
      if (b2ShapeCast(&out, &in) && out.lambda <= 1.0f && (!best || out.lambda < best->fraction))
        best = RayHit{c, V(out.point), V(out.normal), out.lambda};
    }
    if (best) hits.push_back(*best);
  }
  std::sort(hits.begin(), hits.end(), [](const RayHit& x, const RayHit& y) {
    return x.fraction != y.fraction ? x.fraction < y.fraction : x.collider->id < y.collider->id;
  });
  hits.erase(std::unique(hits.begin(), hits.end(),
                         [](const RayHit& x, const RayHit& y) { return x.collider == y.collider; }),
             hits.end());
  return hits;
}

}  // namespace engine::physics_internal
