#pragma once
// The Box2D world behind the 2D physics components. Private to the physics module: nothing here
// may leak into engine/include. Units are metres and radians inside; the components convert.
//
// Stepping is deterministic: a fixed 0.02 s step with 8 velocity and 3 position iterations, the
// same sequence of calls giving the same poses in every run of the same binary.
#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.h"

namespace engine::physics_internal {

// Our vectors to Box2D's and back (same units: metres).
inline b2Vec2 B2(Vec2 v) {
  return {v.x, v.y};
}
inline Vec2 V(b2Vec2 v) {
  return {v.x, v.y};
}

constexpr float kStep = 0.02f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

enum class BodyKind { Dynamic, Kinematic, Static };

// One backend piece in the body's frame: a circle, a convex polygon (3..8 points, counter-
// clockwise, already checked) or a two-sided segment (2 points).
struct Piece {
  enum class Kind { Circle, Polygon, Segment } kind = Kind::Circle;
  Vec2 center;
  float radius = 0.0f;
  std::vector<Vec2> points;
  bool operator==(const Piece&) const = default;
};

struct BodyRec;

struct ColliderRec {
  uint32_t id = 0;
  BodyRec* body = nullptr;
  void* owner = nullptr;
  std::vector<b2Fixture*> fixtures;
  std::vector<Piece> pieces;  // what the fixtures were built from (rebuilt on trigger changes)
  bool isTrigger = false;
  int layer = 0;
  float density = 1.0f;
  float friction = 0.4f;
  float bounciness = 0.0f;
};

struct BodyRec {
  uint32_t id = 0;
  b2Body* body = nullptr;
  void* owner = nullptr;
  std::vector<ColliderRec*> colliders;
  // Position requests for the coming step (metres / radians).
  std::optional<b2Vec2> movePosition;
  std::optional<float> moveAngle;
  bool movedByRequest = false;  // the last step carried out a position request
  bool freezeX = false;
  bool freezeY = false;
  // Mass set by the game; the shapes only give the centre and the spread of it.
  float mass = 1.0f;
};

struct JointRec {
  b2Joint* joint = nullptr;
  void* owner = nullptr;
};

enum class ContactKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };

struct ContactEvent {
  ContactKind kind = ContactKind::TriggerEnter;
  uint32_t a = 0;  // collider ids, a < b
  uint32_t b = 0;
  std::vector<Vec2> points;  // world; solid contacts only
  Vec2 normal;               // from a towards b
  Vec2 relativeVelocity;     // velocity of b's body minus a's at the first point
};

struct RayHit {
  ColliderRec* collider = nullptr;
  Vec2 point;
  Vec2 normal;
  float fraction = 0.0f;
};

class World final : b2ContactListener, b2ContactFilter, b2DestructionListener {
 public:
  World();
  ~World() override;
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  b2World& Backend() { return *world_; }
  b2Body* Ground() const { return ground_; }

  void SetGravity(Vec2 g) { world_->SetGravity({g.x, g.y}); }
  Vec2 Gravity() const { return {world_->GetGravity().x, world_->GetGravity().y}; }

  BodyRec* CreateBody(BodyKind kind, Vec2 position, float angle, void* owner);
  // Destroys the body, its colliders (silently: no exit events) and the backend joints on it.
  void DestroyBody(BodyRec* body);
  void SetKind(BodyRec* body, BodyKind kind);
  // Gives the body its game mass again after shapes or the kind changed.
  void UpdateMass(BodyRec* body);

  ColliderRec* CreateCollider(BodyRec* body, void* owner);
  // Replaces the collider's backend pieces; the old ones end their contacts (exit events follow
  // the next step). An empty list leaves the collider touching nothing.
  void SetPieces(ColliderRec* c, const std::vector<Piece>& pieces);
  // Moves the collider to another body, with no pieces (SetPieces again afterwards).
  void MoveCollider(ColliderRec* c, BodyRec* body);
  void SetTrigger(ColliderRec* c, bool trigger);
  void SetLayer(ColliderRec* c, int layer);
  // silent: the collider is going away for good; its pairs end without exit events.
  void DestroyCollider(ColliderRec* c, bool silent);
  ColliderRec* FindCollider(uint32_t id) const;

  JointRec* CreateJoint(void* owner);
  // Replaces the joint's backend joint (null def = none).
  void SetJoint(JointRec* j, const b2JointDef* def);
  void DestroyJoint(JointRec* j);

