#pragma once
// One catalogue entry: a skin or a headset with its picture, unlock condition and progress.
// Authored in the splash scene on the AssetController.
#include <string>

#include "engine/core/Reflect.h"
#include "game/characters/SpineAnimEnums.h"
#include "game/common/Types.h"

namespace game {

// Shop tabs; only One is shown.
enum class Tab { One = 1, Two = 2, Three = 3 };

struct ShopItemData {
  int ID = 0;  // also the index into the saved progress list of its kind
  ItemType Type = ItemType::Skin;
  Tab tabID = Tab::One;
  SpineAnimType spineAnimType = SpineAnimType::None;  // the skeletal preview the shop shows
  std::string AvatarSpriteLock;                       // picture asset paths
  std::string AvatarSprite;
  std::string MainMaterial;
  std::string PartMaterial;
  UnlockConditions UnlockBy = UnlockConditions::Coin;
  int LevelLimit = 0;  // saved LevelIndex needed before buying or earning by video; 0 = none
  float AttackRange = 0;
  int UCTotal = 1;  // price in coins, number of videos, or the LevelIndex that unlocks it
  int ucCurrent = 0;
  std::string UCDesc;

  // For Level items the saved LevelIndex (when a data controller exists), else ucCurrent.
  int UCCurrent() const;
  void SetUCCurrent(int value) { ucCurrent = value; }
  bool IsUnlocked() const { return UCCurrent() >= UCTotal; }

  static void Reflect(engine::StructBuilder<ShopItemData>& s);
};

}  // namespace game
