#pragma once
// A walking character: a small state machine and movement by displacement each frame.
//
// 2D rendition of a kit written for 3D characters: the character moves in the x-y plane with
// gravity on y (Physics2D::Gravity().y), on a mover (ICharacterMover; KinematicMover2D is a
// kinematic body kept on the ground by a downward line cast); its animator is the engine's state
// animator behind CharAnimController, and its ragdoll parts are 2D bodies and colliders. The maths
// are the kit's own: the move velocity from the steering direction, the jump speed
// sqrt(height * -3 * g) (a higher jump than the ballistic factor 2 gives), and the look direction
// against the direction of travel. In 2D "looking" is a facing: the animated model (anim's object)
// is mirrored in x to face the way it travels. A zero direction keeps the last facing.
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/characters/AnimationEventController.h"
#include "game/characters/CharAnimController.h"
#include "game/characters/CharacterMover.h"
#include "game/characters/CharacterTypes.h"

namespace game {

class Character : public engine::Component {
 public:
  engine::Ref<engine::Object> CenterPoint;
  engine::Ref<engine::Collider2D> HitBox;
  engine::Ref<engine::Object> CenterHitBox;
  CharacterState CurrentState = CharacterState::Idle;
  float MoveSpeed = 1.0f;
  engine::Vec3 CurrentVelocity{0, 0, 0};
  engine::Ref<engine::Rigidbody2D> RigidRagdoll;
  engine::Vec2 moveDirection{0, 0};
  engine::Ref<KinematicMover2D> controller;
  engine::Ref<engine::Object> dialog;
  engine::Ref<CharAnimController> anim;
  std::vector<engine::Ref<AnimationEventController>> animEvents;
  float moveSpeedScale = 1.5f;
  bool isOnGround = false;
  // Where the model looks: against the direction of travel (unit, or zero before any travel).
  engine::Vec2 lookDirection{0, 0};

  virtual void SetUp(int index, float delay);
  virtual void OnAnimCallback(int state) { (void)state; }
  virtual void StartMoving();
  virtual void OnHit() {}
  virtual void Celebrate();
  void PlayAnimState(CharacterAnimationState state, float speed, float normalizedTime, int layer);
  void Jump(float height);
  // sqrt(height * -3 * gravityY); 0 when that is not a real number (upward gravity, negative height).
  static float JumpSpeed(float height, float gravityY);

  // Movement of one frame (skipped without an enabled mover, and while the ragdoll is on).
  void OnUpdate() override;

  static void Reflect(engine::TypeBuilder<Character>& t) { ReflectFields(t); }
  template <class T>
  static void ReflectFields(engine::TypeBuilder<T>& t) {
    t.Field("CenterPoint", &Character::CenterPoint)
        .Field("HitBox", &Character::HitBox)
        .Field("CenterHitBox", &Character::CenterHitBox)
        .Field("CurrentState", &Character::CurrentState)
        .Field("MoveSpeed", &Character::MoveSpeed)
        .Field("RigidRagdoll", &Character::RigidRagdoll)
        .Field("controller", &Character::controller)
        .Field("dialog", &Character::dialog)
        .Field("anim", &Character::anim)
        .Field("animEvents", &Character::animEvents)
        .Field("moveSpeedScale", &Character::moveSpeedScale);
  }

 protected:
  // After the move of each frame; derived characters change state here.
  virtual void AfterMove() {}
};

}  // namespace game
