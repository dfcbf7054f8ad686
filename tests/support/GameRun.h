#pragma once
// The real game booted headless at one level and driven frame by frame, the way the level checker
// plays it: the finger goes down on the start point once drawing is allowed, follows the level's
// own solution and lifts; the run goes on to the outcome and the result screen. For tests and
// benchmarks that need a level really playing or the result screen really showing.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/gfx/InputEvent.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/EventSystem.h"
#include "game/GameMain.h"
#include "game/GameStatics.h"
#include "game/app/StageController.h"
#include "game/gameplay/DrawPhysicsLine.h"
#include "game/gameplay/GamePlayController.h"
#include "game/levels/LevelReplay.h"
#include "game/levels/LevelSolution.h"
#include "sdk/Services.h"

namespace testsupport {

class GameRun {
 public:
  // `assets`: the assets folder; `draw`: draw every frame (false: simulate without drawing).
  GameRun(int level, const std::filesystem::path& assets, bool draw = true) {
    static std::atomic<int> n{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("skyhook-gamerun-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::Assets::SetRoot(assets);
    engine::Assets::ClearCache();
    sdk::ResetForTests();
    game::ResetStatics();
    engine::Prefs::ResetForTests();
    engine::Prefs::Open(dir_ / "prefs.sqlite");
    engine::Screen::SetSize(540, 960);
    engine_ = std::make_unique<engine::Engine>();  // a fresh engine: fresh input and UI
    engine::AppOptions options;
    options.headless = true;
    options.noRender = !draw;
    options.dataDir = dir_;
    options.extra = {"--level", std::to_string(level)};
    engine::AddEngineModules(*engine_, nullptr, options);
    game::SetupGame(*engine_, options);
    engine_->LoadScene("Splash");
  }
  ~GameRun() {
    engine_.reset();
    sdk::WaitForTasks();
    engine::Prefs::Save();
    engine::Prefs::Close();
    sdk::ResetForTests();
    game::ResetStatics();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  engine::Engine& Engine() { return *engine_; }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine_->RunFrame(1.0f / 60.0f);
  }
  bool RunUntil(const std::function<bool()>& done, float maxSeconds) {
    for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  static bool DrawingAllowed() {
    auto* drawer = game::DrawPhysicsLine::instance.Get();
    return game::StageController::Instance && drawer && drawer->IsActive &&
           game::GamePlayController::instance;
  }
  static bool Over() {
    auto* stage = game::StageController::Instance.Get();
    auto* drawer = game::DrawPhysicsLine::instance.Get();
    return (stage && stage->IsOver) || (drawer && drawer->isEnded);
  }

  // Puts the finger down on the start point (once drawing is allowed) and returns the positions it
  // then moves through, one a frame, in world units; empty when the level cannot be drawn.
  std::vector<engine::Vec2> PressOnStart(float stepPerFrame = 0.25f) {
    if (!RunUntil(DrawingAllowed, 30)) return {};
    auto* gp = game::GamePlayController::instance.Get();
    game::LevelSolution* solution = game::LevelSolution::Of(*gp->GetObject());
    if (!solution || solution->points.empty()) return {};
    const auto stroke = solution->Stroke(gp->StartPoint());
    Feed(engine::InputEventType::PointerDown, Camera()->WorldToScreenPoint(stroke.front()));
    return game::FingerPath(stroke, stepPerFrame);
  }
  void MoveFinger(engine::Vec2 world) {
    Feed(engine::InputEventType::PointerMove, Camera()->WorldToScreenPoint(world));
  }
  void LiftFinger() { Feed(engine::InputEventType::PointerUp, engine::Input::PointerPosition()); }

  // The whole stroke, a frame a point, and the finger lifted.
  bool DrawSolution() {
    std::vector<engine::Vec2> path = PressOnStart();
    if (path.empty()) return false;
    for (engine::Vec2 p : path) {
      Frames(1);
      MoveFinger(p);
    }
    Frames(1);
    LiftFinger();
    Frames(1);
    return true;
  }

 private:
  static void Feed(engine::InputEventType type, engine::Vec2 screen) {
    engine::InputEvent e;
    e.type = type;
    e.position = screen;
    engine::Input::Feed(e);
  }
  static engine::Camera* Camera() {
    auto* drawer = game::DrawPhysicsLine::instance.Get();
    if (drawer && drawer->m_camera) return drawer->m_camera.Get();
    return engine::Camera::main();
  }

  std::filesystem::path dir_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testsupport
