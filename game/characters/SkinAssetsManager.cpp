/*
 * Shows one skin at a time by switching trail objects and skin anchors on or off by a shared
 * index. Creation pairs each trail with its particle effect, start applies the saved id, and later
 * calls change the skin or pause its effects. currentTrailID ties these together: ChangeSkin sets
 * it, and the effect calls act on it.
 */
#include "game/characters/SkinAssetsManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "game/persistence/DataController.h"

namespace game {

void SkinAssetsManager::OnCreate() {
  Singleton<SkinAssetsManager>::OnCreate();
  // A duplicate leaves before touching its lists.
  if (IsDuplicate()) return;
  // Sized like skinTrails so one index serves both; a missing trail keeps an empty slot. Any
  // authored effects are replaced here.
  skinEffects.assign(skinTrails.size(), {});
  for (size_t i = 0; i < skinTrails.size(); ++i)
    if (engine::TrailRenderer* trail = skinTrails[i].Get())
      skinEffects[i].Reset(trail->GetObject()->GetComponentInChildren<engine::ParticleEffect>(true));
}

void SkinAssetsManager::OnStart() {
  SetSkin();
}

int SkinAssetsManager::SkinCount() const {
  // The longer list decides which ids are valid: 5 trails and 3 skins accept 0 to 4, and ids 3 and
  // 4 show a trail without an anchor.
  return static_cast<int>(std::max(skinTrails.size(), lsSkin.size()));
}

void SkinAssetsManager::SetSkin() {
  const int id = DataController::Instance ? DataController::Instance->Data.SkinID : 0;
  if (id < 0 || id >= SkinCount()) {
    engine::LogError("SkinAssetsManager: saved skin " + std::to_string(id) +
                     " has no trail or skin; showing skin " + std::to_string(currentTrailID));
    ChangeSkin(currentTrailID);
    return;
  }
  currentTrailID = id;
  ChangeSkin(id);
}

void SkinAssetsManager::ChangeSkin(int id) {
  if (id < 0 || id >= SkinCount()) return;
  for (size_t i = 0; i < skinTrails.size(); ++i)
    if (engine::TrailRenderer* trail = skinTrails[i].Get())
      trail->GetObject()->SetActive(static_cast<int>(i) == id);
  currentTrailID = id;
  if (lsSkin.empty()) return;
  // All anchors are hidden before one is shown, so an anchor shared by two entries still ends up
  // visible.
  for (SkinItem& s : lsSkin)
    if (s.objectAnchor) s.objectAnchor->SetActive(false);
  if (id < static_cast<int>(lsSkin.size()) && lsSkin[id].objectAnchor)
    lsSkin[id].objectAnchor->SetActive(true);
}

void SkinAssetsManager::DisableCurrentSkinEffects() {
  // The id may be valid only through lsSkin, so it is checked against the trails again.
  if (currentTrailID < 0 || currentTrailID >= static_cast<int>(skinTrails.size())) return;
  if (engine::TrailRenderer* trail = skinTrails[currentTrailID].Get()) {
    trail->SetEnabled(false);
    // Without clearing, the old points would still be there when the trail is enabled again.
    trail->Clear();
  }
  if (currentTrailID < static_cast<int>(skinEffects.size()))
    if (engine::ParticleEffect* e = skinEffects[currentTrailID].Get()) e->Stop();
}

void SkinAssetsManager::EnableCurrentSkinEffects() {
  if (currentTrailID < 0 || currentTrailID >= static_cast<int>(skinTrails.size())) return;
  if (engine::TrailRenderer* trail = skinTrails[currentTrailID].Get()) trail->SetEnabled(true);
  if (currentTrailID < static_cast<int>(skinEffects.size()))
    if (engine::ParticleEffect* e = skinEffects[currentTrailID].Get()) e->Play();
}

void SkinAssetsManager::Reflect(engine::TypeBuilder<SkinAssetsManager>& t) {
  t.Field("skinTrails", &SkinAssetsManager::skinTrails)
      .Field("skinEffects", &SkinAssetsManager::skinEffects)
      .Field("lsSkin", &SkinAssetsManager::lsSkin)
      .Field("currentTrailID", &SkinAssetsManager::currentTrailID);
  t.Op("SetSkin", &SkinAssetsManager::SetSkin)
      .Op("ChangeSkin", &SkinAssetsManager::ChangeSkin)
      .Op("DisableCurrentSkinEffects", &SkinAssetsManager::DisableCurrentSkinEffects)
      .Op("EnableCurrentSkinEffects", &SkinAssetsManager::EnableCurrentSkinEffects);
}

SKYHOOK_REGISTER_COMPONENT(SkinAssetsManager);

}  // namespace game
