// The gift widget on the real interface template: when it offers, what it offers, the fill and the
// claim button, and what a claim grants and commits.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/prefs/Prefs.h"
#include "game/characters/RepositoryController.h"
#include "game/characters/SkinAssetsManager.h"
#include "game/characters/SpineAnimManager.h"
#include "game/common/Collaborators.h"
#include "game/common/GlobalController.h"
#include "game/economy/AssetController.h"
#include "game/economy/SkinUnlockProgress.h"
#include "game/economy/Store.h"
#include "game/economy/StoreItem.h"
#include "game/gameplay/GamePlayController.h"
#include "game/persistence/DataController.h"
#include "game/services/AnalyticsController.h"
#include "game/ui/GameUIController.h"
#include "game/ui/UIProgress.h"
#include "sdk/Services.h"
#include "tests/game/economy/HeldAds.h"
#include "tests/game/ui/UiTestSupport.h"

namespace {

using engine::Object;
using game::GlobalController;
using game::ItemType;
using game::SkinUnlockProgress;
using game::UnlockConditions;

using gametest::HeldAds;

// The id in the sprite path lets a test see from the avatar which skin is offered: id 1 gives
// Pictures/Skins/skin_1.png.
game::ShopItemData Skin(int id, UnlockConditions by = UnlockConditions::Coin) {
  game::ShopItemData s;
  s.ID = id;
  s.UnlockBy = by;
  s.UCTotal = 500;
  s.AvatarSprite = "Pictures/Skins/skin_" + std::to_string(id) + ".png";
  return s;
}

game::ItemNode StoreItem(int id, ItemType type) {
  game::ItemNode n;
  n.id = id;
  n.type = type;
  n.unlockConditions = UnlockConditions::VideoReward;
  return n;
}

class GiftTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    uitest::UiTest::SetUp();
    // The process id keeps test processes that run side by side from using the same file. Tests
    // within one process share the name, hence the removal before opening.
    store = std::filesystem::path(::testing::TempDir()) /
            ("skyhook-gift-" + std::to_string(::getpid()) + ".sqlite");
    std::filesystem::remove(store);
    ASSERT_TRUE(engine::Prefs::Open(store));
    Object* services = Object::Create("Services");
    catalogue = Object::Create("Catalogue", services)->AddComponent<game::AssetController>();
    data = Object::Create("Data", services)->AddComponent<game::DataController>();
    Object::Create("Analytics", services)->AddComponent<game::AnalyticsController>();
    global = Object::Create("Global", services)->AddComponent<GlobalController>();
    global->ForTesting = true;  // a rewarded video grants at once
    repository = Object::Create("Repository", services)->AddComponent<game::RepositoryController>();
    Object* ui = engine::Assets::Instantiate(engine::Assets::LoadTemplate("UI/GameUI"));
    ASSERT_TRUE(ui);
    auto* controller = ui->GetComponent<game::GameUIController>();
    ASSERT_TRUE(controller && controller->skinUnlockProgress && controller->unlockItemProgress);
    win = controller->skinUnlockProgress->GetComponent<SkinUnlockProgress>();
    inPlay = controller->unlockItemProgress->GetComponent<SkinUnlockProgress>();
    // A fatal assertion in SetUp makes GoogleTest skip the test body, so the bodies can use these
    // pointers without checking them.
    ASSERT_TRUE(win && inPlay);
    Frames(1);
    // Drops the events sent while the scene was set up, so that Claims counts just what the test
    // itself causes.
    sdk::analytics::ClearSink();
  }
  void TearDown() override {
    uitest::UiTest::TearDown();
    std::filesystem::remove(store);
  }
  // Must run before a gift is asked for: it fills the catalogue and gives the save record one zero
  // of progress per catalogue entry.
  void Skins(std::vector<game::ShopItemData> skins, std::vector<int> owned = {0}) {
    // Sized before the move below, after which skins.size() can no longer be relied on; the
    // progress list reads the catalogue's size for the same reason.
    catalogue->ListSkinSprites.assign(skins.size(), "p");
    catalogue->ListSkinItemData = std::move(skins);
    catalogue->SortAndIndex();
    data->Data.SkinIDs = std::move(owned);
    data->Data.SkinUnlockProgress.assign(catalogue->ListSkinItemData.size(), 0);
  }
  // Asks and lets the fade and the fill run their course.
  void Ask(SkinUnlockProgress* w, int percent = 100) {
    w->ShowSkinProgress(percent);
    Seconds(0.5f);
  }
  static bool Accepts(const SkinUnlockProgress* w) {
    return w->canvasGroup->interactable && w->canvasGroup->blocksRaycasts;
  }
  // Matches the whole event name, so a claim of skin 11 does not count for skin 1.
  static int Claims(int id) {
    int n = 0;
    for (auto& e : sdk::analytics::Sink()) n += e.name == "skin_unlock_claim_" + std::to_string(id);
    return n;
  }
  // The record as the next run of the game reads it from the store file.
  game::GameData NextRunRecord() const {
    // A second store on the same file bypasses the values held in memory, so a change that was not
    // committed is missing here. EXPECT is used because ASSERT cannot stand in a function that
    // returns a value.
    engine::PrefStore nextRun;
    EXPECT_TRUE(nextRun.Open(store));
    game::GameData d;
    engine::FromJson(nextRun.GetString(data->dataName), d);
    nextRun.Close();
    return d;
  }

  std::filesystem::path store;
  game::AssetController* catalogue = nullptr;
  game::DataController* data = nullptr;
  GlobalController* global = nullptr;
  game::RepositoryController* repository = nullptr;
  // Two instances of the same component class, working on the same catalogue and save record.
  SkinUnlockProgress* win = nullptr;
  SkinUnlockProgress* inPlay = nullptr;
};

