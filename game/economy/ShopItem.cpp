#include "game/economy/ShopItem.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Tween.h"
#include "game/characters/RepositoryController.h"
#include "game/characters/SkinAssetsManager.h"
#include "game/characters/SpineAnimManager.h"
#include "game/common/GlobalController.h"
#include "game/economy/AssetController.h"
#include "game/economy/Shop.h"
#include "game/persistence/DataController.h"
#include "game/services/AnalyticsController.h"
#include "game/ui/GameUIController.h"
#include "game/ui/UiHelpers.h"

namespace game {

namespace {

GameData* Saved() {
  return DataController::Instance ? &DataController::Instance->Data : nullptr;
}

// The catalogue's live entry of a kind and id, or null.
ShopItemData* Entry(ItemType type, int id) {
  AssetController* catalogue = AssetController::Instance.Get();
  if (!catalogue) return nullptr;
  return type == ItemType::Weapon ? catalogue->FindHeadset(id) : catalogue->FindSkin(id);
}

std::vector<int>* ProgressList(GameData& d, ItemType type) {
  return type == ItemType::Weapon ? &d.HeadsetUnlockProgress : &d.SkinUnlockProgress;
}

// Returns a reference into the record, so assigning to it changes the choice in memory; a SaveData
// must follow to keep it.
int& Selected(GameData& d, ItemType type) {
  return type == ItemType::Weapon ? d.HeadsetID : d.SkinID;
}

// SetActive is called only on a real change, so repeated SetUp calls leave controls that are
// already right untouched. An empty reference is skipped, which makes each control optional.
void SetShown(const engine::Ref<engine::Object>& o, bool shown) {
  if (o && o->ActiveSelf() != shown) o->SetActive(shown);
}
void SetShown(engine::Component* c, bool shown) {
  if (c && c->GetObject()->ActiveSelf() != shown) c->GetObject()->SetActive(shown);
}

void UpdateProgress(ItemType type, int id, int current, bool save) {
  AssetController* catalogue = AssetController::Instance.Get();
  if (!catalogue) return;
  if (type == ItemType::Weapon)
    catalogue->UpdateWeaponItemUC(id, current, save);
  else
    catalogue->UpdateSkinItemUC(id, current, save);
}

// Unlocked, or claimed: the gift may hand over a level skin before its level, and what the player
// was given stays theirs to wear.
bool Owned(const ShopItemData& item) {
  if (item.IsUnlocked()) return true;
  const GameData* d = Saved();
  // Claims are kept for skins only, so a headset counts as owned by its progress alone.
  if (!d || item.Type != ItemType::Skin) return false;
  return std::find(d->SkinIDs.begin(), d->SkinIDs.end(), item.ID) != d->SkinIDs.end();
}

// Without a slot the catalogue would update the live entry but save nothing, so a purchase asks
// this before it takes coins.
bool HasProgressSlot(ItemType type, int id) {
  GameData* d = Saved();
  if (!d) return false;
  const std::vector<int>& list = *ProgressList(*d, type);
  return id >= 0 && id < static_cast<int>(list.size());
}

}  // namespace

std::string ShopItem::UnlockAtLevelText(int levelLimit) {
  return "UNLOCK AT\n<size=60>Lv." + std::to_string(levelLimit) + "</size>";
}

// For a coin skin with LevelLimit 5, a player at level 3 sees the lock with Lv.5 and no purchase
// button. At level 5 the lock goes and the button appears. Once the skin is owned, both are hidden
// and the use button shows, unless the skin is the chosen one.
void ShopItem::SetUp(const ShopItemData& data, Shop* owner) {
  Data = data;
  shop_.Reset(owner);
  type = data.Type;
  if (engine::UIImage* a = avatar.Get()) {
    a->SetSprite(data.AvatarSprite);
    a->SetNativeSize();
  }
  const GameData* d = Saved();
  // Without a saved record the cell is drawn for a player at level 1 with no coins and no choice
  // made.
  const int level = d ? d->LevelIndex : 1;
  const int coins = d ? d->Coin : 0;
  const bool unlocked = Owned(data);
  const int chosen = d ? (type == ItemType::Weapon ? d->HeadsetID : d->SkinID) : -1;
  const bool levelReached = level >= data.LevelLimit;

  SetShown(btnPurchase, data.UnlockBy == UnlockConditions::Coin && !unlocked && levelReached);
  SetShown(btnWatchAds, data.UnlockBy == UnlockConditions::VideoReward && !unlocked && levelReached);
  SetShown(btnUse, unlocked && chosen != data.ID);
  // The marker follows the saved choice and must be set before ShowPreview, which reads whether it
  // is active.
  SetShown(select, chosen == data.ID);
  if (engine::UIText* uc = txtUC.Get()) {
    SetShown(uc, data.UnlockBy == UnlockConditions::VideoReward && !unlocked);
    uc->text = std::to_string(data.UCCurrent()) + "/" + std::to_string(data.UCTotal);
  }
  if (txtCost) txtCost->text = std::to_string(data.UCTotal);
  if (engine::UIText* lock = txtUnlockAtLevel.Get()) {
    // The level the item waits for: its level limit, or for a level item the level that unlocks it.
    // An owned item never shows the lock, however it was granted.
    int waitsFor = data.LevelLimit;
    // A level item with LevelLimit 0 and UCTotal 10 waits for level 10: locked at 9, free of the
    // label at 10. A LevelLimit of 1 or more takes precedence.
    if (waitsFor < 1 && data.UnlockBy == UnlockConditions::Level) waitsFor = data.UCTotal;
    const bool shown = waitsFor >= 1 && !unlocked && level < waitsFor;
    SetShown(lock, shown);
    if (shown) lock->text = UnlockAtLevelText(waitsFor);
  }
  if (engine::CanvasGroup* g = btnPurchaseCanvasGroup.Get()) {
    // A balance equal to the price is enough. With 400 coins and a price of 500 the button is
    // dimmed and takes no input.
    const bool affordable = coins >= data.UCTotal;
    g->alpha = affordable ? 1.0f : kDimmedAlpha;
    SetAcceptsInput(*g, affordable);
  }
  if (unlocked && backgroud) {
    backgroud->SetSprite(bgUnlocked);
    backgroud->color = engine::Color::White();  // the picture shows as drawn
  }
  ShowPreview();
}

void ShopItem::ShowPreview() {
  SpineAnimManager* previews[] = {spineAnimBrush.Get(), spineAnimShit.Get(), spineAnimBird.Get(),
                                  spineAnimBalloon.Get()};
  // The previews are one per kind (every bird skin would move as the same bird): a skin with a
  // picture of its own shows that picture when chosen too; the preview stands in for a missing one.
  const bool picture = avatar && engine::FindUiPicture(avatar->sprite);
  if (!select || !select->ActiveSelf() || picture) {
    for (SpineAnimManager* p : previews) SetShown(p, false);
    if (avatar) SetShown(avatar.Get(), true);
    return;
  }
  const int kind = static_cast<int>(Data.spineAnimType);
  SpineAnimManager* preview = nullptr;
  if (kind >= 1 && kind <= 6)
    preview = spineAnimBrush.Get();
  else if (kind == 7)
    preview = spineAnimBird.Get();
  else if (kind == 8)
    preview = spineAnimShit.Get();
  else if (kind >= 9 && kind <= 12 && Shop::isShowShop)
    preview = spineAnimBalloon.Get();
  if (preview) {
    SetShown(preview, true);
    RepositoryController::SetAnim(preview, Data.spineAnimType);
  }
  bool anyShown = false;
  for (SpineAnimManager* p : previews)
    if (p && p->GetObject()->ActiveSelf()) anyShown = true;
  if (anyShown && avatar) SetShown(avatar.Get(), false);
}

// Data is a copy and misses progress made since the last SetUp, so the live entry is preferred. If
// the entry has left the catalogue, the cell is redrawn from its own copy.
void ShopItem::Refresh() {
  if (ShopItemData* live = Entry(Data.Type, Data.ID))
    SetUp(*live, shop_.Get());
  else
    SetUp(Data, shop_.Get());
}

void ShopItem::ShowSelection(bool shown) {
  SetShown(select, shown);
}

bool ShopItem::JustBought() const {
  const Shop* owner = shop_.Get();
  return owner && owner->JustBought();
}

void ShopItem::OnSelect() {
  if (JustBought()) return;  // the second tap of a double tap on Buy
  const ShopItemData* live = Entry(Data.Type, Data.ID);
  const bool unlocked = Owned(live ? *live : Data);
  if (GameData* d = Saved(); d && unlocked && Selected(*d, type) != Data.ID) {
    Selected(*d, type) = Data.ID;
    DataController::Instance->SaveData();
  }
  if (type == ItemType::Skin) {
    if (Shop* owner = shop_.Get()) {
      if (ShopItem* previous = owner->CurrentSkinItem.Get(); previous && previous != this)
        previous->OnDeselect();
      owner->CurrentSkinItem.Reset(this);
    }
  }
  ShowSelection(true);
  Refresh();
}

void ShopItem::OnDeselect() {
  ShowSelection(false);
  Refresh();
}

void ShopItem::OnUse() {
  if (JustBought()) return;  // the second tap of a double tap on Buy lands on USE
  // Using a skin takes it: it is claimed (once), so the shop badge stops calling for it.
  if (GameData* d = Saved(); d && type == ItemType::Skin) {
    const ShopItemData* live = Entry(type, Data.ID);
    auto& owned = d->SkinIDs;
    if (live && live->IsUnlocked() && std::find(owned.begin(), owned.end(), Data.ID) == owned.end()) {
      owned.push_back(Data.ID);
      Selected(*d, type) = Data.ID;  // one commit for the claim and the choice
      DataController::Instance->SaveData();
    }
  }
  OnSelect();
  // The character on the home screen wears it at once.
  if (SkinAssetsManager* skins = SkinAssetsManager::Instance()) skins->SetSkin();
  if (GameUIController* ui = GameUIController::Instance.Get()) ui->UpdateShopNoti();
}

void ShopItem::OnPurchase() {
  if (JustBought()) return;
  GameData* d = Saved();
  const int price = Data.UCTotal;
  if (!d || d->Coin < price) {
    if (Shop* owner = shop_.Get()) owner->OnNotEnoughCoin();
    return;
  }
  const ShopItemData* live = Entry(Data.Type, Data.ID);
  if (!live || !HasProgressSlot(type, Data.ID)) {
    engine::LogError("shop: item " + std::to_string(Data.ID) +
                     " is not in the catalogue or the saved record; nothing bought");
    return;
  }
  if (live->IsUnlocked()) return;  // already owned: no second payment
  // The coins and the unlock reach the disk in one commit, before anything on screen changes.
  const int before = d->Coin;
  d->Coin -= price;
  UpdateProgress(type, Data.ID, price, true);
  if (Shop* owner = shop_.Get()) {
    owner->NoteBought();
    owner->AnimateCoins(before, d->Coin);
    owner->Refresh();
  } else {
    Refresh();
  }
  if (GameUIController* ui = GameUIController::Instance.Get()) ui->UpdateShopNoti();
}

void ShopItem::WatchAds() {
  if (!GlobalController::Instance || JustBought()) return;
  engine::Ref<ShopItem> self(this);
  const ItemType kind = type;
  const int id = Data.ID;
  GlobalController::Instance->ShowRewardedVideo([self, kind, id] {
    if (self) {
      self->OnWatchAds();
      return;
    }
    // The cell went with a reload while the video played: the reward is the player's all the same.
    GrantVideo(kind, id);
  });
}

// With UCTotal 3 and a count of 1, this video stores 2 and returns false; the next one makes 3,
// unlocks the item and returns true. False also covers a missing entry or record.
bool ShopItem::GrantVideo(ItemType kind, int id) {
  ShopItemData* entry = Entry(kind, id);
  AssetController* catalogue = AssetController::Instance.Get();
  if (!entry || !catalogue || !Saved()) return false;
  // An item already unlocked is not granted or logged again.
  if (entry->IsUnlocked()) return false;
  const int next = entry->UCCurrent() + 1;
  if (next < entry->UCTotal) {
    UpdateProgress(kind, id, next, true);
    return false;
  }
  // The last video: progress, claim and choice in one commit.
  if (kind == ItemType::Weapon)
    catalogue->UnlockWeapon(id);
  else
    catalogue->UnlockSkin(id);
  if (AnalyticsController* analytics = AnalyticsController::Instance())
    analytics->LogCustomEvent("skin_unlock_ads_" + std::to_string(id), "", "");
  return true;
}

void ShopItem::OnWatchAds() {
  // False can still mean one more video was counted, so the cell is redrawn to show it.
  if (!GrantVideo(type, Data.ID)) {
    Refresh();
    return;
  }
  // For a skin, the grant has already saved the claim and the choice, so this mainly moves the
  // marker, dresses the character and updates the shop badge.
  OnUse();
  if (Shop* owner = shop_.Get()) owner->Refresh();
  if (ePurchase) ePurchase->Play();
  // The cell greets its new skin with a short pulse.
  engine::Object* o = GetObject();
  engine::Ref<engine::Object> ref(o);
  // The cell grows to 1.08 in 0.12 seconds and returns to 1 in 0.18. It may be destroyed between
  // the two steps, so the reference is tested before the second.
  engine::Tweens::Scale(o, {1.08f, 1.08f}, 0.12f).SetOnComplete([ref] {
    if (ref) engine::Tweens::Scale(ref.Get(), {1, 1}, 0.18f);
  });
}

// Data and the shop link are not registered, because SetUp supplies them for each cell.
void ShopItem::Reflect(engine::TypeBuilder<ShopItem>& t) {
  using S = ShopItem;
  t.Field("avatar", &S::avatar)
      .Field("btnWatchAds", &S::btnWatchAds)
      .Field("btnUse", &S::btnUse)
      .Field("select", &S::select)
      .Field("txtUC", &S::txtUC)
      .Field("btnPurchase", &S::btnPurchase)
      .Field("btnPurchaseCanvasGroup", &S::btnPurchaseCanvasGroup)
      .Field("txtCost", &S::txtCost)
      .Field("txtUnlockAtLevel", &S::txtUnlockAtLevel)
      .Field("bgUnlocked", &S::bgUnlocked)
      .Field("backgroud", &S::backgroud)
      .Field("ePurchase", &S::ePurchase)
      .Field("spineAnimBrush", &S::spineAnimBrush)
      .Field("spineAnimShit", &S::spineAnimShit)
      .Field("spineAnimBird", &S::spineAnimBird)
      .Field("spineAnimBalloon", &S::spineAnimBalloon);
  t.Op("OnSelect", &S::OnSelect)
      .Op("OnDeselect", &S::OnDeselect)
      .Op("OnUse", &S::OnUse)
      .Op("OnPurchase", &S::OnPurchase)
      .Op("WatchAds", &S::WatchAds)
      .Op("OnWatchAds", &S::OnWatchAds)
      .Op("Refresh", &S::Refresh);
}

SKYHOOK_REGISTER_COMPONENT(ShopItem);

}  // namespace game
