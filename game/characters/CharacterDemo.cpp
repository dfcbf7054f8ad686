/*
 * Turns keys and pointer input into calls on a character and its skin controller. OnStart sets up
 * the character and skin 0, then OnUpdate handles the keys before the pointer, so a pointer
 * command has the last word in a frame.
 */
#include "game/characters/CharacterDemo.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Input.h"

namespace game {

void CharacterDemo::OnStart() {
  if (auto* c = character.Get()) c->SetUp(0, 0);
  if (auto* a = assets.Get()) a->ChangeSkin(0);
}

void CharacterDemo::ToggleRagdoll() {
  HyperCharacter* c = character.Get();
  CharAnimController* anim = c ? c->anim.Get() : nullptr;
  if (!anim) return;
  ++ragdollToggles;
  // PlayAnim does the whole way back: it enables the animator, ends the ragdoll and, through the
  // final true, stands the root upright.
  if (anim->RagdollActive())
    anim->PlayAnim(CharacterAnimationState::Idle, 1, 0, 0, true);
  else {
    anim->DisableAnimator(true);
    // A balanced figure would stay standing on its legs: a push makes it slump.
    if (auto* torso = c->RigidRagdoll.Get()) torso->AddForce({-3.0f, 1.0f}, engine::ForceMode2D::Impulse);
  }
}

void CharacterDemo::NextSkin() {
  // With 3 skins, skin 2 is followed by (2 + 1) % 3 = 0, and -1 (none yet) also leads to 0. The
  // empty check prevents a modulo by zero.
  if (auto* a = assets.Get(); a && !a->skinMeshes.empty())
    a->ChangeSkin((a->CurrentSkin + 1) % static_cast<int>(a->skinMeshes.size()));
}

void CharacterDemo::OnUpdate() {
  HyperCharacter* c = character.Get();
  if (!c) return;
  using engine::Input;
  using engine::Key;
  if (Input::GetKeyDown(Key::Right)) c->HandleControl({1, 0});
  if (Input::GetKeyDown(Key::Left)) c->HandleControl({-1, 0});
  if (Input::GetKeyDown(Key::Down)) c->HandleControl({0, 0});
  if (Input::GetKeyDown(Key::Space)) c->JumpUp();
  for (const engine::InputEvent& e : Input::KeyEvents()) {
    if (e.character == 'r' || e.character == 'R') ToggleRagdoll();
    if (e.character == 's' || e.character == 'S') NextSkin();
  }
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  const engine::Vec2 finger = cam->ScreenToWorldPoint(Input::PointerPosition());
  const engine::Vec2 at = c->transform().Position();
  // With the character at (0, 0), a press at (1, 3) jumps, since 3 > 2 and 1 < 1.5; if still held
  // on the next frame it walks right. Within 0.3 sideways the command is zero, so the character
  // stops under the finger.
  if (Input::GetPointerDown() && finger.y > at.y + 2 && std::fabs(finger.x - at.x) < 1.5f)
    c->JumpUp();
  else if (Input::GetPointer())
    c->HandleControl({std::fabs(finger.x - at.x) > 0.3f ? finger.x - at.x : 0.0f, 0});
  if (Input::GetPointerUp()) c->HandleControl({0, 0});
}

void CharacterDemo::Reflect(engine::TypeBuilder<CharacterDemo>& t) {
  t.Field("character", &CharacterDemo::character).Field("assets", &CharacterDemo::assets);
  t.Op("ToggleRagdoll", &CharacterDemo::ToggleRagdoll).Op("NextSkin", &CharacterDemo::NextSkin);
}

SKYHOOK_REGISTER_COMPONENT(CharacterDemo);

}  // namespace game
