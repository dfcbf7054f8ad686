#pragma once
// A character steered by a movement vector (a stick, a finger). Beyond the base kit it enters the
// airborne states: JumpUp from the ground starts a jump (Jump), the way down is Fall, and landing
// makes it Idle until it is steered again. Steering while airborne changes the direction kept for
// the landing but does not start moving in the air.
#include "engine/core/Reflect.h"
#include "game/characters/Character.h"

namespace game {

class HyperCharacter : public Character {
 public:
  CharacterType Type = CharacterType::Player;
  float jumpHeight = 1.0f;  // world units, for JumpUp

  // A vector longer than 1e-5 sets the unit direction, anything shorter stops (zero direction);
  // then, unless already moving (or airborne), StartMoving.
  void HandleControl(engine::Vec2 movement);
  // Keeps the last direction until the next HandleControl.
  void OnRelease() {}
  // Jumps `jumpHeight` when on the ground and not already airborne.
  void JumpUp();
  bool Airborne() const {
    return CurrentState == CharacterState::Jump || CurrentState == CharacterState::Fall;
  }

  int AnimEventCount = 0;  // animation events relayed to this character
  int LastAnimEvent = -1;

  void SetUp(int index, float delay) override;
  void OnAnimCallback(int state) override {
    ++AnimEventCount;
    LastAnimEvent = state;
  }
  void StartMoving() override;

  static void Reflect(engine::TypeBuilder<HyperCharacter>& t);

 protected:
  void AfterMove() override;
};

}  // namespace game
