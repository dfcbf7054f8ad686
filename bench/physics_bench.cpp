// The engine's physics against bare Box2D, on two kinds of world:
//  - "pile N": a ragdoll on a kinematic anchor following a zig-zag path over a bin of N loose
//    bodies (100, 400, 1600), with contact hooks on the ragdoll and a trigger zone;
//  - "level N": a real level played headless with its own solution, the ragdoll dragged along the
//    drawn path over the terrain and through the hazards (Level_34 by default, --levels all).
// The engine's world is copied into a fresh b2World (no listener of the engine's; only a filter
// doing the same layer and ignored-pair test) and the two sides are interleaved in windows of
// kWindow steps: the engine runs the window (one fixed step a frame), then Box2D alone steps the
// copy through the same window, driving every kinematic body (the anchor, the hazards) to the pose
// the engine gave it by the engine's rule (velocity for the move, a teleport beyond what one step
// can cover, the exact pose after the step), moving the static colliders the engine moved, remaking
// (untimed) the fixtures the engine remade (colliders switched off, triggers, changed shapes), and
// sleeping where the engine's bodies slept. After each window both worlds must hold the same
// fixtures and static poses (the report says so if not). Load drift on the machine hits both
// sides alike.
// The copy is made when the world is first built and then lives the whole history beside the
// engine's (a pile is copied before it falls, not once it rests: a fresh copy of a settled pile
// has none of the contacts and islands the engine's world carries, and steps faster).
// Two engine times per window: the whole frame (the game's hooks, scripts and UI too, no drawing)
// and the physics step alone (the module's FixedStep: sync in, Box2D, write back, contact events).
// Windows are told apart by the world's state at their start: "awake" while more than a quarter
// of the moving bodies are awake, "asleep" otherwise (a resting pile under a swinging ragdoll).
// Each world ends with lines "<world> <state> physics ratio: R" and "... frame ratio: R" (engine
// time / raw time over those windows); --windows prints a line per window.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../tests/support/GameRun.h"
#include "Module.h"
#include "RagdollScene.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"

namespace {

using namespace engine;
using namespace engine::physics_internal;
using namespace skyhook_test;
using Clock = std::chrono::steady_clock;

constexpr float kDt = kStep;
constexpr int kWindow = 50;
constexpr float kMoveByVelocity = 0.95f * b2_maxTranslation;  // as the engine's world
constexpr float kTurnByVelocity = 0.95f * b2_maxRotation;

// The engine's collision test (layer matrix, ignored pairs) over the copy's fixtures.
class CopyFilter : public b2ContactFilter {
 public:
  struct Tag {
    int layer;
    uint32_t id;
  };
  uint32_t masks[32] = {};
  std::set<std::pair<uint32_t, uint32_t>> ignored;
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    auto* a = reinterpret_cast<const Tag*>(fa->GetUserData().pointer);
    auto* b = reinterpret_cast<const Tag*>(fb->GetUserData().pointer);
    if (!a || !b) return true;
    if (!(masks[a->layer] & (1u << b->layer))) return false;
    return ignored.empty() ||
           !ignored.count(a->id < b->id ? std::pair{a->id, b->id} : std::pair{b->id, a->id});
  }
};

// One fixture as the engine's world holds it, to be made again on the copy.
struct FixtureState {
  b2Shape::Type type = b2Shape::e_circle;
  b2CircleShape circle;
  b2PolygonShape polygon;
  b2EdgeShape edge;
  float density = 0, friction = 0, restitution = 0, threshold = 0;
  bool sensor = false;
  b2Filter filter;
  ColliderRec* rec = nullptr;

  explicit FixtureState(b2Fixture& f)
      : type(f.GetType()),
        density(f.GetDensity()),
        friction(f.GetFriction()),
        restitution(f.GetRestitution()),
        threshold(f.GetRestitutionThreshold()),
        sensor(f.IsSensor()),
        filter(f.GetFilterData()),
        rec(reinterpret_cast<ColliderRec*>(f.GetUserData().pointer)) {
    const b2Shape* shape = f.GetShape();
    if (type == b2Shape::e_circle) circle = *static_cast<const b2CircleShape*>(shape);
    if (type == b2Shape::e_polygon) polygon = *static_cast<const b2PolygonShape*>(shape);
    if (type == b2Shape::e_edge) edge = *static_cast<const b2EdgeShape*>(shape);
  }
  const b2Shape* Shape() const {
    if (type == b2Shape::e_polygon) return &polygon;
    if (type == b2Shape::e_edge) return &edge;
    return &circle;
  }
};

