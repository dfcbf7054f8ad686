#pragma once
// Drives the character demo scene from keys or a finger: Right / Left walk, Down stops, Space
// jumps, R switches the ragdoll on (with a push) and back off, S puts on the next skin. Holding a finger
// walks towards it (a press above the character jumps); lifting it stops.
#include "engine/core/Reflect.h"
#include "game/characters/CharacterLiveAssetController.h"
#include "game/characters/HyperCharacter.h"

namespace game {

class CharacterDemo : public engine::Component {
 public:
  engine::Ref<HyperCharacter> character;
  engine::Ref<CharacterLiveAssetController> assets;
  int ragdollToggles = 0;

  void OnStart() override;
  void OnUpdate() override;
  void ToggleRagdoll();
  void NextSkin();

  static void Reflect(engine::TypeBuilder<CharacterDemo>& t);
};

}  // namespace game
