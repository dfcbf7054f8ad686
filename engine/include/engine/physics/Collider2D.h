#pragma once
// 2D colliders. A collider belongs to the nearest enabled Rigidbody2D on its object or an ancestor;
// without one it is a static collider that follows its object's transform.
//
// Sizes are in the object's local units and follow its lossy (world) scale; a scale of 0 on either
// axis makes the collider touch nothing. Outlines the backend cannot take (self-crossing, no area,
// not finite) are refused with one error line naming the object, and that collider touches nothing.
// Field changes take effect before the next physics step; enabling and disabling take effect at
// once (a disabled collider's touching pairs end with exit hooks after the next step).
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/physics/ContactHandler.h"

namespace engine {

template <class T>
class TypeBuilder;
class Rigidbody2D;

namespace physics_internal {
struct ColliderRec;
class PieceBuilder;
class Module;
}  // namespace physics_internal

class Collider2D : public Component {
 public:
  Vec2 offset;             // centre of the shape in the object's local space
  bool isTrigger = false;  // triggers report overlaps and push nothing
  float density = 1.0f;    // spreads the body's mass over its shapes
  float friction = 0.4f;
  float bounciness = 0.0f;

  // The body this collider moves with, or null for a static collider.
  Rigidbody2D* AttachedRigidbody() const;
  // The point (world) is inside this collider, as of the last physics step.
  bool OverlapPoint(Vec2 worldPoint) const;

  static void Reflect(TypeBuilder<Collider2D>& t);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  ~Collider2D() override;

 protected:
  // Emits the shape in the object's local space (offset included).
  virtual void Build(physics_internal::PieceBuilder& out) const = 0;
  // The shape fields differ from those of the last Build.
  virtual bool ShapeChanged() const = 0;
  virtual void RememberShape() = 0;

 private:
  friend class physics_internal::Module;
  physics_internal::ColliderRec* rec_ = nullptr;
  Rigidbody2D* body_ = nullptr;
  struct Applied {
    Vec2 offset;
    bool isTrigger = false;
    float density = 1, friction = 0.4f, bounciness = 0;
    int layer = 0;
    unsigned version = ~0u;
  } applied_;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};
  static void Reflect(TypeBuilder<BoxCollider2D>& t);

 protected:
  void Build(physics_internal::PieceBuilder& out) const override;
  bool ShapeChanged() const override { return size != builtSize_; }
  void RememberShape() override { builtSize_ = size; }

 private:
  Vec2 builtSize_;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;  // scaled by the larger of the two scale factors
  static void Reflect(TypeBuilder<CircleCollider2D>& t);

 protected:
  void Build(physics_internal::PieceBuilder& out) const override;
  bool ShapeChanged() const override { return radius != builtRadius_; }
  void RememberShape() override { builtRadius_ = radius; }

 private:
  float builtRadius_ = 0;
};

enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };

// A pill filling `size`: half the smaller side is the radius of its round ends.
class CapsuleCollider2D : public Collider2D {
 public:
  Vec2 size{0.5f, 1.0f};
  CapsuleDirection2D direction = CapsuleDirection2D::Vertical;
  static void Reflect(TypeBuilder<CapsuleCollider2D>& t);

 protected:
  void Build(physics_internal::PieceBuilder& out) const override;
  bool ShapeChanged() const override { return size != builtSize_ || direction != builtDirection_; }
  void RememberShape() override {
    builtSize_ = size;
    builtDirection_ = direction;
  }

 private:
  Vec2 builtSize_;
  CapsuleDirection2D builtDirection_ = CapsuleDirection2D::Vertical;
};

// Any simple polygon (either winding), cut into convex pieces for the backend.
class PolygonCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  static void Reflect(TypeBuilder<PolygonCollider2D>& t);
  // Number of convex pieces of the last build (0 when refused).
  int PieceCount() const { return static_cast<int>(pieces_.size()); }

 protected:
  void Build(physics_internal::PieceBuilder& out) const override;
  bool ShapeChanged() const override { return points != builtPoints_; }
  void RememberShape() override;

 private:
  std::vector<Vec2> builtPoints_;
  std::vector<std::vector<Vec2>> pieces_;  // convex pieces of builtPoints_, local space
};

// An open chain of two-sided segments.
class EdgeCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points{{-0.5f, 0.0f}, {0.5f, 0.0f}};
  static void Reflect(TypeBuilder<EdgeCollider2D>& t);

 protected:
  void Build(physics_internal::PieceBuilder& out) const override;
  bool ShapeChanged() const override { return points != builtPoints_; }
  void RememberShape() override { builtPoints_ = points; }

 private:
  std::vector<Vec2> builtPoints_;
};

}  // namespace engine
