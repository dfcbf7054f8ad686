/*
 * Moves a character by one displacement per frame and passes its animation requests to
 * CharAnimController. SetUp connects the animation events to OnAnimCallback, and StartMoving and
 * Celebrate set the state that OnUpdate reads. Each update derives a velocity, turns the model,
 * adds gravity, calls the mover and ends with AfterMove.
 */
#include "game/characters/Character.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"

namespace game {

void Character::SetUp(int, float) {
  CurrentState = CharacterState::Idle;
  // Assigning replaces the earlier callback, so a second SetUp does not make events arrive twice.
  for (auto& relay : animEvents)
    if (auto* r = relay.Get()) r->EventCallback = [this](int state) { OnAnimCallback(state); };
}

void Character::StartMoving() {
  CurrentState = CharacterState::Move;
}

void Character::Celebrate() {
  CurrentState = CharacterState::Win;
  if (auto* d = dialog.Get()) d->SetActive(false);
}

void Character::PlayAnimState(CharacterAnimationState state, float speed, float normalizedTime, int layer) {
  if (auto* a = anim.Get()) a->PlayAnim(state, speed, normalizedTime, layer, false);
}

float Character::JumpSpeed(float height, float gravityY) {
  // Height 2 with gravity -10 gives 2 * -3 * -10 = 60, a speed of about 7.75.
  const float v = height * -3.0f * gravityY;
  return v > 0 ? std::sqrt(v) : 0.0f;
}

void Character::Jump(float height) {
  CurrentVelocity.y += JumpSpeed(height, engine::Physics2D::Gravity().y);
}

void Character::OnUpdate() {
  KinematicMover2D* mover = controller.Get();
  if (!mover || !mover->MoverEnabled()) return;
  if (auto* a = anim.Get(); a && a->RagdollActive()) return;  // a limp body does not walk
  const float dt = engine::Time::deltaTime();
  isOnGround = mover->IsGrounded();
  if (CurrentState == CharacterState::Move) {
    CurrentVelocity.x = moveDirection.x * MoveSpeed * moveSpeedScale;
    CurrentVelocity.y = moveDirection.y * MoveSpeed * moveSpeedScale;
    CurrentVelocity.z = 0;
  }
  // Stops fall speed from piling up while standing. Gravity added below still makes the
  // displacement point down, which the mover needs to report ground again.
  if (isOnGround && CurrentVelocity.y < 0) CurrentVelocity.y = 0;
  // Look at position - direction: the model faces the way it travels; no direction, no turn.
  if (moveDirection.SqrLength() > 0) {
    lookDirection = (moveDirection * -1.0f).Normalized();
    if (auto* a = anim.Get(); a && std::fabs(lookDirection.x) > 1e-5f) {
      const engine::Vec2 s = a->transform().LocalScale();
      // Travel to the right gives lookDirection.x < 0 and a positive scale. Taking the absolute
      // value first keeps the model from flipping back every frame.
      a->transform().SetLocalScale({lookDirection.x < 0 ? std::fabs(s.x) : -std::fabs(s.x), s.y});
    }
  }
  CurrentVelocity.y += engine::Physics2D::Gravity().y * dt;
  mover->Move(engine::Vec2{CurrentVelocity.x, CurrentVelocity.y} * dt);
  AfterMove();
}

SKYHOOK_REGISTER_COMPONENT(Character);

}  // namespace game
