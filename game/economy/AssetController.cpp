/*
 * Keeps each character item's unlock progress in step between the live catalogue entry and the
 * saved record reached through DataController. At creation the lists are sorted and indexed by ID,
 * and lookups, progress updates and unlocks then go through those maps. The maps hold pointers
 * into the vectors, so code here that reorders or resizes a vector rebuilds its map before it
 * returns. Progress updates save only when asked to, which lets an unlock change several fields
 * and save once.
 */
#include "game/economy/AssetController.h"

#include <algorithm>

#include "game/persistence/DataController.h"

namespace game {

namespace {
GameData* SavedData() {
  return DataController::Instance ? &DataController::Instance->Data : nullptr;
}

bool InRange(const std::vector<int>& v, int id) {
  return id >= 0 && id < static_cast<int>(v.size());
}

// The saved count acts as a floor: with 3 saved, an update to 2 returns before the entry is
// touched, while 3 passes and is written again. With no saved list, or an id outside it, there is
// no floor and only the live entry changes. An id with no catalogue entry changes nothing.
void Update(ShopItemData* item, std::vector<int>* saved, int id, int current, bool saveData) {
  if (saved && InRange(*saved, id) && current < (*saved)[id]) return;  // progress never goes down
  if (!item) return;
  item->SetUCCurrent(current);
  if (saveData && saved && InRange(*saved, id)) {
    (*saved)[id] = current;
    DataController::Instance->SaveData();
  }
}
}  // namespace

// Two unlocked items compare as equal, as do locked ones with the same limit and total, so the
// stable sort keeps their authored order. Locked items with (LevelLimit, UCTotal) of (5, 1), (5,
// 3) and (8, 1) come out in that order.
bool AssetController::ShopItemComparer(const ShopItemData& a, const ShopItemData& b) {
  bool ua = a.IsUnlocked(), ub = b.IsUnlocked();
  if (ua != ub) return ua;
  if (ua) return false;
  if (a.LevelLimit != b.LevelLimit) return a.LevelLimit < b.LevelLimit;
  return a.UCTotal < b.UCTotal;
}

void AssetController::SortAndIndex() {
  std::stable_sort(ListSkinItemData.begin(), ListSkinItemData.end(), ShopItemComparer);
  std::stable_sort(ListHeadsetItemData.begin(), ListHeadsetItemData.end(), ShopItemComparer);
  // Sorting moves entries between slots, so a pointer taken before it would now lead to a
  // different item.
  SkinItems.clear();
  HeadsetItems.clear();
  for (auto& s : ListSkinItemData) SkinItems[s.ID] = &s;
  for (auto& h : ListHeadsetItemData) HeadsetItems[h.ID] = &h;
}

void AssetController::OnCreate() {
  Instance.Reset(this);
  SortAndIndex();
}

void AssetController::OnDestroy() {
  // A newer controller may already hold the slot, and it must not be dropped when an older one
  // goes.
  if (Instance == this) Instance.Reset();
}

ShopItemData* AssetController::FindSkin(int id) {
  auto it = SkinItems.find(id);
  return it == SkinItems.end() ? nullptr : it->second;
}
ShopItemData* AssetController::FindHeadset(int id) {
  auto it = HeadsetItems.find(id);
  return it == HeadsetItems.end() ? nullptr : it->second;
}

void AssetController::UpdateSkinItemUC(int id, int current, bool saveData) {
  GameData* d = SavedData();
  Update(FindSkin(id), d ? &d->SkinUnlockProgress : nullptr, id, current, saveData);
}

void AssetController::UpdateWeaponItemUC(int id, int current, bool saveData) {
  GameData* d = SavedData();
  Update(FindHeadset(id), d ? &d->HeadsetUnlockProgress : nullptr, id, current, saveData);
}

void AssetController::ClaimSkinID(int id) {
  ShopItemData* item = FindSkin(id);
  GameData* d = SavedData();
  // This changes the record in memory only; it reaches the disk with the next SaveData.
  if (item && d && item->IsUnlocked()) d->SkinIDs.push_back(id);
}

void AssetController::UnlockSkin(int id) {
  ShopItemData* item = FindSkin(id);
  if (!item) return;
  // Progress, claim and choice reach the disk in one commit: a stop in between must not leave the
  // skin unlocked but never taken.
  UpdateSkinItemUC(id, item->UCTotal, false);
  GameData* d = SavedData();
  // The update above ran without saving and left the stored count alone, so it is raised here, and
  // only upwards: with UCTotal 3, a stored 2 becomes 3 and a stored 5 stays 5.
  if (d && InRange(d->SkinUnlockProgress, id) && d->SkinUnlockProgress[id] < item->UCTotal)
    d->SkinUnlockProgress[id] = item->UCTotal;
  // The grant claims the skin outright: a level skin granted before its level (the gift) is not
  // unlocked by any stored count, and would otherwise be chosen but never owned.
  if (d) {
    d->SkinIDs.push_back(id);
    d->SkinID = id;
    DataController::Instance->SaveData();
  }
}

// Follows UnlockSkin without the claim: for a headset the raised count and the choice are all that
// is saved.
void AssetController::UnlockWeapon(int id) {
  ShopItemData* item = FindHeadset(id);
  if (!item) return;
  UpdateWeaponItemUC(id, item->UCTotal, false);
  GameData* d = SavedData();
  if (d && InRange(d->HeadsetUnlockProgress, id) && d->HeadsetUnlockProgress[id] < item->UCTotal)
    d->HeadsetUnlockProgress[id] = item->UCTotal;
  if (d) {
    d->HeadsetID = id;
    DataController::Instance->SaveData();
  }
}

void AssetController::UnlockItem(const ShopItemData& item) {
  if (item.Type == ItemType::Weapon)
    UnlockWeapon(item.ID);
  else if (item.Type == ItemType::Skin)
    UnlockSkin(item.ID);
}

void AssetController::AddSkin() {
  ShopItemData e;
  e.tabID = Tab::One;
  e.UCTotal = 1;
  e.Type = ItemType::Skin;
  // The ID is the list size before the push, so a list of four gives the new entry ID 4.
  e.ID = static_cast<int>(ListSkinItemData.size());
  std::string sprite = ListSkinSprites.empty() ? std::string() : ListSkinSprites.back();
  e.AvatarSprite = sprite;
  ListSkinItemData.push_back(e);
  ListSkinSprites.push_back(sprite);
  // push_back may have moved the entries to new storage, which would leave the old pointers
  // dangling.
  SkinItems.clear();
  for (auto& s : ListSkinItemData) SkinItems[s.ID] = &s;
}

void AssetController::AddWeapon() {
  ShopItemData e;
  e.tabID = Tab::One;
  e.UCTotal = 1;
  e.Type = ItemType::Weapon;
  e.ID = static_cast<int>(ListHeadsetItemData.size());
  std::string sprite = ListHeadsetSprites.empty() ? std::string() : ListHeadsetSprites.back();
  e.AvatarSprite = sprite;
  ListHeadsetItemData.push_back(e);
  ListHeadsetSprites.push_back(sprite);
  HeadsetItems.clear();
  for (auto& h : ListHeadsetItemData) HeadsetItems[h.ID] = &h;
}

// The index is a position in the list and not an ID.
void AssetController::RemoveSkin(int index) {
  if (index >= 0 && index < static_cast<int>(ListSkinItemData.size()))
    ListSkinItemData.erase(ListSkinItemData.begin() + index);
  if (index >= 0 && index < static_cast<int>(ListSkinSprites.size()))
    ListSkinSprites.erase(ListSkinSprites.begin() + index);
  // Erasing shifts the later entries down one slot, so their map pointers must be taken again.
  SkinItems.clear();
  for (auto& s : ListSkinItemData) SkinItems[s.ID] = &s;
}

void AssetController::RemoveWeapon(int index) {
  if (index >= 0 && index < static_cast<int>(ListHeadsetItemData.size()))
    ListHeadsetItemData.erase(ListHeadsetItemData.begin() + index);
  if (index >= 0 && index < static_cast<int>(ListHeadsetSprites.size()))
    ListHeadsetSprites.erase(ListHeadsetSprites.begin() + index);
  HeadsetItems.clear();
  for (auto& h : ListHeadsetItemData) HeadsetItems[h.ID] = &h;
}

// The two maps are not registered, because SortAndIndex derives them from the item lists.
void AssetController::Reflect(engine::TypeBuilder<AssetController>& t) {
  t.Field("ListSkinSprites", &AssetController::ListSkinSprites)
      .Field("ListHeadsetSprites", &AssetController::ListHeadsetSprites)
      .Field("ListSkinItemData", &AssetController::ListSkinItemData)
      .Field("ListHeadsetItemData", &AssetController::ListHeadsetItemData);
}

SKYHOOK_REGISTER_APP_COMPONENT(AssetController);

}  // namespace game
