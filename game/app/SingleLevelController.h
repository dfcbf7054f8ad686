#pragma once
// On the root of every level template. The stage flow calls SetUp() and then StartLevel() on the
// placed copy; the level's own controllers override what they need.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace game {

struct ShopItemData;  // a catalogue entry (economy/), passed by reference only

class SingleLevelController : public engine::Component {
 public:
  virtual void SetUp() {}
  virtual void StartLevel() {}
  virtual void ResetLevel() {}
  virtual void ShowSingleFinishEffects() {}
  virtual void RefreshCharacterSkins() {}
  virtual void SetCharacterSkin(const ShopItemData& /*data*/) {}
  void OnDestroy() override {}
};

}  // namespace game
