/*
 * Runs one gift offer from the level check to the claim. ShowSkinProgress picks a candidate and
 * passes its picture to Offer, which chains fade, bar fill and OnProgressUpdateCompelete through
 * completion callbacks; the last of these opens the widget to input only at 100 percent.
 * isCheckLock, claimSkinID, claimItem and percent carry the choice across those delays, so they
 * are set before Offer runs. OnSkinClaim reads them back and grants by kind: skins go through the
 * catalogue and the saved record, store items become preference keys. Close then hides the widget.
 */
#include "game/economy/SkinUnlockProgress.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Tween.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/SkinAssetsManager.h"
#include "game/characters/SpineAnimManager.h"
#include "game/common/GameState.h"
#include "game/common/GlobalController.h"
#include "game/common/Preferences.h"
#include "game/economy/AssetController.h"
#include "game/economy/Store.h"
#include "game/economy/StoreItem.h"
#include "game/gameplay/PlayerController.h"
#include "game/persistence/DataController.h"
#include "game/services/AnalyticsController.h"
#include "game/ui/UIProgress.h"
#include "game/ui/UiHelpers.h"

namespace game {

namespace {

constexpr int kFirstGiftLevel = 4;  // saved level counter from which gifts are offered
constexpr int kGiftEvery = 3;       // on every third level
// Seconds. The fill starts when the fade-in ends, so a full offer can be claimed about 0.1 + 0.3 =
// 0.4 s after it begins.
constexpr float kFadeIn = 0.1f, kFill = 0.3f, kFadeOut = 0.3f;

bool Owns(const GameData& data, int skinId) {
  return std::find(data.SkinIDs.begin(), data.SkinIDs.end(), skinId) != data.SkinIDs.end();
}

// The type name followed by the id, so id 7 gives the name with "7" appended. LockedStoreItems
// tests for this same key, so what a claim writes here is what takes the item out of later
// fallback lists.
std::string UnlockKey(const ItemNode& item) {
  return ItemTypeName(item.type) + std::to_string(item.id);
}

// One key per kind, holding the id of the chosen item, so choosing another item of that kind
// overwrites the last choice.
std::string ChosenKey(ItemType kind) {
  const std::string prefix = RepositoryController::Instance ? RepositoryController::Instance->onUse : "OnUse";
  return prefix + ItemTypeName(kind);
}

}  // namespace

int SkinUnlockProgress::Draw(int n) {
  // Returns before the stream advances, so a draw from nothing does not shift later results.
  if (n <= 0) return 0;
  // splitmix64: small, fast and the same on every platform.
  std::uint64_t z = (State().giftDraws += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  z ^= z >> 31;
  // The shift leaves 53 bits, and the remainder is taken while still unsigned and 64 bits wide.
  // The result is therefore below n and fits an int: with n = 3, a shifted value of 10 gives 1.
  return static_cast<int>((z >> 11) % static_cast<std::uint64_t>(n));
}

void SkinUnlockProgress::OnCreate() {
  // Hidden until an offer fades it in.
  if (canvasGroup) {
    canvasGroup->alpha = 0;
    // Zero alpha only makes the group invisible; input is switched off separately so that the
    // unseen widget does not take taps.
    SetAcceptsInput(*canvasGroup, false);
  }
}

std::vector<ItemNode> SkinUnlockProgress::LockedStoreItems() {
  std::vector<ItemNode> out;
  if (const Store* store = Store::Instance.Get()) {
    // The store's own cells, with the picture each shows now.
    for (const StoreItem* cell : store->GetListItemLocking()) {
      // A copy, so putting the shown picture into it leaves the store cell's own entry as it was.
      ItemNode item = cell->itemN;
      if (cell->avatar && !cell->avatar->sprite.empty()) item.sprite = cell->avatar->sprite;
      out.push_back(item);
    }
    return out;
  }
  // No store panel in the scene: the same cells, in the same order, from the repository's entries.
  const RepositoryController* repository = RepositoryController::Instance.Get();
  if (!repository) return out;
  for (ItemType kind : {ItemType::Brush, ItemType::Helmet})
    for (const ItemNode& cell : repository->StoreCells(kind))
      if (!engine::Prefs::HasKey(UnlockKey(cell))) out.push_back(cell);
  return out;
}

// Both early returns come before the first Draw, so a level without a gift does not move the
// random stream. The saved counter decides whether gifts have begun and the current level decides
// the rhythm: level 6 passes because 6 % 3 is 0, level 7 does not. isRunInStart skips both checks,
// which is why data may still be null further down.
void SkinUnlockProgress::ShowSkinProgress(int percentValue) {
  const GameData* data = DataController::Instance ? &DataController::Instance->Data : nullptr;
  if (!isRunInStart) {
    if (!data || data->LevelIndex < kFirstGiftLevel) return;
    if (GlobalController::CurrentLevelIndex % kGiftEvery != 0) return;
  }
  const int r = Draw(2);
  AssetController* catalogue = AssetController::Instance.Get();
  // Only this outcome rebuilds the skin list. Daily-login skins are left out, and without a saved
  // record no skin counts as owned.
  if (r == 0) {
    isCheckLock = 1;
    listAvailableSkinIDs.clear();
    if (catalogue)
      for (const ShopItemData& skin : catalogue->ListSkinItemData)
        if (skin.UnlockBy != UnlockConditions::DailyLogin && !(data && Owns(*data, skin.ID)))
          listAvailableSkinIDs.push_back(skin.ID);
  }
  // The remembered list may hold skins claimed since it was drawn.
  if (data) std::erase_if(listAvailableSkinIDs, [data](int id) { return Owns(*data, id); });
  // Tested whatever r was: skins remembered from an earlier draw are offered even when r is 1. The
  // store's turn comes only when r is 1 and no remembered skin is left.
  if (!listAvailableSkinIDs.empty()) {
    isCheckLock = 1;
    claimSkinID =
        listAvailableSkinIDs[static_cast<size_t>(Draw(static_cast<int>(listAvailableSkinIDs.size())))];
    percent = percentValue;
    const ShopItemData* skin = catalogue ? catalogue->FindSkin(claimSkinID) : nullptr;
    Offer(skin ? skin->AvatarSprite : std::string(), skin ? skin->spineAnimType : SpineAnimType::None);
    return;
  }
  if (r != 1) return;  // a skin draw with no skin left offers nothing
  isCheckLock = 2;
  listAvailableBrushAndHelmet = LockedStoreItems();
  if (listAvailableBrushAndHelmet.empty()) return;
  claimItem = listAvailableBrushAndHelmet[static_cast<size_t>(
      Draw(static_cast<int>(listAvailableBrushAndHelmet.size())))];
  percent = percentValue;
  Offer(claimItem.sprite, claimItem.spineAnimType);
}

// Starts the timed sequence and resets the visuals. Input stays off until the bar completes at 100
// percent, so a partial offer is display only.
void SkinUnlockProgress::Offer(const std::string& picture, SpineAnimType preview) {
  offering_ = true;
  if (adsIcon) adsIcon->SetActive(false);
  if (engine::CanvasGroup* group = canvasGroup.Get()) {
    SetAcceptsInput(*group, false);
    // A fade-out from Close may still be running on this object and would pull alpha back towards
    // 0 against the new fade-in.
    engine::Tweens::Cancel(group->GetObject());
    engine::Ref<SkinUnlockProgress> self(this);
    group->Fade(1, kFadeIn).SetOnComplete([self] {
      // The callback runs later, when the widget or its bar may be gone. Without a bar the
      // completion step is never reached from here, and input stays off.
      if (!self || !self->progress) return;
      engine::Ref<SkinUnlockProgress> owner = self;
      self->progress->SetProgress(static_cast<float>(self->percent) / 100.0f, 0, kFill, [owner] {
        if (owner) owner->OnProgressUpdateCompelete();
      });
    });
  }
  // Each offer fills from empty; the label counts up with the bar.
  if (progress) progress->SetProgress(0, 0, 0, nullptr);
  if (txtPercent) txtPercent->text = "0%";
  // Must come before SetSpineAnimPlay, which looks at the avatar's sprite to decide whether a
  // moving preview is needed.
  SetPicture(picture);
  if (skinAvatarFade) skinAvatarFade->GetObject()->SetActive(false);
  SetSpineAnimPlay(preview);
}

void SkinUnlockProgress::SetPicture(const std::string& picture) {
  for (engine::UIImage* image : {skinAvatar.Get(), skinAvatarFade.Get()})
    if (image) image->sprite = picture;
}

void SkinUnlockProgress::OnProgressUpdateCompelete() {
  // The fill also ends here for smaller values: at 60 the bar stops at 0.6 and the widget stays
  // visible without the claim prompt or input.
  if (percent != 100) return;
  if (anim) anim->Play("SkinUnlock", 0, 0.0f);
  if (adsIcon) adsIcon->SetActive(true);
  if (txtPercent) txtPercent->text = "GET IT";
  if (canvasGroup) SetAcceptsInput(*canvasGroup, true);
}

void SkinUnlockProgress::WatchAdsUnlockSkin() {
  engine::Ref<SkinUnlockProgress> self(this);
  // Without the controller the tap grants nothing; the claim depends on the reward callback.
  if (GlobalController::Instance)
    GlobalController::Instance->ShowRewardedVideo([self] {
      // A widget gone with a reload before the reward arrived is skipped.
      if (self) self->OnSkinClaim();
    });
}

// isCheckLock selects the branch, and with 0 nothing has been offered, so it returns. If the saved
// record or the catalogue is missing, a skin claim also returns, before Close, leaving the offer
// up. A skin that is already owned skips the grant but still closes the widget.
void SkinUnlockProgress::OnSkinClaim() {
  if (isCheckLock == 2) {
    // Both keys are committed before the widget says it is done.
    CommitPreference(UnlockKey(claimItem), claimItem.id);
    CommitPreference(ChosenKey(claimItem.type), claimItem.id);
    Close();
    if (Store* store = Store::Instance.Get()) store->Refresh();
    if (PlayerController* player = PlayerController::instance.Get())
      player->SetHat(player->spineStickman.Get());
    return;
  }
  if (isCheckLock != 1 || claimSkinID == -1) return;
  DataController* saved = DataController::Instance.Get();
  AssetController* catalogue = AssetController::Instance.Get();
  if (!saved || !catalogue) return;
  if (!Owns(saved->Data, claimSkinID)) {
    catalogue->UnlockSkin(claimSkinID);
    // The claim and the choice reach the disk with the unlock count.
    saved->SaveData();
    // Ownership is read again after the unlock, so the event is logged only when the skin really
    // entered the saved list.
    if (Owns(saved->Data, claimSkinID))
      if (AnalyticsController* analytics = AnalyticsController::Instance())
        analytics->LogCustomEvent("skin_unlock_claim_" + std::to_string(claimSkinID), "", "");
  }
  Close();
  // The character wears it at once.
  if (SkinAssetsManager* skins = SkinAssetsManager::Instance()) skins->SetSkin();
}

void SkinUnlockProgress::Close() {
  offering_ = false;
  if (engine::ParticleEffect* fx = effectGet.Get()) {
    // The effect lives in the world: it bursts where the widget shows on screen.
    engine::Camera* cam = engine::Camera::main();
    auto* rt = GetObject()->GetComponent<engine::RectTransform>();
    engine::Vec2 corners[4];
    if (cam && rt && rt->GetPixelCorners(corners)) {
      // Corners 0 and 2 are diagonal, so their mean is the centre: (100, 200) and (300, 400) give
      // (200, 300). The next step measures y from the opposite screen edge, so at a height of 1920
      // the 300 becomes 1620. If the corners or the camera are unavailable, the effect plays
      // wherever it last stood.
      const engine::Vec2 centre = (corners[0] + corners[2]) * 0.5f;
      const float screenHeight = static_cast<float>(cam->pixelHeight());
      fx->transform().SetPosition(cam->ScreenToWorldPoint(engine::Vec2{centre.x, screenHeight - centre.y}));
    }
    fx->Play();
  }
  if (engine::CanvasGroup* group = canvasGroup.Get()) {
    SetAcceptsInput(*group, false);
    // Stops a fade-in still under way, so that only the fade-out drives alpha.
    engine::Tweens::Cancel(group->GetObject());
    group->Fade(0, kFadeOut);
  }
  if (anim) anim->SetEnabled(false);
}

// Hides all the previews first, so one left from an earlier offer cannot remain beside the new
// one. The enum's number picks the preview by range: 3 gives the brush, 10 the balloon, and 0
// shows the fade image instead. A number outside 0 to 12 chooses nothing.
void SkinUnlockProgress::SetSpineAnimPlay(SpineAnimType spineAnimType) {
  for (SpineAnimManager* preview :
       {spineAnimBrush.Get(), spineAnimShit.Get(), spineAnimBird.Get(), spineAnimBalloon.Get()})
    if (preview) preview->GetObject()->SetActive(false);
  const int type = static_cast<int>(spineAnimType);
  SpineAnimManager* chosen = nullptr;
  if (type == 0) {
    if (skinAvatarFade) skinAvatarFade->GetObject()->SetActive(true);
  } else if (type >= 1 && type <= 6) {
    chosen = spineAnimBrush.Get();
  } else if (type == 7) {
    chosen = spineAnimBird.Get();
  } else if (type == 8) {
    chosen = spineAnimShit.Get();
  } else if (type >= 9 && type <= 12) {
    chosen = spineAnimBalloon.Get();
  }
  // The gift's own picture says which item it is (previews are one per kind, not per item): the
  // moving preview shows only for a gift whose picture is missing.
  const bool picture = skinAvatar && engine::FindUiPicture(skinAvatar->sprite);
  if (!chosen || picture) return;
  chosen->GetObject()->SetActive(true);
  RepositoryController::SetAnim(chosen, spineAnimType);
}

void SkinUnlockProgress::Reflect(engine::TypeBuilder<SkinUnlockProgress>& t) {
  using S = SkinUnlockProgress;
  // The offer's run-time state, such as claimSkinID and percent, is not registered here; only the
  // scene references and isRunInStart are.
  t.Field("canvasGroup", &S::canvasGroup)
      .Field("progress", &S::progress)
      .Field("skinAvatarFade", &S::skinAvatarFade)
      .Field("skinAvatar", &S::skinAvatar)
      .Field("adsIcon", &S::adsIcon)
      .Field("effectGet", &S::effectGet)
      .Field("anim", &S::anim)
      .Field("txtPercent", &S::txtPercent)
      .Field("isRunInStart", &S::isRunInStart)
      .Field("spineAnimBrush", &S::spineAnimBrush)
      .Field("spineAnimShit", &S::spineAnimShit)
      .Field("spineAnimBird", &S::spineAnimBird)
      .Field("spineAnimBalloon", &S::spineAnimBalloon);
  // Both claim routes are exposed by name, so a button can be bound to the one with the video or
  // straight to the claim.
  t.Op("WatchAdsUnlockSkin", &S::WatchAdsUnlockSkin)
      .Op("OnSkinClaim", &S::OnSkinClaim)
      .Op("Close", &S::Close);
}

SKYHOOK_REGISTER_COMPONENT(SkinUnlockProgress);

}  // namespace game
