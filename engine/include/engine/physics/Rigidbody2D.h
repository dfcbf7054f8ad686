#pragma once
// A 2D rigid body on its object. The body's pose is the object's world position and rotation; the
// physics module writes it back after every step and teleports the body when game code moves the
// object (or an ancestor) between steps.
//
// Data fields may be assigned at any time; the body picks them up before the next physics step
// (and at once when one of the operations below is called). Units: metres, seconds, degrees.
#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

namespace physics_internal {
struct BodyRec;
class Module;
}  // namespace physics_internal

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
// Force: a continuous force (newtons) acting through the coming step only.
// Impulse: an instantaneous change of momentum (newton-seconds).
enum class ForceMode2D { Force = 0, Impulse = 1 };

class Rigidbody2D : public Component {
 public:
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  float mass = 1.0f;          // kg, used as given (the shapes only give its centre); <= 0 reads as 0.0001
  float gravityScale = 1.0f;  // multiplies the world gravity
  float linearDrag = 0.0f;    // velocity damping per second
  float angularDrag = 0.05f;
  // Frozen axes stay where they were when frozen; a frozen rotation never turns.
  bool freezePositionX = false;
  bool freezePositionY = false;
  bool freezeRotation = false;

  void SetBodyType(RigidbodyType2D type);
  void SetGravityScale(float scale);
  void SetFreezePosition(bool x, bool y);

  // The body's pose (the object's transform until the body exists).
  Vec2 Position() const;
  float Rotation() const;
  // Teleports the body and its object now.
  void SetPosition(Vec2 p);
  void SetRotation(float degrees);

  Vec2 Velocity() const;  // metres per second
  void SetVelocity(Vec2 v);
  float AngularVelocity() const;  // degrees per second, counter-clockwise
  void SetAngularVelocity(float degreesPerSecond);

  // Position requests: the body arrives exactly at `p` (and `degrees`) at the end of the coming
  // step, moving there through the step so joints and contacts feel the motion (moves longer than
  // 1.9 m teleport the excess first). A later request before that step replaces the earlier one.
  // Afterwards the body keeps the velocity it had before the request. Static bodies just teleport.
  void MovePosition(Vec2 p);
  void MoveRotation(float degrees);

  // Ignored for kinematic and static bodies, as for the backend.
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  bool IsAwake() const;
  void WakeUp();

  static void Reflect(TypeBuilder<Rigidbody2D>& t);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  ~Rigidbody2D() override;

 private:
  friend class physics_internal::Module;
  // Brings the body in line with the data fields.
  void ApplyData();

  physics_internal::BodyRec* rec_ = nullptr;
  struct Applied {
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = -1, gravityScale = -1, linearDrag = -1, angularDrag = -1;
    bool fx = false, fy = false, fr = false;
  } applied_;
  unsigned syncedVersion_ = 0;
  int depth_ = 0;
};

}  // namespace engine