// savedLevel goes into the save record and currentLevel into the static level index, since the
// rule looks at both; runInStart overrides them.
struct OfferCase {
  const char* name;
  int savedLevel, currentLevel;
  bool runInStart, offered;
};
void PrintTo(const OfferCase& c, std::ostream* os) {
  *os << c.name;
}

class GiftOfferRule : public GiftTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(GiftOfferRule, OffersOnEveryThirdLevelFromSavedLevelFour) {
  const OfferCase& c = GetParam();
  // Skins 1 and 2 are unowned, so an absent offer is due to the level rule, not to a lack of
  // gifts.
  Skins({Skin(0), Skin(1), Skin(2)});
  data->Data.LevelIndex = c.savedLevel;
  GlobalController::CurrentLevelIndex = c.currentLevel;
  win->isRunInStart = c.runInStart;
  for (int draw = 0; draw < 6; ++draw) {  // whatever the draws say
    Ask(win);
    EXPECT_EQ(win->IsOffering(), c.offered);
    EXPECT_FLOAT_EQ(win->canvasGroup->alpha, c.offered ? 1.0f : 0.0f);
  }
}

// With 10 saved, level 12 offers because it divides by three and level 13 does not; with 3 saved
// even level 12 gives nothing. The last row fails both conditions and still offers, because
// runInStart is set.
INSTANTIATE_TEST_SUITE_P(Table, GiftOfferRule,
                         ::testing::Values(OfferCase{"saved3_level3_never", 3, 3, false, false},
                                           OfferCase{"saved3_level12_never", 3, 12, false, false},
                                           OfferCase{"saved4_level3", 4, 3, false, true},
                                           OfferCase{"saved10_level12", 10, 12, false, true},
                                           OfferCase{"saved10_level13_not", 10, 13, false, false},
                                           OfferCase{"runInStart_saved1_level13", 1, 13, true, true}),
                         [](const ::testing::TestParamInfo<OfferCase>& p) {
                           // Becomes part of the test's name, so case names must be unique and use
                           // only letters, digits and underscores.
                           return std::string(p.param.name);
                         });