// What a body's fixtures are: their shapes, materials and flags (the engine remakes the fixtures of
// a collider whose shape or place on its body changes, so pointers say little).
uint64_t FixtureKey(b2Body& b, bool withOwner = true) {
  uint64_t h = 1469598103934665603ull;
  auto bytes = [&h](const void* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
  };
  for (b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) {
    const FixtureState s(*f);
    bytes(&s.type, sizeof s.type);
    if (s.type == b2Shape::e_circle) bytes(&s.circle.m_p, sizeof s.circle.m_p), bytes(&s.circle.m_radius, 4);
    if (s.type == b2Shape::e_polygon)
      bytes(s.polygon.m_vertices, sizeof(b2Vec2) * static_cast<size_t>(s.polygon.m_count));
    if (s.type == b2Shape::e_edge) bytes(&s.edge.m_vertex1, sizeof(b2Vec2) * 2);
    const float material[4] = {s.density, s.friction, s.restitution, s.threshold};
    bytes(material, sizeof material);
    bytes(&s.sensor, 1);
    bytes(&s.filter, sizeof s.filter);
    if (withOwner) bytes(&s.rec, sizeof s.rec);
  }
  return h;
}

// A bare Box2D copy of the engine's world as it stands.
struct RawCopy {
  std::unique_ptr<b2World> world;
  CopyFilter filter;
  World* source = nullptr;
  std::deque<CopyFilter::Tag> tags;  // the copy's fixtures point into it
  std::map<ColliderRec*, CopyFilter::Tag*> tagOf;
  std::vector<std::pair<b2Body*, b2Body*>> kinematic;  // engine body, copy
  std::vector<std::pair<b2Body*, b2Body*>> moving;     // every non-static one
  std::vector<std::pair<b2Body*, b2Body*>> fixed;      // the static ones, which the engine may move
  std::vector<std::pair<b2Body*, b2Body*>> bodies;     // all of them
  std::vector<uint64_t> keys;                          // FixtureKey of each body as copied
  std::vector<b2Joint*> joints;                        // the copy's

  CopyFilter::Tag* TagOf(ColliderRec* rec) {
    if (!rec) return nullptr;
    auto it = tagOf.find(rec);
    if (it != tagOf.end()) return it->second;
    tags.push_back({rec->layer, rec->id});
    for (auto& [other, tag] : tagOf)
      if (source->PairIgnored(rec->id, other->id))
        filter.ignored.insert(rec->id < other->id ? std::pair{rec->id, other->id}
                                                  : std::pair{other->id, rec->id});
    return tagOf[rec] = &tags.back();
  }
  void AddFixture(b2Body* to, const FixtureState& s) {
    b2FixtureDef fd;
    fd.shape = s.Shape();
    fd.density = s.density;
    fd.friction = s.friction;
    fd.restitution = s.restitution;
    fd.restitutionThreshold = s.threshold;
    fd.isSensor = s.sensor;
    fd.filter = s.filter;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(TagOf(s.rec));
    to->CreateFixture(&fd);
  }
  // Box2D puts a new fixture first: made from the last, the copy lists them in the engine's order
  // (which decides the order of contacts, and so the solver's).
  void AddFixtures(b2Body* to, const std::vector<FixtureState>& list) {
    for (auto it = list.rbegin(); it != list.rend(); ++it) AddFixture(to, *it);
  }

  explicit RawCopy(World& engineWorld) : source(&engineWorld) {
    World& from = engineWorld;
    b2World& src = from.Backend();
    world = std::make_unique<b2World>(src.GetGravity());
    world->SetContactFilter(&filter);
    world->SetAllowSleeping(src.GetAllowSleeping());
    for (int a = 0; a < 32; ++a)
      for (int b = 0; b < 32; ++b)
        if (from.LayersCollide(a, b)) filter.masks[a] |= 1u << b;
    for (b2Body* b = src.GetBodyList(); b; b = b->GetNext()) AddBody(b);
    CopyJoints();
  }

