/*
 * Plays animations and swaps skins through two templates that need nothing from a skeleton type
 * but its animation state and its skeleton. A play call first stores the skeleton in a field, and
 * later skin calls act on whatever that field then holds. On the world skeleton a play also
 * attaches a completion handler, which leads to AnimationStateComplete and from there to the
 * follow-up animation.
 */
#include "game/characters/SpineAnimManager.h"

namespace game {

namespace {

// Plays `name` twice on track 0: first as a hard cut, then again from `trackTime`; the second entry
// replaces the first before anything is drawn.
template <class Ske>
engine::AnimationState* PlayFrom(Ske* ske, const std::string& name, bool loop, float trackTime,
                                 const std::function<void(engine::AnimationState&)>& attach) {
  engine::AnimationState* state = ske ? ske->GetAnimationState() : nullptr;
  if (!state) return nullptr;
  if (engine::TrackEntry* first = state->SetAnimation(0, name, loop)) first->mixDuration = 0.0f;
  // The handler sits on the state, not on a track entry, so it survives the second SetAnimation
  // and also hears the follow-up's own completion. While animCompleteName stays set, the follow-up
  // is therefore started again each time it ends.
  if (attach) attach(*state);
  if (engine::TrackEntry* second = state->SetAnimation(0, name, loop)) second->trackTime = trackTime;
  return state;
}

template <class Ske>
void SetSkinAndPose(Ske* ske, const std::string& name) {
  engine::Skeleton* skeleton = ske ? ske->GetSkeleton() : nullptr;
  if (!skeleton) return;
  skeleton->SetSkin(name);
  skeleton->SetSlotsToSetupPose();
  skeleton->SetToSetupPose();
  // The two resets above wipe the running pose, so the animation is applied again, and world
  // transforms are computed last because they derive from the posed bones.
  ske->GetAnimationState()->Apply(*skeleton);
  skeleton->UpdateWorldTransform();
}

}  // namespace

void SpineAnimManager::SetSkeletonAnimation(engine::SkeletonAnimation* ske, const std::string& name,
                                            bool loop, float trackTime) {
  spine = ske;
  engine::Ref<SpineAnimManager> self(this);
  PlayFrom(ske, name, loop, trackTime, [self](engine::AnimationState& state) {
    // The handler lives in the skeleton's state and may outlive this manager: it checks first.
    state.onComplete = [self, &state](engine::TrackEntry& entry) {
      if (SpineAnimManager* m = self.Get()) {
        // Set just for the duration of the call, so the follow-up starts on the state that fired
        // even if `spine` has since been pointed at another skeleton. A direct call finds null
        // here and falls back to `spine`.
        m->followUpState_ = &state;
        m->AnimationStateComplete(entry);
        m->followUpState_ = nullptr;
      }
    };
  });
}

void SpineAnimManager::SetSkeletonAnimationGraphic(engine::SkeletonGraphic* ske, const std::string& name,
                                                   bool loop, float trackTime) {
  skeletonGraphic = ske;
  PlayFrom(ske, name, loop, trackTime, nullptr);
}

void SpineAnimManager::SetSkeletonSkin(const std::string& name) {
  SetSkinAndPose(spine.Get(), name);
}

void SpineAnimManager::SetSkinSkeletonGraphic(const std::string& name) {
  SetSkinAndPose(skeletonGraphic.Get(), name);
}

void SpineAnimManager::AnimationStateComplete(engine::TrackEntry& /*entry*/) {
  if (animCompleteName.empty()) return;
  engine::AnimationState* state = followUpState_;
  if (!state && spine) state = spine->GetAnimationState();
  if (state) state->SetAnimation(0, animCompleteName, false);
}

void SpineAnimManager::Reflect(engine::TypeBuilder<SpineAnimManager>& t) {
  t.Field("spine", &SpineAnimManager::spine)
      .Field("skeletonGraphic", &SpineAnimManager::skeletonGraphic)
      .Field("animCompleteName", &SpineAnimManager::animCompleteName);
  t.Op("SetSkeletonSkin", &SpineAnimManager::SetSkeletonSkin)
      .Op("SetSkinSkeletonGraphic", &SpineAnimManager::SetSkinSkeletonGraphic);
}

SKYHOOK_REGISTER_COMPONENT(SpineAnimManager);

}  // namespace game