TEST_F(GiftTest, FullBarShowsGetItThenTheVideoGrantsCommitsAndClosesOnce) {
  Skins({Skin(0), Skin(1)});
  auto* skins = Object::Create("Skins")->AddComponent<game::SkinAssetsManager>();
  for (int i = 0; i < 2; ++i)
    skins->lsSkin.push_back({false, "", Object::Create("Anchor" + std::to_string(i))});
  Frames(1);
  win->isRunInStart = true;
  win->ShowSkinProgress(100);
  // Short enough to fall within the fade and the fill; the half second that follows completes
  // them.
  Seconds(0.05f);
  EXPECT_FALSE(Accepts(win)) << "no input while it fills";
  Seconds(0.5f);
  ASSERT_EQ(win->claimSkinID, 1);
  EXPECT_EQ(win->txtPercent->text, "GET IT");
  EXPECT_TRUE(win->adsIcon->ActiveSelf());
  EXPECT_TRUE(Accepts(win));
  EXPECT_EQ(win->skinAvatar->sprite, "Pictures/Skins/skin_1.png");

  // Calling by name also checks that the operation is registered under that name. ForTesting makes
  // the reward arrive inside this call, so the results can be checked without another frame.
  ASSERT_TRUE(engine::CallOperation(*win, "WatchAdsUnlockSkin"));  // the claim button's binding
  EXPECT_EQ(data->Data.SkinIDs, (std::vector<int>{0, 1}));
  EXPECT_EQ(data->Data.SkinID, 1);
  EXPECT_EQ(Claims(1), 1);
  EXPECT_EQ(skins->currentTrailID, 1) << "worn at once";
  EXPECT_TRUE(skins->lsSkin[1].objectAnchor->ActiveSelf());
  EXPECT_FALSE(skins->lsSkin[0].objectAnchor->ActiveSelf());
  const game::GameData next = NextRunRecord();
  EXPECT_EQ(next.SkinIDs, (std::vector<int>{0, 1})) << "the claim is on disk when the widget closes";
  EXPECT_EQ(next.SkinID, 1);
  ASSERT_EQ(next.SkinUnlockProgress.size(), 2u);
  EXPECT_EQ(next.SkinUnlockProgress[1], 500);
  EXPECT_FALSE(Accepts(win));
  Seconds(0.4f);
  EXPECT_FLOAT_EQ(win->canvasGroup->alpha, 0);

  win->OnSkinClaim();  // the same offer claimed again (a second reward, a second press)
  EXPECT_EQ(data->Data.SkinIDs, (std::vector<int>{0, 1}));
  EXPECT_EQ(Claims(1), 1);
}

// A claimed skin leaves every later offer, also a store draw that keeps the remembered skin list.
TEST_F(GiftTest, AClaimedSkinIsNeverOfferedAgain) {
  // Skin 0 is owned and skin 3 is a daily log-in skin, which leaves 1 and 2 to give. After the
  // first claim each ask in the loop must come up with the other one.
  Skins({Skin(0), Skin(1), Skin(2), Skin(3, UnlockConditions::DailyLogin)});
  inPlay->isRunInStart = true;
  Ask(inPlay);
  // The value 1 stands for a skin offer, held in claimSkinID; the store gift test expects 2, with
  // the item in claimItem.
  ASSERT_EQ(inPlay->isCheckLock, 1);
  const int first = inPlay->claimSkinID;
  EXPECT_TRUE(first == 1 || first == 2);
  inPlay->OnSkinClaim();
  for (int i = 0; i < 12; ++i) {
    Ask(inPlay);
    ASSERT_TRUE(inPlay->IsOffering());
    EXPECT_NE(inPlay->claimSkinID, first);
    EXPECT_NE(inPlay->claimSkinID, 3) << "daily log-in skins are never gifts";
  }
  inPlay->OnSkinClaim();
  EXPECT_EQ(data->Data.SkinIDs.size(), 3u);
  for (int i = 0; i < 6; ++i) {  // every gift skin is owned: only the empty store is left
    inPlay->Close();
    Ask(inPlay);
    EXPECT_FALSE(inPlay->IsOffering());
  }
}

