#pragma once
// The physics module's inside: the world, the registered components and the per-step sync.
#include <span>
#include <string_view>
#include <vector>

#include "World.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::physics_internal {

inline constexpr float kToRad = kDeg2Rad;
inline constexpr float kToDeg = kRad2Deg;

// Turns a collider's local shape into backend pieces in its body's frame.
class PieceBuilder {
 public:
  PieceBuilder(const Transform& t, b2Vec2 bodyPosition, float bodyAngle, const Object& object);
  // Scale 0 on an axis: nothing is built.
  bool Degenerate() const { return degenerate_; }
  const Object& Owner() const { return object_; }
  // Convex local outline of either winding.
  void Polygon(std::span<const Vec2> local);
  void Circle(Vec2 localCenter, float localRadius);
  void Segment(Vec2 a, Vec2 b);
  void Capsule(Vec2 localCenter, Vec2 localSize, bool vertical);
  std::vector<Piece> pieces;

 private:
  Vec2 ToBody(Vec2 local) const;
  Vec2 scale_;
  Vec2 relPos_;
  float relDeg_ = 0;
  bool degenerate_ = false;
  const Object& object_;
};

class Module {
 public:
  Module();
  ~Module();
  // The current engine's module (added on first use).
  static Module& Get();
  // The current engine's module if there is one.
  static Module* Find();

  World world;

  void EnableBody(Rigidbody2D* rb);
  void DisableBody(Rigidbody2D* rb);
  void EnableCollider(Collider2D* c);
  void DisableCollider(Collider2D* c);
  void ForgetCollider(Collider2D* c);  // destroyed: silently gone
  void EnableJoint(Joint2D* j);
  void DisableJoint(Joint2D* j);
  void ForgetJoint(Joint2D* j);
  void ComponentDestroyed(Component& c);

  void FixedStep();
  void FrameBegin();
  void SetPointer(Vec2 p, bool held) {
    pointer_ = p;
    pointerHeld_ = held;
    pointerPresent_ = true;
  }
  void ClearPointer() {
    pointerPresent_ = false;
    pointerHeld_ = false;
  }
  void DrawDebug(DebugDraw2D& draw);

  static Collider2D* OwnerOf(const ColliderRec* r) {
    return r ? static_cast<Collider2D*>(r->owner) : nullptr;
  }
  static BodyRec* RecOf(Rigidbody2D* rb) { return rb ? rb->rec_ : nullptr; }
  static ColliderRec* RecOf(Collider2D* c) { return c ? c->rec_ : nullptr; }
  static Rigidbody2D* BodyOf(Collider2D* c) { return c ? c->body_ : nullptr; }

  // Brings one collider in line with its fields and transform now.
  void SyncCollider(Collider2D* c, bool force);

 private:
  void Attach(Collider2D* c);  // onto its rigidbody or its own static body
  void RehomeSubtree(Object& root);
  void BuildJoint(Joint2D* j);
  void SyncIn();
  void WriteBack();
  void Dispatch();
  void DeliverTrigger(ContactKind kind, Collider2D* self, Collider2D* other);
  void DeliverCollision(ContactKind kind, Collider2D* self, Collider2D* other, const ContactEvent& e,
                        bool flip);
  template <class F>
  void ForReceivers(Collider2D* self, F&& f);

  std::vector<Rigidbody2D*> bodies_;  // parents before children
  std::vector<Collider2D*> colliders_;
  std::vector<Joint2D*> joints_;
  bool stepping_ = false;
  unsigned long doomScan_ = 0;  // lookup generation of the last search for destroyed components

  Vec2 pointer_;
  bool pointerPresent_ = false;
  bool pointerHeld_ = false;
  bool pointerWasHeld_ = false;
  std::vector<Ref<Collider2D>> pointerOver_;
  // Kept from frame to frame so following the pointer allocates nothing.
  std::vector<Ref<Collider2D>> pointerBefore_;
  std::vector<Collider2D*> pointerNow_;
  std::vector<ColliderRec*> pointerHits_;
};

// The object, or one of its ancestors, is on its way out.
bool Doomed(const Component* c);

}  // namespace engine::physics_internal
