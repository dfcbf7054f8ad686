/*
 * Starts the configured animation state, then sets the optional trigger on the same animator.
 */
#include "game/presentation/QuickAnimPlayer.h"

namespace game {

void QuickAnimPlayer::OnStart() {
  // An animator set in the data wins; the lookup fills only an empty reference, and finding none
  // ends the start quietly.
  if (!anim) anim.Reset(GetComponent<engine::Animator>());
  engine::Animator* a = anim.Get();
  if (!a) return;
  a->Play(animName, 0, 0.0f);
  if (!triggerName.empty()) a->SetTrigger(triggerName);
  a->keepStateOnDisable = true;
}

void QuickAnimPlayer::Reflect(engine::TypeBuilder<QuickAnimPlayer>& t) {
  t.Field("anim", &QuickAnimPlayer::anim)
      .Field("animName", &QuickAnimPlayer::animName)
      .Field("triggerName", &QuickAnimPlayer::triggerName);
}
SKYHOOK_REGISTER_COMPONENT(QuickAnimPlayer);

}  // namespace game
