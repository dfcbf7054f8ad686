#pragma once
// Swaps a character's skin and headset. 2D rendition: a skin is the body's colour (`skinMeshes`
// holds one colour per skin id) given to the shapes on objects tagged "Skin" under `skinRenderer` (headsets
// excluded), so eyes and details keep their colours; a headset is a child object shown or hidden. A skin may
// force its own headset through `attachedHeadsets` (-1: none, the headset chosen last stays).
//
// At creation (there is no editor) `attachedHeadsets` is padded with -1 to one entry per skin.
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Reflect.h"

namespace game {

class CharacterLiveAssetController : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Object>> headsets;
  std::vector<engine::Color> skinMeshes;
  engine::Ref<engine::Object> skinRenderer;
  std::vector<int> attachedHeadsets;
  int lastActiveHeadsetID = 0;
  int CurrentSkin = -1;  // the skin last applied, -1 before any

  void OnCreate() override { ValidateSettings(); }
  void ValidateSettings();
  // Shows headset `id` and hides the others; an id outside the list hides all.
  void ChangeHeadset(int id);
  // Ids outside the skin list are ignored (nothing changes).
  void ChangeSkin(int id);

  static void Reflect(engine::TypeBuilder<CharacterLiveAssetController>& t);

 private:
  bool IsHeadset(const engine::Object* o) const;
};

}  // namespace game
