/*
 * Drives a skeleton's animations, skin, tint and speed on behalf of scene bindings. PlayAnim,
 * ChangeSkin, SetTimeScale and Fade act on whichever skeleton isGraphic selects, while queueing,
 * flipping, stopping and posing go to the world skeleton regardless. A missing skeleton turns
 * these calls into no-ops or null results. While the game clock stands still, OnUpdate can step
 * the world skeleton by real time.
 */
#include "game/characters/SpineAnimController.h"

#include "engine/core/Time.h"
#include "engine/core/Tween.h"

namespace game {

engine::SkeletonComponent* SpineAnimController::Target() const {
  // There is no fallback: with isGraphic set and no interface skeleton, the result is null even if
  // a world skeleton exists.
  if (isGraphic) return animatorGraphic.Get();
  return SkeletonData.Get();
}

std::string SpineAnimController::CurrentAnimationName() const {
  return SkeletonData ? SkeletonData->CurrentAnimationName() : std::string();
}

void SpineAnimController::SetCurrentAnimationName(const std::string& name) {
  if (SkeletonData) SkeletonData->SetCurrentAnimationName(name);
}

engine::TrackEntry* SpineAnimController::PlayAnim(const std::string& anim, bool loop, bool mixPrevious,
                                                  float delay,
                                                  std::function<void(engine::TrackEntry&)> onEnd) {
  engine::SkeletonComponent* target = Target();
  engine::AnimationState* state = target ? target->GetAnimationState() : nullptr;
  if (!state) return nullptr;
  // SetAnimation replaces what track 0 is playing, and the returned entry is then adjusted, so
  // mix, delay and handler belong to this playback alone.
  engine::TrackEntry* entry = state->SetAnimation(0, anim, loop);
  if (!entry) return nullptr;
  // A zero mix time makes the cut; otherwise the entry keeps the mix time it was given.
  if (!mixPrevious) entry->mixDuration = 0.0f;
  entry->delay = delay;
  if (onEnd) entry->onComplete = std::move(onEnd);
  return entry;
}

engine::TrackEntry* SpineAnimController::AddAnimToQueue(const std::string& anim, bool loop, float delay,
                                                        float mixDuration) {
  engine::AnimationState* state = SkeletonData ? SkeletonData->GetAnimationState() : nullptr;
  if (!state) return nullptr;
  engine::TrackEntry* entry = state->AddAnimation(0, anim, loop, delay);
  // Unlike PlayAnim, this overwrites the mix time every time, so passing 0 means a cut.
  if (entry) entry->mixDuration = mixDuration;
  return entry;
}

void SpineAnimController::ChangeSkin(const std::string& skin) {
  engine::SkeletonComponent* target = Target();
  if (engine::Skeleton* s = target ? target->GetSkeleton() : nullptr) s->SetSkin(skin);
}

void SpineAnimController::FlipX(bool isFlip) {
  // Assigns the sign outright, so repeated calls with the same flag do not flip back, and any
  // other horizontal scale is lost.
  if (engine::Skeleton* s = SkeletonData ? SkeletonData->GetSkeleton() : nullptr)
    s->scaleX = isFlip ? -1.0f : 1.0f;
}

void SpineAnimController::StopAllAnimations(bool resetPose) {
  if (!SkeletonData || !SkeletonData->GetSkeleton()) return;
  SkeletonData->GetAnimationState()->ClearTracks();
  // Clearing tracks alone leaves the bones in their last pose; the reset is what removes it.
  if (resetPose) SkeletonData->GetSkeleton()->SetToSetupPose();
}

void SpineAnimController::SetUpPose() {
  engine::Skeleton* s = SkeletonData ? SkeletonData->GetSkeleton() : nullptr;
  if (!s) return;
  SkeletonData->GetAnimationState()->Apply(*s);
  // Apply changes the bones' local values, so world transforms must be recomputed afterwards or
  // they would still show the earlier pose.
  s->UpdateWorldTransform();
}

void SpineAnimController::SetDrawOrder(int order) {
  // The lookup result is kept, and is retried on later calls while none is found.
  if (!meshRenderer) meshRenderer = GetComponent<engine::SkeletonAnimation>();
  if (meshRenderer) meshRenderer->SetSortingOrder(order);
}

void SpineAnimController::SetTimeScale(float timeScale) {
  if (engine::SkeletonComponent* target = Target()) target->SetTimeScale(timeScale);
}

void SpineAnimController::Fade(float to, float time) {
  engine::SkeletonComponent* target = Target();
  if (!target || !target->GetSkeleton()) return;
  engine::Ref<engine::SkeletonComponent> faded(target);
  float from = target->GetColor().a;
  // Each step looks the skeleton up through the Ref and does nothing once it is gone. Reading the
  // colour afresh keeps tint changes made during the fade.
  engine::Tweens::Value(target->GetObject(), from, to, time, [faded](float alpha) {
    if (engine::SkeletonComponent* c = faded.Get()) {
      engine::Color col = c->GetColor();
      col.a = alpha;
      c->SetColor(col);
    }
  });
}

void SpineAnimController::OnUpdate() {
  // Only a scale of exactly 0 counts as stopped; slow motion at 0.5 is left to the normal update.
  if (!IgnoreTimescale || engine::Time::timeScale() != 0.0f) return;
  float now = engine::Time::realtimeSinceStartup();
  // Game time does not advance here, so the step comes from the real clock: paused frames at 10.00
  // and 10.02 seconds give 0.02.
  deltaTime = now - lastRecordTime;
  if (SkeletonData) SkeletonData->Update(deltaTime);
  lastRecordTime = now;
}

void SpineAnimController::Reflect(engine::TypeBuilder<SpineAnimController>& t) {
  t.Field("SkeletonData", &SpineAnimController::SkeletonData)
      .Field("animatorGraphic", &SpineAnimController::animatorGraphic)
      .Field("isGraphic", &SpineAnimController::isGraphic)
      .Field("meshRenderer", &SpineAnimController::meshRenderer)
      .Field("IgnoreTimescale", &SpineAnimController::IgnoreTimescale)
      .Field("deltaTime", &SpineAnimController::deltaTime)
      .Field("lastRecordTime", &SpineAnimController::lastRecordTime);
  t.Op("ChangeSkin", &SpineAnimController::ChangeSkin)
      .Op("FlipX", &SpineAnimController::FlipX)
      .Op("StopAllAnimations", &SpineAnimController::StopAllAnimations)
      .Op("SetUpPose", &SpineAnimController::SetUpPose)
      .Op("SetDrawOrder", &SpineAnimController::SetDrawOrder)
      .Op("SetTimeScale", &SpineAnimController::SetTimeScale);
}

SKYHOOK_REGISTER_COMPONENT(SpineAnimController);

}  // namespace game
