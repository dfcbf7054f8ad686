/*
 * Cycles a trap through timed calls: the repeating Ice schedules Ice3, which schedules Ice2.
 * isFire keeps the on and off halves paired. Without a figure the animation steps are skipped, but
 * colFail still toggles.
 */
#include "game/hazards/IceCatapult_Trap.h"

namespace game {

void IceCatapult_Trap::OnStart() {
  // On at 0 s, off at 1 s, tracks cleared at 1.3 s, on again at 3 s. kOnTime plus kClearDelay must
  // stay below kPeriod, or Ice2 would wipe the next cycle's animation.
  InvokeRepeating("Ice", 0.0f, kPeriod);
}

void IceCatapult_Trap::Play(const char* name, const char* then) {
  SpineAnimManager* m = spineStickman.Get();
  if (!m) return;
  engine::SkeletonAnimation* ske = m->spine.Get();
  m->SetSkeletonAnimation(ske, name, false, 0.0f);
  m->animCompleteName = then;
  if (engine::Skeleton* s = ske ? ske->GetSkeleton() : nullptr) s->SetToSetupPose();
}

void IceCatapult_Trap::Ice() {
  if (!isFire) {
    isFire = true;
    if (colFail) colFail->SetActive(true);
    Play("Ice_Start", "Ice_Idle");
  }
  // Scheduled outside the check, so a trap that begins with isFire already true is still switched
  // off.
  Invoke("Ice3", kOnTime);
}

void IceCatapult_Trap::Ice3() {
  if (!isFire) return;
  isFire = false;
  if (colFail) colFail->SetActive(false);
  Play("Ice_End", "Ice_Hide");
  Invoke("Ice2", kClearDelay);
}

void IceCatapult_Trap::Ice2() {
  SpineAnimManager* m = spineStickman.Get();
  engine::SkeletonAnimation* ske = m ? m->spine.Get() : nullptr;
  if (engine::AnimationState* state = ske ? ske->GetAnimationState() : nullptr) state->ClearTracks();
}

void IceCatapult_Trap::Reflect(engine::TypeBuilder<IceCatapult_Trap>& t) {
  t.Field("spineStickman", &IceCatapult_Trap::spineStickman)
      .Field("colFail", &IceCatapult_Trap::colFail)
      .Field("isFire", &IceCatapult_Trap::isFire);
  t.Op("Ice", &IceCatapult_Trap::Ice).Op("Ice3", &IceCatapult_Trap::Ice3).Op("Ice2", &IceCatapult_Trap::Ice2);
}

SKYHOOK_REGISTER_COMPONENT(IceCatapult_Trap);

}  // namespace game
