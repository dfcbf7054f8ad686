// The item catalogue: shop order, progress, level items and unlocking.
#include "tests/game/GameTestSupport.h"
#include "game/economy/AssetController.h"

namespace gametest {
namespace {

using game::AssetController;
using game::ShopItemData;
using game::UnlockConditions;

// Checks the item catalogue by sorting it, raising progress, changing the level and unlocking
// items, then comparing up to three places: the catalogue's own items, the live data record and
// the record in storage. Most tests call Make, which sets up an AssetController and a
// DataController around a few entries built by Item, where a total of 0 gives a skin that is
// unlocked from the start. The last test boots the game instead and checks the authored catalogue.
ShopItemData Item(int id, UnlockConditions by, int total, int levelLimit = 0, int current = 0) {
  ShopItemData s;
  s.ID = id;
  s.UnlockBy = by;
  s.UCTotal = total;
  s.LevelLimit = levelLimit;
  s.ucCurrent = current;
  return s;
}

class CatalogueTest : public GameTest {
 protected:
  // The order matters: the saved record is stored and the catalogue is filled and indexed before
  // the DataController is added, so the controller starts with both in place. One placeholder
  // sprite name is added per skin to keep the two lists the same length.
  void Make(std::vector<ShopItemData> skins, int savedLevel = 1) {
    StoreRecord(RecordAtLevel(savedLevel));
    engine::Object* root = engine::Object::Create("Services");
    cat = engine::Object::Create("AssetController", root)->AddComponent<AssetController>();
    cat->ListSkinSprites.assign(skins.size(), "p");
    cat->ListSkinItemData = std::move(skins);
    cat->SortAndIndex();
    dc = engine::Object::Create("DataController", root)->AddComponent<game::DataController>();
  }
  std::vector<int> Order() const {
    std::vector<int> ids;
    for (auto& s : cat->ListSkinItemData) ids.push_back(s.ID);
    return ids;
  }
  AssetController* cat = nullptr;
  game::DataController* dc = nullptr;
};

TEST_F(CatalogueTest, ShopOrderUnlockedFirstThenLevelLimitThenPrice) {
  Make({Item(0, UnlockConditions::Coin, 900, 5), Item(1, UnlockConditions::Coin, 100, 5),
        Item(2, UnlockConditions::Coin, 5000, 0), Item(3, UnlockConditions::Coin, 0),
        Item(4, UnlockConditions::VideoReward, 3, 2)});
  // Skin 3 costs 0, so it is unlocked and leads. Skin 2 comes next despite its price of 5000,
  // because its level limit is 0; then skin 4 with limit 2. Skins 1 and 0 share limit 5, so price
  // decides: 100 before 900.
  EXPECT_EQ(Order(), (std::vector<int>{3, 2, 4, 1, 0}));
  EXPECT_EQ(cat->FindSkin(1)->ID, 1) << "the map follows the sorted list";
}

TEST_F(CatalogueTest, ProgressNeverGoesDownAndIsSavedOnlyWhenAsked) {
  Make({Item(0, UnlockConditions::Coin, 0), Item(1, UnlockConditions::VideoReward, 3),
        Item(2, UnlockConditions::Coin, 10), Item(3, UnlockConditions::VideoReward, 9)});
  cat->UpdateSkinItemUC(3, 5, true);
  EXPECT_EQ(StoredRecord().SkinUnlockProgress[3], 5);
  // A lower count is ignored: after 5, reporting 2 leaves 5 in both the catalogue and the data
  // record.
  cat->UpdateSkinItemUC(3, 2, true);
  EXPECT_EQ(cat->FindSkin(3)->ucCurrent, 5);
  EXPECT_EQ(dc->Data.SkinUnlockProgress[3], 5);
  // With false as the last argument only the catalogue's item moves to 2; the slot in the data
  // record stays 0.
  cat->UpdateSkinItemUC(1, 2, false);
  EXPECT_EQ(cat->FindSkin(1)->ucCurrent, 2);
  EXPECT_EQ(dc->Data.SkinUnlockProgress[1], 0);
  cat->UpdateSkinItemUC(42, 1, true);  // no such skin, no slot: skipped
  // This catalogue has no headsets, so id 0 is as unknown here as skin 42 was above.
  cat->UpdateWeaponItemUC(0, 1, true);
  EXPECT_EQ(dc->Data.SkinUnlockProgress.size(), 4u);
}

TEST_F(CatalogueTest, LevelItemsFollowTheSavedLevel) {
  Make({Item(0, UnlockConditions::Coin, 0), Item(1, UnlockConditions::Level, 20, 0, 99)}, 19);
  const ShopItemData* item = cat->FindSkin(1);
  EXPECT_FALSE(item->IsUnlocked()) << "the stored count of a level item is not used";
  // The item found earlier is not updated by hand; it must read the level from the live data, so
  // 19 of 20 is locked and 20 of 20 is unlocked.
  dc->Data.LevelIndex = 20;
  EXPECT_TRUE(item->IsUnlocked());
  EXPECT_EQ(item->UCCurrent(), 20);
}

TEST_F(CatalogueTest, UnlockItemByKind) {
  Make({Item(0, UnlockConditions::Coin, 0), Item(1, UnlockConditions::DailyLogin, 7)});
  cat->ListHeadsetSprites = {"h0"};
  ShopItemData headset = Item(0, UnlockConditions::Coin, 300);
  headset.Type = game::ItemType::Weapon;
  cat->ListHeadsetItemData = {headset};
  cat->SortAndIndex();
  // The headset was added after Make had created the controller, so the data is loaded again
  // before its progress slot is used.
  dc->LoadData();

  cat->UnlockItem(*cat->FindSkin(1));
  EXPECT_TRUE(cat->FindSkin(1)->IsUnlocked());
  EXPECT_EQ(dc->Data.SkinID, 1);
  EXPECT_EQ(dc->Data.SkinIDs, (std::vector<int>{0, 1}));
  // Unlocking fills the progress up to the item's total, here 7, and stores it.
  EXPECT_EQ(StoredRecord().SkinUnlockProgress[1], 7);
  cat->UnlockSkin(1);  // already claimed: claimed again, as only membership is ever tested
  EXPECT_EQ(dc->Data.SkinIDs, (std::vector<int>{0, 1, 1}));

  cat->UnlockItem(*cat->FindHeadset(0));
  EXPECT_EQ(dc->Data.HeadsetID, 0);
  EXPECT_EQ(dc->Data.HeadsetUnlockProgress[0], 300);
  // Unlike a skin, an unlocked headset is chosen and its progress filled without being added to
  // the claimed ids.
  EXPECT_TRUE(dc->Data.HeadsetIDs.empty());

  // The whole record is compared as JSON, so a change to any serialized field by the brush would
  // show.
  const std::string before = engine::ToJson(dc->Data);
  ShopItemData brush = Item(1, UnlockConditions::Coin, 1);
  brush.Type = game::ItemType::Brush;
  cat->UnlockItem(brush);
  EXPECT_EQ(engine::ToJson(dc->Data), before);
}

TEST_F(CatalogueTest, ClaimNeedsAnUnlockedSkin) {
  Make({Item(0, UnlockConditions::Coin, 0), Item(1, UnlockConditions::Coin, 50)});
  cat->ClaimSkinID(1);
  EXPECT_EQ(dc->Data.SkinIDs, std::vector<int>{0});
}

TEST_F(CatalogueTest, TheAuthoredCatalogueMakesASensibleShop) {
  Boot();
  AssetController* real = AssetController::Instance.Get();
  ASSERT_TRUE(real);
  EXPECT_GE(real->ListSkinItemData.size(), 12u);
  EXPECT_GE(real->ListHeadsetItemData.size(), 4u);
  EXPECT_EQ(real->ListSkinSprites.size(), real->ListSkinItemData.size());
  EXPECT_EQ(real->ListHeadsetSprites.size(), real->ListHeadsetItemData.size());
  std::set<UnlockConditions> kinds;
  for (auto& s : real->ListSkinItemData) kinds.insert(s.UnlockBy);
  EXPECT_TRUE(kinds.count(UnlockConditions::Coin) && kinds.count(UnlockConditions::VideoReward) &&
              kinds.count(UnlockConditions::Level));
  EXPECT_TRUE(real->FindSkin(0)->IsUnlocked()) << "the starting skin";
  // The ids must run from 0 without gaps, because progress is kept in a list indexed by id.
  for (size_t i = 0; i < real->ListSkinItemData.size(); ++i) EXPECT_TRUE(real->FindSkin(static_cast<int>(i)));
  EXPECT_EQ(game::DataController::Instance->Data.SkinUnlockProgress.size(), real->ListSkinSprites.size());
}

}  // namespace
}  // namespace gametest