  void AddBody(b2Body* b) {
    b2BodyDef d;
    d.type = b->GetType();
    d.position = b->GetPosition();
    d.angle = b->GetAngle();
    d.linearVelocity = b->GetLinearVelocity();
    d.angularVelocity = b->GetAngularVelocity();
    d.linearDamping = b->GetLinearDamping();
    d.angularDamping = b->GetAngularDamping();
    d.allowSleep = b->IsSleepingAllowed();
    d.awake = b->IsAwake();
    d.fixedRotation = b->IsFixedRotation();
    d.bullet = b->IsBullet();
    d.enabled = b->IsEnabled();
    d.gravityScale = b->GetGravityScale();
    b2Body* c = world->CreateBody(&d);
    std::vector<FixtureState> list;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) list.emplace_back(*f);
    AddFixtures(c, list);
    keys.push_back(FixtureKey(*b));
    if (d.type == b2_dynamicBody) {
      b2MassData m;
      b->GetMassData(&m);
      c->SetMassData(&m);
    }
    bodies.push_back({b, c});
    Sort();
  }
  // The kinds as the engine's bodies have them now.
  void Sort() {
    kinematic.clear(), moving.clear(), fixed.clear();
    for (auto& [e, c] : bodies) {
      if (e->GetType() == b2_kinematicBody) kinematic.push_back({e, c});
      if (e->GetType() != b2_staticBody) moving.push_back({e, c});
      if (e->GetType() == b2_staticBody) fixed.push_back({e, c});
    }
  }

  // The copy's joints made again from the engine's (joints keep no contacts, so a remade joint
  // costs the solver what the old one did).
  void CopyJoints() {
    for (b2Joint* j : joints) world->DestroyJoint(j);
    joints.clear();
    auto copyOf = [&](b2Body* b) {
      for (auto& [e, c] : bodies)
        if (e == b) return c;
      return static_cast<b2Body*>(nullptr);
    };
    for (b2Joint* j = source->Backend().GetJointList(); j; j = j->GetNext()) {
      b2Body* a = copyOf(j->GetBodyA());
      b2Body* b = copyOf(j->GetBodyB());
      if (auto* r = dynamic_cast<b2RevoluteJoint*>(j)) {
        b2RevoluteJointDef d;
        d.bodyA = a, d.bodyB = b, d.collideConnected = j->GetCollideConnected();
        d.localAnchorA = r->GetLocalAnchorA(), d.localAnchorB = r->GetLocalAnchorB();
        d.referenceAngle = r->GetReferenceAngle();
        d.enableLimit = r->IsLimitEnabled(), d.lowerAngle = r->GetLowerLimit(),
        d.upperAngle = r->GetUpperLimit();
        d.enableMotor = r->IsMotorEnabled(), d.motorSpeed = r->GetMotorSpeed();
        d.maxMotorTorque = r->GetMaxMotorTorque();
        joints.push_back(world->CreateJoint(&d));
      } else if (auto* w = dynamic_cast<b2WeldJoint*>(j)) {
        b2WeldJointDef d;
        d.bodyA = a, d.bodyB = b, d.collideConnected = j->GetCollideConnected();
        d.localAnchorA = w->GetLocalAnchorA(), d.localAnchorB = w->GetLocalAnchorB();
        d.referenceAngle = w->GetReferenceAngle();
        d.stiffness = w->GetStiffness(), d.damping = w->GetDamping();
        joints.push_back(world->CreateJoint(&d));
      } else if (auto* m = dynamic_cast<b2MotorJoint*>(j)) {
        // A soft fixed joint (the anchor's hold on the ragdoll).
        b2MotorJointDef d;
        d.bodyA = a, d.bodyB = b, d.collideConnected = j->GetCollideConnected();
        d.linearOffset = m->GetLinearOffset(), d.angularOffset = m->GetAngularOffset();
        d.maxForce = m->GetMaxForce(), d.maxTorque = m->GetMaxTorque();
        d.correctionFactor = m->GetCorrectionFactor();
        joints.push_back(world->CreateJoint(&d));
      } else {
        std::fprintf(stderr, "physics bench: joint type %d not copied\n", j->GetType());
      }
    }
  }

  // Untimed, between windows: bodies the engine made are copied as they stand, those it destroyed
  // leave the copy, and the joints are made again; every other body keeps its history (contacts,
  // islands, sleep).
  void Follow() {
    std::set<b2Body*> existing;
    for (b2Body* b = source->Backend().GetBodyList(); b; b = b->GetNext()) existing.insert(b);
    for (b2Joint* j : joints) world->DestroyJoint(j);
    joints.clear();
    std::vector<std::pair<b2Body*, b2Body*>> kept;
    std::vector<uint64_t> keptKeys;
    std::set<b2Body*> copied;
    for (size_t k = 0; k < bodies.size(); ++k) {
      if (!existing.count(bodies[k].first)) {
        world->DestroyBody(bodies[k].second);
        continue;
      }
      kept.push_back(bodies[k]);
      keptKeys.push_back(recordedKeys.empty() ? keys[k] : recordedKeys[k]);
      copied.insert(bodies[k].first);
      b2Body* e = bodies[k].first;
      b2Body* c = bodies[k].second;
      if (e->GetType() != c->GetType()) {
        c->SetType(e->GetType());
        if (e->GetType() == b2_dynamicBody) {
          b2MassData m;
          e->GetMassData(&m);
          c->SetMassData(&m);
        }
      }
    }
    bodies.swap(kept);
    keys.swap(keptKeys);
    for (b2Body* b = source->Backend().GetBodyList(); b; b = b->GetNext())
      if (!copied.count(b)) AddBody(b);
    Sort();
    CopyJoints();
    recordedKeys.clear();
  }

  // The pose of every kinematic engine body after each engine step of the window, and which
  // bodies were awake before it.
  struct Pose {
    b2Vec2 p;
    float a;
  };
  std::vector<std::vector<Pose>> track, fixedTrack;
  std::vector<std::vector<bool>> awake;
  // Before step i: the bodies whose fixtures the engine remade, as they were in its step i.
  struct Refit {
    size_t body;
    std::vector<FixtureState> fixtures;
    b2MassData mass;
  };
  std::vector<std::vector<Refit>> refits;
  std::vector<uint64_t> recordedKeys;
  // The engine's bodies that exist now: one it destroyed inside the window is not read again (the
  // copy keeps its own until the next Follow).
  std::vector<b2Body*> live;
  void Live() {
    live.clear();
    for (b2Body* b = source->Backend().GetBodyList(); b; b = b->GetNext()) live.push_back(b);
    std::sort(live.begin(), live.end());
  }
  bool Alive(b2Body* b) const { return std::binary_search(live.begin(), live.end(), b); }
  void RecordAwake() {
    Live();
    std::vector<bool> now(moving.size());
    for (size_t k = 0; k < moving.size(); ++k) now[k] = Alive(moving[k].first) ? moving[k].first->IsAwake() : moving[k].second->IsAwake();
    awake.push_back(std::move(now));
  }
  // After the engine's step i: the poses it gave its kinematic and static bodies, and the fixtures
  // it stepped with.
  void RecordPoses() {
    Live();
    auto pose = [this](b2Body* e, b2Body* c) {
      b2Body* b = Alive(e) ? e : c;
      return Pose{b->GetPosition(), b->GetAngle()};
    };
    std::vector<Pose> now;
    now.reserve(kinematic.size());
    for (auto& [e, c] : kinematic) now.push_back(pose(e, c));
    track.push_back(std::move(now));
    std::vector<Pose> still;
    still.reserve(fixed.size());
    for (auto& [e, c] : fixed) still.push_back(pose(e, c));
    fixedTrack.push_back(std::move(still));
    if (recordedKeys.empty()) recordedKeys = keys;
    std::vector<Refit> step;
    for (size_t k = 0; k < bodies.size(); ++k) {
      if (!Alive(bodies[k].first)) continue;
      const uint64_t key = FixtureKey(*bodies[k].first);
      if (key == recordedKeys[k]) continue;
      recordedKeys[k] = key;
      Refit r{k, {}, {}};
      for (b2Fixture* f = bodies[k].first->GetFixtureList(); f; f = f->GetNext()) r.fixtures.emplace_back(*f);
      bodies[k].first->GetMassData(&r.mass);
      step.push_back(std::move(r));
    }
    refits.push_back(std::move(step));
  }
  void Clear() {
    track.clear();
    fixedTrack.clear();
    awake.clear();
    refits.clear();
  }

  // Untimed, before step i: the copy sleeps where the engine's world slept (Box2D keeps its sleep
  // timers to itself, so a copy would otherwise fall asleep later and do more work).
  // Also untimed: the fixtures the engine remade for step i are remade on the copy.
  void MatchSleep(size_t i) {
    for (Refit& r : refits[i]) {
      b2Body* c = bodies[r.body].second;
      while (b2Fixture* f = c->GetFixtureList()) c->DestroyFixture(f);
      AddFixtures(c, r.fixtures);
      if (c->GetType() == b2_dynamicBody) c->SetMassData(&r.mass);
    }
    for (size_t k = 0; k < moving.size(); ++k)
      if (moving[k].second->IsAwake() != awake[i][k]) moving[k].second->SetAwake(awake[i][k]);
  }

  // One step by Box2D alone: the static bodies the engine moved jump where it put them, the
  // kinematic bodies go to the recorded poses the engine's way.
  void Step(size_t i) {
    for (size_t k = 0; k < fixed.size(); ++k) {
      b2Body* b = fixed[k].second;
      const Pose& at = fixedTrack[i][k];
      if (b->GetPosition() != at.p || b->GetAngle() != at.a) b->SetTransform(at.p, at.a);
    }
    const std::vector<Pose>& to = track[i];
    saved.resize(kinematic.size());
    for (size_t k = 0; k < kinematic.size(); ++k) {
      b2Body* b = kinematic[k].second;
      saved[k] = {b->GetLinearVelocity(), b->GetAngularVelocity()};
      b2Vec2 pos = b->GetPosition();
      float angle = b->GetAngle();
      b2Vec2 d = to[k].p - pos;
      float turn = to[k].a - angle;
      if (d.LengthSquared() == 0.0f && turn == 0.0f) continue;
      float len = d.Length();
      b2Vec2 jump = b2Vec2_zero;
      if (len > kMoveByVelocity) jump = (1.0f - kMoveByVelocity / len) * d;
      float spin = 0.0f;
      if (std::fabs(turn) > kTurnByVelocity) spin = turn - std::copysign(kTurnByVelocity, turn);
      if (jump.LengthSquared() > 0.0f || spin != 0.0f) b->SetTransform(pos + jump, angle + spin);
      b->SetLinearVelocity((1.0f / kDt) * (d - jump));
      b->SetAngularVelocity((1.0f / kDt) * (turn - spin));
      b->SetAwake(true);
    }
    world->Step(kStep, kVelocityIterations, kPositionIterations);
    for (size_t k = 0; k < kinematic.size(); ++k) {
      b2Body* b = kinematic[k].second;
      if (b->GetPosition() != to[k].p || b->GetAngle() != to[k].a) b->SetTransform(to[k].p, to[k].a);
      b->SetLinearVelocity(saved[k].v);
      b->SetAngularVelocity(saved[k].w);
    }
  }
  struct Vel {
    b2Vec2 v;
    float w;
  };
  std::vector<Vel> saved;
};

