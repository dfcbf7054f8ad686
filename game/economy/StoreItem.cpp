/*
 * Turns one repository entry into a store cell and keeps its buttons, marker and preview in step
 * with the preference store. SetUp derives what is visible from two keys, the kind's chosen id and
 * the item's own unlock key, so the cell keeps no chosen or unlocked flag itself. A press goes
 * through OnUse, which checks the unlock, to Choose, which writes the id and refreshes the store,
 * and that leads back into SetUp. The video reward has to write the unlock before it takes the
 * same route.
 */
#include "game/economy/StoreItem.h"

#include "engine/base/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/characters/SpineAnimManager.h"
#include "game/common/GlobalController.h"
#include "game/common/Preferences.h"
#include "game/economy/Store.h"
#include "game/gameplay/PlayerController.h"

namespace game {

namespace {

void Show(engine::Object* o, bool shown) {
  if (o) o->SetActive(shown);
}

// Falls back to the literal when no repository exists, so the keys can still be built.
std::string Prefix() {
  RepositoryController* repo = RepositoryController::Instance.Get();
  return repo ? repo->onUse : std::string("OnUse");
}

}  // namespace

std::string StoreItem::ChosenKey() const {
  return Prefix() + ItemTypeName(type);
}

std::string StoreItem::UnlockKey() const {
  return ItemTypeName(type) + std::to_string(id);
}

bool StoreItem::IsUnlocked() const {
  return engine::Prefs::HasKey(UnlockKey());
}

// The node is copied into itemN first, because Refresh later replays the set-up from that copy.
// Choose may run in the middle and set cells up again through the store, this one included. The
// nesting stops because the chosen key then holds a real id instead of -1.
void StoreItem::SetUp(const ItemNode& itemNode, Store* owner) {
  itemN = itemNode;
  store_.Reset(owner);
  id = itemNode.id;
  type = itemNode.type;
  spineAnimType = itemNode.spineAnimType;
  if (engine::UIImage* a = avatar.Get()) {
    a->SetSprite(itemNode.sprite);
    a->SetNativeSize();
  }
  const std::string chosenKey = ChosenKey();
  if (!engine::Prefs::HasKey(chosenKey)) engine::Prefs::SetInt(chosenKey, -1);
  // With nothing chosen, a Level brush of id 3 writes "Brush3" and then stores 3 as the choice.
  // The next Level brush reads 3 here and skips the block.
  if (itemNode.unlockConditions == UnlockConditions::Level && engine::Prefs::GetInt(chosenKey, -1) == -1) {
    // The kind's free default: unlocked first, so that choosing it is allowed.
    SaveID();
    Choose();
  }
  // Read again, since the block above may just have changed the choice.
  const int chosen = engine::Prefs::GetInt(chosenKey, -1);
  const bool unlocked = IsUnlocked();
  // A locked video item gets only the watch button, an item locked for another reason only the
  // lock mark, and an unlocked item that is not chosen only the use button.
  Show(btnWatchAds.Get(), itemNode.unlockConditions == UnlockConditions::VideoReward && !unlocked);
  // Store entries carry no price: a purchase button here would do nothing, so it is never shown.
  Show(btnPurchase.Get(), false);
  Show(btnUse.Get(), chosen != id && unlocked);
  Show(select.Get(), chosen == id);
  Show(lockMark.Get(), !unlocked && itemNode.unlockConditions != UnlockConditions::VideoReward);
  if (type == ItemType::Brush)
    if (engine::UIImage* a = avatar.Get()) a->GetObject()->transform.SetLocalScale({1.2f, 1.2f});

  const bool marked = chosen == id;
  const int preview = static_cast<int>(spineAnimType);
  if (marked) {
    if (preview >= 1 && preview <= 6 && spineAnimBrush) {
      spineAnimBrush->GetObject()->SetActive(true);
      spineAnimBrush->GetObject()->transform.SetLocalScale({1.2f, 1.2f});
      RepositoryController::SetAnim(spineAnimBrush.Get(), spineAnimType);
      // The picture gives way only to a preview that is really on screen. If a parent of the
      // preview is switched off, the picture stays.
      if (avatar && spineAnimBrush->GetObject()->ActiveInHierarchy()) avatar->GetObject()->SetActive(false);
    }
  } else {
    // Undoes the marked state when the choice has moved to another cell.
    for (SpineAnimManager* p : {spineAnimBrush.Get(), spineAnimShit.Get(), spineAnimBird.Get()})
      if (p) p->GetObject()->SetActive(false);
    if (avatar) avatar->GetObject()->SetActive(true);
  }
}

// Passes itemN to SetUp by reference, so the copy there is a self-assignment; SetUp must not clear
// itemN before it has read the node.
void StoreItem::Refresh() {
  SetUp(itemN, store_.Get());
}

// Does not check the unlock; callers do that or unlock first. The key is written before the
// refresh because the cells read it back. A failed commit is logged and the refresh still runs.
void StoreItem::Choose() {
  if (!CommitPreference(ChosenKey(), id))
    engine::LogError("StoreItem: the choice of " + UnlockKey() + " is kept for the next save");
  if (Store* s = store_.Get()) s->Refresh();
  if (PlayerController* player = PlayerController::instance.Get())
    player->SetHat(player->spineStickman.Get());
}

void StoreItem::OnUse() {
  if (!IsUnlocked()) {
    engine::LogInfo("StoreItem: " + UnlockKey() + " is locked; not chosen");
    return;
  }
  Choose();
}

// IsUnlocked tests only that the key exists, so the stored id has no effect on the result.
void StoreItem::SaveID() {
  if (!CommitPreference(UnlockKey(), id))
    engine::LogError("StoreItem: the unlock of " + UnlockKey() + " is kept for the next save");
}

void StoreItem::OnPurchase() {
  engine::LogInfo("StoreItem: " + UnlockKey() + " is not sold for coins");
}

void StoreItem::WatchAds() {
  GlobalController* global = GlobalController::Instance.Get();
  if (!global) {
    engine::LogError("StoreItem: no GlobalController; no rewarded video");
    return;
  }
  // The callback may run long after this call, so it holds a Ref to the cell and not a bare
  // pointer.
  engine::Ref<StoreItem> self(this);
  global->ShowRewardedVideo([self] {
    if (StoreItem* cell = self.Get()) cell->OnWatchAds();
  });
}

// SaveID comes first because OnUse turns a locked item away. For a kind that is not saved here,
// OnUse can return early, and the refresh below still runs.
void StoreItem::OnWatchAds() {
  if (type == ItemType::Helmet || type == ItemType::Brush) SaveID();
  OnUse();
  if (Store* s = store_.Get()) s->Refresh();
  if (engine::ParticleEffect* e = ePurchase.Get()) e->Play();
}

void StoreItem::Reflect(engine::TypeBuilder<StoreItem>& t) {
  t.Field("id", &StoreItem::id)
      .Field("avatar", &StoreItem::avatar)
      .Field("btnWatchAds", &StoreItem::btnWatchAds)
      .Field("btnUse", &StoreItem::btnUse)
      .Field("select", &StoreItem::select)
      .Field("txtUC", &StoreItem::txtUC)
      .Field("btnPurchase", &StoreItem::btnPurchase)
      .Field("txtCost", &StoreItem::txtCost)
      .Field("txtUnlockAtLevel", &StoreItem::txtUnlockAtLevel)
      .Field("type", &StoreItem::type)
      .Field("spineAnimType", &StoreItem::spineAnimType)
      .Field("bgUnlocked", &StoreItem::bgUnlocked)
      .Field("backgroud", &StoreItem::backgroud)
      .Field("ePurchase", &StoreItem::ePurchase)
      .Field("spineAnimBrush", &StoreItem::spineAnimBrush)
      .Field("spineAnimShit", &StoreItem::spineAnimShit)
      .Field("spineAnimBird", &StoreItem::spineAnimBird)
      .Field("lockMark", &StoreItem::lockMark)
      .Field("itemN", &StoreItem::itemN);
  t.Op("OnUse", &StoreItem::OnUse)
      .Op("OnPurchase", &StoreItem::OnPurchase)
      .Op("WatchAds", &StoreItem::WatchAds)
      .Op("SaveID", &StoreItem::SaveID)
      .Op("Refresh", &StoreItem::Refresh);
}

SKYHOOK_REGISTER_COMPONENT(StoreItem);

}  // namespace game
