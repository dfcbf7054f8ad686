/*
 * Answers which shop item is chosen, where it sits among its kind, and how its preview is shown.
 * Saved ids come from the preferences, and positions come from the live store's cells or, failing
 * that, from this component's own item list. The static lookups reach that list through Instance,
 * which is set on creation and cleared on destruction.
 */
#include "game/characters/RepositoryController.h"

#include "engine/prefs/Prefs.h"
#include "game/characters/SpineAnimManager.h"
#include "game/economy/Store.h"
#include "game/economy/StoreItem.h"

namespace game {

void RepositoryController::SetAnim(SpineAnimManager* spineAnimManager, SpineAnimType spineAnimType) {
  const int type = static_cast<int>(spineAnimType);
  if (!spineAnimManager || type < 1 || type > 12) return;
  // The cast relies on both enumerations sharing the numbers 1 to 6: Brush_Red is 3, and so is
  // Pen_Red.
  if (type <= 6) {
    // Brush_Blue .. Brush_Pink are the pen skins Pen_Blue .. Pen_Pink, in the same order.
    spineAnimManager->SetSkinSkeletonGraphic(ToString(static_cast<SpineAnimSkin>(type)));
    return;
  }
  SpineAnimName anim = SpineAnimName::Idle;  // Bird, Shit
  switch (spineAnimType) {
    case SpineAnimType::Airplane:
      anim = SpineAnimName::Airplane;
      break;
    case SpineAnimType::Balloon_Tarvo:
      anim = SpineAnimName::Balloon_Blue;
      break;
    case SpineAnimType::Balloon_Multiple:
      anim = SpineAnimName::Balloon_Orange_Purple_Blue;
      break;
    case SpineAnimType::Balloon_RidOdi:
      anim = SpineAnimName::Balloon_RidOdi;
      break;
    default:
      break;
  }
  spineAnimManager->SetSkeletonAnimationGraphic(spineAnimManager->skeletonGraphic.Get(), ToString(anim), true,
                                                0.0f);
}

std::vector<ItemNode> RepositoryController::StoreCells(ItemType kind) const {
  std::vector<ItemNode> out;
  for (const ItemNode& n : ListItemInShop)
    if (n.unlockConditions != UnlockConditions::DailyLogin && n.type == kind) out.push_back(n);
  return out;
}

int RepositoryController::ChosenId(ItemType kind) {
  std::string prefix = Instance ? Instance->onUse : std::string("OnUse");
  return engine::Prefs::GetInt(prefix + ItemTypeName(kind), 0);
}

int RepositoryController::ChosenPosition(ItemType kind) {
  // One filled list is enough to trust the store for both kinds, so a kind whose own list is empty
  // then gives -1 with no fallback. With cell ids 4, 7, 9 and 7 chosen, the result is 1.
  if (Store* store = Store::Instance.Get()) {
    if (!store->storeItemsBrush.empty() || !store->storeItemsHelmet.empty())
      return GetNumericalOrder(kind == ItemType::Brush ? store->storeItemsBrush : store->storeItemsHelmet,
                               ChosenId(kind));
  }
  if (!Instance) return -1;
  return GetNumericalOrder(Instance->StoreCells(kind), ChosenId(kind));
}

void RepositoryController::OnCreate() {
  Instance.Reset(this);
}

void RepositoryController::OnDestroy() {
  // The check keeps a newer controller registered when an older one is destroyed after it.
  if (Instance.Get() == this) Instance.Reset();
}

void RepositoryController::Reflect(engine::TypeBuilder<RepositoryController>& t) {
  t.Field("ListItemInShop", &RepositoryController::ListItemInShop)
      .Field("onUse", &RepositoryController::onUse);
}

SKYHOOK_REGISTER_COMPONENT(RepositoryController);

}  // namespace game
