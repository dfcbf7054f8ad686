#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../gameplay/GameplayFixture.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/gfx/Display.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiModule.h"
#include "game/characters/RepositoryController.h"
#include "game/characters/SpineAnimManager.h"
#include "game/common/Collaborators.h"
#include "game/common/GlobalController.h"
#include "game/economy/Store.h"
#include "game/economy/StoreItem.h"
#include "tests/game/economy/HeldAds.h"

namespace gameplaytest {
namespace {

using game::ItemType;
using game::Store;
using game::StoreItem;
using game::UnlockConditions;
namespace fs = std::filesystem;

using gametest::HeldAds;

class StoreTest : public GameplayTest {
 protected:
  void SetUp() override {
    GameplayTest::SetUp();
    engine::RegisterUiTypes();
    file = fs::path(::testing::TempDir()) / ("skyhook-store-" + std::to_string(::getpid()) + ".db");
    fs::remove(file);
    engine::Prefs::Open(file);
  }
  void TearDown() override {
    GameplayTest::TearDown();
    engine::Prefs::ResetForTests();
    fs::remove(file);
  }
  // Brushes 5 (video), 9 (daily login), 7 (level), 2 (level); hats 11 and 12 (video).
  void MakeStore() {
    auto* repo = engine::Object::Create("Repository")->AddComponent<game::RepositoryController>();
    repo->ListItemInShop = {
        {5, UnlockConditions::VideoReward, ItemType::Brush, "Pictures/Store/Brush_Red.png",
         game::SpineAnimType::Brush_Red},
        {9, UnlockConditions::DailyLogin, ItemType::Brush, "", {}},
        {7, UnlockConditions::Level, ItemType::Brush, "Pictures/Store/Brush_Blue.png",
         game::SpineAnimType::Brush_Blue},
        {2, UnlockConditions::Level, ItemType::Brush, "", {}},
        {11, UnlockConditions::VideoReward, ItemType::Helmet, "Pictures/Store/Hat_Cat.png", {}},
        {12, UnlockConditions::VideoReward, ItemType::Helmet, "Pictures/Store/Hat_Elf.png", {}}};
    auto* global = engine::Object::Create("Global")->AddComponent<game::GlobalController>();
    (void)global;
    ads = engine::Object::Create("Ads")->AddComponent<HeldAds>();
    engine::Object* panel = engine::Object::Create("Panel");
    store = panel->AddComponent<Store>();
    for (const char* g : {"Skins", "Brushes", "Hats"})
      store->grids.emplace_back(engine::Object::Create(g, panel));
    Frames(1);  // creation, then the first start sets the store up
  }
  // What a new process would read from the file.
  int OnDisk(const std::string& key) const {
    engine::PrefStore disk;
    disk.OpenReadOnly(file);
    return disk.HasKey(key) ? disk.GetInt(key, -100) : -100;
  }
  static bool Shown(const engine::Ref<engine::Object>& o) { return o && o->ActiveSelf(); }

