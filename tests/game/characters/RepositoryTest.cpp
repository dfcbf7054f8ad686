// The item repository's preview mapping and lookup, and the skin effects on the anchor.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "../gameplay/GameplayFixture.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/gfx/Image.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "game/characters/RepositoryController.h"
#include "game/characters/SkinAssetsManager.h"
#include "game/characters/SpineAnimManager.h"
#include "game/persistence/DataController.h"

namespace gameplaytest {
namespace {

using game::RepositoryController;
using game::SkinAssetsManager;
using game::SpineAnimType;

// Turns a colour into text at 8 bits per channel, so colours can be collected in a set. Two
// colours that round to the same bytes count as equal.
std::string Key(engine::Color c) {
  const engine::Rgba8 p = engine::Rgba8::From(c);
  return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + "," +
         std::to_string(p.a);
}

// Brush types only change the skin and start no animation; the other valid types keep the default
// skin and loop an animation on track 0. None and numbers outside the enumeration must change
// neither. Several types share the balloon skeleton, so there the animation name alone tells them
// apart.
TEST_F(GameplayTest, SetAnimPutsOnThePenSkinOrLoopsThePreviewAnimation) {
  struct Case {
    SpineAnimType type;
    const char* skeleton;
    const char* skin;  // expected skin after the call
    const char* anim;  // expected track-0 animation ("" = none started)
  } cases[] = {
      {SpineAnimType::Brush_Blue, "preview_brush", "Pen_Blue", ""},
      {SpineAnimType::Brush_Pink, "preview_brush", "Pen_Pink", ""},
      {SpineAnimType::Bird, "preview_bird", "default", "Idle"},
      {SpineAnimType::Shit, "preview_shit", "default", "Idle"},
      {SpineAnimType::Airplane, "preview_balloon", "default", "Airplane"},
      {SpineAnimType::Balloon_Tarvo, "preview_balloon", "default", "Balloon_Blue"},
      {SpineAnimType::Balloon_Multiple, "preview_balloon", "default", "Balloon_Orange_Purple_Blue"},
      {SpineAnimType::Balloon_RidOdi, "preview_balloon", "default", "Balloon_RidOdi"},
      {SpineAnimType::None, "preview_brush", "default", ""},
      {static_cast<SpineAnimType>(13), "preview_balloon", "default", ""},
      {static_cast<SpineAnimType>(-1), "preview_balloon", "default", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.type)));
    auto* o = engine::Object::Create("preview");
    auto* ske = o->AddComponent<engine::SkeletonGraphic>();
    ske->skeletonDataAsset = std::string("skeletons/") + c.skeleton + ".json";
    auto* manager = o->AddComponent<game::SpineAnimManager>();
    manager->skeletonGraphic = ske;
    RepositoryController::SetAnim(manager, c.type);
    EXPECT_EQ(ske->GetSkeleton()->SkinName(), c.skin);
    EXPECT_EQ(ske->CurrentAnimationName(), c.anim);
    // The loop flag is read only where an animation is expected, because an idle track has no
    // entry to look at.
    if (*c.anim) {
      EXPECT_TRUE(ske->GetAnimationState()->GetCurrent(0)->loop);
    }
  }
  RepositoryController::SetAnim(nullptr, SpineAnimType::Bird);  // no manager: nothing, no crash
}

// Id 9 stands at positions 1 and 3 and the first one wins. An absent id gives -1, and so does an
// empty list, even for id 0.
TEST_F(GameplayTest, GetNumericalOrderIsThePositionOfTheFirstMatchingCell) {
  const std::vector<game::ItemNode> cells = {
      {4, {}, {}, "", {}}, {9, {}, {}, "", {}}, {2, {}, {}, "", {}}, {9, {}, {}, "", {}}};
  EXPECT_EQ(RepositoryController::GetNumericalOrder(cells, 9), 1);
  EXPECT_EQ(RepositoryController::GetNumericalOrder(cells, 2), 2);
  EXPECT_EQ(RepositoryController::GetNumericalOrder(cells, 5), -1);
  EXPECT_EQ(RepositoryController::GetNumericalOrder(std::vector<game::ItemNode>{}, 0), -1);
}

class SkinTest : public GameplayTest {
 protected:
  // The real anchor template.
  SkinAssetsManager* Anchor() {
    // The scene has to be built before the instance is fetched, since the manager lives on the
    // anchor made there.
    Build();
    SkinAssetsManager* m = SkinAssetsManager::Instance();
    EXPECT_TRUE(m);
    return m;
  }
  // Lists the skins whose look is active and checks on the way that each trail agrees with its
  // look. Trails are indexed by look number, so both lists must be of equal length.
  static std::vector<int> Shown(SkinAssetsManager& m) {
    std::vector<int> out;
    for (size_t i = 0; i < m.lsSkin.size(); ++i) {
      const bool look = m.lsSkin[i].objectAnchor->ActiveSelf();
      const bool trail = m.skinTrails[i]->GetObject()->ActiveSelf();
      EXPECT_EQ(look, trail) << i;
      if (look) out.push_back(static_cast<int>(i));
    }
    return out;
  }
};