bool gShowWindows = false;  // --windows: a line per window

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// The physics step alone, timed from inside the frame: a component that is the last of the frame's
// fixed hooks starts the clock, a module after the physics module stops it.
struct StepClock {
  Clock::time_point start;
  double seconds = 0;
  bool running = false;
};
StepClock gStepClock;

class StepClockStart : public Component {
 public:
  void OnFixedUpdate() override {
    gStepClock.start = Clock::now();
    gStepClock.running = true;
  }
};

class StepClockStop : public EngineModule {
 public:
  void OnFixedStep(float) override {
    if (!gStepClock.running) return;
    gStepClock.seconds += Seconds(gStepClock.start, Clock::now());
    gStepClock.running = false;
  }
};

struct Totals {
  double frameS = 0, physicsS = 0, rawS = 0;
  int steps = 0;
  int windows = 0;
  std::vector<double> frameRatios, physicsRatios;
};

struct Run {
  std::string name;
  Totals state[2];    // [0] awake, [1] asleep
  int skipped = 0;    // the window right after the copy was made
  int differing = 0;  // windows after which the copy's bodies, fixtures or fixed poses differ
};

int Awake(b2World& w) {
  int n = 0;
  for (b2Body* b = w.GetBodyList(); b; b = b->GetNext()) n += b->GetType() != b2_staticBody && b->IsAwake();
  return n;
}

