/*
 * Runs a creature's attack along two separate paths. OnUpdate waits for the level to begin and
 * starts Action, which attacks and then hands over to FinalScene; OnTriggerEnter attacks on
 * contact. Each path has its own latch, isStart and isAttack, so the opening attack does not use
 * up the one on contact.
 */
#include "game/hazards/TarvoTrap.h"

#include "engine/physics/Collider2D.h"
#include "game/app/StageController.h"
#include "game/common/GlobalController.h"
#include "game/hazards/HazardMotion.h"

namespace game {

bool FaceOnce(engine::Object& creature, engine::Vec2 target, bool turned) {
  if (turned) return true;
  // Measured in the creature's own space, so for one already mirrored the local right is the
  // world's left. At exactly 0 it does not turn yet.
  if (creature.transform.InverseTransformPoint(target).x <= 0.0f) return false;
  SetMirrored(creature, !IsMirrored(creature));
  return true;
}

void TarvoTrap::OnStart() {
  if (GlobalController::ReplayCount > 0) isStart = false;
}

void TarvoTrap::OnUpdate() {
  if (!isHasAction || isStart) return;
  StageController* stage = StageController::Instance.Get();
  if ((stage && stage->IsStart) || GlobalController::ReplayCount >= 1) {
    // Set before the routine's delay, so the following frames return early and do not start a
    // second Action.
    isStart = true;
    StartRoutine(Action(kOpeningDelay));
  }
}

void TarvoTrap::Attack() {
  SpineAnimManager* m = spine.Get();
  if (!m) return;
  m->SetSkeletonAnimation(m->spine.Get(), "Angry_Attack", false, 0.0f);
  m->animCompleteName = "Angry_Idle";
}

engine::Routine TarvoTrap::Action(float time) {
  co_await engine::Wait(time);
  Attack();
  StartRoutine(FinalScene());
}

engine::Routine TarvoTrap::FinalScene() {
  co_await engine::Wait(kSceneDelay);
  for (auto& o : lsDisable)
    if (o) o->SetActive(false);
  for (auto& o : lsEnable)
    if (o) o->SetActive(true);
}

void TarvoTrap::OnTriggerEnter(engine::Collider2D& other) {
  engine::Object* o = other.GetObject();
  if (!o || !o->CompareTag("Player")) return;
  if (!isAttack) {
    isAttack = true;
    Attack();
  }
  // Outside the isAttack check, so a character that first came from the left can still turn the
  // creature on a later entry.
  turned_ = FaceOnce(object(), o->transform.Position(), turned_);
}

void TarvoTrap::Reflect(engine::TypeBuilder<TarvoTrap>& t) {
  t.Field("spine", &TarvoTrap::spine)
      .Field("isHasAction", &TarvoTrap::isHasAction)
      .Field("lsDisable", &TarvoTrap::lsDisable)
      .Field("lsEnable", &TarvoTrap::lsEnable)
      .Field("isAttack", &TarvoTrap::isAttack)
      .Field("isStart", &TarvoTrap::isStart);
}

SKYHOOK_REGISTER_COMPONENT(TarvoTrap);

}  // namespace game
