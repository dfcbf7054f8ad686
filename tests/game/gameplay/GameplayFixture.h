/*
 * Runs a whole level inside a test and plays it with a simulated pointer. SetUp clears state that
 * outlives a test and creates a fresh engine; Build then expands the level, runs one frame and
 * keeps pointers to the live controllers. Down, MoveTo and Up take world positions, turn them into
 * screen events and run one frame each, while Frames hands the same pointer state to physics.
 * Build must come before these pointer helpers and before Start, because they use the camera and
 * controllers it sets.
 */
#pragma once
// A level built from the real shared templates, headless with the physics module and a camera, the
// pointer fed through engine::Input (and to the physics pointer hooks, as the app layer does).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/SkeletonComponent.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"
#include "engine/render/InputModule.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/EventSystem.h"
#include "game/GameStatics.h"
#include "game/audio/SoundManager.h"
#include "game/gameplay/DrawPhysicsLine.h"
#include "game/gameplay/GamePlayController.h"
#include "game/gameplay/MoveOnLine.h"
#include "game/gameplay/PlayerController.h"

namespace gameplaytest {

using engine::Json;
using engine::Vec2;

// Counts the cue that marks a win (FireWork is the one virtual cue).
struct CountingSounds : game::SoundManager {
  int fireworks = 0;
  void FireWork() override { ++fireworks; }
};

class GameplayTest : public ::testing::Test {
 protected:
  // Some tests call TearDown and SetUp again for each case of a loop, so this must be able to
  // start over completely. The pointers that Build sets are stale after such a restart until Build
  // runs again.
  void SetUp() override {
    game::ResetStatics();
    engine::Prefs::ResetForTests();
    engine::Input::ResetForTests();
    engine::Assets::SetRoot(SKYHOOK_SOURCE_ASSETS);
    engine::Assets::ClearCache();
    engine::Screen::SetSize(540, 960);
    eng = std::make_unique<engine::Engine>();
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    engine::RegisterAnimComponents();
    eng->AddModule(std::make_unique<engine::InputModule>(nullptr));
    eng->AddModule(std::make_unique<engine::PhysicsModule>());
  }
  void TearDown() override {
    eng.reset();  // the engine's UI and input state go with it
    game::ResetStatics();
  }

  // The level: camera, drawer, player (feet at `playerAt`), anchor, goal and GamePlay, plus `extra`
  // children. Runs the creation and start hooks.
  engine::Object* Build(Vec2 playerAt = {-2, 0}, Vec2 goalAt = {3, -4}, Json extra = Json::array()) {
    Json children = Json::array({
        {{"template", "Shared/LineDrawer"}, {"name", "LineDrawer"}},
        {{"template", "Shared/Player"}, {"name", "Player"}, {"position", {playerAt.x, playerAt.y}}},
        {{"template", "Shared/Anchor"}, {"name", "Anchor"}},
        {{"template", "Shared/Finish"}, {"name", "Finish"}, {"position", {goalAt.x, goalAt.y}}},
        {{"template", "Shared/GamePlay"}, {"name", "GamePlay"}},
    });
    // Extra children come last, after the five standard parts of the level.
    for (auto& e : extra) children.push_back(e);
    Json level = {{"name", "Level"}, {"children", children}};
    engine::LoadContext ctx("test level");
    level = engine::Assets::Expand(level, ctx);
    EXPECT_EQ(ctx.Errors(), 0);
    auto* camObj = engine::Object::Create("Main Camera");
    camObj->tag = "MainCamera";
    camera = camObj->AddComponent<engine::Camera>();
    camera->orthographicSize = 6;
    engine::Template t{"test", "test level", level};
    root = engine::Assets::Instantiate(&t);
    // The static instances below are read after this frame, once the creation and start hooks have
    // run.
    Frames(1);
    drawer = game::DrawPhysicsLine::instance.Get();
    gp = game::GamePlayController::instance.Get();
    anchor = game::MoveOnLine::instance.Get();
    player = game::PlayerController::instance.Get();
    EXPECT_TRUE(drawer && gp && anchor && player);
    return root;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // Repeated before every frame, so physics sees a held pointer for as long as it is down,
      // even when no new event is fed.
      engine::Physics2D::SetPointer(pointer, held);
      eng->RunFrame(1.0f / 60.0f);
    }
  }
  void Feed(engine::InputEventType type, Vec2 world) {
    // Kept in world units for physics and for Up, which releases at the last position; the event
    // itself carries screen coordinates.
    pointer = world;
    engine::InputEvent e;
    e.type = type;
    e.position = camera->WorldToScreenPoint(world);
    engine::Input::Feed(e);
  }
  void Down(Vec2 w) {
    held = true;
    Feed(engine::InputEventType::PointerDown, w);
    Frames(1);
  }
  // Leaves held as it is: after Down this is a drag, otherwise a plain move. One event per frame
  // gives the drawer a chance to sample each position.
  void MoveTo(Vec2 w) {
    Feed(engine::InputEventType::PointerMove, w);
    Frames(1);
  }
  void Up() {
    held = false;
    Feed(engine::InputEventType::PointerUp, pointer);
    Frames(1);
  }
  Vec2 Start() const { return gp->StartPoint(); }
  // Gives 0 while no stroke has created a line, so tests can ask at any time after Build.
  int LinePoints() const { return drawer->lineRenderer ? drawer->lineRenderer->positionCount() : 0; }

  std::unique_ptr<engine::Engine> eng;
  engine::Camera* camera = nullptr;
  engine::Object* root = nullptr;
  game::DrawPhysicsLine* drawer = nullptr;
  game::GamePlayController* gp = nullptr;
  game::MoveOnLine* anchor = nullptr;
  game::PlayerController* player = nullptr;
  Vec2 pointer;
  bool held = false;
};

}  // namespace gameplaytest
