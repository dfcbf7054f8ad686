#pragma once
// The catalogue of the shop's character items: skins and headsets (ItemType::Weapon). Its entries
// are authored on the splash scene object; it must be created before the DataController, whose
// load sizes the saved progress lists from the picture lists and pushes the saved progress in.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "game/common/ClassWide.h"
#include "game/economy/ShopItemData.h"

namespace game {

class AssetController : public engine::Component {
 public:
  GAME_CLASS_WIDE(engine::Ref<AssetController>, Instance);

  std::vector<std::string> ListSkinSprites;     // one picture per skin ID
  std::vector<std::string> ListHeadsetSprites;  // one picture per headset ID
  std::vector<ShopItemData> ListSkinItemData;   // in shop order after creation
  std::vector<ShopItemData> ListHeadsetItemData;
  // By ID; point into the lists above (valid until the lists change size).
  std::map<int, ShopItemData*> HeadsetItems;
  std::map<int, ShopItemData*> SkinItems;

  // Shop order: unlocked first; among locked ones smaller LevelLimit, then smaller UCTotal.
  static bool ShopItemComparer(const ShopItemData& a, const ShopItemData& b);

  void OnCreate() override;
  void OnDestroy() override;

  // Progress never goes down; with saveData it is also written to the saved record and saved.
  void UpdateSkinItemUC(int id, int current, bool saveData);
  void UpdateWeaponItemUC(int id, int current, bool saveData);
  void ClaimSkinID(int id);
  // Unlock, claim and select a skin (unlock and select a headset), committed in one save. The skin
  // is claimed even when its unlock condition is not met (a level skin before its level).
  void UnlockSkin(int id);
  void UnlockWeapon(int id);
  void UnlockItem(const ShopItemData& item);

  // Catalogue editing.
  void AddSkin();
  void AddWeapon();
  void RemoveSkin(int index);
  void RemoveWeapon(int index);

  ShopItemData* FindSkin(int id);
  ShopItemData* FindHeadset(int id);

  // Sorts both lists and rebuilds the maps (done at creation).
  void SortAndIndex();
  static void Reflect(engine::TypeBuilder<AssetController>& t);
};

}  // namespace game
