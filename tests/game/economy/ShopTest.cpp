// The skin shop on the real interface template with a small catalogue: what each cell offers,
// buying, videos, choosing, the coin packs of the test store, and what reaches the saved record.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Reflect.h"
#include "engine/gfx/Image.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/ScrollView.h"
#include "game/characters/SpineAnimManager.h"
#include "game/common/Collaborators.h"
#include "game/common/GlobalController.h"
#include "game/economy/AssetController.h"
#include "game/economy/Shop.h"
#include "game/economy/ShopItem.h"
#include "game/persistence/DataController.h"
#include "game/services/AnalyticsController.h"
#include "game/ui/GameUIController.h"
#include "sdk/Purchases.h"
#include "tests/game/economy/HeldAds.h"
#include "tests/game/ui/UiTestSupport.h"

namespace {

using engine::Object;
using game::ItemType;
using game::Shop;
using game::ShopItem;
using game::ShopItemData;
using game::UnlockConditions;

using gametest::HeldAds;

// Exercises the skin shop by calling the handlers of its cells directly, then checking the cell
// widgets, the live data and the record read back from preferences. SetUp builds the services
// first and the interface after them, and Open sets coins and level before showing the shop.
// Rewarded videos stay pending in HeldAds until a test grants them, and coin packs wait for the
// test store's panel to be answered, so the state between request and reward can be checked. Cells
// are looked up again by id after changes, since a rebuild of the shop replaces them.
ShopItemData Skin(int id, UnlockConditions by, int total, int levelLimit = 0,
                  game::Tab tab = game::Tab::One) {
  ShopItemData s;
  s.ID = id;
  s.Type = ItemType::Skin;
  s.UnlockBy = by;
  s.UCTotal = total;
  s.LevelLimit = levelLimit;
  s.tabID = tab;
  return s;
}

class ShopTest : public uitest::UiTest {
 protected:
  // The catalogue is filled and sorted before the DataController is added, and the services exist
  // before the interface template is created. The store is reset first so that no purchase state
  // carries over from an earlier test.
  void SetUp() override {
    uitest::UiTest::SetUp();
    sdk::purchases::Reset();
    eng->AddModule(std::make_unique<sdk::purchases::PurchaseModule>());
    Object* services = Object::Create("Services");
    global = services->AddComponent<game::GlobalController>();
    ads = services->AddComponent<HeldAds>();
    services->AddComponent<game::AnalyticsController>();
    catalogue = services->AddComponent<game::AssetController>();
    catalogue->ListSkinItemData = {
        Skin(0, UnlockConditions::Coin, 0),        Skin(1, UnlockConditions::Coin, 500),
        Skin(2, UnlockConditions::VideoReward, 3), Skin(3, UnlockConditions::Coin, 300, 10),
        Skin(4, UnlockConditions::DailyLogin, 1),  Skin(5, UnlockConditions::Coin, 100, 0, game::Tab::Two),
        Skin(6, UnlockConditions::Level, 20),
    };
    catalogue->SortAndIndex();
    data = services->AddComponent<game::DataController>();
    // No sprite names are listed for this catalogue, so the seven progress slots, one for each id
    // from 0 to 6, are set by hand.
    data->Data.SkinUnlockProgress.assign(7, 0);
    root = engine::Assets::Instantiate(engine::Assets::LoadTemplate("UI/GameUI"));
    ASSERT_TRUE(root);
    ui = root->GetComponent<game::GameUIController>();
    shop = root->Find("Canvas/ShopPanel")->GetComponent<Shop>();
    ASSERT_TRUE(shop);
    Frames(1);
    ui->SwitchStageUI(true);  // the cover lifts
    Seconds(0.5f);
  }
  void TearDown() override {
    sdk::purchases::Reset();
    uitest::UiTest::TearDown();
  }
  // Opens the shop with this much money at this saved level.
  void Open(int coins, int level = 1) {
    data->Data.Coin = coins;
    data->Data.LevelIndex = level;
    shop->Show();
    Frames(2);
  }
  // Finds a cell by its object name in the first grid and gives null when it is absent or
  // inactive. Skin 5, on the second tab, cannot be reached this way.
  ShopItem* Cell(int id) const {
    Object* o = shop->grids[0]->Find("Skin" + std::to_string(id));
    return o && o->ActiveSelf() ? o->GetComponent<ShopItem>() : nullptr;
  }
  // A null reference counts as hidden, so optional parts of a cell can be tested without a
  // separate check.
  static bool Shown(const engine::Ref<Object>& o) { return o && o->ActiveSelf(); }
  // Parses the record from preferences rather than reading the controller's copy, so a change that
  // was made in memory but not committed fails the check.
  static game::GameData Stored() {
    game::GameData d;
    engine::FromJson(engine::Prefs::GetString("com.pelk.game.gamedata"), d);
    return d;
  }