int Moving(b2World& w) {
  int n = 0;
  for (b2Body* b = w.GetBodyList(); b; b = b->GetNext()) n += b->GetType() != b2_staticBody;
  return n;
}

int BodyCount(b2World& w) {
  return w.GetBodyCount() * 1000 + w.GetJointCount();
}

// The kinds of the bodies, in order (the ragdoll turns dynamic when the stroke begins).
uint64_t Kinds(b2World& w) {
  uint64_t h = 1469598103934665603ull;
  for (b2Body* b = w.GetBodyList(); b; b = b->GetNext()) h = (h ^ static_cast<uint64_t>(b->GetType())) * 1099511628211ull;
  return h;
}

// Interleaved windows over one engine world and its bare copy. The copy is made once and then
// lives on its own, so its contacts stay warm as the engine's do; bodies the engine makes or
// destroys are copied in or taken out between windows (Follow), the rest keep their history. The
// first window, right after the copy is made, is left out of the totals on both sides.
class Interleave {
 public:
  explicit Interleave(Run& r) : r_(r) {}
  std::function<void()> afterFrame;  // untimed, after each engine frame (the level's finger)
  void Window(Engine& engine) {
    World& world = Module::Get().world;
    bool fresh = false;
    if (!raw_) {
      raw_ = std::make_unique<RawCopy>(world);
      fresh = true;
    } else if (BodyCount(world.Backend()) != copiedCount_ || Kinds(world.Backend()) != copiedKinds_) {
      raw_->Follow();
    }
    copiedCount_ = BodyCount(world.Backend());
    copiedKinds_ = Kinds(world.Backend());
    // The clock's starter goes last on the fixed hooks again (the game may have made objects).
    if (Object* old = clockObject_.Get()) Object::Destroy(old);
    clockObject_ = Object::Create("PhysicsBenchClock");
    clockObject_->AddComponent<StepClockStart>();
    const int awakeAtStart = Awake(world.Backend());
    const bool asleep = awakeAtStart * 4 <= Moving(world.Backend());
    raw_->Clear();
    double e = 0;
    gStepClock.seconds = 0;
    for (int i = 0; i < kWindow; ++i) {
      raw_->RecordAwake();
      auto t0 = Clock::now();
      engine.RunFrame(kDt);
      e += Seconds(t0, Clock::now());
      raw_->RecordPoses();
      if (afterFrame) afterFrame();
    }
    const double physics = gStepClock.seconds;
    double r = 0;
    for (int i = 0; i < kWindow; ++i) {
      raw_->MatchSleep(static_cast<size_t>(i));
      auto t0 = Clock::now();
      raw_->Step(static_cast<size_t>(i));
      r += Seconds(t0, Clock::now());
    }
    // After the window both worlds hold the same bodies with the same fixtures where they stand
    // (unless the engine made or destroyed bodies in it: then the copy is made again).
    raw_->Live();
    for (auto& [mine, copy] : raw_->bodies) {
      if (BodyCount(world.Backend()) != copiedCount_ || Kinds(world.Backend()) != copiedKinds_) break;
      if (!raw_->Alive(mine)) continue;
      if (FixtureKey(*mine, false) == FixtureKey(*copy, false) && mine->GetType() == copy->GetType() &&
          (mine->GetType() == b2_dynamicBody ||
           (mine->GetPosition() == copy->GetPosition() && mine->GetAngle() == copy->GetAngle())))
        continue;
      ++r_.differing;
      break;
    }
    if (fresh) {
      ++r_.skipped;
      return;
    }
    Totals& t = r_.state[asleep ? 1 : 0];
    t.frameS += e;
    t.physicsS += physics;
    t.rawS += r;
    t.steps += kWindow;
    ++t.windows;
    t.frameRatios.push_back(e / r);
    t.physicsRatios.push_back(physics / r);
    if (gShowWindows)
      std::printf(
          "  %s window (%s): frame %.1f us, physics %.1f us, raw %.1f us per step; awake %d, copy %d; "
          "contacts %d, copy %d\n",
          r_.name.c_str(), asleep ? "asleep" : "awake", e * 1e6 / kWindow, physics * 1e6 / kWindow,
          r * 1e6 / kWindow, Awake(world.Backend()), Awake(*raw_->world), world.Backend().GetContactCount(),
          raw_->world->GetContactCount());
  }

