/*
 * Starts the creature's attack when the player enters and hands over to an idle loop through a
 * completion callback. The trigger passes the controller's own skeleton to SetSkeletonAnimation,
 * which starts the track and installs the callback leading to AnimationComplete.
 */
#include "game/hazards/ZorbikTrap.h"

#include "engine/physics/Collider2D.h"
#include "game/hazards/TarvoTrap.h"

namespace game {

void ZorbikTrap::SetSkeletonAnimation(engine::SkeletonAnimation* skeleton, const std::string& name, bool loop,
                                      float trackTime) {
  SpineAnimController* c = spine.Get();
  if (!c || !skeleton) return;
  // The controller must hold the skeleton being played, since AnimationComplete starts the idle
  // through the controller.
  c->SkeletonData.Reset(skeleton);
  engine::AnimationState* state = skeleton->GetAnimationState();
  if (!state) return;
  if (engine::TrackEntry* e = state->SetAnimation(0, name, loop)) {
    e->mixDuration = 0.0f;
    e->trackTime = trackTime;
  }
  // The handler lives in the skeleton's state and may outlive this creature: it checks first.
  engine::Ref<ZorbikTrap> self(this);
  state->onComplete = [self](engine::TrackEntry&) {
    if (ZorbikTrap* z = self.Get()) z->AnimationComplete();
  };
}

void ZorbikTrap::AnimationComplete() {
  if (SpineAnimController* c = spine.Get()) c->PlayAnim("Toilet_Idle", true, false, 0.0f, nullptr);
}

void ZorbikTrap::OnTriggerEnter(engine::Collider2D& other) {
  engine::Object* o = other.GetObject();
  if (!o || !o->CompareTag("Player")) return;
  if (!isAtack) {
    // The attack is started as looping, but Spine reports completion at the end of each loop, so
    // the idle takes over after the first pass.
    if (SpineAnimController* c = spine.Get())
      SetSkeletonAnimation(c->SkeletonData.Get(), "Attack", true, 0.0f);
    // Set even when there is no controller, so later entries do not try the attack again.
    isAtack = true;
  }
  turned_ = FaceOnce(object(), o->transform.Position(), turned_);
}

void ZorbikTrap::Reflect(engine::TypeBuilder<ZorbikTrap>& t) {
  t.Field("spine", &ZorbikTrap::spine).Field("isAtack", &ZorbikTrap::isAtack);
}

SKYHOOK_REGISTER_COMPONENT(ZorbikTrap);

}  // namespace game