  Object* root = nullptr;
  game::GameUIController* ui = nullptr;
  Shop* shop = nullptr;
  game::GlobalController* global = nullptr;
  HeldAds* ads = nullptr;
  game::AssetController* catalogue = nullptr;
  game::DataController* data = nullptr;
};

TEST_F(ShopTest, ListsTheSkinsOfTheFirstTabWithoutDailyLoginOnes) {
  Open(0);
  std::vector<int> ids;
  for (auto& cell : shop->listSkinItems) ids.push_back(cell->Data.ID);
  // Skin 4 is left out as a daily login skin and skin 5 because it is on tab Two. Skin 0 is
  // unlocked and leads; 2, 6 and 1 have no level limit and follow by totals 3, 20 and 500; skin 3
  // costs only 300 but comes last because of its limit of 10.
  EXPECT_EQ(ids, (std::vector<int>{0, 2, 6, 1, 3})) << "in the catalogue's shop order";
  EXPECT_TRUE(Shop::isShowShop);
  EXPECT_EQ(ads->mrecs, 1);
  EXPECT_EQ(shop->CurrentSkinItem.Get(), Cell(0));
}

// Each row sets coins and level, reopens the shop and checks one cell. The affordable flag is
// compared only where the purchase button is expected, so its value in the level lock row for skin
// 3 has no effect.
TEST_F(ShopTest, EachCellOffersWhatTheSkinsStateAllows) {
  struct Case {
    const char* name;
    int coins, level, id;
    bool purchase, affordable, video, use, marker;
    std::string lock;  // the level label's text, empty when hidden
  };
  const std::string lv10 = "UNLOCK AT\n<size=60>Lv.10</size>";
  const Case cases[] = {
      {"coins exactly the price", 500, 1, 1, true, true, false, false, false, ""},
      {"one coin short", 499, 1, 1, true, false, false, false, false, ""},
      {"one level before the limit", 5000, 9, 3, false, true, false, false, false, lv10},
      {"at the limit", 5000, 10, 3, true, true, false, false, false, ""},
      {"video skin", 0, 1, 2, false, false, true, false, false, ""},
      {"level skin waits for its level", 0, 19, 6, false, false, false, false, false,
       "UNLOCK AT\n<size=60>Lv.20</size>"},
      {"level skin at its level", 0, 20, 6, false, false, false, true, false, ""},
      {"the chosen skin", 0, 1, 0, false, false, false, false, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.coins, c.level);
    ShopItem* cell = Cell(c.id);
    ASSERT_TRUE(cell);
    EXPECT_EQ(Shown(cell->btnPurchase), c.purchase);
    // A price out of reach keeps the button visible but dimmed and not interactable: 499 coins
    // against 500 gives that state, and 500 gives full alpha.
    if (c.purchase) {
      EXPECT_FLOAT_EQ(cell->btnPurchaseCanvasGroup->alpha, c.affordable ? 1.0f : ShopItem::kDimmedAlpha);
      EXPECT_EQ(cell->btnPurchaseCanvasGroup->interactable, c.affordable);
      EXPECT_EQ(cell->txtCost->text, std::to_string(cell->Data.UCTotal));
    }
    EXPECT_EQ(Shown(cell->btnWatchAds), c.video);
    if (c.video) {
      EXPECT_EQ(cell->txtUC->text, "0/3");
    }
    EXPECT_EQ(Shown(cell->btnUse), c.use);
    EXPECT_EQ(Shown(cell->select), c.marker);
    // The label's text counts only while the label is active, so text left in a hidden label does
    // not fail a row that expects no lock.
    const bool lockShown = cell->txtUnlockAtLevel->GetObject()->ActiveSelf();
    EXPECT_EQ(lockShown ? cell->txtUnlockAtLevel->text : std::string(), c.lock);
  }
}

TEST_F(ShopTest, BuyingWithExactlyThePriceLeavesNoCoinsAndIsCommittedAtOnce) {
  Open(500);
  Cell(1)->OnPurchase();
  EXPECT_EQ(data->Data.Coin, 0);
  const game::GameData stored = Stored();
  EXPECT_EQ(stored.Coin, 0);
  // Buying a coin skin records the full price as its progress, so 500 of 500 marks it unlocked.
  EXPECT_EQ(stored.SkinUnlockProgress.at(1), 500);
  EXPECT_TRUE(Shown(Cell(1)->btnUse));
  EXPECT_FALSE(Shown(Cell(1)->btnPurchase));
  EXPECT_EQ(data->Data.SkinID, 0) << "bought, not chosen";
  EXPECT_TRUE(ui->shopNoti->ActiveSelf()) << "bought and not taken yet";
  // The coin labels are checked only after this wait, whereas the data is already 0 right after
  // the purchase. The wait also outlasts the tap guard that follows a purchase, so the OnUse below
  // is accepted.
  Seconds(1.1f);
  EXPECT_EQ(shop->txtCoin->text, "0");
  EXPECT_EQ(ui->txtCoin->text, "0");

  // Using it takes it: chosen, claimed once, the badge goes off.
  Cell(1)->OnUse();
  EXPECT_EQ(Stored().SkinID, 1);
  // The id must appear exactly once: buying does not claim the skin, and the first use does.
  EXPECT_EQ(std::count(data->Data.SkinIDs.begin(), data->Data.SkinIDs.end(), 1), 1);
  EXPECT_FALSE(ui->shopNoti->ActiveSelf());
  EXPECT_TRUE(Shown(Cell(1)->select));
  EXPECT_FALSE(Shown(Cell(0)->select));
}

TEST_F(ShopTest, APurchaseWithTooFewCoinsChangesNothing) {
  Open(499);
  engine::LogCapture log;
  // The handler is called directly, past the button that is not interactable at 499 coins, so the
  // refusal must come from the handler itself.
  Cell(1)->OnPurchase();
  EXPECT_NE(log.Text().find("Not enough coin"), std::string::npos);
  EXPECT_EQ(data->Data.Coin, 499);
  EXPECT_EQ(data->Data.SkinUnlockProgress[1], 0);
}

TEST_F(ShopTest, TheThirdOfThreeVideosUnlocksSelectsAndClaimsTheSkin) {
  Open(0);
  // Each round asks for a video, checks that the count has not moved, then grants it and checks
  // the stored count. Rounds 1 and 2 show 1/3 and 2/3 with skin 0 still chosen; round 3 reaches
  // the total, and the video button gives way to the selected mark.
  for (int watched = 1; watched <= 3; ++watched) {
    Cell(2)->WatchAds();
    EXPECT_EQ(data->Data.SkinUnlockProgress[2], watched - 1) << "nothing before the video is watched";
    ads->GrantAll();
    EXPECT_EQ(Stored().SkinUnlockProgress.at(2), watched);
    if (watched < 3) {
      EXPECT_EQ(Cell(2)->txtUC->text, std::to_string(watched) + "/3");
      EXPECT_EQ(data->Data.SkinID, 0);
    }
  }
  const game::GameData stored = Stored();
  EXPECT_EQ(stored.SkinID, 2);
  EXPECT_EQ(std::count(stored.SkinIDs.begin(), stored.SkinIDs.end(), 2), 1);
  EXPECT_TRUE(Shown(Cell(2)->select));
  EXPECT_FALSE(Shown(Cell(2)->btnWatchAds));
  int events = 0;
  // Adds one for each matching event, so three videos must produce a single unlock event, sent at
  // completion and not per view.
  for (auto& e : sdk::analytics::Sink()) events += e.name == "skin_unlock_ads_2";
  EXPECT_EQ(events, 1);
}

// Skins without a picture of their own (this catalogue names none): the chosen one moves as its
// kind's preview.
TEST_F(ShopTest, TheChosenCellWithoutAPictureShowsItsSkeletalPreview) {
  // The kinds are set before Open so that the cells already have them when they are shown.
  catalogue->FindSkin(0)->spineAnimType = game::SpineAnimType::Bird;
  catalogue->FindSkin(1)->spineAnimType = game::SpineAnimType::Balloon_Tarvo;
  Open(500);
  EXPECT_TRUE(Cell(0)->spineAnimBird->GetObject()->ActiveSelf());
  EXPECT_FALSE(Cell(0)->avatar->GetObject()->ActiveSelf());
  EXPECT_FALSE(Cell(1)->spineAnimBalloon->GetObject()->ActiveSelf()) << "not chosen: its picture";
  EXPECT_TRUE(Cell(1)->avatar->GetObject()->ActiveSelf());
  Cell(1)->OnPurchase();
  // Waits out the tap guard, since a use right after the purchase would be ignored.
  Seconds(Shop::kTapGuardSeconds);
  Cell(1)->OnUse();
  EXPECT_TRUE(Cell(1)->spineAnimBalloon->GetObject()->ActiveSelf());
  EXPECT_FALSE(Cell(1)->avatar->GetObject()->ActiveSelf());
  EXPECT_FALSE(Cell(0)->spineAnimBird->GetObject()->ActiveSelf());
  EXPECT_TRUE(Cell(0)->avatar->GetObject()->ActiveSelf());
}

// The previews are one per kind (every bird skin would move as the same bird), so a chosen skin
// with a picture of its own shows that picture, as the gift does: for every skin of the real
// catalogue, the IN USE cell shows exactly the worn skin's picture and no other skin's.
TEST_F(ShopTest, TheInUseCellShowsTheWornSkinsOwnPicture) {
  std::ifstream file(std::filesystem::path(SKYHOOK_SOURCE_ASSETS) / "Scenes" / "Splash.json");
  const engine::Json splash = engine::Json::parse(file);
  std::vector<ShopItemData> skins;
  // Walks the scene's object tree depth first and reads the skin list from the AssetController
  // component, wherever it is nested. The type of each component is compared by name, and a field
  // that cannot be read shows up as an error in the load context.
  std::function<void(const engine::Json&)> find = [&](const engine::Json& o) {
    for (const auto& c : o.value("components", engine::Json::array()))
      if (c.value("type", "") == "AssetController")
      {
        engine::LoadContext ctx("Splash.json");
        engine::FieldCodec<std::vector<ShopItemData>>::Read(c["ListSkinItemData"], skins, ctx, "skins");
        EXPECT_EQ(ctx.Errors(), 0);
      }
    for (const auto& child : o.value("children", engine::Json::array())) find(child);
  };
  for (const auto& o : splash["objects"]) find(o);
  ASSERT_EQ(skins.size(), 14u);
  // The catalogue gets a copy, so sorting it leaves the local list in authored order. That list
  // and the pictures loaded from it below therefore share the same indexes.
  catalogue->ListSkinItemData = skins;
  catalogue->SortAndIndex();
  data->Data.SkinUnlockProgress.assign(skins.size(), 0);
  // Progress is zero for every skin, so being in the claimed list is what makes them choosable.
  for (const ShopItemData& s : skins) data->Data.SkinIDs.push_back(s.ID);  // all owned
  // Rebuilds the cells for the new list; those made in SetUp belong to the small catalogue.
  shop->SetUp();
  // The sizes are compared first, which keeps the pixel comparison from reading past the end of
  // the second image.
  auto samePixels = [](const engine::Image& a, const engine::Image& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::equal(a.Pixels(), a.Pixels() + a.Width() * a.Height(), b.Pixels());
  };
  std::vector<engine::Image> pictures;
  for (const ShopItemData& s : skins) pictures.push_back(engine::Image::LoadPng(engine::Assets::Resolve(s.AvatarSprite)));
  for (size_t worn = 0; worn < skins.size(); ++worn) {
    SCOPED_TRACE("skin " + std::to_string(skins[worn].ID));
    data->Data.SkinID = skins[worn].ID;
    Open(0, 40);
    int inUse = 0;
    // Every skin needs an active cell in the first grid here, because Cell gives null otherwise
    // and its result is used directly.
    for (const ShopItemData& s : skins) inUse += Shown(Cell(s.ID)->select);
    EXPECT_EQ(inUse, 1);
    ShopItem* cell = Cell(skins[worn].ID);
    ASSERT_TRUE(cell && Shown(cell->select));
    for (auto* preview : {cell->spineAnimBrush.Get(), cell->spineAnimBird.Get(), cell->spineAnimShit.Get(),
                          cell->spineAnimBalloon.Get()})
      EXPECT_FALSE(preview->GetObject()->ActiveSelf()) << "a preview shared by every skin of its kind";
    ASSERT_TRUE(cell->avatar->GetObject()->ActiveSelf());
    const engine::Image* shown = engine::FindUiPicture(cell->avatar->sprite);
    ASSERT_TRUE(shown && !shown->Empty());
    // The shown picture must match the worn skin's file and differ from all the others, which also
    // requires the authored pictures to be distinct from one another.
    for (size_t other = 0; other < skins.size(); ++other)
      EXPECT_EQ(samePixels(*shown, pictures[other]), other == worn) << "against skin " << skins[other].ID;
    // Closes the shop and lets it finish hiding, so the next skin is checked on a fresh opening.
    shop->Hide();
    Seconds(0.2f);
  }
}

// A fast double tap on Buy: the second tap lands on USE, which takes Buy's place, and must not
// choose the skin; a tap after a moment does.
TEST_F(ShopTest, ATapRightAfterAPurchaseDoesNothing) {
  Open(500);
  Cell(1)->OnPurchase();
  ASSERT_TRUE(Shown(Cell(1)->btnUse));
  // At 0.15 seconds after the purchase both ways of choosing are still ignored; the further 0.2
  // seconds bring it to 0.35, by which time a tap counts.
  Seconds(0.15f);
  Cell(1)->OnUse();
  Cell(1)->OnSelect();  // or on the cell around it
  EXPECT_EQ(data->Data.SkinID, 0);
  EXPECT_FALSE(Shown(Cell(1)->select));
  Seconds(0.2f);
  Cell(1)->OnUse();
  EXPECT_EQ(data->Data.SkinID, 1);
  EXPECT_TRUE(Shown(Cell(1)->select));
}

TEST_F(ShopTest, SelectingALockedSkinChangesNothing) {
  Open(0);
  // Skin 1 costs 500 and has no progress, so selecting its cell must leave skin 0 chosen and must
  // not offer USE.
  Cell(1)->OnSelect();
  EXPECT_EQ(data->Data.SkinID, 0);
  EXPECT_TRUE(Shown(Cell(0)->select));
  EXPECT_FALSE(Shown(Cell(1)->select));
  EXPECT_FALSE(Shown(Cell(1)->btnUse));
}

// The gift may grant a skin before its level: a coin skin behind a level limit, or a level skin.
TEST_F(ShopTest, ASkinGrantedElsewhereDropsItsLevelLockStaysChoosableAndTheGrantIsCommitted) {
  for (int id : {3, 6}) {
    SCOPED_TRACE(id);
    // Level 9 is below both requirements, 10 for skin 3 and 20 for skin 6, so each starts with its
    // lock label shown.
    Open(0, 9);
    ASSERT_TRUE(Cell(id)->txtUnlockAtLevel->GetObject()->ActiveSelf());
    catalogue->UnlockSkin(id);  // the gift's way
    const game::GameData stored = Stored();
    EXPECT_EQ(stored.SkinID, id);
    EXPECT_NE(std::find(stored.SkinIDs.begin(), stored.SkinIDs.end(), id), stored.SkinIDs.end());
    // The grant goes through the catalogue and not through the cell, so the shop is refreshed
    // before its widgets are checked.
    shop->Refresh();
    EXPECT_FALSE(Cell(id)->txtUnlockAtLevel->GetObject()->ActiveSelf());
    EXPECT_TRUE(Shown(Cell(id)->select));
    // Moves the choice to skin 0 so that the granted skin has to offer USE again. The two uses
    // need no wait between them, because the tap guard applies after a purchase and none was made.
    Cell(0)->OnUse();
    EXPECT_TRUE(Shown(Cell(id)->btnUse)) << "owned: it can be chosen again";
    Cell(id)->OnUse();
    EXPECT_EQ(Stored().SkinID, id);
    shop->Hide();
    Seconds(0.2f);
  }
}

TEST_F(ShopTest, AVideoThatEndsAfterTheCellWasRebuiltIsGrantedWithoutTouchingTheOldCell) {
  Open(0);
  Cell(2)->WatchAds();
  shop->SetUp();  // what a reload does to the cells: the old ones are destroyed
  Frames(1);
  // The pending callback was created by a cell that has since been destroyed. The reward must
  // still reach the saved record, so it cannot depend on that cell being alive.
  ads->GrantAll();
  EXPECT_EQ(Stored().SkinUnlockProgress.at(2), 1);
  shop->Refresh();
  EXPECT_EQ(Cell(2)->txtUC->text, "1/3");
}

// Runs each pack from zero coins up to the store panel and then answers it. Neither the request
// nor the open panel may add coins; only a confirmation does, and the live and stored balances
// must then agree.
TEST_F(ShopTest, ACoinPackIsGrantedAndCommittedOnlyWhenConfirmed) {
  struct Case {
    game::CoinPackID pack;
    bool confirm;
    int coins;
  };
  for (Case c : {Case{game::CoinPackID::smallpouch, false, 0}, Case{game::CoinPackID::mediumpouch, true, 900},
                 Case{game::CoinPackID::hugepouch, true, 2000}}) {
    SCOPED_TRACE(static_cast<int>(c.pack));
    Open(0);
    shop->OnCoinPackPurchase(static_cast<int>(c.pack));
    ASSERT_TRUE(sdk::purchases::PanelShown());
    // The product id is built from the pack's coin amount, so the 900 pack is requested as
    // coins_900. Changing an amount therefore changes the id the store is asked for.
    EXPECT_EQ(sdk::purchases::PanelProductId(), "coins_" + std::to_string(Shop::CoinsOf(c.pack)));
    Frames(1);
    EXPECT_EQ(data->Data.Coin, 0) << "nothing before the answer";
    if (c.confirm)
      sdk::purchases::PressConfirm();
    else
      sdk::purchases::PressCancel();
    Frames(2);
    EXPECT_FALSE(sdk::purchases::PanelShown());
    EXPECT_EQ(data->Data.Coin, c.coins);
    EXPECT_EQ(Stored().Coin, c.coins);
    // The cells must follow the new balance without reopening: 900 and 2000 cover skin 1's price
    // of 500, while a cancelled purchase leaves it out of reach.
    EXPECT_EQ(Cell(1)->btnPurchaseCanvasGroup->interactable, c.coins >= 500);
  }
}

// A balance near the top of the int range once wrapped to a large debt with the 2000 pack.
TEST_F(ShopTest, ACoinPackOnATopBalanceHoldsAtTheLargestAmount) {
  constexpr int kTop = std::numeric_limits<int>::max();
  for (bool panelGone : {false, true}) {
    SCOPED_TRACE(panelGone ? "granted after the shop went" : "granted by the shop");
    // Only 647 coins fit below the int maximum of 2147483647, so adding 2000 must stop at the
    // maximum instead of wrapping.
    Open(2147483000);
    shop->OnCoinPackPurchase(static_cast<int>(game::CoinPackID::hugepouch));
    // Destroys the interface while the store panel is still open, so the confirmation has to be
    // granted without the shop. This case runs last because Open needs the shop object.
    if (panelGone) {
      Object::Destroy(root);
      root = nullptr;
      Frames(1);
    }
    sdk::purchases::PressConfirm();
    Frames(2);
    EXPECT_EQ(data->Data.Coin, kTop);
    EXPECT_EQ(Stored().Coin, kTop);
  }
}

TEST_F(ShopTest, ATabShowsItsPageLightsItsButtonAndScrollsBackToTheTop) {
  // Adds nine skins to the first tab, priced from 700 to 1500, to make the page long enough to
  // scroll. The progress list grows to 16 to match the highest id, 15.
  for (int id = 7; id < 16; ++id)
    catalogue->ListSkinItemData.push_back(Skin(id, UnlockConditions::Coin, 100 * id));
  catalogue->SortAndIndex();
  data->Data.SkinUnlockProgress.assign(16, 0);
  Open(0);
  ASSERT_EQ(shop->tabContents.size(), 3u);
  auto sprite = [&](int i) { return shop->tabCanvasGroups[i]->GetComponent<engine::UIImage>()->sprite; };
  // The first tab is open at this point, so its button supplies the lit sprite and the second one
  // the unlit sprite for the comparisons below.
  const std::string on = sprite(0), off = sprite(1);
  EXPECT_NE(on, off);
  engine::ScrollView* skins = shop->scrolls[0].Get();
  // A normalized position of 1 is the top of the page, so 0.2 is well down it and a return to the
  // top can be noticed.
  skins->SetVerticalNormalizedPosition(0.2f);
  ASSERT_LT(skins->VerticalNormalizedPosition(), 0.5f) << "a page long enough to scroll";
  shop->OnTabSelect(1);
  EXPECT_FALSE(shop->tabContents[0]->ActiveSelf());
  EXPECT_TRUE(shop->tabContents[1]->ActiveSelf());
  EXPECT_FLOAT_EQ(shop->tabCanvasGroups[0]->alpha, Shop::kTabOffAlpha);
  EXPECT_FLOAT_EQ(shop->tabCanvasGroups[1]->alpha, 1);
  EXPECT_EQ(sprite(0), off);
  EXPECT_EQ(sprite(1), on);
  {
    // The capture is limited to this block, so the one expected error comes from the call with
    // index 7, outside the three tabs.
    engine::LogCapture log;
    shop->OnTabSelect(7);
    EXPECT_EQ(log.Errors(), 1);
  }
  EXPECT_TRUE(shop->tabContents[1]->ActiveSelf()) << "a tab that does not exist changes nothing";
  shop->OnTabSelect(0);
  Seconds(0.5f);
  EXPECT_NEAR(skins->VerticalNormalizedPosition(), 1, 0.01f);
}

TEST_F(ShopTest, TheBackKeyClosesTheShopAndTheBannerComesBack) {
  // Remembered before the shop opens, to show at the end that the back key was used up by the shop
  // and did not also change the stage.
  const game::StageScreen stage = game::GlobalController::CurrentStage;
  Open(0);
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(shop->canvasGroup->alpha, 1);
  ui->Back();
  // Closing takes effect in two steps: the shop counts as closed, stops taking input and asks for
  // the banner at once, while its object is found inactive only after the wait below.
  EXPECT_FALSE(shop->IsOpen());
  EXPECT_FALSE(shop->canvasGroup->blocksRaycasts);
  EXPECT_EQ(ads->banners, 1);
  Seconds(0.2f);
  EXPECT_FALSE(shop->GetObject()->ActiveSelf());
  EXPECT_EQ(game::GlobalController::CurrentStage, stage) << "the back key did nothing else";
}

}  // namespace
