/*
 * Plays animations by name and switches a set of body parts between animated and ragdoll.
 * ValidateSettings sizes the table and records the rest poses that SetRagdollActive later writes
 * back, so it runs at creation, ahead of any play. Both PlayAnim overloads and TriggerAnim call
 * SetRagdollActive with false, so starting an animation ends a ragdoll; DisableAnimator can start
 * one. CurrentTrigger holds the last trigger set here, so the next PlayAnim can withdraw it.
 */
#include "game/characters/CharAnimController.h"

#include <cctype>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/core/Random.h"
#include "game/presentation/Utility.h"

namespace game {

void CharAnimController::OnCreate() {
  ValidateSettings();
}

void CharAnimController::ValidateSettings() {
  const int count = Utility::GetEnumLength<CharacterAnimationState>();
  // The table only grows, so entries already filled in keep their NumAnims.
  if (static_cast<int>(characterAnims.size()) < count) characterAnims.resize(count);
  for (int i = 0; i < count && i < static_cast<int>(characterAnims.size()); ++i)
    characterAnims[i].Name = "State " + CharacterAnimationStateName(static_cast<CharacterAnimationState>(i));
  // The flag is cleared so the parts are collected once per request, and the lists are emptied
  // first so that no part is entered twice.
  if (refresh) {
    refresh = false;
    ragdollColliders.clear();
    ragdollRigids.clear();
    for (auto* c : object().GetComponentsInChildren<engine::Collider2D>(true))
      ragdollColliders.emplace_back(c);
    for (auto* r : object().GetComponentsInChildren<engine::Rigidbody2D>(true)) ragdollRigids.emplace_back(r);
    // At creation rest_ is still empty, so this makes the parts kinematic triggers without moving
    // them; their poses are recorded just below.
    SetRagdollActive(false, false);
  }
  RememberPoses();
}

// Poses are relative to the parent, so they still fit after the character has walked elsewhere.
void CharAnimController::RememberPoses() {
  rest_.clear();
  for (auto& r : ragdollRigids)
    if (auto* body = r.Get())
      rest_.push_back(
          {body->GetObject(), body->transform().LocalPosition(), body->transform().LocalRotation()});
}

std::string CharAnimController::VariantName(CharacterAnimationState state, int variant) {
  std::string name = CharacterAnimationStateName(state);
  // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned char.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  char digits[16];
  // Two digits are a minimum: 3 gives "03" and 120 gives "120".
  std::snprintf(digits, sizeof digits, "%02d", variant);
  return name + digits;
}

void CharAnimController::PlayAnim(CharacterAnimationState state, float speed, float normalizedTime, int layer,
                                  bool resetTransform) {
  engine::Animator* a = anim.Get();
  if (!a) return;
  const int index = static_cast<int>(state);
  if (index < 0 || index >= static_cast<int>(characterAnims.size())) {
    engine::LogError("CharAnimController: no animation state " + std::to_string(index));
    return;
  }
  // DisableAnimator may have switched the animator off for a ragdoll.
  a->SetEnabled(true);
  if (!CurrentTrigger.empty()) {
    a->ResetTrigger(CurrentTrigger);
    CurrentTrigger.clear();
  }
  SetRagdollActive(false, resetTransform);
  const int variants = characterAnims[index].NumAnims;
  // NumAnims of 0 or 1 draws no random number and gives variant 0, as in "run00".
  const int variant = variants > 1 ? engine::Random::Range(0, variants) : 0;
  CurrentAnim = VariantName(state, variant);
  a->Play(CurrentAnim, layer, normalizedTime);
  a->SetSpeed(speed);
}

// The name is used as it stands, without a table lookup or a choice of variant.
void CharAnimController::PlayAnim(const std::string& animName, float speed, float normalizedTime, int layer,
                                  bool resetTransform) {
  engine::Animator* a = anim.Get();
  if (!a) return;
  a->SetEnabled(true);
  SetRagdollActive(false, resetTransform);
  if (!CurrentTrigger.empty()) {
    a->ResetTrigger(CurrentTrigger);
    CurrentTrigger.clear();
  }
  a->Play(animName, layer, normalizedTime);
  a->SetSpeed(speed);
}

void CharAnimController::PauseAnimAt(const std::string& animName, float time) {
  engine::Animator* a = anim.Get();
  if (!a) return;
  // Speed 0 holds the pose at `time` until a later PlayAnim or TriggerAnim sets a speed again.
  a->SetSpeed(0);
  a->Play(animName, 0, time);
}

void CharAnimController::TriggerAnim(const std::string& trigger, float speed) {
  engine::Animator* a = anim.Get();
  if (!a) return;
  SetRagdollActive(false, false);
  // HasParameter comes first so that GetBool is asked only about a known parameter. A trigger that
  // already reads true is not set again.
  if (!(a->HasParameter(trigger) && a->GetBool(trigger))) {
    CurrentTrigger = trigger;
    a->SetTrigger(trigger);
  }
  a->SetSpeed(speed);
}

void CharAnimController::SetRagdollActive(bool active, bool resetTransform) {
  ragdollActive_ = active;
  for (auto& c : ragdollColliders)
    if (auto* col = c.Get()) col->isTrigger = !active;
  for (auto& r : ragdollRigids)
    if (auto* body = r.Get()) {
      // Speeds are cleared both ways: a ragdoll starts from rest, and a part turned kinematic does
      // not drift on with the speed of its fall.
      body->SetVelocity({0, 0});
      body->SetAngularVelocity(0);
      body->SetBodyType(active ? engine::RigidbodyType2D::Dynamic : engine::RigidbodyType2D::Kinematic);
      if (active) body->WakeUp();
    }
  if (active) return;
  for (const RestPose& p : rest_)
    if (engine::Object* part = p.part.Get()) {
      part->transform.SetLocalPosition(p.position);
      part->transform.SetLocalRotation(p.rotation);
    }
  // Done after the loop, so if the root is also a listed part, upright wins over its recorded
  // rotation.
  if (auto* root = rootRigid.Get(); root && resetTransform) root->transform().SetLocalRotation(0);
}

void CharAnimController::DisableAnimator(bool enableRagdoll) {
  if (auto* a = anim.Get()) a->SetEnabled(false);
  if (enableRagdoll) SetRagdollActive(true, false);
}

void CharAnimController::Reflect(engine::TypeBuilder<CharAnimController>& t) {
  t.Field("anim", &CharAnimController::anim)
      .Field("characterAnims", &CharAnimController::characterAnims)
      .Field("ragdollColliders", &CharAnimController::ragdollColliders)
      .Field("ragdollRigids", &CharAnimController::ragdollRigids)
      .Field("rootRigid", &CharAnimController::rootRigid)
      .Field("refresh", &CharAnimController::refresh);
}

SKYHOOK_REGISTER_COMPONENT(CharAnimController);

}  // namespace game
