/*
 * Runs the shop panel: it fills a grid with skin cells, switches tabs, fades the panel in and out,
 * and grants bought coin packs. SetUp builds the cells from the catalogue, and Refresh later
 * brings those same cells and the coin text in line with the saved progress without rebuilding
 * them. Coins go through CollectCoin, which changes and saves the balance before animating it,
 * while a purchase answered after the panel is gone is credited directly. The open_ flag links
 * Show and Hide, so a fade-out that ends late cannot switch off a reopened panel.
 */
#include "game/economy/Shop.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/core/Assets.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "game/common/GlobalController.h"
#include "game/economy/AssetController.h"
#include "game/economy/ShopItem.h"
#include "game/persistence/DataController.h"
#include "game/presentation/SpriteSwap.h"
#include "game/ui/GameUIController.h"
#include "game/ui/UIButton.h"
#include "game/ui/UiHelpers.h"
#include "sdk/Purchases.h"

namespace game {

// Zero is the answer for a value outside the four packs, such as an odd id cast in
// OnCoinPackPurchase; callers test for it before charging or granting.
int Shop::CoinsOf(CoinPackID pack) {
  switch (pack) {
    case CoinPackID::smallpouch:
      return 400;
    case CoinPackID::mediumpouch:
      return 900;
    case CoinPackID::bigpouch:
      return 1400;
    case CoinPackID::hugepouch:
      return 2000;
  }
  return 0;
}

void Shop::OnStart() {
  SetUp();
  OnTabSelect(0);
}

// Can run repeatedly: old cells and the references to them go first, then the catalogue is walked
// in its stored order, which becomes the order of the cells. Without a catalogue or a first grid
// the page stays empty.
void Shop::SetUp() {
  for (auto& g : grids)
    if (engine::Object* grid = g.Get())
      for (engine::Object* child : grid->Children()) {
        child->SetActive(false);  // out of the layout at once; destroyed at the end of the frame
        engine::Object::Destroy(child);
      }
  listSkinItems.clear();
  CurrentSkinItem.Reset();
  AssetController* catalogue = AssetController::Instance.Get();
  engine::Object* grid = grids.empty() ? nullptr : grids[0].Get();
  if (!catalogue || !grid) {
    engine::LogInfo("shop: no catalogue or no cell container; no skins to list");
    StartScrollReset();
    return;
  }
  auto cellTemplate = engine::Assets::LoadTemplate(shopItemTemplate);
  if (!cellTemplate) {
    engine::LogError("shop: cell template '" + shopItemTemplate + "' did not load");
    return;
  }
  const int chosen = DataController::Instance ? DataController::Instance->Data.SkinID : 0;
  engine::ScrollView* scroll = scrolls.empty() ? nullptr : scrolls[0].Get();
  for (const ShopItemData& entry : catalogue->ListSkinItemData) {
    // Skipped entries make listSkinItems shorter than the catalogue, so an index in one does not
    // fit the other; match cells by Data.ID.
    if (entry.UnlockBy == UnlockConditions::DailyLogin || entry.tabID != Tab::One) continue;
    engine::Object* o = engine::Assets::Instantiate(cellTemplate, grid);
    ShopItem* cell = o ? o->GetComponent<ShopItem>() : nullptr;
    if (!cell) {
      engine::LogError("shop: cell template '" + shopItemTemplate + "' has no ShopItem");
      if (o) engine::Object::Destroy(o);
      return;
    }
    o->name = "Skin" + std::to_string(entry.ID);
    // A drag that starts on a cell's buttons scrolls the page.
    for (UIButton* b : o->GetComponentsInChildren<UIButton>(true)) b->draggableRoot.Reset(scroll);
    cell->SetUp(entry, this);
    if (entry.ID == chosen) cell->OnSelect();
    listSkinItems.emplace_back(cell);
  }
  if (txtCoin && DataController::Instance)
    txtCoin->text = std::to_string(DataController::Instance->Data.Coin);
  StartScrollReset();
}

void Shop::Refresh() {
  // The selection may have changed outside the shop (the gift): the marked cell follows it.
  const int chosen = DataController::Instance ? DataController::Instance->Data.SkinID : -1;
  // Settles CurrentSkinItem before any cell refreshes, hence the two loops. If no cell has the
  // chosen ID, as with a daily-login skin, the previous mark stays.
  for (auto& cell : listSkinItems)
    if (cell && cell->Data.ID == chosen) CurrentSkinItem = cell;
  for (auto& cell : listSkinItems)
    if (cell) cell->Refresh();
  if (txtCoin && DataController::Instance)
    txtCoin->text = std::to_string(DataController::Instance->Data.Coin);
}

void Shop::OnTabSelect(int index) {
  if (index < 0 || index >= static_cast<int>(tabContents.size())) {
    engine::LogError("shop: no tab " + std::to_string(index));
    return;
  }
  // The old tab is dimmed before the new one is lit, so choosing the current tab again ends with
  // it lit; the reverse order would leave it dimmed. The contents below are switched in the same
  // order for the same reason.
  if (engine::CanvasGroup* previous = currentTabCanvasGroup.Get()) {
    previous->alpha = kTabOffAlpha;
    if (auto* swap = previous->GetComponent<SpriteSwap>()) swap->SpriteOff();
  }
  if (index < static_cast<int>(tabCanvasGroups.size()))
    if (engine::CanvasGroup* tab = tabCanvasGroups[index].Get()) {
      currentTabCanvasGroup.Reset(tab);
      tab->alpha = 1;
      if (auto* swap = tab->GetComponent<SpriteSwap>()) swap->SpriteOn();
    }
  if (currentTabContent) currentTabContent->SetActive(false);
  currentTabContent = tabContents[index];
  if (currentTabContent) currentTabContent->SetActive(true);
  StartScrollReset();
}

// Stopping the earlier routine leaves at most one reset waiting: at start SetUp and OnTabSelect
// both ask for one, and the second replaces the first.
void Shop::StartScrollReset() {
  StopRoutine(scrollRoutine_);
  if (IsActiveAndEnabled()) scrollRoutine_ = StartRoutine(CoScrollReset());
}

engine::Routine Shop::CoScrollReset() {
  co_await engine::Wait(0);  // the pages have their layout from the next frame on
  for (auto& s : scrolls) {
    engine::ScrollView* view = s.Get();
    if (!view) continue;
    engine::Ref<engine::ScrollView> ref(view);
    // Glides from the current position to 1; the captured Ref is checked at each step because the
    // view may be destroyed while the tween runs.
    engine::Tweens::Value(view->GetObject(), view->VerticalNormalizedPosition(), 1.0f, kScrollSeconds,
                          [ref](float v) {
                            if (ref) ref->SetVerticalNormalizedPosition(v);
                          });
  }
}

void Shop::Show() {
  if (!object().ActiveSelf()) object().SetActive(true);
  // Set before the old fade is cancelled, so the completion step from Hide finds the shop open and
  // leaves the object active.
  open_ = true;
  if (engine::CanvasGroup* g = canvasGroup.Get()) {
    engine::Tweens::Cancel(g->GetObject());
    g->Fade(1, kFadeSeconds);
    SetAcceptsInput(*g, true);
  }
  Refresh();
  if (GlobalController::Instance) GlobalController::Instance->ShowMREC();
  isShowShop = true;
}

// Input goes off at once, but the object stays active until the fade ends, or the panel would
// vanish without one. With no canvas group the closing step runs immediately.
void Shop::Hide() {
  GameUIController* ui = GameUIController::Instance.Get();
  if (ui) ui->SetItem(false);
  open_ = false;
  engine::Ref<Shop> self(this);
  auto done = [self] {
    GameUIController* live = GameUIController::Instance.Get();
    if (live) {
      live->SetItem(true);
      live->ResetItemProgress();
    }
    if (self && !self->open_) self->GetObject()->SetActive(false);
  };
  if (engine::CanvasGroup* g = canvasGroup.Get()) {
    SetAcceptsInput(*g, false);
    g->Fade(0, kFadeSeconds).SetOnComplete(done);
  } else {
    done();
  }
  if (GlobalController::Instance) GlobalController::Instance->ShowBanner();
  if (ui) ui->UpdateShopNoti();
}

void Shop::NoteBought() {
  boughtAt_ = engine::Time::realtimeSinceStartup();
}

bool Shop::JustBought() const {
  // A negative boughtAt_ means no purchase has been noted. After one noted at 10 s, the answer is
  // true while the clock reads less than 10 + kTapGuardSeconds.
  return boughtAt_ >= 0 && engine::Time::realtimeSinceStartup() - boughtAt_ < kTapGuardSeconds;
}

void Shop::AnimateCoins(int from, int to) {
  if (GameUIController* ui = GameUIController::Instance.Get())
    ui->UpdateCoin(from, to, kCoinSeconds, nullptr);
  if (engine::UIText* t = txtCoin.Get()) {
    engine::Ref<engine::UIText> ref(t);
    t->text = std::to_string(from);
    engine::Tweens::Value(t->GetObject(), static_cast<float>(from), static_cast<float>(to), kCoinSeconds,
                          [ref](float v) {
                            if (ref) ref->text = std::to_string(static_cast<long long>(std::lround(v)));
                          });
  }
}

void Shop::CollectCoin(int value) {
  DataController* data = DataController::Instance.Get();
  if (!data) return;
  const int before = data->Data.Coin;
  // The sum stops at the integer limit instead of wrapping to a negative balance.
  data->Data.Coin = engine::math::SaturatingAdd(data->Data.Coin, value);
  data->SaveData();
  AnimateCoins(before, data->Data.Coin);
  Refresh();
  if (GameUIController* ui = GameUIController::Instance.Get()) ui->UpdateShopNoti();
}

void Shop::OnNotEnoughCoin() {
  engine::LogError("Not enough coin");
}

void Shop::OnCoinPackPurchase(int id) {
  const auto pack = static_cast<CoinPackID>(id);
  const int coins = CoinsOf(pack);
  if (coins <= 0) {
    engine::LogError("shop: no coin pack " + std::to_string(id));
    return;
  }
  engine::Ref<Shop> self(this);
  // The product name is derived from the amount: mediumpouch gives "coins_900" and "900 coins".
  // Changing a number in CoinsOf therefore also changes which product is requested.
  sdk::purchases::Purchase({"coins_" + std::to_string(coins), std::to_string(coins) + " coins"},
                           [self, pack](sdk::purchases::Result result) {
                             if (result != sdk::purchases::Result::Purchased) return;
                             if (self) {
                               // The return after this call keeps it and the direct credit below
                               // exclusive, so one result grants the pack once.
                               self->OnCoinPackPurchaseSuccessful(pack);
                               return;
                             }
                             // The panel went with a reload meanwhile: the coins are granted all the same.
                             if (DataController* data = DataController::Instance.Get()) {
                               data->Data.Coin = engine::math::SaturatingAdd(data->Data.Coin, CoinsOf(pack));
                               data->SaveData();
                             }
                           });
}

void Shop::OnCoinPackPurchaseSuccessful(CoinPackID pack) {
  const int coins = CoinsOf(pack);
  if (coins > 0) CollectCoin(coins);
}

// The quoted names are independent of the C++ identifiers: when renaming a member, keep its string
// so that data using it still matches.
void Shop::Reflect(engine::TypeBuilder<Shop>& t) {
  t.Field("shopItemTemplate", &Shop::shopItemTemplate)
      .Field("txtCoin", &Shop::txtCoin)
      .Field("canvasGroup", &Shop::canvasGroup)
      .Field("grids", &Shop::grids)
      .Field("scrolls", &Shop::scrolls)
      .Field("tabCanvasGroups", &Shop::tabCanvasGroups)
      .Field("tabContents", &Shop::tabContents);
  t.Op("Show", &Shop::Show)
      .Op("Hide", &Shop::Hide)
      .Op("SetUp", &Shop::SetUp)
      .Op("Refresh", &Shop::Refresh)
      .Op("OnTabSelect", &Shop::OnTabSelect)
      .Op("CollectCoin", &Shop::CollectCoin)
      .Op("OnNotEnoughCoin", &Shop::OnNotEnoughCoin)
      .Op("OnCoinPackPurchase", &Shop::OnCoinPackPurchase);
}

SKYHOOK_REGISTER_COMPONENT(Shop);

}  // namespace game
