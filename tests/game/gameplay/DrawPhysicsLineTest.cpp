#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GameplayFixture.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UiModule.h"
#include "game/characters/RepositoryController.h"

namespace gameplaytest {
namespace {

TEST_F(GameplayTest, NothingIsDrawnBeforeDrawingIsActive) {
  Build();
  Down(Start() + Vec2{1, 1});
  MoveTo(Start() + Vec2{2, 1});
  Up();
  EXPECT_EQ(drawer->countDraw, 0);
  EXPECT_FALSE(drawer->brushLine);
  EXPECT_EQ(player->rigidbody2Ds[0]->bodyType, engine::RigidbodyType2D::Kinematic);
}

TEST_F(GameplayTest, FirstPressStartsTheStrokeAtTheStartPointAndWakesTheRagdoll) {
  Build({-2, 0});
  EXPECT_EQ(Start(), (Vec2{-2, 2.5f}));
  EXPECT_EQ(drawer->lastPos, Start());
  drawer->IsActive = true;
  // A press away from the start point at once adds the straight segment to it.
  Down(Start() + Vec2{1, 0});
  ASSERT_EQ(LinePoints(), 2);
  EXPECT_EQ(drawer->lineRenderer->GetPosition(0).XY(), Start());  // exactly the start point
  EXPECT_EQ(drawer->countDraw, 1);
  EXPECT_TRUE(drawer->isDrawing);
  for (auto& b : player->rigidbody2Ds) EXPECT_EQ(b->bodyType, engine::RigidbodyType2D::Dynamic);
  EXPECT_FLOAT_EQ(player->rigidbody2Ds[1]->gravityScale, 20.0f);
  EXPECT_FLOAT_EQ(player->rigidbody2Ds[0]->gravityScale, 1.0f);
  EXPECT_FALSE(player->spineStickman->object().ActiveSelf());
}

TEST_F(GameplayTest, PointsAreAtLeastTheGapApartAndOnePerFrame) {
  Build();
  drawer->IsActive = true;
  Down(Start());
  EXPECT_EQ(LinePoints(), 2);  // the start point and the press point, as CreateBrush leaves the line
  EXPECT_EQ(drawer->positions.size(), 1u);
  MoveTo(Start() + Vec2{0.1f, 0});
  MoveTo(Start() + Vec2{0.14f, 0});
  EXPECT_EQ(drawer->positions.size(), 1u);
  MoveTo(Start() + Vec2{0.16f, 0});
  EXPECT_EQ(drawer->positions.size(), 2u);
  MoveTo(Start() + Vec2{4, -3});  // a fast move: one long straight segment
  ASSERT_EQ(drawer->positions.size(), 3u);
  EXPECT_LT((drawer->positions.back().XY() - (Start() + Vec2(4, -3))).Length(), 1e-4f);
}

TEST_F(GameplayTest, TheLineStopsAt351PositionsButTheStrokeStaysOpen) {
  Build();
  drawer->IsActive = true;
  Down(Start());
  for (int i = 1; i <= 400; ++i)
    MoveTo(Start() + Vec2{0.2f * static_cast<float>(i % 40), -0.2f * static_cast<float>(i / 40)});
  EXPECT_EQ(LinePoints(), 351);
  EXPECT_EQ(drawer->countDraw, 1);
  Up();
  EXPECT_EQ(drawer->countDraw, 2);
  ASSERT_EQ(anchor->positions.size(), 397u);
  EXPECT_NE(anchor->positions[350].XY(), Vec2{});
  for (size_t i = 351; i < 397; ++i) EXPECT_EQ(anchor->positions[i], engine::Vec3{}) << i;
}

TEST_F(GameplayTest, NoDrawZoneRefusesThePressAndPausesSampling) {
  Json zone = Json::array(
      {{{"template", "Shared/NotDraw"}, {"name", "Zone"}, {"position", {2, 2.5}}, {"scale", {1, 1}}}});
  Build({-2, 0}, {3, -4}, zone);
  drawer->IsActive = true;
  // Pressing inside the zone: nothing starts.
  Down({2, 2.5f});
  Up();
  EXPECT_EQ(drawer->countDraw, 0);
  EXPECT_FALSE(drawer->brushLine);
  // A stroke that runs into the zone adds nothing while the segment is blocked, then resumes.
  Down(Start() + Vec2{1, 1});
  const size_t before = drawer->positions.size();
  MoveTo({2, 2.6f});
  MoveTo({2.1f, 2.4f});
  EXPECT_EQ(drawer->positions.size(), before);
  EXPECT_EQ(drawer->countDraw, 1);
  MoveTo(Start() + Vec2{1.5f, 2});
  EXPECT_EQ(drawer->positions.size(), before + 1);
}

TEST_F(GameplayTest, APressOverAButtonNeverDraws) {
  Build();
  drawer->IsActive = true;
  game::DrawPhysicsLine::OverButtonsCount = 1;
  Down(Start() + Vec2{1, 0});
  Up();
  EXPECT_EQ(drawer->countDraw, 0);
  game::DrawPhysicsLine::OverButtonsCount = 0;
  Down(Start() + Vec2{1, 0});
  EXPECT_EQ(drawer->countDraw, 1);
}

// The screen cover (or any element that catches the pointer) lies over the level: a press on it,
// and the slide that follows, draw nothing; once it lets the pointer through a press draws.
TEST_F(GameplayTest, APressOnTheInterfaceNeverStartsAStroke) {
  engine::RegisterUiTypes();
  eng->AddModule(std::make_unique<engine::UiModule>());
  Build();
  drawer->IsActive = true;
  auto* canvas = engine::Object::Create("Canvas");
  canvas->AddComponent<engine::UICanvas>();
  auto* coverObj = engine::Object::Create("Cover", canvas);
  auto* rt = coverObj->AddComponent<engine::RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  auto* cover = coverObj->AddComponent<engine::UIImage>();
  cover->raycastTarget = true;
  Down(Start() + Vec2{1, -1});
  MoveTo(Start() + Vec2{2, -1});
  Up();
  EXPECT_EQ(drawer->countDraw, 0);
  EXPECT_FALSE(drawer->lineRenderer);
  cover->raycastTarget = false;
  Down(Start() + Vec2{1, -1});
  EXPECT_EQ(drawer->countDraw, 1);
}

TEST_F(GameplayTest, ASecondStrokeAfterTheReleaseDrawsNothingAndDoesNotRestartTheAnchor) {
  Build();
  drawer->IsActive = true;
  Down(Start());
  MoveTo(Start() + Vec2{3, 0});
  Up();
  engine::Object* line = drawer->brushLine.Get();
  Frames(3);
  const int index = anchor->index;
  Down(Start() + Vec2{0, -2});
  MoveTo(Start() + Vec2{1, -2});
  Up();
  EXPECT_EQ(drawer->countDraw, 3);
  EXPECT_EQ(drawer->brushLine.Get(), line);
  EXPECT_EQ(drawer->positions.size(), 2u);
  EXPECT_GE(anchor->index, index);
}

// The chosen brush picks the template at its position among the store's brush cells; an id without
// a cell, or no repository at all, falls back to the first template instead of drawing nothing.
TEST_F(GameplayTest, ChosenBrushAndItsFallback) {
  struct Case {
    bool repository;
    int chosen;
    const char* expected;
  } cases[] = {{false, 0, "Shared/Brushes/Brush_1"},
               {true, 9, "Shared/Brushes/Brush_2"},
               {true, 2, "Shared/Brushes/Brush_3"},
               {true, 5, "Shared/Brushes/Brush_1"},
               {true, -1, "Shared/Brushes/Brush_1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("chosen ") + std::to_string(c.chosen));
    TearDown();
    SetUp();
    if (c.repository) {
      auto* repo = engine::Object::Create("Repository")->AddComponent<game::RepositoryController>();
      using game::ItemType, game::UnlockConditions;
      repo->ListItemInShop = {{4, UnlockConditions::Level, ItemType::Brush, "", {}},
                              {7, UnlockConditions::DailyLogin, ItemType::Brush, "", {}},
                              {3, UnlockConditions::Level, ItemType::Helmet, "", {}},
                              {9, UnlockConditions::VideoReward, ItemType::Brush, "", {}},
                              {2, UnlockConditions::VideoReward, ItemType::Brush, "", {}}};
    }
    engine::Prefs::SetInt("OnUseBrush", c.chosen);
    Build();
    drawer->IsActive = true;
    Down(Start() + Vec2{1, 0});
    EXPECT_EQ(drawer->brush, c.expected);
    EXPECT_TRUE(drawer->lineRenderer);
  }
}

}  // namespace
}  // namespace gameplaytest

namespace gameplaytest {
namespace {

// Any live component implementing the game UI interface is told when drawing starts; the drawer
// does not need the concrete UI controller.
struct StandInUI : engine::Component, game::IGameUI {
  std::vector<int> inGameUI;
  void SwitchStageUI(bool) override {}
  void ShowInGameUI(int) override {}
  void ShowLevelBreak(game::Callback, float, float, bool) override {}
  void ShowGameEnd(bool) override {}
  void ShowConfetti() override {}
  void ShowRateUs(game::Callback, game::Callback) override {}
  void ClearResultScreen(game::Callback) override {}
  void ShowLevelSelector() override {}
  void HideLevelSelector() override {}
  void InGameUI(int n) override { inGameUI.push_back(n); }
};

TEST_F(GameplayTest, DrawingTellsTheGameUIThroughItsInterface) {
  Build();
  auto* standIn = engine::Object::Create("UI")->AddComponent<StandInUI>();
  drawer->IsActive = true;
  Down(Start());
  MoveTo(Start() + Vec2{1, 0});
  ASSERT_FALSE(standIn->inGameUI.empty());
  EXPECT_EQ(standIn->inGameUI.front(), 0);
}

}  // namespace
}  // namespace gameplaytest