 private:
  Run& r_;
  std::unique_ptr<RawCopy> raw_;
  int copiedCount_ = -1;
  uint64_t copiedKinds_ = 0;
  Ref<Object> clockObject_;
};

// Counts contact hooks, so the dispatch has a receiver like the game's triggers do.
class Counter : public Component, public ContactHandler {
 public:
  int hits = 0;
  void OnCollisionEnter(const Collision2D&) override { ++hits; }
  void OnCollisionExit(const Collision2D&) override { ++hits; }
  void OnTriggerStay(Collider2D&) override { ++hits; }
};

// A bin of `count` loose boxes and circles in ten rows (a wider bin for more bodies, so every pile
// settles alike). Returns the height of its walls.
float BuildPile(int count) {
  const int columns = std::max(10, count / 10);
  const float half = 0.5f * static_cast<float>(columns) + 1.0f;
  const int rows = (count + columns - 1) / columns;
  Object* bin = Object::Create("Bin");
  auto* edge = bin->AddComponent<EdgeCollider2D>();
  const float wall = 1.0f + static_cast<float>(rows) * 0.9f;
  edge->points = {{-half, wall}, {-half, 0}, {half, 0}, {half, wall}};
  for (int i = 0; i < count; ++i) {
    Object* o = Object::Create("Loose" + std::to_string(i));
    o->transform.SetPosition(
        {-half + 1.0f + static_cast<float>(i % columns), 1.0f + static_cast<float>(i / columns) * 0.9f});
    o->transform.SetRotation(static_cast<float>(i * 37 % 90));
    o->AddComponent<Rigidbody2D>();
    if (i % 2)
      o->AddComponent<CircleCollider2D>()->radius = 0.35f;
    else
      o->AddComponent<BoxCollider2D>()->size = {0.6f, 0.6f};
  }
  return wall;
}

