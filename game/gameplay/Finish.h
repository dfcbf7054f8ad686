#pragma once
// The level's goal: a trigger on an object with a 2D rigid body. Any collider tagged "Player" or
// "FourLimbs" entering it wins (unless the attempt is already lost): the gameplay controller's
// Finish acts once, the goal effect plays at `ePos`, the body of the entering part is frozen in
// place (rotation free) and the end scene runs. Every further qualifying entry replays the effect,
// freezes that part and runs the end scene again; the win is reported once.
//
// End scene (FinalScene): 0.5 game seconds later the character is hidden and the goal's own sprite
// switched off; only when the goal has child objects are the fade, enable and disable lists
// applied (fades over 1 s) and the player's hat put on the goal's figure.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider2D.h"
#include "game/characters/SpineAnimManager.h"
#include "game/common/ClassWide.h"

namespace game {

class Finish : public engine::Component, public engine::ContactHandler {
 public:
  GAME_CLASS_WIDE(engine::Ref<Finish>, instance);

  engine::Ref<SpineAnimManager> spineFinish;
  bool isWearingAHat = true;
  std::vector<engine::Ref<engine::Object>> lsFadeIn;
  std::vector<engine::Ref<engine::Object>> lsFadeOut;
  std::vector<engine::Ref<engine::Object>> lsEnable;
  std::vector<engine::Ref<engine::Object>> lsDisable;
  std::vector<engine::Ref<engine::Object>> lsDisSprite;

  engine::Routine FinalScene();

  void OnCreate() override;
  void OnTriggerEnter(engine::Collider2D& other) override;
  void OnDestroy() override;
  static void Reflect(engine::TypeBuilder<Finish>& t);
};

}  // namespace game