TEST_F(GiftTest, APartialBarNeverOffersTheClaim) {
  Skins({Skin(0), Skin(1)});
  win->isRunInStart = true;
  // 60 percent becomes a fill of 0.6 and the text 60%. The offer is visible, but the ads icon and
  // the input stay off until the bar is full.
  Ask(win, 60);
  EXPECT_TRUE(win->IsOffering());
  EXPECT_NEAR(win->progress->fillAmount, 0.6f, 1e-4f);
  EXPECT_EQ(win->txtPercent->text, "60%");
  EXPECT_FALSE(win->adsIcon->ActiveSelf());
  EXPECT_FALSE(Accepts(win));
}

// With the store panel in the scene its cells are offered and refreshed; without it the same items
// come from the repository.
TEST_F(GiftTest, AStoreGiftWritesBothKeysAtOnce) {
  Skins({Skin(0)});  // no skin left to give
  repository->ListItemInShop = {StoreItem(1, ItemType::Brush), StoreItem(4, ItemType::Helmet)};
  // An unlock key is the kind's name followed by the id, with the id as its value. With brush 1
  // taken, helmet 4 is the one gift left.
  engine::Prefs::SetInt("Brush1", 1);  // already unlocked
  auto* storePanel = Object::Create("Store")->AddComponent<game::Store>();
  Frames(1);
  ASSERT_EQ(storePanel->storeItemsHelmet.size(), 1u);
  game::StoreItem* hat = storePanel->storeItemsHelmet[0].Get();
  win->isRunInStart = true;
  // A draw may go to the skins or to the store, so one ask may not be enough. The limit of eight
  // ends the loop, and the next assertion fails if no store draw came up.
  for (int i = 0; i < 8 && !win->IsOffering(); ++i) Ask(win);  // a skin draw with no skin offers nothing
  ASSERT_EQ(win->isCheckLock, 2);
  EXPECT_EQ(win->claimItem.id, 4);
  EXPECT_EQ(win->skinAvatar->sprite, hat->avatar->sprite);
  win->WatchAdsUnlockSkin();
  EXPECT_TRUE(hat->select->ActiveSelf()) << "the store shows the gift chosen";
  engine::PrefStore nextRun;
  ASSERT_TRUE(nextRun.Open(store));
  // Helmet4 records the unlock and OnUseHelmet the choice; a missing key would read as -1.
  EXPECT_EQ(nextRun.GetInt("Helmet4", -1), 4);
  EXPECT_EQ(nextRun.GetInt("OnUseHelmet", -1), 4);
  nextRun.Close();
  win->Close();
  Ask(win);
  EXPECT_FALSE(win->IsOffering()) << "every store item is unlocked";
}

// The reward of a video that ends after the widget went away with a reload is dropped; a video
// that is not completed grants nothing and leaves the claim open.
TEST_F(GiftTest, AVideoGrantsOnlyWhenCompletedAndOnlyToALiveWidget) {
  Skins({Skin(0), Skin(1)});
  // Turns off the immediate grant, so the reward callbacks wait in HeldAds until the test runs or
  // drops them.
  global->ForTesting = false;
  auto* ads = Object::Create("Ads")->AddComponent<HeldAds>();
  win->isRunInStart = true;
  Ask(win);
  win->WatchAdsUnlockSkin();
  ads->pending.clear();  // closed before the end
  Frames(2);
  EXPECT_EQ(win->txtPercent->text, "GET IT");
  EXPECT_TRUE(Accepts(win));
  EXPECT_EQ(data->Data.SkinIDs, (std::vector<int>{0}));

  win->WatchAdsUnlockSkin();
  // The reward is still pending when the widget goes, and the frame completes the destruction
  // before GrantAll runs the callback. win dangles from then on, so the checks read just the save
  // data and the events.
  Object::Destroy(win->GetObject());
  Frames(1);
  ads->GrantAll();
  EXPECT_EQ(data->Data.SkinIDs, (std::vector<int>{0}));
  EXPECT_EQ(Claims(1), 0);
}

