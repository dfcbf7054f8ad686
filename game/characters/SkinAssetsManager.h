#pragma once
// Shows the chosen character skin on the anchor: the skin's anchor object and its trail (with the
// trail's particle effect, if it has one). One trail and one skin entry per skin id of the
// catalogue, authored in the anchor template. Single instance: a second copy in the same scene
// destroys its own object (keep the component on an object of its own).
//
// Main thread only.
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "game/common/Singleton.h"

namespace game {

struct SkinItem {
  bool isHasAnim = false;
  std::string nameAnim;
  engine::Ref<engine::Object> objectAnchor;  // shown while this skin is chosen
  static void Reflect(engine::StructBuilder<SkinItem>& s) {
    s.Field("isHasAnim", &SkinItem::isHasAnim)
        .Field("nameAnim", &SkinItem::nameAnim)
        .Field("objectAnchor", &SkinItem::objectAnchor);
  }
};

class SkinAssetsManager : public Singleton<SkinAssetsManager> {
 public:
  std::vector<engine::Ref<engine::TrailRenderer>> skinTrails;  // by skin id
  // By trail: the first particle effect under the trail's object, or none. Built at creation.
  std::vector<engine::Ref<engine::ParticleEffect>> skinEffects;
  std::vector<SkinItem> lsSkin;  // by skin id
  int currentTrailID = 0;

  void OnCreate() override;
  void OnStart() override;

  // Shows the skin saved in the record's SkinID. An id with neither a trail nor a skin entry (a
  // damaged record) is not adopted: one log line, and the skin shown so far stays.
  void SetSkin();
  // Shows trail `id` and skin object `id` only; a negative id, or one beyond both lists, does
  // nothing. A part that has no entry for `id` shows nothing.
  void ChangeSkin(int id);
  // Hides the current trail and forgets its points, stopping its effect; Enable shows it again
  // (from no points) and plays the effect.
  void DisableCurrentSkinEffects();
  void EnableCurrentSkinEffects();

  int SkinCount() const;

  static void Reflect(engine::TypeBuilder<SkinAssetsManager>& t);
};

}  // namespace game
