#pragma once
// The real game booted headless and driven frame by frame: what the scenario tests, the benchmarks
// and the level checker all play through. A run boots as the binary does (the preference store
// opened in the data folder, a fresh engine with the engine's modules, the game's setup with its
// flags, the Splash scene), then the caller steps frames and plays the finger: taps on the
// interface, the level's own solution drawn from the start point, or any stroke of its own.
//
// Everything that outlives an engine (the game's class-wide fields, the service stand-ins, the
// preference store, the app lifecycle's listeners) is put back by ResetGameState(), which a run
// calls when it starts and when it ends, so one run never sees another's state.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/base/Log.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/gfx/Display.h"
#include "engine/gfx/InputEvent.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/Record.h"
#include "engine/render/AppLifecycle.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/GameMain.h"
#include "game/GameStatics.h"
#include "game/app/StageController.h"
#include "game/common/GameData.h"
#include "game/common/GameState.h"
#include "game/gameplay/DrawPhysicsLine.h"
#include "game/gameplay/GamePlayController.h"
#include "game/levels/LevelReplay.h"
#include "game/levels/LevelSolution.h"
#include "game/persistence/DataController.h"
#include "game/ui/GameUIController.h"
#include "sdk/Services.h"

namespace testsupport {

// The one reset of what outlives an engine: the game's class-wide state, the service stand-ins,
// the app lifecycle's listeners and the global preference store (back to an empty one in memory;
// a file it had open is saved first).
inline void ResetGameState() {
  sdk::ResetForTests();
  game::ResetStatics();
  engine::AppLifecycle::ResetForTests();
  engine::Prefs::ResetForTests();
}

// Writes a returning player's progress into the store of `dataDir`: the first start is behind
// them and `data` is their saved record, under the key the data controller reads.
inline bool SaveProgress(const std::filesystem::path& dataDir, const game::GameData& data) {
  engine::PrefStore store;
  if (!store.Open(dataDir / "prefs.sqlite")) return false;
  store.SetInt(game::DataController::kFirstLoadKey, 0);
  store.SetString(game::DataController::kDataKey, engine::ToJson(data));
  return store.Save();
}

struct GameRunOptions {
  std::filesystem::path assets;   // the assets folder (empty: the current one)
  std::filesystem::path dataDir;  // the data folder, kept; empty: a fresh one, removed at the end
  // The preference store in memory only: nothing of it reaches the data folder (replays that only
  // watch the game). Otherwise it is the folder's prefs.sqlite, as the binary keeps it.
  bool storeInMemory = false;
  int level = 0;                  // start at this level, as --level N does; 0: as the game starts by itself
  bool draw = true;               // false: simulate without drawing frames (--no-render)
  int width = 540, height = 960;  // the headless frame in pixels
  // The binary's own setup: the ad network and the store's modules and the game's flags. Without
  // it the scenes run with no ads at all (a run about something else).
  bool services = true;
  std::vector<std::string> flags;  // more of the game's flags, e.g. {"--ads", "app_open.no_fill"}
  // A returning player's saved record, put in the store before the game starts (see SaveProgress).
  std::optional<game::GameData> progress;
  // Runs once the engine and the game's setup are there, before the first scene loads (objects
  // made here and kept with DontDestroyOnLoad live through the whole run).
  std::function<void(engine::Engine&)> beforeFirstScene;
};

class GameRun {
 public:
  explicit GameRun(const GameRunOptions& o) : options_(o) { Boot(); }
  // `assets`: the assets folder; `draw`: draw every frame (false: simulate without drawing).
  GameRun(int level, const std::filesystem::path& assets, bool draw = true) {
    options_.level = level;
    options_.assets = assets;
    options_.draw = draw;
    Boot();
  }
  ~GameRun() { Stop(); }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // Ends the run as the binary ends it: the store saved, every object destroyed, the store closed;
  // then the reset. A second call does nothing.
  void Stop() {
    if (!engine_) {
      lock_.reset();
      return;
    }
    sdk::WaitForTasks();
    engine::Prefs::Save();
    engine_->Shutdown();
    engine_.reset();
    sdk::WaitForTasks();
    engine::Prefs::Close();
    ResetGameState();
    lock_.reset();
    if (ownDir_) {
      std::error_code ec;
      std::filesystem::remove_all(dir_, ec);
    }
  }

