#pragma once
// Joints between the Rigidbody2D on this object and `connectedBody` (or the world when empty).
// Enabling builds the joint from the bodies' poses at that moment, disabling removes it; assigning
// the fields rebuilds it before the next physics step. A joint needs a Rigidbody2D on its own
// object (one error line otherwise). Anchors are in the body's local space in metres, turning with
// the body but not scaled by the object's scale (so a body shrunk to nothing keeps its joints).
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

template <class T>
class TypeBuilder;
class Rigidbody2D;

namespace physics_internal {
struct JointRec;
class Module;
}  // namespace physics_internal

class Joint2D : public Component {
 public:
  Ref<Rigidbody2D> connectedBody;  // empty: held to the world at connectedAnchor (world point)
  Vec2 anchor;                     // on this body
  Vec2 connectedAnchor;            // on the connected body (world point when none)
  // When set, connectedAnchor is recomputed at every build so that the two anchors coincide:
  // the bodies stay where they are when the joint is made.
  bool autoConfigureConnectedAnchor = true;
  bool enableCollision = false;  // whether the two joined bodies collide with each other

  Rigidbody2D* AttachedRigidbody() const;
  // The joint exists in the world now (both bodies present, joint enabled).
  bool IsBuilt() const;
  // The anchor as a world point on this body (`own`) and on the connected body or the world
  // (`connected`), as the bodies stand now: the two coincide while the joint holds and part when
  // the solver gives way. False (and nothing written) when the joint is not built.
  bool WorldAnchors(Vec2& own, Vec2& connected) const;

  static void Reflect(TypeBuilder<Joint2D>& t);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  ~Joint2D() override;

 protected:
  friend class physics_internal::Module;
  virtual bool IsHinge() const = 0;
  physics_internal::JointRec* rec_ = nullptr;
  struct Applied {
    Rigidbody2D* connected = nullptr;
    Vec2 anchor, connectedAnchor;
    bool enableCollision = false;
    bool useLimits = false;
    float lower = 0, upper = 0;
    float maxForce = 0, maxTorque = 0, correction = 0;
    bool wanted = false;  // enabled and waiting to be (re)built
    bool complained = false;
  } applied_;
};

// Holds the two bodies in their relative pose at the time the joint is made: rigidly, whatever
// force that takes, while `maxForce` is 0. With `maxForce` above 0 (newtons) the joint is soft: it
// pulls the bodies back into their pose with at most that force and at most `maxTorque`
// (newton-metres) for the turn, closing `correction` (0..1) of the remaining offset in each step.
// A ragdoll hung from a body that is driven along a path then gives way as a whole when it is
// caught on something, instead of its own joints being torn apart between the two.
class FixedJoint2D : public Joint2D {
 public:
  float maxForce = 0.0f;
  float maxTorque = 0.0f;
  float correction = 0.3f;
  static void Reflect(TypeBuilder<FixedJoint2D>& t);

 protected:
  bool IsHinge() const override { return false; }
};

// Lets the two bodies turn about the anchor. Angles are this body's rotation relative to the
// connected body (counter-clockwise positive), in degrees, 0 being the pose when the joint was made.
class HingeJoint2D : public Joint2D {
 public:
  bool useLimits = false;
  float lowerAngle = 0.0f;
  float upperAngle = 0.0f;
  // Relative angle now (degrees, 0 at creation); 0 when not built.
  float JointAngle() const;
  static void Reflect(TypeBuilder<HingeJoint2D>& t);

 protected:
  bool IsHinge() const override { return true; }
};

}  // namespace engine
