#pragma once
// A creature that attacks. With `isHasAction` it plays an opening attack 0.5 s after the level is
// started from the home screen (the stage controller's IsStart) or at once on a replay
// (ReplayCount ≥ 1, even when the template marks it started): "Angry_Attack" then "Angry_Idle" on
// its figure, and 0.3 s later it deactivates `lsDisable` and activates `lsEnable` (the scene it
// breaks). When the character's core enters its range (a trigger on this object) it plays the
// attack once (`isAttack`) and, the first time the character is on its right side, turns to face
// it (mirrored) and never turns back.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/physics/ContactHandler.h"
#include "game/characters/SpineAnimManager.h"

namespace game {

class TarvoTrap : public engine::Component, public engine::ContactHandler {
 public:
  static constexpr float kOpeningDelay = 0.5f;
  static constexpr float kSceneDelay = 0.3f;

  engine::Ref<SpineAnimManager> spine;
  bool isHasAction = false;
  std::vector<engine::Ref<engine::Object>> lsDisable;
  std::vector<engine::Ref<engine::Object>> lsEnable;
  bool isAttack = false;
  bool isStart = false;

  void OnStart() override;
  void OnUpdate() override;
  void OnTriggerEnter(engine::Collider2D& other) override;
  engine::Routine Action(float time);
  engine::Routine FinalScene();

  static void Reflect(engine::TypeBuilder<TarvoTrap>& t);

 private:
  void Attack();
  bool turned_ = false;
};

// Mirrors `creature` once, the first time `target` is on its local right side; true once turned.
bool FaceOnce(engine::Object& creature, engine::Vec2 target, bool turned);

}  // namespace game
