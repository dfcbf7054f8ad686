#pragma once
// The brush and hat store: one cell (a StoreItem copied from `storeItemTemplate`) per store entry of
// the repository, brushes in the second container of `grids`, hats in the third. Its state lives in
// the preference store only: "OnUse" + kind holds the chosen item's id (-1 while nothing is chosen),
// kind + id ("Brush3", "Helmet12") exists exactly when that item is unlocked. Every write is
// committed at once. The cell lists are the order the line drawer and the player character turn a
// chosen id into a position with (RepositoryController::GetNumericalOrder).
//
// What the panel that holds the store provides (scene content):
// - the Store component on an object that is active when the scene loads (hide the panel with a
//   CanvasGroup, not by deactivating it), so that the first-start set-up writes the defaults and
//   the cells exist before the first level is drawn;
// - `grids`: at least three container objects; grids[1] receives the brush cells, grids[2] the hat
//   cells (grids[0] is left alone). A layout component on them places the cells (cells are
//   260 x 300 design pixels). A missing container is not an error: the cells of that kind are made
//   under the store's own object, switched off, so choices and positions still work;
// - `tabContents`: the tab pages, as the panel shows them (the store does not switch tabs);
// - `storeItemTemplate`: "UI/StoreItem" unless the panel brings its own cell.
// Buttons inside a ScrollView get it as their draggable root, so a drag scrolls instead of pressing.
//
// Main thread only.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "game/common/ClassWide.h"

namespace game {

class StoreItem;

class Store : public engine::Component {
 public:
  GAME_CLASS_WIDE(engine::Ref<Store>, Instance);

  std::string storeItemTemplate = "UI/StoreItem";
  std::vector<engine::Ref<engine::Object>> grids;
  std::vector<engine::Ref<engine::Object>> tabContents;
  std::vector<engine::Ref<StoreItem>> storeItemsHelmet;  // hat cells in store order
  std::vector<engine::Ref<StoreItem>> storeItemsBrush;   // brush cells in store order

  // Creation sets Instance; the first start runs SetUp.
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  // Builds one cell per entry of the repository's ListItemInShop (daily-login entries and kinds
  // other than Brush and Helmet get none), replacing the cells an earlier SetUp made. Without a
  // repository or a loadable template it logs one line and makes no cells.
  void SetUp();
  // Sets every cell up again from its own entry (brushes first, then hats); destroyed cells are
  // skipped.
  void Refresh();
  // The brush cells, then the hat cells, whose item is still locked, in store order.
  std::vector<StoreItem*> GetListItemLocking() const;
  static void Reflect(engine::TypeBuilder<Store>& t);
};

}  // namespace game