  // False when the game could not start: its data folder is in use by another game (logged).
  bool Started() const { return engine_ != nullptr; }
  engine::Engine& Engine() { return *engine_; }
  const std::filesystem::path& DataDir() const { return dir_; }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine_->RunFrame(1.0f / 60.0f);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
  bool RunUntil(const std::function<bool()>& done, float maxSeconds) {
    for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  // Steps frames until something asks the game to quit (Application::Quit) or `maxSeconds` of game
  // time have passed; true when it was asked to quit.
  bool RunUntilQuit(float maxSeconds) {
    return RunUntil([] { return engine::Application::quitRequested(); }, maxSeconds);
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
  // The home screen's interface is up.
  static bool AtHome() { return game::StageController::Instance && game::GameUIController::Instance; }

  // ---- the finger ----

  static void Feed(engine::InputEventType type, engine::Vec2 screen) {
    engine::InputEvent e;
    e.type = type;
    e.position = screen;
    engine::Input::Feed(e);
  }
  // Screen pixels (y up) of the centre of a UI object as the screen shows it; false when it has no
  // place on the screen.
  static bool CentreOf(const engine::Object& o, engine::Vec2& centre) {
    auto* rt = o.GetComponent<engine::RectTransform>();
    engine::Vec2 c[4];
    if (!rt || !rt->GetPixelCorners(c)) return false;
    centre = {(c[0].x + c[2].x) / 2, engine::Screen::height() - (c[0].y + c[2].y) / 2};
    return true;
  }
  // A tap on the centre of a UI object: down, two frames, up, two frames. False when it has no
  // place on the screen (nothing is fed then).
  bool Tap(const engine::Object* o) {
    engine::Vec2 centre;
    if (!o || !CentreOf(*o, centre)) return false;
    Feed(engine::InputEventType::PointerDown, centre);
    Frames(2);
    Feed(engine::InputEventType::PointerUp, centre);
    Frames(2);
    return true;
  }
  // An object of the game's interface by its path under the UI controller, or null.
  static engine::Object* UiObject(const std::string& path) {
    auto* ui = game::GameUIController::Instance.Get();
    return ui ? ui->GetObject()->Find(path) : nullptr;
  }
  // The camera the stroke is drawn through.
  static engine::Camera* DrawCamera() {
    auto* drawer = game::DrawPhysicsLine::instance.Get();
    if (drawer && drawer->m_camera) return drawer->m_camera.Get();
    return engine::Camera::main();
  }

  // Puts the finger down on the start point (once drawing is allowed and the screen's cover lets
  // the finger through) and returns the positions it then moves through, one a frame, in world
  // units; empty when the level cannot be drawn.
  std::vector<engine::Vec2> PressOnStart(float stepPerFrame = 0.25f) {
    if (!RunUntil(DrawingAllowed, 30)) return {};
    auto* gp = game::GamePlayController::instance.Get();
    game::LevelSolution* solution = game::LevelSolution::Of(*gp->GetObject());
    if (!solution || solution->points.empty()) return {};
    const auto stroke = solution->Stroke(gp->StartPoint());
    const engine::Vec2 first = DrawCamera()->WorldToScreenPoint(stroke.front());
    if (!RunUntil([first] { return !engine::UiSystem::Get().IsPointerOverUI(first); }, 2)) return {};
    Feed(engine::InputEventType::PointerDown, DrawCamera()->WorldToScreenPoint(stroke.front()));
    return game::FingerPath(stroke, stepPerFrame);
  }
  void MoveFinger(engine::Vec2 world) {
    Feed(engine::InputEventType::PointerMove, DrawCamera()->WorldToScreenPoint(world));
  }
  void LiftFinger() { Feed(engine::InputEventType::PointerUp, engine::Input::PointerPosition()); }

  // The whole stroke, a frame a point, and the finger lifted.
  bool DrawSolution(float stepPerFrame = 0.25f) {
    std::vector<engine::Vec2> path = PressOnStart(stepPerFrame);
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
  void Boot() {
    ResetGameState();
    ownDir_ = options_.dataDir.empty();
    if (ownDir_) {
      static std::atomic<int> n{0};
      dir_ = std::filesystem::temp_directory_path() /
             ("skyhook-gamerun-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
      std::filesystem::remove_all(dir_);
    } else {
      dir_ = options_.dataDir;
    }
    std::filesystem::create_directories(dir_);
    if (!options_.assets.empty()) engine::Assets::SetRoot(options_.assets);
    if (!options_.storeInMemory) {
      // One game per data folder, as the binary holds it.
      std::string error;
      lock_ = engine::DataFolderLock::Acquire(dir_, error);
      if (!lock_) {
        engine::LogError("the data folder " + dir_.string() + " cannot be used: " + error + "; not starting");
        return;
      }
      engine::Prefs::Open(dir_ / "prefs.sqlite");
    }
    if (options_.progress) {
      engine::Prefs::SetInt(game::DataController::kFirstLoadKey, 0);
      engine::Prefs::SetString(game::DataController::kDataKey, engine::ToJson(*options_.progress));
      engine::Prefs::Save();
    }
    engine::AppOptions app;
    app.headless = true;
    app.noRender = !options_.draw;
    app.dataDir = dir_;
    app.assetsDir = options_.assets;
    app.screen.width = options_.width;
    app.screen.height = options_.height;
    app.extra = options_.flags;
    if (options_.level > 0) app.extra.insert(app.extra.begin(), {"--level", std::to_string(options_.level)});
    engine_ = std::make_unique<engine::Engine>(engine::EngineConfig{true, app.seed});
    engine::Screen::SetSize(options_.width, options_.height);
    engine::AddEngineModules(*engine_, nullptr, app);
    if (options_.services) {
      game::SetupGame(*engine_, app);
    } else {
      sdk::SetDataDir(dir_);
      if (options_.level > 0) game::State().launchLevel = options_.level;  // as --level does
    }
    if (options_.beforeFirstScene) options_.beforeFirstScene(*engine_);
    engine_->LoadScene(app.firstScene);
  }

  GameRunOptions options_;
  std::filesystem::path dir_;
  bool ownDir_ = false;
  std::unique_ptr<engine::DataFolderLock> lock_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testsupport