  // Layer matrix (default: every layer collides with every layer) and ignored pairs.
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;
  void IgnorePair(ColliderRec* a, ColliderRec* b, bool ignore);
  bool PairIgnored(uint32_t a, uint32_t b) const;

  // Position requests, backend stepping, exact landing, frozen axes, then the contact events of
  // this step (valid until the next Step).
  void Step();
  const std::vector<ContactEvent>& Events() const { return events_; }

  // Every collider crossed by the segment a-b whose layer is in `mask`, nearest first; colliders
  // containing `a` are hit at fraction 0 with the normal pointing back along the segment.
  std::vector<RayHit> LineCast(Vec2 a, Vec2 b, uint32_t mask);
  // Colliders in layer `mask` overlapping the circle / containing the point, in creation order.
  std::vector<ColliderRec*> OverlapCircle(Vec2 center, float radius, uint32_t mask);
  std::vector<ColliderRec*> OverlapPoint(Vec2 p, uint32_t mask);
  // Colliders in `mask` whose shapes overlap (or touch) those of `c`, `c` itself left out, in
  // creation order, each with the deepest reach of one shape piece into another (metres, 0 when
  // they only touch).
  struct Overlap {
    ColliderRec* collider = nullptr;
    float depth = 0.0f;
    Vec2 away;  // unit direction that takes the queried collider out of this one (0 when unknown)
  };
  std::vector<Overlap> OverlapCollider(const ColliderRec* c, uint32_t mask);
  void OverlapPoint(Vec2 p, uint32_t mask, std::vector<ColliderRec*>& out);  // into `out`, replaced
  // Every collider in `mask` that a box of half extents `half`, turned by `angle` radians about
  // its centre, meets while its centre sweeps from `from` by `translation`; nearest first, one hit
  // per collider, fraction 0 for colliders the box overlaps where it starts.
  std::vector<RayHit> BoxCast(Vec2 from, Vec2 half, float angle, Vec2 translation, uint32_t mask);

  const std::vector<BodyRec*>& Bodies() const { return bodyList_; }

 private:
  struct Pair {
    int count = 0;          // touching fixture contacts between the two colliders
    bool trigger = false;   // kind of the current touching
    bool reported = false;  // an enter was delivered and no exit yet
    bool reportedTrigger = false;
    bool dirty = false;
    bool enteredNow = false;
    std::vector<Vec2> points;
    Vec2 normal;
    Vec2 relativeVelocity;
  };
  std::vector<b2Fixture*> pointFixtures_;  // kept between point queries
  // Bodies moved on request or frozen on an axis during a step; kept between steps.
  struct Saved {
    BodyRec* body;
    b2Vec2 v;
    float w;
    b2Vec2 target;
    float angle;
  };
  struct Frozen {
    BodyRec* body;
    b2Vec2 p;
  };
  std::vector<Saved> moved_;
  std::vector<Frozen> frozen_;
  using PairKey = std::pair<uint32_t, uint32_t>;
  static PairKey Key(uint32_t a, uint32_t b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }

  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture*) override {}
  void DestroyFixtures(ColliderRec* c);
  void ForgetPairsOf(uint32_t id);
  void BuildEvents();
  void Refilter(ColliderRec* c);
  void CreateFixtures(ColliderRec* c);

  std::unique_ptr<b2World> world_;
  b2Body* ground_ = nullptr;
  uint32_t nextId_ = 1;
  std::unordered_map<uint32_t, ColliderRec*> colliders_;
  std::vector<ColliderRec*> byId_;  // index = id (ids are never reused); null once destroyed
  std::vector<std::unique_ptr<ColliderRec>> colliderStore_;
  std::vector<BodyRec*> bodyList_;
  std::vector<std::unique_ptr<BodyRec>> bodyStore_;
  std::vector<std::unique_ptr<JointRec>> jointStore_;
  std::map<PairKey, Pair> pairs_;
  // The pairs reported as touching triggers, in key order: the ones that may stay. A pile of
  // resting bodies holds many solid pairs and few of these.
  std::map<PairKey, Pair*> triggerPairs_;
  std::vector<PairKey> dirtyPairs_;
  std::set<PairKey> ignored_;
  uint32_t layerMask_[32];
  std::vector<ContactEvent> events_;
};

}  // namespace engine::physics_internal
