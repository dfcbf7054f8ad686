#pragma once
// The 2D physics module and its static facade.
//
// Each physics step (EngineModule::OnFixedStep, after every OnFixedUpdate): game-side changes are
// brought into the world (moved transforms teleport bodies, changed fields apply), the world steps
// 0.02 s, body poses are written back to their objects, then contact hooks are delivered.
//
// Contact hooks (ContactHandler::OnTrigger*/OnCollision*, see ContactHandler.h) go to every active
// and enabled component that implements them on each collider's object, and on its rigidbody's
// object when that is another one:
//   - enter in the step where two colliders start touching; trigger stay in every later step while
//     they touch; exit in the step after they stop, or after one of them was disabled, shrunk to
//     scale 0, switched between trigger and solid (exit of the old kind, then enter of the new), or
//     stopped colliding through the layer matrix or IgnoreCollision.
//   - a collider that is destroyed (or whose object is) gets no further hook, and its partners get
//     no exit for it; hooks of the same step that involve it are dropped from then on.
//   - a hook may move, disable, create or destroy objects: moves apply at the next step; a
//     disable still lets the hooks already due in this step arrive.
//   - Collision2D carries the contact points and normal of the first touching pair of backend
//     pieces as the contact began (triggers have none); exits carry those of the enter.
//   - a component removed on its own (Object::DestroyComponent) still hears hooks until the end
//     of the frame; destroying its object stops them at once.
//   - contacts need at least one dynamic body: kinematic or static against kinematic or static
//     reports nothing, triggers included (the game's triggers meet the dynamic ragdoll).
// Queries include triggers and see the world as of the last step.
#include <span>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Engine.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Object;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Object* object = nullptr;
  Rigidbody2D* rigidbody = nullptr;  // the collider's body, null for a static collider
  Vec2 point;
  Vec2 normal;
  float fraction = 0.0f;  // 0 at the cast's start, 1 at its end
  float distance = 0.0f;  // metres from the start
};

struct ColliderOverlap2D {
  Collider2D* collider = nullptr;
  float depth = 0.0f;  // metres one shape reaches into the other along their contact normal; 0 touching
  // The contact normal as the unit direction that moves the queried collider out of this one, at
  // the deepest point; zero when there is none (touching edge chains).
  Vec2 away;
};

// Receives the debug outline of every collider and joint, in world units.
class DebugDraw2D {
 public:
  virtual ~DebugDraw2D() = default;
  virtual void Polygon(std::span<const Vec2> closedOutline, Color color) = 0;
  virtual void Segment(Vec2 a, Vec2 b, Color color) = 0;
};

namespace physics_internal {
class Module;
}

// The module the engine steps. Add it at start-up (the app and test fixtures do); bodies,
// colliders, joints and queries in an engine without one are a programmer error (an assert).
class PhysicsModule final : public EngineModule {
 public:
  PhysicsModule();
  ~PhysicsModule() override;
  static PhysicsModule& Of(Engine& engine);

  void OnFrameBegin(float realDelta) override;
  void OnFixedStep(float dt) override;
  void OnComponentDestroyed(Component& c) override;

  physics_internal::Module& Impl() { return *impl_; }

 private:
  std::unique_ptr<physics_internal::Module> impl_;
};

class Physics2D {
 public:
  static constexpr int kAllLayers = -1;

  // Every collider the segment a-b crosses on the layers of `layerMask`, nearest first, one hit per
  // collider; a collider containing `a` is hit at fraction 0.
  static std::vector<RaycastHit2D> Linecast(Vec2 a, Vec2 b, int layerMask = kAllLayers);
  // Every collider a box of `size` (full width and height, turned by `angleDegrees`) meets while
  // its centre sweeps from `origin` along `direction` for `distance` metres, nearest first, one hit
  // per collider; colliders the box already overlaps at `origin` are hit at fraction 0.
  static std::vector<RaycastHit2D> BoxCastAll(Vec2 origin, Vec2 size, float angleDegrees, Vec2 direction,
                                              float distance, int layerMask = kAllLayers);
  // Every collider overlapping the circle, each once, in creation order.
  static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, int layerMask = kAllLayers);
  // Every other collider whose shape overlaps or touches `collider`'s (triggers included, the
  // layer matrix and ignored pairs not consulted), each once, in creation order, with how deep
  // the two reach into each other. A disabled or shapeless collider overlaps nothing.
  static std::vector<ColliderOverlap2D> OverlapColliderAll(const Collider2D& collider,
                                                           int layerMask = kAllLayers);
  // A collider containing the point (the first created), or null; and all of them.
  static Collider2D* OverlapPoint(Vec2 point, int layerMask = kAllLayers);
  static std::vector<Collider2D*> OverlapPointAll(Vec2 point, int layerMask = kAllLayers);

  static Vec2 Gravity();  // default (0, -9.81)
  static void SetGravity(Vec2 g);

  // 32 x 32 layer matrix, every pair colliding by default.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // Two colliders stop (or start again) colliding with each other, for as long as both live.
  static void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
  static bool GetIgnoreCollision(Collider2D* a, Collider2D* b);

  // The primary pointer in world units, given by the app layer every frame before the frame runs
  // (`held`: the button or finger is down). Pointer hooks are delivered at the start of the frame
  // to every collider under the pointer: enter, over (every frame while over, the entering one
  // included), pressed on (the frame the pointer goes down over it), exit.
  static void SetPointer(Vec2 worldPosition, bool held);
  // No pointer this frame (finger lifted off a touch screen, window left): every over ends.
  static void ClearPointer();

  // Outlines of every collider (triggers yellow, dynamic green, kinematic blue, static grey,
  // disabled or empty ones nothing) and every joint (red segment between its two anchors).
  static void DrawDebug(DebugDraw2D& draw);
};

void RegisterPhysicsTypes();

}  // namespace engine
