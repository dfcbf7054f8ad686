/*
 * Reacts to the character reaching the goal: it reports the win, plays the effect, freezes the
 * part that entered and starts a delayed end scene. The report goes first, so the character is
 * attached to the goal's body before the part is frozen. GamePlayController guards the win against
 * repeats; this trigger only checks for an earlier loss.
 */
#include "game/gameplay/Finish.h"

#include "engine/core/Tween.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "game/gameplay/DrawPhysicsLine.h"
#include "game/gameplay/GamePlayController.h"
#include "game/gameplay/PlayerController.h"

namespace game {

void Finish::OnCreate() {
  instance.Reset(this);
}

void Finish::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

void Finish::OnTriggerEnter(engine::Collider2D& other) {
  engine::Object* o = other.GetObject();
  if (!o || !(o->CompareTag("Player") || o->CompareTag("FourLimbs"))) return;
  GamePlayController* gp = GamePlayController::instance.Get();
  if (gp && gp->isLose) return;
  if (gp) gp->Finish();
  DrawPhysicsLine* drawer = DrawPhysicsLine::instance.Get();
  if (drawer && drawer->eFinish) {
    // Without a controller or an ePos the effect plays at the goal's own position.
    const engine::Vec2 at = gp && gp->ePos ? gp->ePos->transform.Position() : transform().Position();
    drawer->eFinish->transform().SetPosition(at);
    drawer->eFinish->Play();
  }
  // The routine begins with a wait, so the freeze below takes effect before any of the end scene.
  StartRoutine(FinalScene());
  engine::Rigidbody2D* body = o->GetComponent<engine::Rigidbody2D>();
  // The touching object may carry only a collider, in which case the body that collider belongs to
  // is frozen.
  if (!body) body = other.AttachedRigidbody();
  if (body) body->SetFreezePosition(true, true);
}

engine::Routine Finish::FinalScene() {
  co_await engine::Wait(0.5f);
  PlayerController* player = GamePlayController::instance ? GamePlayController::instance->Player()
                                                          : PlayerController::instance.Get();
  if (player) player->DisablePlayer();
  if (auto* sr = GetComponent<engine::SpriteRenderer>()) sr->SetEnabled(false);
  // A goal without children ends here, with its own sprite already switched off.
  if (object().ChildCount() == 0) co_return;
  for (auto& o : lsFadeIn)
    if (o) engine::Tweens::Alpha(o.Get(), 1.0f, 1.0f);
  for (auto& o : lsFadeOut)
    if (o) engine::Tweens::Alpha(o.Get(), 0.0f, 1.0f);
  for (auto& o : lsDisable)
    if (o) o->SetActive(false);
  // Enabling comes after disabling, so an object named in both lists ends up active.
  for (auto& o : lsEnable)
    if (o) o->SetActive(true);
  for (auto& o : lsDisSprite)
    if (o)
      if (auto* sr = o->GetComponent<engine::SpriteRenderer>()) sr->SetEnabled(false);
  if (spineFinish && isWearingAHat && player) player->SetHat(spineFinish.Get());
}

void Finish::Reflect(engine::TypeBuilder<Finish>& t) {
  t.Field("spineFinish", &Finish::spineFinish)
      .Field("isWearingAHat", &Finish::isWearingAHat)
      .Field("lsFadeIn", &Finish::lsFadeIn)
      .Field("lsFadeOut", &Finish::lsFadeOut)
      .Field("lsEnable", &Finish::lsEnable)
      .Field("lsDisable", &Finish::lsDisable)
      .Field("lsDisSprite", &Finish::lsDisSprite);
}

SKYHOOK_REGISTER_COMPONENT(Finish);

}  // namespace game
