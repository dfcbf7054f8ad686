// The engine's physics against bare Box2D, on two worlds:
//  - "pile": a ragdoll on a kinematic anchor following a zig-zag path over a bin of 100 loose
//    bodies, with contact hooks on the ragdoll and a trigger zone; the pile settles before timing;
//  - "level": Level_25 (birds, bombs, lasers) played headless with its own solution, the ragdoll
//    dragged along the drawn path over the terrain and through the hazards.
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
// The engine side of "pile" is a frame with physics only; of "level" a whole game frame without
// drawing (the game's fixed hooks and scripts run too).
// Ends with "physics ratio: R" for each world (engine time / raw time over all windows).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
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
    std::vector<std::pair<b2Body*, b2Body*>>& map = bodies;
    for (b2Body* b = src.GetBodyList(); b; b = b->GetNext()) {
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
      if (d.type == b2_kinematicBody) kinematic.push_back({b, c});
      if (d.type != b2_staticBody) moving.push_back({b, c});
      if (d.type == b2_staticBody) fixed.push_back({b, c});
      map.push_back({b, c});
    }
    auto copyOf = [&](b2Body* b) {
      for (auto& [e, c] : map)
        if (e == b) return c;
      return static_cast<b2Body*>(nullptr);
    };
    for (b2Joint* j = src.GetJointList(); j; j = j->GetNext()) {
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
        world->CreateJoint(&d);
      } else if (auto* w = dynamic_cast<b2WeldJoint*>(j)) {
        b2WeldJointDef d;
        d.bodyA = a, d.bodyB = b, d.collideConnected = j->GetCollideConnected();
        d.localAnchorA = w->GetLocalAnchorA(), d.localAnchorB = w->GetLocalAnchorB();
        d.referenceAngle = w->GetReferenceAngle();
        d.stiffness = w->GetStiffness(), d.damping = w->GetDamping();
        world->CreateJoint(&d);
      } else {
        std::fprintf(stderr, "physics bench: joint type %d not copied\n", j->GetType());
      }
    }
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
  void RecordAwake() {
    std::vector<bool> now(moving.size());
    for (size_t k = 0; k < moving.size(); ++k) now[k] = moving[k].first->IsAwake();
    awake.push_back(std::move(now));
  }
  // After the engine's step i: the poses it gave its kinematic and static bodies, and the fixtures
  // it stepped with.
  void RecordPoses() {
    std::vector<Pose> now;
    now.reserve(kinematic.size());
    for (auto& [e, c] : kinematic) now.push_back({e->GetPosition(), e->GetAngle()});
    track.push_back(std::move(now));
    std::vector<Pose> still;
    still.reserve(fixed.size());
    for (auto& [e, c] : fixed) still.push_back({e->GetPosition(), e->GetAngle()});
    fixedTrack.push_back(std::move(still));
    if (recordedKeys.empty()) recordedKeys = keys;
    std::vector<Refit> step;
    for (size_t k = 0; k < bodies.size(); ++k) {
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

struct Totals {
  const char* name = "";
  double engineS = 0, rawS = 0;
  int steps = 0;
  int skipped = 0;    // windows right after a fresh copy
  int differing = 0;  // windows after which the copy's bodies, fixtures or fixed poses differ
  std::vector<double> windowRatios;
};

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

int Awake(b2World& w) {
  int n = 0;
  for (b2Body* b = w.GetBodyList(); b; b = b->GetNext()) n += b->IsAwake();
  return n;
}

int BodyCount(b2World& w) {
  return w.GetBodyCount() * 1000 + w.GetJointCount();
}

// Interleaved windows over one engine world and its bare copy. The copy is made once and then
// lives on its own, so its contacts stay warm as the engine's do; it is made again when the engine
// creates or destroys bodies or joints, and the window after a fresh copy is left out of the
// totals on both sides (a fresh copy starts with no contacts to warm-start from).
class Interleave {
 public:
  explicit Interleave(Totals& t) : t_(t) {}
  void Window(Engine& engine) {
    World& world = Module::Get().world;
    bool fresh = false;
    if (!raw_ || BodyCount(world.Backend()) != copiedCount_) {
      raw_ = std::make_unique<RawCopy>(world);
      copiedCount_ = BodyCount(world.Backend());
      fresh = true;
    }
    raw_->Clear();
    double e = 0;
    for (int i = 0; i < kWindow; ++i) {
      raw_->RecordAwake();
      auto t0 = Clock::now();
      engine.RunFrame(kDt);
      e += Seconds(t0, Clock::now());
      raw_->RecordPoses();
    }
    double r = 0;
    for (int i = 0; i < kWindow; ++i) {
      raw_->MatchSleep(static_cast<size_t>(i));
      auto t0 = Clock::now();
      raw_->Step(static_cast<size_t>(i));
      r += Seconds(t0, Clock::now());
    }
    // After the window both worlds hold the same bodies with the same fixtures where they stand
    // (unless the engine made or destroyed bodies in it: then the copy is made again).
    for (auto& [mine, copy] : raw_->bodies) {
      if (BodyCount(world.Backend()) != copiedCount_) break;
      if (FixtureKey(*mine, false) == FixtureKey(*copy, false) && mine->GetType() == copy->GetType() &&
          (mine->GetType() == b2_dynamicBody ||
           (mine->GetPosition() == copy->GetPosition() && mine->GetAngle() == copy->GetAngle())))
        continue;
      ++t_.differing;
      break;
    }
    if (fresh) {
      ++t_.skipped;
      return;
    }
    t_.engineS += e;
    t_.rawS += r;
    t_.steps += kWindow;
    t_.windowRatios.push_back(e / r);
    if (gShowWindows)
      std::printf("  %s window: engine %.1f us, raw %.1f us per step; awake %d, copy %d\n", t_.name,
                  e * 1e6 / kWindow, r * 1e6 / kWindow, Awake(world.Backend()), Awake(*raw_->world));
  }

 private:
  Totals& t_;
  std::unique_ptr<RawCopy> raw_;
  int copiedCount_ = -1;
};

// Counts contact hooks, so the dispatch has a receiver like the game's triggers do.
class Counter : public Component, public ContactHandler {
 public:
  int hits = 0;
  void OnCollisionEnter(const Collision2D&) override { ++hits; }
  void OnCollisionExit(const Collision2D&) override { ++hits; }
  void OnTriggerStay(Collider2D&) override { ++hits; }
};

void PileRun(Totals& t) {
  Engine engine;
  engine.AddModule(std::make_unique<PhysicsModule>());
  Ragdoll ragdoll = BuildRagdoll({0, 14});
  std::vector<Vec2> path;
  for (int i = 0; i < 10; ++i)
    for (Vec2 p : ZigZagPath({0, 14})) path.push_back(p);
  ragdoll.mover->path = path;
  BuildCrowd(100, {0, 0});
  for (Rigidbody2D* b : ragdoll.bodies) b->GetObject()->AddComponent<Counter>();
  Object* zone = Object::Create("Zone");
  zone->transform.SetPosition({0, 4});
  auto* box = zone->AddComponent<BoxCollider2D>();
  box->size = {12, 2};
  box->isTrigger = true;
  zone->AddComponent<Counter>();
  // The pile comes to rest untimed: the timing is of the ragdoll swinging above it.
  // (Awake counts the ragdoll and its anchor; a loose body or so may keep rolling.)
  for (int i = 0; i < 1000 && Awake(Module::Get().world.Backend()) > 8; ++i) engine.RunFrame(kDt);
  Interleave windows(t);
  for (int w = 0; w < 16 && ragdoll.mover->index < path.size(); ++w) windows.Window(engine);
}

constexpr int kLevel = 25;

void LevelRun(Totals& t) {
  testsupport::GameRun run(kLevel, SKYHOOK_SOURCE_ASSETS, false);
  if (!run.DrawSolution()) {
    std::fprintf(stderr, "physics bench: Level_%d could not be drawn\n", kLevel);
    return;
  }
  Interleave windows(t);
  for (int w = 0; w < 20 && !testsupport::GameRun::Over(); ++w) windows.Window(run.Engine());
}

void Report(const char* name, std::vector<Totals>& runs) {
  Totals all;
  std::vector<double> ratios;
  for (Totals& r : runs) {
    all.engineS += r.engineS, all.rawS += r.rawS, all.steps += r.steps, all.skipped += r.skipped;
    all.differing += r.differing;
    for (double x : r.windowRatios) ratios.push_back(x);
  }
  if (all.steps == 0 || all.rawS <= 0) {
    std::printf("%s: nothing timed\n", name);
    return;
  }
  std::sort(ratios.begin(), ratios.end());
  std::printf(
      "%s: %d steps in %zu windows (%d left out after a fresh copy); engine %.1f us per step, raw %.1f us "
      "per step; window ratio p10 %.3f "
      "median %.3f p90 %.3f\n",
      name, all.steps, ratios.size(), all.skipped, all.engineS * 1e6 / all.steps, all.rawS * 1e6 / all.steps,
      ratios[ratios.size() / 10], ratios[ratios.size() / 2], ratios[ratios.size() * 9 / 10]);
  if (all.differing)
    std::printf("%s: the copy differed from the engine's world after %d windows\n", name, all.differing);
  std::printf("%s physics ratio: %.3f\n", name, all.engineS / all.rawS);
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) gShowWindows |= std::string(argv[i]) == "--windows";
  LogCapture quiet;
  std::vector<Totals> pile(5), level(8);
  for (Totals& t : pile) t.name = "pile";
  for (Totals& t : level) t.name = "level";
  // Alternate the worlds too, so neither gets a quieter stretch of the machine.
  for (size_t i = 0; i < std::max(pile.size(), level.size()); ++i) {
    if (i < pile.size()) PileRun(pile[i]);
    if (i < level.size()) LevelRun(level[i]);
  }
  Report("pile", pile);
  Report("level", level);
  return 0;
}