void PileRun(Run& run, int count) {
  Engine engine;
  engine.AddModule(std::make_unique<PhysicsModule>());
  engine.AddModule(std::make_unique<StepClockStop>());
  const float top = BuildPile(count);
  const Vec2 start{0, top + 5.0f};
  Ragdoll ragdoll = BuildRagdoll(start);
  std::vector<Vec2> path;
  for (int i = 0; i < 40; ++i)
    for (Vec2 p : ZigZagPath(start)) path.push_back(p);
  ragdoll.mover->path = path;
  for (Rigidbody2D* b : ragdoll.bodies) b->GetObject()->AddComponent<Counter>();
  Object* zone = Object::Create("Zone");
  zone->transform.SetPosition({0, top + 3.0f});
  auto* box = zone->AddComponent<BoxCollider2D>();
  box->size = {12, 2};
  box->isTrigger = true;
  zone->AddComponent<Counter>();
  // From the first step on (the first frame gives the bodies their kinds and shapes): the pile
  // falls and settles (awake windows), then rests under the ragdoll (asleep windows); the copy is
  // made once and follows the whole way.
  engine.RunFrame(kDt);
  Interleave windows(run);
  int asleepWindows = 0;
  for (int w = 0; w < 60 && asleepWindows < 12; ++w) {
    windows.Window(engine);
    World& world = Module::Get().world;
    asleepWindows += Awake(world.Backend()) * 4 <= Moving(world.Backend());
  }
}

void LevelRun(Run& run, int level) {
  testsupport::GameRun game(level, SKYHOOK_SOURCE_ASSETS, false);
  game.Engine().AddModule(std::make_unique<StepClockStop>());
  // The copy is made as the finger goes down and follows the whole stroke, the walk along it and
  // the outcome: the finger's moves and its lift come between frames, untimed.
  std::vector<Vec2> path = game.PressOnStart();
  if (path.empty()) {
    std::fprintf(stderr, "physics bench: Level_%d could not be drawn\n", level);
    return;
  }
  size_t next = 0;
  Interleave windows(run);
  windows.afterFrame = [&] {
    if (next < path.size())
      game.MoveFinger(path[next]);
    else if (next == path.size())
      game.LiftFinger();
    ++next;
  };
  for (int w = 0; w < 30 && !testsupport::GameRun::Over(); ++w) windows.Window(game.Engine());
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void Report(const std::string& name, const std::vector<Run>& runs) {
  static const char* kState[2] = {"awake", "asleep"};
  int skipped = 0, differing = 0;
  for (const Run& r : runs) skipped += r.skipped, differing += r.differing;
  for (int s = 0; s < 2; ++s) {
    Totals all;
    for (const Run& r : runs) {
      const Totals& t = r.state[s];
      all.frameS += t.frameS, all.physicsS += t.physicsS, all.rawS += t.rawS, all.steps += t.steps;
      all.windows += t.windows;
      all.frameRatios.insert(all.frameRatios.end(), t.frameRatios.begin(), t.frameRatios.end());
      all.physicsRatios.insert(all.physicsRatios.end(), t.physicsRatios.begin(), t.physicsRatios.end());
    }
    if (all.steps == 0 || all.rawS <= 0) continue;
    std::printf(
        "%s %s: %d steps in %d windows; per step frame %.1f us, physics %.1f us, raw %.1f us; window median "
        "frame %.3f physics %.3f\n",
        name.c_str(), kState[s], all.steps, all.windows, all.frameS * 1e6 / all.steps,
        all.physicsS * 1e6 / all.steps, all.rawS * 1e6 / all.steps, Median(all.frameRatios),
        Median(all.physicsRatios));
    std::printf("%s %s physics ratio: %.3f\n", name.c_str(), kState[s], all.physicsS / all.rawS);
    std::printf("%s %s frame ratio: %.3f\n", name.c_str(), kState[s], all.frameS / all.rawS);
  }
  if (skipped) std::printf("%s: %d windows left out right after the copy was made\n", name.c_str(), skipped);
  if (differing)
    std::printf("%s: the copy differed from the engine's world after %d windows\n", name.c_str(), differing);
}

// Over all windows of a run, awake and asleep together.
double RunRatio(const Run& r, bool physics) {
  double e = 0, raw = 0;
  for (const Totals& t : r.state) e += physics ? t.physicsS : t.frameS, raw += t.rawS;
  return raw > 0 ? e / raw : 0;
}

std::vector<int> ParseList(const std::string& s) {
  std::vector<int> out;
  size_t i = 0;
  while (i < s.size()) {
    size_t j = s.find(',', i);
    if (j == std::string::npos) j = s.size();
    if (j > i) out.push_back(std::stoi(s.substr(i, j - i)));
    i = j + 1;
  }
  return out;
}

}  // namespace

