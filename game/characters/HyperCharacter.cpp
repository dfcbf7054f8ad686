/*
 * Turns steering and jump requests into Character states and animations. Input calls set the
 * direction or take-off, and AfterMove then carries a jump through Fall to Idle from the velocity
 * and the mover's ground test.
 */
#include "game/characters/HyperCharacter.h"

namespace game {

void HyperCharacter::SetUp(int index, float delay) {
  Character::SetUp(index, delay);
  PlayAnimState(CharacterAnimationState::Idle, 1, 0, 0);
}

void HyperCharacter::HandleControl(engine::Vec2 movement) {
  const float length = movement.Length();
  // Dividing by the length drops the stick's strength: (3, 4) has length 5 and becomes (0.6, 0.8).
  moveDirection = length > 1e-5f ? movement * (1.0f / length) : engine::Vec2{0, 0};
  if (CurrentState != CharacterState::Move && !Airborne()) StartMoving();
}

void HyperCharacter::StartMoving() {
  Character::StartMoving();
  PlayAnimState(CharacterAnimationState::Run, 1, 0, 0);
}

void HyperCharacter::JumpUp() {
  if (Airborne() || !isOnGround) return;
  CurrentVelocity.y = 0;
  Jump(jumpHeight);
  CurrentState = CharacterState::Jump;
  PlayAnimState(CharacterAnimationState::Jump, 1, 0, 0);
}

void HyperCharacter::AfterMove() {
  if (CurrentState == CharacterState::Jump && CurrentVelocity.y < 0) CurrentState = CharacterState::Fall;
  KinematicMover2D* mover = controller.Get();
  // Landing is tested only in Fall, so ground still within tolerance just after take-off cannot
  // end a rising jump.
  if (CurrentState == CharacterState::Fall && mover && mover->IsGrounded()) {
    CurrentState = CharacterState::Idle;
    CurrentVelocity = {0, 0, 0};
    PlayAnimState(CharacterAnimationState::Idle, 1, 0, 0);
  }
}

void HyperCharacter::Reflect(engine::TypeBuilder<HyperCharacter>& t) {
  ReflectFields(t);
  t.Field("Type", &HyperCharacter::Type).Field("jumpHeight", &HyperCharacter::jumpHeight);
}

SKYHOOK_REGISTER_COMPONENT(HyperCharacter);

}  // namespace game
