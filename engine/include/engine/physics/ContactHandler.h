#pragma once
// Hooks the physics module delivers to components. A component that wants contact or pointer
// hooks inherits the matching interface next to engine::Component; every hook is an empty virtual
// and no override has to call its base.
//   Contact hooks: delivered after the physics step to the components of both objects; the world
//                is unlocked, so hooks may create, destroy, move or disable objects (changes take
//                effect for the next step). See Physics2D.h for the exact rules.
//   Pointer hooks: the primary pointer over this object's collider (enter, each frame over,
//                pressed on, exit).
#include <vector>

#include "engine/base/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Object;

struct ContactPoint2D {
  Vec2 point;
  Vec2 normal;  // from this collider towards the other
};

// What a solid-collision hook is told. `collider` is this object's collider, `otherCollider` the
// other one; `other` its object.
struct Collision2D {
  Collider2D* collider = nullptr;
  Collider2D* otherCollider = nullptr;
  Object* other = nullptr;
  Rigidbody2D* otherRigidbody = nullptr;
  std::vector<ContactPoint2D> contacts;
  Vec2 relativeVelocity;
};

class ContactHandler {
 public:
  virtual ~ContactHandler() = default;
  virtual void OnTriggerEnter(Collider2D& /*other*/) {}
  virtual void OnTriggerStay(Collider2D& /*other*/) {}
  virtual void OnTriggerExit(Collider2D& /*other*/) {}
  virtual void OnCollisionEnter(const Collision2D& /*collision*/) {}
  virtual void OnCollisionExit(const Collision2D& /*collision*/) {}
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerEnterCollider() {}
  virtual void OnPointerOverCollider() {}
  virtual void OnPointerDownCollider() {}
  virtual void OnPointerExitCollider() {}
};

}  // namespace engine