// --levels all | N,N,... (default 34), --piles N,N,... (default 100,400,1600; "none" for none),
// --rounds R (default 3: each world is run R times, alternating with the others).
int main(int argc, char** argv) {
  std::vector<int> levels{34}, piles{100, 400, 1600};
  int rounds = 3;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    std::string next = i + 1 < argc ? argv[i + 1] : "";
    if (a == "--windows") gShowWindows = true;
    if (a == "--levels" && !next.empty()) {
      levels.clear();
      if (next == "all")
        for (int n = 1; std::filesystem::exists(std::filesystem::path(SKYHOOK_SOURCE_ASSETS) / "StageLevel" /
                                                ("Level_" + std::to_string(n) + ".json"));
             ++n)
          levels.push_back(n);  // every level there is
      else if (next != "none")
        levels = ParseList(next);
      ++i;
    }
    if (a == "--piles" && !next.empty()) {
      piles = next == "none" ? std::vector<int>{} : ParseList(next);
      ++i;
    }
    if (a == "--rounds" && !next.empty()) rounds = std::max(1, std::stoi(next)), ++i;
  }
  LogCapture quiet;
  std::map<int, std::vector<Run>> pileRuns, levelRuns;
  // Alternate the worlds too, so none gets a quieter stretch of the machine.
  for (int round = 0; round < rounds; ++round) {
    for (int n : piles) {
      Run r;
      r.name = "pile " + std::to_string(n);
      PileRun(r, n);
      pileRuns[n].push_back(std::move(r));
    }
    for (int n : levels) {
      if (levels.size() > 1 && round > 0 && n != 34) continue;  // all levels once, Level_34 each round
      Run r;
      r.name = "level " + std::to_string(n);
      LevelRun(r, n);
      levelRuns[n].push_back(std::move(r));
    }
  }
  for (auto& [n, runs] : pileRuns) Report("pile " + std::to_string(n), runs);
  // How the engine's share grows with the pile: its ratio and its time over the raw step, per step
  // and per body, at each size.
  static const char* kState[2] = {"awake", "asleep"};
  for (int st = 0; st < 2 && pileRuns.size() > 1; ++st) {
    std::string line = std::string("piles ") + kState[st] + ", physics ratio / engine's extra per step:";
    for (auto& [n, runs] : pileRuns) {
      double e = 0, raw = 0;
      int steps = 0;
      for (const Run& r : runs) e += r.state[st].physicsS, raw += r.state[st].rawS, steps += r.state[st].steps;
      if (steps == 0 || raw <= 0) continue;
      const double extra = (e - raw) / steps;
      char part[128];
      std::snprintf(part, sizeof part, "  %d: %.3f / %.1f us (%.0f ns a body)", n, e / raw, extra * 1e6,
                    extra * 1e9 / n);
      line += part;
    }
    std::printf("%s\n", line.c_str());
  }
  // Over all levels: each level's ratio over its whole run, and (steadier on a busy machine, where
  // one preempted window weighs on a sum) the median of its windows' ratios.
  std::vector<double> frame, physics, frameMedian, physicsMedian;
  for (auto& [n, runs] : levelRuns) {
    Report("level " + std::to_string(n), runs);
    double f = 0, p = 0;
    std::vector<double> fw, pw;
    for (const Run& r : runs) {
      f += RunRatio(r, false), p += RunRatio(r, true);
      for (const Totals& t : r.state) {
        fw.insert(fw.end(), t.frameRatios.begin(), t.frameRatios.end());
        pw.insert(pw.end(), t.physicsRatios.begin(), t.physicsRatios.end());
      }
    }
    if (f > 0) frame.push_back(f / runs.size()), physics.push_back(p / runs.size());
    if (!fw.empty()) frameMedian.push_back(Median(fw)), physicsMedian.push_back(Median(pw));
  }
  if (frame.size() > 1) {
    std::printf("levels: %zu; frame ratio median %.3f max %.3f; physics ratio median %.3f max %.3f\n",
                frame.size(), Median(frame), *std::max_element(frame.begin(), frame.end()), Median(physics),
                *std::max_element(physics.begin(), physics.end()));
    std::printf(
        "levels by window medians: frame ratio median %.3f max %.3f; physics ratio median %.3f max %.3f\n",
        Median(frameMedian), *std::max_element(frameMedian.begin(), frameMedian.end()), Median(physicsMedian),
        *std::max_element(physicsMedian.begin(), physicsMedian.end()));
  }
  return 0;
}
