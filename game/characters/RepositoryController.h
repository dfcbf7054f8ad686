#pragma once
// The store's items as level play needs them: the list of brush and hat entries, the prefix of the
// preference keys under which the chosen item of each kind is saved ("OnUse" + "Brush",
// "OnUse" + "Helmet"; the value is the item's id, -1 while nothing is chosen, and a key never
// written reads as 0), and the lookup that turns a chosen id into a position among the store's
// cells of that kind. Per-position lists elsewhere (brush line templates, hat objects, hat skins)
// follow that cell order. Main thread only.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "game/characters/SpineAnimEnums.h"
#include "game/common/ClassWide.h"
#include "game/common/Types.h"

namespace game {

class SpineAnimManager;

// One store item, authored in the scene.
struct ItemNode {
  int id = 0;
  UnlockConditions unlockConditions = UnlockConditions::Coin;
  ItemType type = ItemType::Brush;
  std::string sprite;  // picture asset path
  SpineAnimType spineAnimType = SpineAnimType::None;
  static void Reflect(engine::StructBuilder<ItemNode>& s) {
    s.Field("id", &ItemNode::id)
        .Field("unlockConditions", &ItemNode::unlockConditions)
        .Field("type", &ItemNode::type)
        .Field("sprite", &ItemNode::sprite)
        .Field("spineAnimType", &ItemNode::spineAnimType);
  }
};

class RepositoryController : public engine::Component {
 public:
  GAME_CLASS_WIDE(engine::Ref<RepositoryController>, Instance);
  std::vector<ItemNode> ListItemInShop;  // every store item, in store order
  std::string onUse = "OnUse";

  // Position of the first cell whose `id` equals `id`, or -1. Works on any list of cells or
  // entries with an int `id` member.
  template <class Cell>
  static int GetNumericalOrder(const std::vector<Cell>& storeItems, int id) {
    for (size_t i = 0; i < storeItems.size(); ++i)
      if (CellId(storeItems[i]) == id) return static_cast<int>(i);
    return -1;
  }

  // Sets up an item preview on `manager`'s interface skeleton: a brush type (1-6) puts on the pen
  // skin of that colour ("Pen_Blue" .. "Pen_Pink") and starts nothing; Bird and Shit loop "Idle",
  // Airplane "Airplane", Balloon_Tarvo "Balloon_Blue", Balloon_Multiple
  // "Balloon_Orange_Purple_Blue", Balloon_RidOdi "Balloon_RidOdi". None, a value outside 1-12 or a
  // missing manager changes nothing.
  static void SetAnim(SpineAnimManager* spineAnimManager, SpineAnimType spineAnimType);

  // The store's cells of one kind, in the order the store lays them out: the entries of
  // ListItemInShop of that kind, daily-login items left out (they get no cell).
  std::vector<ItemNode> StoreCells(ItemType kind) const;

  // The chosen item's id of a kind from the preference store ("OnUse" + kind name; absent = 0).
  // With no repository in the scene the prefix is still "OnUse".
  static int ChosenId(ItemType kind);
  // Position of the chosen item of `kind` among the store's cells of that kind (the live store's
  // cell list when there is one, else the same order from the live repository's entries); -1 when
  // there is neither or the id has no cell.
  static int ChosenPosition(ItemType kind);

  void OnCreate() override;
  void OnDestroy() override;
  static void Reflect(engine::TypeBuilder<RepositoryController>& t);

 private:
  template <class Cell>
  static int CellId(const Cell& c) {
    if constexpr (requires { c->id; })
      return c ? c->id : -1;
    else
      return c.id;
  }
};

}  // namespace game