TEST_F(GiftTest, DrawsComeFromTheirOwnStream) {
  // The comma operator seeds first and then draws, so engineBefore is the first number after seed
  // 7. After reseeding, five asks with three skins to choose from must leave the stream at that
  // position; a single draw from it would change the number read at the end.
  const uint32_t engineBefore = (engine::Random::Seed(7), engine::Random::Next());
  engine::Random::Seed(7);
  Skins({Skin(0), Skin(1), Skin(2), Skin(3)});
  win->isRunInStart = true;
  for (int i = 0; i < 5; ++i) Ask(win);
  EXPECT_EQ(engine::Random::Next(), engineBefore) << "the engine's stream is untouched";
}

// The level's gameplay controller docks the in-play gift on the side its level asks for.
TEST_F(GiftTest, TheLevelDocksTheInPlayGiftOnItsSide) {
  auto* controller = game::GameUIController::Instance.Get();
  ASSERT_TRUE(controller && controller->leftSide && controller->rightSide);
  // Going back to left after right shows that the widget is moved for each new level, not just
  // once.
  for (bool left : {true, false, true}) {
    SCOPED_TRACE(left ? "left" : "right");
    Object* level = Object::Create("Level");
    level->AddComponent<game::GamePlayController>()->isSetPosUnlockItemProgress = left;
    Frames(1);
    EXPECT_EQ(inPlay->GetObject()->Parent(),
              (left ? controller->leftSide : controller->rightSide)->GetObject());
    EXPECT_EQ(inPlay->GetObject()->transform.LocalPosition(), (engine::Vec2{0, 0}));
    Object::Destroy(level);
    Frames(1);
  }
}

// Which preview a gift without a picture shows; a gift with a picture shows the picture only.
TEST_F(GiftTest, PreviewByKindOnlyForAGiftWithoutPicture) {
  using T = game::SpineAnimType;
  struct Case {
    T type;
    game::SpineAnimManager* shown;
  };
  // The value 13 covers a kind that has no preview: like None, it must leave all four hidden.
  const Case cases[] = {{T::None, nullptr},
                        {T::Brush_Red, win->spineAnimBrush.Get()},
                        {T::Bird, win->spineAnimBird.Get()},
                        {T::Shit, win->spineAnimShit.Get()},
                        {T::Balloon_RidOdi, win->spineAnimBalloon.Get()},
                        {static_cast<T>(13), nullptr}};
  for (const std::string& picture : {std::string(), std::string("Pictures/Skins/skin_2.png")}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(game::ToString(c.type) + (picture.empty() ? " without picture" : " with picture"));
      // The picture must be set first, since SetSpineAnimPlay chooses according to whether the
      // avatar has one.
      win->skinAvatar->sprite = picture;
      win->SetSpineAnimPlay(c.type);
      // Looks at all four previews, so one left on by the preceding case fails too. For Bird
      // without a picture just spineAnimBird may be active; with a picture, none.
      for (game::SpineAnimManager* preview : {win->spineAnimBrush.Get(), win->spineAnimShit.Get(),
                                              win->spineAnimBird.Get(), win->spineAnimBalloon.Get()})
        EXPECT_EQ(preview->GetObject()->ActiveSelf(), picture.empty() && preview == c.shown)
            << preview->GetObject()->name;
      if (c.type == T::None) {
        EXPECT_TRUE(win->skinAvatarFade->GetObject()->ActiveSelf());
      }
    }
  }
}

}  // namespace