// Every skin of the catalogue has a trail and a look on the anchor, and no two are alike.
TEST_F(SkinTest, TheAnchorCarriesADistinctLookAndTrailForEveryCatalogueSkin) {
  // The catalogue size comes from the scene data itself, so adding a skin there without a look and
  // trail on the anchor fails here. The search covers the direct children of the top-level objects
  // only.
  std::ifstream f(std::string(SKYHOOK_SOURCE_ASSETS) + "/Scenes/Splash.json");
  const engine::Json splash = engine::Json::parse(f);
  size_t catalogue = 0;
  for (const auto& o : splash["objects"])
    for (const auto& child : o.value("children", engine::Json::array()))
      for (const auto& c : child["components"])
        if (c["type"] == "AssetController") catalogue = c["ListSkinSprites"].size();
  // Also stops the test when the search found nothing, since a count of 0 would let the loops
  // below pass without checking anything.
  ASSERT_EQ(catalogue, 14u);

  SkinAssetsManager* m = Anchor();
  ASSERT_EQ(m->skinTrails.size(), catalogue);
  ASSERT_EQ(m->lsSkin.size(), catalogue);
  std::set<std::string> looks, trails;
  for (size_t i = 0; i < catalogue; ++i) {
    std::string look;
    // The argument true includes inactive objects; without it only the skin being worn would yield
    // any shapes.
    for (auto* s : m->lsSkin[i].objectAnchor->GetComponentsInChildren<engine::ShapeRenderer>(true))
      look += Key(s->fillColor) + ";";
    // One colour with its separator takes at most 16 characters ("255,255,255,255;"), so more than
    // 20 means at least two shapes.
    EXPECT_GT(look.size(), 20u) << i;  // a real picture, not an empty object
    looks.insert(look);
    engine::TrailRenderer* t = m->skinTrails[i].Get();
    // The width is part of the key, so two trails with the same colours still differ if one is
    // wider.
    trails.insert(Key(t->startColor) + Key(t->endColor) + std::to_string(t->startWidth));
  }
  EXPECT_EQ(looks.size(), catalogue);
  EXPECT_EQ(trails.size(), catalogue);
  EXPECT_EQ(Shown(*m), std::vector<int>{0});  // a fresh record wears skin 0
}

TEST_F(SkinTest, ChangeSkinShowsOnlyThatSkinAndSetSkinAdoptsOnlyValidIds) {
  SkinAssetsManager* m = Anchor();
  m->ChangeSkin(2);
  EXPECT_EQ(Shown(*m), std::vector<int>{2});
  EXPECT_EQ(m->currentTrailID, 2);
  // Valid ids run from 0 to 13, so these are the nearest values on either side of the range.
  m->ChangeSkin(-1);
  m->ChangeSkin(14);
  EXPECT_EQ(Shown(*m), std::vector<int>{2});
  EXPECT_EQ(m->currentTrailID, 2);

  // The player's record is added only now, and a frame has to pass before its instance is checked
  // and SetSkin can read the chosen id from it.
  auto* data = engine::Object::Create("Data")->AddComponent<game::DataController>();
  Frames(1);
  ASSERT_TRUE(game::DataController::Instance);
  // 13 is the last valid id, so this guards the upper bound from the inside, as 14 did from the
  // outside.
  data->Data.SkinID = 13;
  m->SetSkin();
  EXPECT_EQ(Shown(*m), std::vector<int>{13});
  data->Data.SkinID = 99;  // a damaged record: the skin shown so far stays
  m->SetSkin();
  EXPECT_EQ(Shown(*m), std::vector<int>{13});
  EXPECT_EQ(m->currentTrailID, 13);
}

TEST_F(SkinTest, EffectsOffForgetTheTrailPointsAndOnShowsItAgain) {
  SkinAssetsManager* m = Anchor();
  engine::TrailRenderer* trail = m->skinTrails[0].Get();
  engine::Object* a = anchor->GetObject();
  // Ten steps of 0.3 drag the anchor 3 units, with a frame after each so that the trail can record
  // points.
  for (int i = 0; i < 10; ++i) {
    a->transform.SetPosition(a->transform.Position() + Vec2{0.3f, 0});
    Frames(1);
  }
  EXPECT_GT(trail->PointCount(), 3);
  m->DisableCurrentSkinEffects();
  EXPECT_FALSE(trail->Enabled());
  EXPECT_EQ(trail->PointCount(), 0);
  m->EnableCurrentSkinEffects();
  EXPECT_TRUE(trail->Enabled());
  // The count must still be 0 after switching on; leftover points would draw a streak from the old
  // place to the new one.
  EXPECT_EQ(trail->PointCount(), 0);
}

}  // namespace
}  // namespace gameplaytest