  fs::path file;
  Store* store = nullptr;
  HeldAds* ads = nullptr;
};

TEST_F(StoreTest, FreshInstallChoosesTheFirstLevelItemOfEachKindAndCommitsIt) {
  Build();
  MakeStore();
  ASSERT_EQ(store->storeItemsBrush.size(), 3u);  // the daily-login brush gets no cell
  ASSERT_EQ(store->storeItemsHelmet.size(), 2u);
  EXPECT_EQ(store->grids[1]->Children().size(), 3u);
  EXPECT_EQ(store->grids[2]->Children().size(), 2u);
  EXPECT_EQ(OnDisk("OnUseBrush"), 7);
  EXPECT_EQ(OnDisk("Brush7"), 7);
  EXPECT_EQ(OnDisk("Brush2"), -100);  // the second Level brush stays locked
  EXPECT_EQ(engine::Prefs::GetInt("OnUseHelmet", 0), -1);
  EXPECT_EQ(game::RepositoryController::ChosenPosition(ItemType::Brush), 1);
  EXPECT_EQ(game::RepositoryController::ChosenPosition(ItemType::Helmet), -1);

  StoreItem* red = store->storeItemsBrush[0].Get();
  StoreItem* blue = store->storeItemsBrush[1].Get();
  StoreItem* pink = store->storeItemsBrush[2].Get();
  struct Row {
    StoreItem* cell;
    bool watch, use, marker, lock;
  } rows[] = {
      {red, true, false, false, false}, {blue, false, false, true, false}, {pink, false, false, false, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.cell->UnlockKey());
    EXPECT_EQ(Shown(r.cell->btnWatchAds), r.watch);
    EXPECT_EQ(Shown(r.cell->btnUse), r.use);
    EXPECT_EQ(Shown(r.cell->select), r.marker);
    EXPECT_EQ(Shown(r.cell->lockMark), r.lock);
    EXPECT_FALSE(Shown(r.cell->btnPurchase));
  }
  // The chosen brush shows its pen preview instead of the picture.
  ASSERT_TRUE(blue->spineAnimBrush);
  EXPECT_TRUE(blue->spineAnimBrush->GetObject()->ActiveSelf());
  EXPECT_FALSE(blue->avatar->GetObject()->ActiveSelf());
  EXPECT_EQ(blue->spineAnimBrush->skeletonGraphic->GetSkeleton()->SkinName(), "Pen_Blue");

  std::vector<int> locked;
  for (StoreItem* c : store->GetListItemLocking()) locked.push_back(c->id);
  EXPECT_EQ(locked, (std::vector<int>{5, 2, 11, 12}));

  // A reload sets the cells up from the keys: nothing is chosen again, nothing duplicated.
  store->SetUp();
  Frames(1);
  EXPECT_EQ(store->grids[1]->Children().size(), 3u);
  EXPECT_EQ(OnDisk("OnUseBrush"), 7);
}

TEST_F(StoreTest, AVideoUnlocksChoosesAndPutsTheHatOnAtOnce) {
  Build();
  MakeStore();
  StoreItem* elf = store->storeItemsHelmet[1].Get();
  elf->WatchAds();
  ASSERT_EQ(ads->pending.size(), 1u);
  EXPECT_EQ(OnDisk("Helmet12"), -100);  // nothing before the reward
  ads->pending[0]();
  EXPECT_EQ(OnDisk("Helmet12"), 12);
  EXPECT_EQ(OnDisk("OnUseHelmet"), 12);
  EXPECT_TRUE(Shown(elf->select));
  EXPECT_FALSE(Shown(elf->btnWatchAds));
  // Hat position 1: the second hat object on the ragdoll, "Hat_Elf" on the figure.
  for (size_t i = 0; i < player->lsHats.size(); ++i) EXPECT_EQ(player->lsHats[i]->ActiveSelf(), i == 1) << i;
  EXPECT_EQ(player->spineStickman->spine->GetSkeleton()->SkinName(), "Hat_Elf");

  // The other hat: locked, so its use button is hidden and a stray OnUse changes nothing.
  StoreItem* cat = store->storeItemsHelmet[0].Get();
  EXPECT_FALSE(Shown(cat->btnUse));
  cat->OnUse();
  EXPECT_EQ(OnDisk("OnUseHelmet"), 12);
}

// A reward that arrives after its cell was destroyed (the store reloaded meanwhile) is skipped.
TEST_F(StoreTest, ARewardForADestroyedCellIsSkipped) {
  Build();
  MakeStore();
  store->storeItemsBrush[0]->WatchAds();
  store->SetUp();  // the cells are rebuilt
  Frames(1);       // and the old ones destroyed
  ASSERT_EQ(ads->pending.size(), 1u);
  ads->pending[0]();
  EXPECT_EQ(OnDisk("Brush5"), -100);
  EXPECT_EQ(OnDisk("OnUseBrush"), 7);
}

// The chosen brush colours the next stroke's line: the pixel under the drawn line in a rendered
// frame.
TEST_F(StoreTest, TheChosenBrushReachesTheDrawnLine) {
  struct Case {
    int chosen;  // -1: never chosen
    engine::Rgba8 colour;
  } cases[] = {{-1, {0x3a, 0x86, 0xff, 255}}, {2, {0xe6, 0x39, 0x46, 255}}, {5, {0xef, 0x6f, 0xa8, 255}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    TearDown();
    SetUp();
    auto display = std::make_unique<engine::NullDisplay>(engine::PixelSize{540, 960});
    eng->AddModule(std::make_unique<engine::RenderModule>(std::move(display)));
    auto* repo = engine::Object::Create("Repository")->AddComponent<game::RepositoryController>();
    for (int id = 0; id < 6; ++id)
      repo->ListItemInShop.push_back(
          {id, id == 0 ? UnlockConditions::Level : UnlockConditions::VideoReward, ItemType::Brush, "", {}});
    if (c.chosen >= 0) engine::Prefs::SetInt("OnUseBrush", c.chosen);
    Build({-2, 0}, {3, -4});
    drawer->IsActive = true;
    const Vec2 a = Start() + Vec2{0.5f, -1.5f}, b = a + Vec2{3, 0};
    Down(a);
    for (int i = 1; i <= 6; ++i) MoveTo(a + (b - a) * (i / 6.0f));
    engine::RenderModule::Find()->RenderFrame();
    const Vec2 px = camera->WorldToScreenPoint(a + (b - a) * 0.5f);
    const engine::Image& frame = engine::RenderModule::Find()->LastFrame();
    const engine::Rgba8 got = frame.Get(static_cast<int>(px.x), frame.Height() - 1 - static_cast<int>(px.y));
    EXPECT_NEAR(got.r, c.colour.r, 6);
    EXPECT_NEAR(got.g, c.colour.g, 6);
    EXPECT_NEAR(got.b, c.colour.b, 6);
  }
}

}  // namespace
}  // namespace gameplaytest
