/*
 * Supplies the progress value that IsUnlocked compares with UCTotal, and the field and enum names
 * through which entries are reflected.
 */
#include "game/economy/ShopItemData.h"

#include "game/persistence/DataController.h"

namespace game {

int ShopItemData::UCCurrent() const {
  // A Level item follows the saved counter: with UCTotal 5 it is locked at LevelIndex 4 and
  // unlocked at 5. Without a data controller it falls back to ucCurrent.
  if (UnlockBy == UnlockConditions::Level && DataController::Instance)
    return DataController::Instance->Data.LevelIndex;
  return ucCurrent;
}

void ShopItemData::Reflect(engine::StructBuilder<ShopItemData>& s) {
  s.Field("ID", &ShopItemData::ID)
      .Field("Type", &ShopItemData::Type)
      .Field("tabID", &ShopItemData::tabID)
      .Field("spineAnimType", &ShopItemData::spineAnimType)
      .Field("AvatarSpriteLock", &ShopItemData::AvatarSpriteLock)
      .Field("AvatarSprite", &ShopItemData::AvatarSprite)
      .Field("MainMaterial", &ShopItemData::MainMaterial)
      .Field("PartMaterial", &ShopItemData::PartMaterial)
      .Field("UnlockBy", &ShopItemData::UnlockBy)
      .Field("LevelLimit", &ShopItemData::LevelLimit)
      .Field("AttackRange", &ShopItemData::AttackRange)
      .Field("UCTotal", &ShopItemData::UCTotal)
      .Field("ucCurrent", &ShopItemData::ucCurrent)
      .Field("UCDesc", &ShopItemData::UCDesc);
}

namespace {
// Initialising this constant runs the lambda, so the tab names are registered without an explicit
// call.
const bool registeredTab = [] {
  engine::RegisterEnum<Tab>({{"One", Tab::One}, {"Two", Tab::Two}, {"Three", Tab::Three}});
  return true;
}();
}  // namespace

}  // namespace game
