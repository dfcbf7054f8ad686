/*
 * Turns the repository's shop entries into cells and keeps them in two ordered lists, one for
 * brushes and one for hats. SetUp destroys the old cells and builds new ones, while Refresh keeps
 * the cells and lets each read the saved keys again. The cells call back into Refresh when a
 * choice changes, so it can run nested, even in the middle of SetUp. GetListItemLocking gives the
 * gift widget its candidates from the same lists.
 */
#include "game/economy/Store.h"

#include "engine/base/Log.h"
#include "engine/core/Assets.h"
#include "engine/ui/ScrollView.h"
#include "game/characters/RepositoryController.h"
#include "game/economy/StoreItem.h"
#include "game/ui/UIBaseInteractive.h"

namespace game {

namespace {

constexpr size_t kBrushGrid = 1;
constexpr size_t kHatGrid = 2;

// Where the cells of one kind go: the scene's container, or a switched-off holder under the store.
engine::Object* CellParent(Store& store, size_t index) {
  if (index < store.grids.size() && store.grids[index]) return store.grids[index].Get();
  // The fixed name is how later calls find the holder that the first call made, so the cells of
  // one kind share a single holder and the message below is not logged for each of them.
  const std::string name = index == kBrushGrid ? "BrushCells" : "HatCells";
  for (engine::Object* child : store.GetObject()->Children())
    if (child->name == name) return child;
  engine::LogInfo("Store: no container " + std::to_string(index) + " on '" + store.object().Path() +
                  "'; its cells are kept hidden");
  engine::Object* holder = engine::Object::Create(name, store.GetObject());
  holder->SetActive(false);
  return holder;
}

void ClearCells(std::vector<engine::Ref<StoreItem>>& cells) {
  for (engine::Ref<StoreItem>& c : cells)
    if (StoreItem* cell = c.Get()) {
      cell->GetObject()->SetActive(false);  // out of the layout at once, destroyed at the frame's end
      engine::Object::Destroy(cell->GetObject());
    }
  cells.clear();
}

}  // namespace

void Store::OnCreate() {
  Instance.Reset(this);
}

void Store::OnStart() {
  SetUp();
}

void Store::OnDestroy() {
  // Another store may have registered itself before this one is destroyed; its entry must not be
  // cleared.
  if (Instance.Get() == this) Instance.Reset();
}

void Store::SetUp() {
  // Old cells go before the checks below, so a set-up that fails leaves empty lists and no stale
  // cells.
  ClearCells(storeItemsBrush);
  ClearCells(storeItemsHelmet);
  RepositoryController* repo = RepositoryController::Instance.Get();
  if (!repo) {
    engine::LogError("Store: no RepositoryController in the scene; the store has no items");
    return;
  }
  auto t = engine::Assets::LoadTemplate(storeItemTemplate);
  if (!t) {
    engine::LogError("Store: cell template '" + storeItemTemplate + "' did not load");
    return;
  }
  for (const ItemNode& entry : repo->ListItemInShop) {
    if (entry.unlockConditions == UnlockConditions::DailyLogin) continue;
    if (entry.type != ItemType::Brush && entry.type != ItemType::Helmet) continue;
    const bool brush = entry.type == ItemType::Brush;
    engine::Object* parent = CellParent(*this, brush ? kBrushGrid : kHatGrid);
    engine::Object* o = engine::Assets::Instantiate(t, parent);
    StoreItem* cell = o ? o->GetComponent<StoreItem>() : nullptr;
    if (!cell) {
      engine::LogError("Store: cell template '" + storeItemTemplate + "' has no StoreItem");
      if (o) engine::Object::Destroy(o);
      // Stops the whole loop: every entry uses the same template, so the next one would fail in
      // the same way. Cells already built stay.
      return;
    }
    o->name = ItemTypeName(entry.type) + std::to_string(entry.id);
    if (engine::ScrollView* scroll = parent->GetComponentInParent<engine::ScrollView>())
      for (UIBaseInteractive* b : o->GetComponentsInChildren<UIBaseInteractive>(true))
        b->draggableRoot = scroll;
    // The cell joins its list after this call. If it picks itself as the default, the refresh that
    // follows reaches the cells built earlier but not this one, which is still finishing its own
    // set-up.
    cell->SetUp(entry, this);
    (brush ? storeItemsBrush : storeItemsHelmet).emplace_back(cell);
  }
}

// Nesting ends by itself: once the chosen key holds something other than -1, a cell's SetUp no
// longer picks a default.
void Store::Refresh() {
  // SetUp on a cell may refresh the store again (choosing a default); walk copies of the lists.
  for (auto* list : {&storeItemsBrush, &storeItemsHelmet}) {
    const std::vector<engine::Ref<StoreItem>> cells = *list;
    for (const engine::Ref<StoreItem>& c : cells)
      if (StoreItem* cell = c.Get()) cell->SetUp(cell->itemN, this);
  }
}

// The pointers are borrowed from the lists. Use them at once and do not keep them, since the next
// SetUp destroys the cells.
std::vector<StoreItem*> Store::GetListItemLocking() const {
  std::vector<StoreItem*> out;
  for (auto* list : {&storeItemsBrush, &storeItemsHelmet})
    for (const engine::Ref<StoreItem>& c : *list)
      if (StoreItem* cell = c.Get(); cell && !cell->IsUnlocked()) out.push_back(cell);
  return out;
}

void Store::Reflect(engine::TypeBuilder<Store>& t) {
  t.Field("storeItemTemplate", &Store::storeItemTemplate)
      .Field("grids", &Store::grids)
      .Field("tabContents", &Store::tabContents)
      .Field("storeItemsHelmet", &Store::storeItemsHelmet)
      .Field("storeItemsBrush", &Store::storeItemsBrush);
  // Calling SetUp again by name is allowed because it clears the earlier cells first.
  t.Op("SetUp", &Store::SetUp).Op("Refresh", &Store::Refresh);
}

SKYHOOK_REGISTER_COMPONENT(Store);

}  // namespace game
