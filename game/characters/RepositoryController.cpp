#include "game/characters/RepositoryController.h"

#include "engine/prefs/Prefs.h"

namespace game {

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
  if (!Instance) return -1;
  return GetNumericalOrder(Instance->StoreCells(kind), ChosenId(kind));
}

void RepositoryController::OnCreate() {
  Instance.Reset(this);
}

void RepositoryController::OnDestroy() {
  if (Instance.Get() == this) Instance.Reset();
}

void RepositoryController::Reflect(engine::TypeBuilder<RepositoryController>& t) {
  t.Field("ListItemInShop", &RepositoryController::ListItemInShop)
      .Field("onUse", &RepositoryController::onUse);
}

SKYHOOK_REGISTER_COMPONENT(RepositoryController);

}  // namespace game
