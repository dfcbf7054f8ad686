/*
 * Ends the attempt through GamePlayController when a deadly object is touched, then plays the
 * impact effect and sounds for a core hit.
 */
#include "game/gameplay/Fail.h"

#include "game/audio/SoundManager.h"
#include "game/gameplay/DrawPhysicsLine.h"
#include "game/gameplay/GamePlayController.h"

namespace game {

void Fail::Touch(engine::Collider2D& other) {
  DrawPhysicsLine* drawer = DrawPhysicsLine::instance.Get();
  // Trigger stay can repeat while the overlap lasts. GamePlayController's Fail sets isEnded, so
  // later contacts stop here and do not repeat the effect.
  if (drawer && drawer->isEnded) return;
  engine::Object* o = other.GetObject();
  if (!o) return;
  GamePlayController* gp = GamePlayController::instance.Get();
  if (o->CompareTag("Player")) {
    if (gp) gp->Fail();
    if (drawer && drawer->eImpact) {
      drawer->eImpact->transform().SetPosition(o->transform.Position());
      drawer->eImpact->Play();
    }
    if (SoundManager* s = SoundManager::instance.Get()) {
      if (object().CompareTag("Sea")) s->FallInTheSea();
      if (!object().CompareTag("Bullet")) s->Wrong();
    }
  }
  if (o->CompareTag("FourLimbs") && object().name == "bullet" && gp) gp->Fail();
}

SKYHOOK_REGISTER_COMPONENT(Fail);

}  // namespace game
