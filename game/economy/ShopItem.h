#pragma once
// One cell of the skin shop: the skin's picture and, by its state, a purchase button with the
// price, a watch-video button with the videos watched so far ("1/3"), a "use" button, the
// "selected" marker, or the level at which it becomes available ("UNLOCK AT" and "Lv.N" larger).
// The selected cell shows the skin's own picture too; a skeletal preview (one per kind) stands in
// only for a skin without one.
//
// The cell's state is rebuilt from the catalogue and the saved record by every SetUp. Grants are
// committed to the saved record before the cell shows them. A reward that arrives after the cell
// was destroyed (a scene reload during the video) is still granted, by the skin's id, and the dead
// cell is left alone.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/UICanvas.h"
#include "game/economy/ShopItemData.h"

namespace game {

class Shop;
class SpineAnimManager;

class ShopItem : public engine::Component {
 public:
  engine::Ref<engine::UIImage> avatar;
  engine::Ref<engine::Object> btnWatchAds;
  engine::Ref<engine::Object> btnUse;
  engine::Ref<engine::Object> select;
  engine::Ref<engine::UIText> txtUC;
  engine::Ref<engine::Object> btnPurchase;
  engine::Ref<engine::CanvasGroup> btnPurchaseCanvasGroup;
  engine::Ref<engine::UIText> txtCost;
  engine::Ref<engine::UIText> txtUnlockAtLevel;
  ItemType type = ItemType::Skin;  // copied from the entry by SetUp (not scene data)
  std::string bgUnlocked;  // picture of the background once the item is unlocked
  engine::Ref<engine::UIImage> backgroud;
  engine::Ref<engine::ParticleEffect> ePurchase;
  engine::Ref<SpineAnimManager> spineAnimBrush, spineAnimShit, spineAnimBird, spineAnimBalloon;
  ShopItemData Data;  // the entry as the catalogue had it at the last SetUp

  static constexpr float kDimmedAlpha = 0.25f;

  Shop* shop() const { return shop_.Get(); }

  // The level lock label's text: "UNLOCK AT", a line break, then "Lv." and the level larger.
  static std::string UnlockAtLevelText(int levelLimit);

  void SetUp(const ShopItemData& data, Shop* owner);
  // SetUp again with the catalogue's current state of this cell's entry.
  void Refresh();
  void OnSelect();
  void OnDeselect();
  void OnUse();
  void OnPurchase();
  void WatchAds();
  void OnWatchAds();

  // A completed rewarded video for the entry of `type` and `id`: one more video of progress, and
  // at the target the skin is claimed and chosen; all of it committed. True when that unlocked it.
  static bool GrantVideo(ItemType type, int id);

  static void Reflect(engine::TypeBuilder<ShopItem>& t);

 private:
  void ShowSelection(bool shown);
  bool JustBought() const;
  void ShowPreview();
  engine::Ref<Shop> shop_;
};

}  // namespace game
