#pragma once
// The skin shop panel of the home screen: one cell (ShopItem) per catalogue skin of tab One that is
// not a daily-login item, in catalogue order, on the first page; more pages behind tab buttons (the
// store's brushes and hats); a row of coin packs served by the local test store (sdk/Purchases.h).
//
// Opening shows the rectangle ad; closing shows the banner again and lets the unlock widget come
// back. The panel object is inactive while hidden, so its cells cost nothing in the home screen's
// layout. Every grant is committed to the saved record before the cells show it (one save for
// coins spent and the skin they bought).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UICanvas.h"
#include "game/common/ClassWide.h"
#include "game/common/Collaborators.h"

namespace game {

class ShopItem;

enum class CoinPackID { smallpouch = 0, mediumpouch = 1, bigpouch = 2, hugepouch = 3 };

class Shop : public engine::Component, public IShopPanel {
 public:
  std::string shopItemTemplate;  // template path of one cell (a ShopItem at its root)
  engine::Ref<engine::UIText> txtCoin;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  std::vector<engine::Ref<engine::Object>> grids;  // cell containers; skin cells go into the first
  std::vector<engine::Ref<engine::ScrollView>> scrolls;
  std::vector<engine::Ref<engine::CanvasGroup>> tabCanvasGroups;  // one per tab button
  std::vector<engine::Ref<engine::Object>> tabContents;           // one page per tab
  engine::Ref<engine::CanvasGroup> currentTabCanvasGroup;
  engine::Ref<engine::Object> currentTabContent;
  std::vector<engine::Ref<ShopItem>> listSkinItems;
  engine::Ref<ShopItem> CurrentSkinItem;
  GAME_CLASS_WIDE(bool, isShowShop, false);  // set by the first Show, never cleared

  static constexpr float kFadeSeconds = 0.1f;
  static constexpr float kScrollSeconds = 0.4f;
  static constexpr float kCoinSeconds = 1.0f;
  static constexpr float kTabOffAlpha = 0.5f;

  // Coins granted by a pack; 0 for a value outside the enumeration.
  static int CoinsOf(CoinPackID pack);

  void OnStart() override;

  void Show();
  void Hide() override;
  // Shown and not fading out (the back key closes it).
  bool IsOpen() const override { return open_; }
  void SetUp();
  void Refresh();
  void OnTabSelect(int index);
  // Adds `value` (may be negative) to the saved coins, commits the record, animates the counters
  // over kCoinSeconds, refreshes the cells and the shop badge.
  void CollectCoin(int value);
  void OnNotEnoughCoin();
  // Opens the test store's confirm panel for pack `id` (a CoinPackID value).
  void OnCoinPackPurchase(int id);
  void OnCoinPackPurchaseSuccessful(CoinPackID pack);

  // The counter animation alone (the record was already changed and committed).
  void AnimateCoins(int from, int to);
  // A purchase was made now. For kTapGuardSeconds after it the cells' taps do nothing: the second
  // tap of a fast double tap on Buy would land on the USE button that takes Buy's place.
  void NoteBought();
  bool JustBought() const;
  static constexpr float kTapGuardSeconds = 0.3f;
  static void Reflect(engine::TypeBuilder<Shop>& t);

 private:
  engine::Routine CoScrollReset();
  void StartScrollReset();
  engine::RoutineId scrollRoutine_;
  bool open_ = false;
  float boughtAt_ = -1;  // real time of the last purchase
};

}  // namespace game
