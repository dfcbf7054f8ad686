/*
 * Recolours a character's tagged shapes and chooses which headset is shown. ChangeSkin uses the
 * headset forced by the skin, or else the one last picked through ChangeHeadset. A forced headset
 * is not stored in lastActiveHeadsetID, so the earlier pick returns with the next skin that forces
 * none.
 */
#include "game/characters/CharacterLiveAssetController.h"

#include "engine/render/Renderer.h"

namespace game {

void CharacterLiveAssetController::ValidateSettings() {
  while (attachedHeadsets.size() < skinMeshes.size()) attachedHeadsets.push_back(-1);
}

void CharacterLiveAssetController::ChangeHeadset(int id) {
  // Stored even when out of range: after -1, later skins that force nothing show no headset
  // either.
  lastActiveHeadsetID = id;
  for (int i = 0; i < static_cast<int>(headsets.size()); ++i)
    if (auto* h = headsets[i].Get()) h->SetActive(i == id);
}

bool CharacterLiveAssetController::IsHeadset(const engine::Object* o) const {
  // Climbs from the object itself through its parents, so shapes nested inside a headset count as
  // part of it.
  for (; o; o = o->Parent())
    for (auto& h : headsets)
      if (h.Get() == o) return true;
  return false;
}

void CharacterLiveAssetController::ChangeSkin(int id) {
  if (id < 0 || id >= static_cast<int>(skinMeshes.size())) return;
  const int count = static_cast<int>(headsets.size());
  if (count > 0) {
    for (auto& h : headsets)
      if (auto* o = h.Get()) o->SetActive(false);
    // With attachedHeadsets {-1, 2} and headset 0 picked last, skin 1 shows headset 2 and skin 0
    // shows headset 0. A missing entry counts as -1, and a forced index that is out of range or
    // empty falls back to the last pick.
    const int forced = id < static_cast<int>(attachedHeadsets.size()) ? attachedHeadsets[id] : -1;
    if (forced >= 0 && forced < count && headsets[forced])
      headsets[forced]->SetActive(true);
    else if (lastActiveHeadsetID >= 0 && lastActiveHeadsetID < count && headsets[lastActiveHeadsetID])
      headsets[lastActiveHeadsetID]->SetActive(true);
  }
  if (auto* body = skinRenderer.Get()) {
    for (auto* shape : body->GetComponentsInChildren<engine::ShapeRenderer>(true))
      if (shape->GetObject()->CompareTag("Skin") && !IsHeadset(shape->GetObject()))
        shape->SetColor(skinMeshes[id]);
  }
  CurrentSkin = id;
}

void CharacterLiveAssetController::Reflect(engine::TypeBuilder<CharacterLiveAssetController>& t) {
  t.Field("headsets", &CharacterLiveAssetController::headsets)
      .Field("skinMeshes", &CharacterLiveAssetController::skinMeshes)
      .Field("skinRenderer", &CharacterLiveAssetController::skinRenderer)
      .Field("attachedHeadsets", &CharacterLiveAssetController::attachedHeadsets)
      .Field("lastActiveHeadsetID", &CharacterLiveAssetController::lastActiveHeadsetID);
  t.Op("ChangeSkin", &CharacterLiveAssetController::ChangeSkin)
      .Op("ChangeHeadset", &CharacterLiveAssetController::ChangeHeadset);
}

SKYHOOK_REGISTER_COMPONENT(CharacterLiveAssetController);

}  // namespace game
