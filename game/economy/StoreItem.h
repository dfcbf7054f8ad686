#pragma once
// One cell of the brush and hat store (copied from the store's cell template). It shows the item's
// picture, a selection marker on the chosen item, a use button on unlocked items that are not
// chosen, and a watch-video button on locked video items; one rewarded video unlocks and chooses
// the item. The first Level item of each kind in store order is the free default, unlocked and
// chosen while nothing is chosen yet. Store items carry no price, so the purchase button is never
// shown. Keys and their meaning: see Store.h. Main thread only.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Graphics.h"
#include "game/characters/RepositoryController.h"
#include "game/characters/SpineAnimEnums.h"
#include "game/common/Types.h"

namespace game {

class SpineAnimManager;
class Store;

class StoreItem : public engine::Component {
 public:
  int id = 0;
  engine::Ref<engine::UIImage> avatar;
  engine::Ref<engine::Object> btnWatchAds;
  engine::Ref<engine::Object> btnUse;
  engine::Ref<engine::Object> select;
  engine::Ref<engine::UIText> txtUC;
  engine::Ref<engine::Object> btnPurchase;
  engine::Ref<engine::UIText> txtCost;
  engine::Ref<engine::UIText> txtUnlockAtLevel;
  ItemType type = ItemType::Brush;
  SpineAnimType spineAnimType = SpineAnimType::None;
  std::string bgUnlocked;  // picture asset path; kept as the template gives it
  engine::Ref<engine::UIImage> backgroud;
  engine::Ref<engine::ParticleEffect> ePurchase;  // optional
  engine::Ref<SpineAnimManager> spineAnimBrush;
  engine::Ref<SpineAnimManager> spineAnimShit;
  engine::Ref<SpineAnimManager> spineAnimBird;
  // Our own: shown while the item is locked and no button unlocks it here (optional).
  engine::Ref<engine::Object> lockMark;
  ItemNode itemN;

  Store* store() const { return store_.Get(); }

  // Shows `itemNode` as owned by `owner`; may choose it as its kind's default (see above).
  void SetUp(const ItemNode& itemNode, Store* owner);
  void Refresh();
  // Chooses this item (committed at once), refreshes the store and puts the chosen hat on the
  // character. A locked item is not chosen.
  void OnUse();
  // Marks this item unlocked (kind name + id, committed at once).
  void SaveID();
  // Store items have no price: nothing to buy (the button is never shown).
  void OnPurchase();
  // Asks the global controller for a rewarded video; the reward unlocks and chooses this item. A
  // cell destroyed before the reward arrives (a scene reload) is skipped.
  void WatchAds();
  void OnWatchAds();

  // "OnUse" + kind, and kind + id.
  std::string ChosenKey() const;
  std::string UnlockKey() const;
  bool IsUnlocked() const;

  static void Reflect(engine::TypeBuilder<StoreItem>& t);

 private:
  void Choose();
  engine::Ref<Store> store_;
};

}  // namespace game
