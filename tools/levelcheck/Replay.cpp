#include "Replay.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "Golden.h"
#include "Probe.h"
#include "RagdollWatch.h"
#include "../../tests/support/GameRun.h"
#include "Strokes.h"
#include "engine/anim/SkeletonComponent.h"
#include "engine/app/App.h"
#include "engine/base/Log.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/Record.h"
#include "engine/render/Camera.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Input.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/GameMain.h"
#include "game/GameStatics.h"
#include "game/app/LevelController.h"
#include "game/app/StageController.h"
#include "game/common/GameData.h"
#include "game/common/GlobalController.h"
#include "game/gameplay/DrawPhysicsLine.h"
#include "game/gameplay/Finish.h"
#include "game/gameplay/GamePlayController.h"
#include "game/gameplay/LevelLookup.h"
#include "game/gameplay/MoveOnLine.h"
#include "game/gameplay/PlayerController.h"
#include "game/hazards/CannonManager.h"
#include "game/hazards/CannonSight.h"
#include "game/hazards/TarvoTrap.h"
#include "game/levels/LevelReplay.h"
#include "game/levels/LevelSolution.h"
#include "game/persistence/DataController.h"
#include "game/ui/GameUIController.h"
#include "sdk/Services.h"

namespace levelcheck {

using engine::Vec2;

namespace {

// A cannon's range and aim dots must be seen in full while the player draws: the part of them that
// lies under the top bar of the level's interface (the level counter, home and hint buttons, across
// the whole width, down to the lowest of them) or above the screen. Returns what is covered, or "".
std::string CannonWarningUnderTopBar(const engine::Camera& camera) {
  auto* ui = game::GameUIController::Instance.Get();
  if (!ui) return {};
  float barBottom = 0;  // frame pixels from the top
  for (const char* path :
       {"Canvas/InGame/LevelPill", "Canvas/InGame/HomeButtonSlot", "Canvas/InGame/HintSlot"}) {
    engine::Object* o = ui->GetObject()->Find(path);
    auto* rect = o && o->ActiveInHierarchy() ? o->GetComponent<engine::RectTransform>() : nullptr;
    Vec2 corners[4];
    if (rect && rect->GetPixelCorners(corners))
      for (Vec2 c : corners) barBottom = std::max(barBottom, c.y);
  }
  const float height = static_cast<float>(engine::Screen::height());
  auto covered = [&](Vec2 world) { return height - camera.WorldToScreenPoint(world).y < barBottom; };
  for (game::CannonSight* sight : engine::FindObjectsOfType<game::CannonSight>()) {
    game::CannonManager* cannon = sight->Cannon();
    if (!cannon || !sight->GetObject()->ActiveInHierarchy()) continue;
    const std::string name = cannon->GetObject()->Path();
    Vec2 corners[4];
    if (cannon->RangeCorners(corners))
      for (int i = 0; i < 4; ++i)
        for (float t = 0; t < 1; t += 0.05f)
          if (covered(corners[i] + (corners[(i + 1) % 4] - corners[i]) * t)) return name + "'s range";
    for (Vec2 d : sight->AimDots())
      if (covered(d + Vec2{0, game::CannonSight::kDotRadius})) return name + "'s aim dots";
  }
  return {};
}

constexpr float kBootTimeout = 30.0f;     // game seconds until drawing must be allowed
constexpr float kOutcomeTimeout = 15.0f;  // game seconds after the release
constexpr float kLongestHold = 60.0f;     // game seconds a release condition may keep the finger down
constexpr float kEndShotDelay = 1.2f;     // game seconds after the outcome
constexpr float kProbeTimeout = 10.0f;    // game seconds after the release of a random stroke
constexpr float kAfterLoss = 3.0f;        // game seconds the dead character's fall is watched

// Lives on an object that survives scene loads; watches the level, plays the finger and ends the
// run. Its plan is set before the app starts.
class ReplayProbe : public engine::Component {
 public:
  static inline Stroke stroke = Stroke::Solution;
  static inline int level = 0;
  static inline fs::path renderDir;
  static inline float fingerStep = kFingerStep;
  static inline Vec2 nudge;
  static inline int attempt = 0;
  static inline uint32_t seed = kCiProbeSeed;  // of a probe stroke
  static inline float pressDelay = 0;          // game seconds from drawing allowed to the press
  static inline Attempt tryStroke;             // a solver attempt's stroke
  static inline Result result;
  // Game seconds the run goes on after the outcome: with a kept data folder, long enough for the
  // stage flow to save the win (2 s after the goal) and show the end panel.
  static inline float afterOutcome = kEndShotDelay;

  // Before each physics step: the state the previous step left.
  void OnFixedUpdate() override {
    if (phase_ == Phase::Boot || watchDone_) return;
    auto* gp = game::GamePlayController::instance.Get();
    auto* drawer = game::DrawPhysicsLine::instance.Get();
    game::PlayerController* player = gp ? gp->Player() : nullptr;
    if (!player) return;
    if (drawer && drawer->isEnded && !gp->isLose) {
      watchDone_ = true;  // won: the goal holds the character from here on
      return;
    }
    const long step =
        std::lround((engine::Time::fixedTime() - fixedAtStart_) / engine::Time::fixedDeltaTime());
    watch_.Step(*player, step);
    result.jointGap = watch_.Gap();
    result.gapAt = watch_.GapAt();
    result.passThrough = watch_.PassThrough();
  }

  void OnUpdate() override {
    const float now = engine::Time::time();
    WatchOpening(now);
    switch (phase_) {
      case Phase::Boot:
        return Boot(now);
      case Phase::Drawing:
        Watch(now);
        return Draw();
      case Phase::Following:
        return Watch(now);
      case Phase::Ending:
        if (now >= quitAt_) engine::Application::Quit();
        return;
    }
  }

 private:
  enum class Phase { Boot, Drawing, Following, Ending };

  static void Feed(engine::InputEventType type, Vec2 screen) {
    engine::InputEvent e;
    e.type = type;
    e.position = screen;
    engine::Input::Feed(e);
  }
  engine::Camera* DrawCamera() const {
    auto* drawer = game::DrawPhysicsLine::instance.Get();
    if (drawer && drawer->m_camera) return drawer->m_camera.Get();
    return engine::Camera::main();
  }
  void Shot(const std::string& suffix) {
    if (renderDir.empty()) return;
    if (auto* render = engine::RenderModule::Find())
      render->ScheduleScreenshot(engine::Time::time(),
                                 renderDir / ("Level_" + std::to_string(level) + suffix + ".png"));
  }
  void End(std::string outcome, float now, std::string note = {}) {
    if (stroke == Stroke::FromHome && (outcome == "win" || outcome == "lose"))
      if (std::string fault = OpeningFault(); !fault.empty()) {
        note = fault + " (the level " + outcome + "s)";
        outcome = "error";
      }
    result.outcome = outcome;
    result.closest = outcome == "win" ? 0.0f : closest_;
    result.note = note;
    result.step = std::lround((engine::Time::fixedTime() - fixedAtStart_) / engine::Time::fixedDeltaTime());
    if (phase_ != Phase::Boot) {
      result.playSeconds = engine::Time::realtimeSinceStartup() - realAtStart_;
      result.playWall =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - wallAtStart_).count();
    }
    if (auto* gp = game::GamePlayController::instance.Get())
      result.hash = game::HashBodies(*game::LevelRootOf(gp->GetObject()));
    // A lost character falls on, dead, and the ragdoll's checks follow it.
    const float after = std::max(afterOutcome, outcome == "lose" ? kAfterLoss : 0.0f);
    if (renderDir.empty() && after == kEndShotDelay) {
      engine::Application::Quit();
      return;
    }
    phase_ = Phase::Ending;
    quitAt_ = now + after;
    if (auto* render = renderDir.empty() ? nullptr : engine::RenderModule::Find())
      render->ScheduleScreenshot(now + afterOutcome,
                                 renderDir / ("Level_" + std::to_string(level) +
                                              (stroke == Stroke::Straight ? "_straight"
                                               : stroke == Stroke::Probe  ? "_probe" + std::to_string(attempt)
                                               : stroke == Stroke::FromHome ? "_home"
                                                                            : "") +
                                              "_end.png"));
  }

  // The home screen, for a level begun from it: once the Play button is up, the finger taps it,
  // again every half second while the screen's cover still catches the finger.
  void Home(float now) {
    auto* stage = game::StageController::Instance.Get();
    if (stage && stage->IsStart) {
      homeDone_ = true;
      return;
    }
    if (now > kBootTimeout) return End("error", now, "Play on the home screen never began the level");
    auto* ui = game::GameUIController::Instance.Get();
    engine::Object* play = ui ? ui->GetObject()->Find("Canvas/Home/PlaySlot/Play") : nullptr;
    if (!stage || !play || !play->ActiveInHierarchy() ||
        game::GlobalController::CurrentStage != game::StageScreen::Home)
      return;
    auto* rect = play->GetComponent<engine::RectTransform>();
    Vec2 corners[4];
    if (!rect || !rect->GetPixelCorners(corners)) return;
    const Vec2 centre{(corners[0].x + corners[2].x) / 2,
                      engine::Screen::height() - (corners[0].y + corners[2].y) / 2};
    if (tapDown_) {
      Feed(engine::InputEventType::PointerUp, centre);
      tapDown_ = false;
    } else if (now >= nextTap_) {
      Feed(engine::InputEventType::PointerDown, centre);
      tapDown_ = true;
      nextTap_ = now + 0.5f;
    }
  }

  // The creatures that open the level with an attack of their own.
  static std::vector<game::TarvoTrap*> Openers() {
    std::vector<game::TarvoTrap*> out;
    for (game::TarvoTrap* t : engine::FindObjectsOfType<game::TarvoTrap>())
      if (t->isHasAction) out.push_back(t);
    return out;
  }
  // Follows each opening attack: the creature starts it `kOpeningDelay` after the start condition
  // and changes the scene `kSceneDelay` later, while its figure still attacks. Checked a few
  // frames before and after that moment.
  void WatchOpening(float now) {
    if (stroke != Stroke::FromHome) return;
    constexpr float kMargin = 0.05f;
    const float sceneAfter = game::TarvoTrap::kOpeningDelay + game::TarvoTrap::kSceneDelay;
    char after[32];
    std::snprintf(after, sizeof after, "%.1f s after the start", sceneAfter);
    for (game::TarvoTrap* t : Openers()) {
      Opening& o = openings_[t->GetObject()->Path()];
      if (!t->isStart) continue;
      if (o.startAt < 0) o.startAt = now;
      auto changed = [t] {
        for (const auto& x : t->lsDisable)
          if (x && x->ActiveSelf()) return false;
        for (const auto& x : t->lsEnable)
          if (x && !x->ActiveSelf()) return false;
        return true;
      };
      const bool hasScene = !t->lsDisable.empty() || !t->lsEnable.empty();
      if (!o.before && now >= o.startAt + sceneAfter - kMargin) {
        o.before = true;
        if (hasScene && changed()) o.fault = "the scene changed before the opening attack was under way";
      }
      if (!o.after && now >= o.startAt + sceneAfter + kMargin) {
        o.after = true;
        engine::SkeletonAnimation* figure = t->spine ? t->spine->spine.Get() : nullptr;
        if (o.fault.empty() && (!figure || figure->CurrentAnimationName() != "Angry_Attack"))
          o.fault = std::string("the figure was not attacking ") + after;
        if (o.fault.empty() && !changed()) o.fault = std::string("the scene did not change ") + after;
        if (!renderDir.empty())
          if (auto* render = engine::RenderModule::Find())
            render->ScheduleScreenshot(now,
                                       renderDir / ("Level_" + std::to_string(level) + "_home_opening.png"));
      }
    }
  }
  // Why the opening attack of a level begun from the home screen fell short, or "".
  std::string OpeningFault() const {
    if (Openers().empty()) return "no creature of the level opens with an attack";
    for (const auto& [who, o] : openings_) {
      if (o.startAt < 0) return who + ": the opening attack never began";
      if (!o.after) return who + ": the level ended before the opening attack was over";
      if (!o.fault.empty()) return who + ": " + o.fault;
    }
    return {};
  }

  void Boot(float now) {
    if (stroke == Stroke::FromHome && !homeDone_) return Home(now);
    auto* stage = game::StageController::Instance.Get();
    auto* drawer = game::DrawPhysicsLine::instance.Get();
    auto* gp = game::GamePlayController::instance.Get();
    if (!(stage && drawer && gp && drawer->IsActive)) {
      if (now > kBootTimeout) End("error", now, "drawing was never allowed");
      return;
    }
    game::LevelController* levels = game::LevelController::Instance();
    const std::string expected = "Level_" + std::to_string(level);
    const std::string placed =
        levels && levels->Level ? levels->Level->GetObject()->name : std::string("nothing");
    if (placed != expected) {
      // The stage flow cycles level numbers over its LevelLimit (Scenes/Game.json): a level past it
      // cannot be reached in the game at all, which is the scene's fault, not the level's.
      const int limit = stage->LevelLimit;
      if (limit > 0 && level > limit)
        return End("skipped", now,
                   "unreachable: the stage controller's LevelLimit is " + std::to_string(limit) +
                       " (Scenes/Game.json)");
      return End("error", now, "level " + std::to_string(level) + " placed '" + placed + "'");
    }
    engine::Camera* camera = DrawCamera();
    if (!camera) return End("error", now, "no camera to draw through");
    const Vec2 start = gp->StartPoint();
    // The screen cover catches the finger until its fade-out has ended; a player's first press
    // lands after that.
    if (engine::UiSystem::Get().IsPointerOverUI(camera->WorldToScreenPoint(start))) {
      if (now > kBootTimeout) End("error", now, "the interface never let the finger through to the level");
      return;
    }
    if (pressAt_ < 0) {
      pressAt_ = now + pressDelay;
      fixedAtStart_ = engine::Time::fixedTime();
    }
    if (now < pressAt_) return;  // a player who looks before pressing
    if (stroke == Stroke::Survey) {
      result.sight = Survey(*gp, *camera).Encode();
      return End("survey", now);
    }
    std::vector<Vec2> points;
    if (PlaysTheSolution(stroke)) {
      solution_.Reset(game::LevelSolution::Of(*gp->GetObject()));
      if (!solution_ || solution_->points.empty()) return End("error", now, kNoSolution);
      if (std::string fault = solution_->ReleaseFault(); !fault.empty())
        return End("error", now, "LevelSolution: " + fault);
      if (stroke == Stroke::Margin) {
        points = {start};
        for (Vec2 p : Perturb(solution_->points, start, kMarginSeed, attempt)) points.push_back(p);
      } else {
        points = solution_->Stroke(start);
        for (size_t i = 1; i < points.size(); ++i) points[i] = points[i] + nudge;
      }
    } else if (stroke == Stroke::Straight) {
      game::Finish* goal = gp->Goal();
      if (!goal) return End("error", now, "the level has no goal");
      points = {start, goal->transform().Position()};
    } else if (stroke == Stroke::Attempt) {
      points = {start};
      points.insert(points.end(), tryStroke.points.begin(), tryStroke.points.end());
    } else {
      for (Vec2 d : ProbeStroke(level, attempt, seed)) points.push_back(start + d);
    }
    path_ = game::FingerPath(points, fingerStep);
    realAtStart_ = engine::Time::realtimeSinceStartup();
    wallAtStart_ = std::chrono::steady_clock::now();
    engine::LogInfo("levelcheck: drawing allowed at " + std::to_string(now) + " s (frame " +
                    std::to_string(engine::Time::frameCount()) + ", physics time " +
                    std::to_string(fixedAtStart_) + " s); start point " + std::to_string(start.x) + ", " +
                    std::to_string(start.y));
    if (stroke == Stroke::Solution) {
      Shot("_first");
      result.underTopBar = CannonWarningUnderTopBar(*camera);
    }
    Feed(engine::InputEventType::PointerDown, camera->WorldToScreenPoint(start));
    phase_ = Phase::Drawing;
  }

  void Draw() {
    if (phase_ != Phase::Drawing) return;
    engine::Camera* camera = DrawCamera();
    if (next_ < path_.size() && camera) {
      Feed(engine::InputEventType::PointerMove, camera->WorldToScreenPoint(path_[next_++]));
      return;
    }
    // The finger stays down at the path's end for a solver attempt's hold, or until the solution's
    // release condition allows.
    const float now = engine::Time::time();
    if (heldSince_ < 0) heldSince_ = now;
    if (stroke == Stroke::Attempt && now - heldSince_ < tryStroke.hold) return;
    if (PlaysTheSolution(stroke) && solution_ && !solution_->MayRelease(solution_->SinceLevelStart())) {
      if (now - heldSince_ > kLongestHold) End("error", now, "the release window never came round");
      return;
    }
    Feed(engine::InputEventType::PointerUp, engine::Input::PointerPosition());
    releasedAt_ = now;
    if (stroke == Stroke::Solution) Shot("_release");
    phase_ = Phase::Following;
  }

  void Watch(float now) {
    auto* stage = game::StageController::Instance.Get();
    auto* drawer = game::DrawPhysicsLine::instance.Get();
    auto* gp = game::GamePlayController::instance.Get();
    if (!gp || !drawer) return End("error", now, "the level went away");
    if ((stage && stage->IsOver) || drawer->isEnded) return End(gp->isLose ? "lose" : "win", now);
    if (stroke == Stroke::Probe) TrackCloseness(*gp);
    const float timeout = stroke == Stroke::Probe || stroke == Stroke::Attempt ? kProbeTimeout : kOutcomeTimeout;
    if (phase_ == Phase::Following && now - releasedAt_ > timeout) End("timeout", now);
  }

  // The level as a player sees it: a grid of 0.25-unit cells over the camera's view, each free,
  // taken by something (terrain, hazard, sea: anything but the character, its anchor and the goal)
  // or inside a no-draw zone; the start point and the goal.
  static Sight Survey(game::GamePlayController& gp, engine::Camera& camera) {
    Sight s;
    const Vec2 a = camera.ScreenToWorldPoint(Vec2{0, 0});
    const Vec2 b = camera.ScreenToWorldPoint(
        Vec2{static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())});
    s.origin = {std::min(a.x, b.x), std::min(a.y, b.y)};
    s.width = static_cast<int>(std::floor(std::fabs(b.x - a.x) / s.cell));
    s.height = static_cast<int>(std::floor(std::fabs(b.y - a.y) / s.cell));
    s.cells.assign(static_cast<size_t>(std::max(0, s.width * s.height)), Cell::Free);
    s.start = gp.StartPoint();
    if (game::Finish* goal = gp.Goal()) s.goal = goal->transform().Position();
    std::vector<const engine::Object*> own;
    if (game::PlayerController* p = gp.Player()) own.push_back(p->GetObject());
    if (game::MoveOnLine* m = gp.Anchor()) own.push_back(m->GetObject());
    if (game::Finish* goal = gp.Goal()) own.push_back(goal->GetObject());
    auto ours = [&own](const engine::Object* o) {
      for (; o; o = o->Parent())
        if (std::find(own.begin(), own.end(), o) != own.end()) return true;
      return false;
    };
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) {
        Cell c = Cell::Free;
        for (engine::Collider2D* col : engine::Physics2D::OverlapPointAll(s.Centre(x, y))) {
          const engine::Object* o = col->GetObject();
          if (!col->IsActiveAndEnabled() || ours(o)) continue;
          if (o->CompareTag("NotDraw") && ((1 << o->Layer()) & game::DrawPhysicsLine::kNotDrawMask)) {
            c = Cell::NoDraw;
            break;
          }
          c = Cell::Solid;
        }
        s.cells[static_cast<size_t>(y * s.width + x)] = c;
      }
    return s;
  }

  void TrackCloseness(game::GamePlayController& gp) {
    game::Finish* goal = gp.Goal();
    game::PlayerController* player = gp.Player();
    if (!goal || !player) return;
    const Vec2 g = goal->transform().Position();
    for (auto& body : player->rigidbody2Ds) {
      if (!body) continue;
      const float d = Vec2::Distance(body->Position(), g);
      if (closest_ < 0 || d < closest_) closest_ = d;
    }
  }

  Phase phase_ = Phase::Boot;
  RagdollWatch watch_;
  bool watchDone_ = false;
  std::vector<Vec2> path_;
  size_t next_ = 0;
  float pressAt_ = -1;    // game time of the press, once drawing is allowed
  float heldSince_ = -1;  // game time the finger reached the path's end
  engine::Ref<game::LevelSolution> solution_;
  double fixedAtStart_ = 0;
  double realAtStart_ = 0;
  std::chrono::steady_clock::time_point wallAtStart_;
  float releasedAt_ = 0;
  float quitAt_ = 0;
  float closest_ = -1;
  bool homeDone_ = false;  // Play was tapped and the stage controller began the level
  bool tapDown_ = false;
  float nextTap_ = 0;
  struct Opening {
    float startAt = -1;                  // game time the creature's isStart was first seen
    bool before = false, after = false;  // checked just before and after its scene change is due
    std::string fault;
  };
  std::map<std::string, Opening> openings_;  // by the creature's path
};

}  // namespace

Result RunLevel(const Options& opt, const Job& job) {
  const int level = job.level, attempt = job.attempt;
  const Stroke stroke = job.stroke;
  const bool keepData = !opt.dataDir.empty();
  const std::string run =
      std::to_string(level) + (stroke == Stroke::Straight   ? "-straight"
                               : stroke == Stroke::Probe    ? "-probe" + std::to_string(attempt)
                               : stroke == Stroke::FromHome ? "-home"
                               : stroke == Stroke::Timing   ? "-timing" + std::to_string(attempt)
                               : stroke == Stroke::Margin   ? "-margin" + std::to_string(attempt)
                               : stroke == Stroke::Survey   ? "-survey"
                               : stroke == Stroke::Attempt  ? "-attempt" + std::to_string(attempt)
                                                            : "") +
      (stroke == Stroke::Probe && job.seed != kCiProbeSeed ? "-seed" + std::to_string(job.seed) : "");

  ReplayProbe::stroke = stroke;
  ReplayProbe::level = level;
  ReplayProbe::renderDir = opt.renderDir;
  ReplayProbe::attempt = attempt;
  ReplayProbe::seed = job.seed;
  ReplayProbe::pressDelay = job.pressDelay;
  ReplayProbe::tryStroke = job.tryStroke;
  ReplayProbe::fingerStep = opt.fingerStep;
  ReplayProbe::nudge = opt.nudge;
  ReplayProbe::result = Result{};
  ReplayProbe::afterOutcome = keepData ? 3.5f : kEndShotDelay;

  testsupport::GameRunOptions game;
  game.assets = opt.assets;
  // One game per data folder: replays side by side each keep their own under --data-dir. Without
  // one, a replay only watches the game: its preference store stays in memory.
  if (keepData) game.dataDir = opt.jobs > 1 ? opt.dataDir / ("level-" + run) : opt.dataDir;
  game.storeInMemory = !keepData;
  // Only the solution, the straight stroke and the run from the home screen are drawn for --draw and
  // --render: the other strokes need the simulation alone.
  game.draw = opt.draw && (stroke == Stroke::Solution || stroke == Stroke::Straight || stroke == Stroke::FromHome);
  if (stroke == Stroke::FromHome) {
    game::GameData saved;  // a player who has played before and stands at this level
    saved.LevelIndex = level;
    game.progress = saved;
  } else {
    game.level = level;
  }
  // A kept data folder is a second opening of the game, which brings an app-open ad over the level
  // (a saved record for a run from the home screen says the same); the replay has no finger for
  // its close button, so that one format stays unfilled here.
  if (keepData || stroke == Stroke::FromHome) game.flags = {"--ads", "app_open.no_fill"};
  game.beforeFirstScene = [](engine::Engine& e) {
    engine::Object* probe = engine::Object::Create("LevelCheckProbe");
    probe->AddComponent<ReplayProbe>();
    e.DontDestroyOnLoad(probe);
  };

  int errors = 0;
  std::vector<std::string> distinct;
  engine::log::SetQuiet(!opt.verbose);
  engine::log::SetCapture([&](engine::LogLevel l, std::string_view line) {
    if (l != engine::LogLevel::Error) return;
    ++errors;
    if (distinct.size() < 3 && std::find(distinct.begin(), distinct.end(), line) == distinct.end())
      distinct.emplace_back(line);
  });
  {
    testsupport::GameRun replay(game);
    if (replay.Started()) {
      replay.RunUntilQuit(kBootTimeout + 600.0f);  // a stuck run ends anyway
      sdk::WaitForTasks();
      ReplayProbe::result.gameSeconds = replay.Engine().GetClock().realtime;  // 1/60 s a frame
    }
  }
  engine::log::SetCapture(nullptr);
  engine::log::SetQuiet(false);
  Result r = ReplayProbe::result;
  r.errors = errors;
  for (auto& d : distinct) r.firstErrors += "\n      " + d;
  return r;
}

std::string Encode(const Job& j) {
  std::string errs = j.result.firstErrors;
  std::replace(errs.begin(), errs.end(), '\n', '\x1f');
  std::string note = j.result.note;
  std::replace(note.begin(), note.end(), '\n', ' ');
  return j.result.outcome + "\t" + std::to_string(j.result.step) + "\t" + Hex(j.result.hash) + "\t" +
         std::to_string(j.result.errors) + "\t" + std::to_string(j.seconds) + "\t" +
         std::to_string(j.result.gameSeconds) + "\t" + std::to_string(j.result.playSeconds) + "\t" +
         std::to_string(j.result.playWall) + "\t" + note + "\t" + std::to_string(j.result.closest) + "\t" +
         std::to_string(j.result.jointGap) + "\t" + j.result.gapAt + "\t" + j.result.passThrough + "\t" +
         errs + "\t" + j.result.sight + "\t" + j.result.underTopBar + "\n";
}
void Decode(const std::string& line, Job& j) {
  std::vector<std::string> f;
  size_t at = 0;
  while (true) {
    size_t tab = line.find('\t', at);
    f.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
    if (tab == std::string::npos) break;
    at = tab + 1;
  }
  if (f.size() < 14) {
    j.result.outcome = "error";
    j.result.note = "the replay process ended without a result";
    return;
  }
  j.result.outcome = f[0];
  j.result.step = std::stol(f[1]);
  j.result.hash = std::strtoull(f[2].c_str(), nullptr, 16);
  j.result.errors = std::stoi(f[3]);
  j.seconds = std::stod(f[4]);
  j.result.gameSeconds = std::stod(f[5]);
  j.result.playSeconds = std::stod(f[6]);
  j.result.playWall = std::stod(f[7]);
  j.result.note = f[8];
  j.result.closest = std::stof(f[9]);
  j.result.jointGap = std::stof(f[10]);
  j.result.gapAt = f[11];
  j.result.passThrough = f[12];
  std::string errs = f[13];
  if (f.size() > 14) j.result.sight = f[14];
  if (f.size() > 15) j.result.underTopBar = f[15];
  for (std::string* last : {&j.result.sight, &j.result.underTopBar})
    if (!last->empty() && last->back() == '\n') last->pop_back();
  if (!errs.empty() && errs.back() == '\n') errs.pop_back();
  std::replace(errs.begin(), errs.end(), '\x1f', '\n');
  j.result.firstErrors = errs;
}

static void RunOne(const Options& opt, Job& j) {
  auto t0 = std::chrono::steady_clock::now();
  j.result = RunLevel(opt, j);
  j.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void RunJobs(const Options& opt, std::vector<Job>& jobs) {
  if (opt.jobs <= 1) {
    for (Job& j : jobs) RunOne(opt, j);
    return;
  }
  // Each replay is a whole app run with its own class-wide state; a child process per replay keeps
  // them apart and lets them run side by side.
  struct Child {
    pid_t pid;
    int fd;
    size_t job;
  };
  std::vector<Child> running;
  size_t next = 0;
  auto reap = [&](Child c) {
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(c.fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    ::close(c.fd);
    Decode(text, jobs[c.job]);
  };
  while (next < jobs.size() || !running.empty()) {
    while (next < jobs.size() && static_cast<int>(running.size()) < opt.jobs) {
      int fds[2];
      if (::pipe(fds) != 0) {
        RunOne(opt, jobs[next++]);
        continue;
      }
      std::fflush(stdout);
      std::fflush(stderr);
      pid_t pid = ::fork();
      if (pid == 0) {
        ::close(fds[0]);
        Job& j = jobs[next];
        RunOne(opt, j);
        std::string line = Encode(j);
        ssize_t ignored = ::write(fds[1], line.data(), line.size());
        (void)ignored;
        ::close(fds[1]);
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(0);
      }
      ::close(fds[1]);
      if (pid < 0) {
        ::close(fds[0]);
        RunOne(opt, jobs[next++]);
        continue;
      }
      running.push_back({pid, fds[0], next++});
    }
    if (running.empty()) continue;
    int status = 0;
    pid_t done = ::waitpid(-1, &status, 0);
    auto it = std::find_if(running.begin(), running.end(), [done](const Child& c) { return c.pid == done; });
    if (it == running.end()) it = running.begin();  // not one of ours: collect in start order
    reap(*it);
    running.erase(it);
  }
}

std::vector<Job> PlanJobs(const Options& opt, const std::vector<int>& levels) {
  std::vector<Job> jobs;
  for (int n : levels) {
    if (!opt.levels.empty() && !opt.levels.count(n)) continue;
    jobs.push_back({n, Stroke::Solution, {}, 0});
    if (n >= kFirstStraightLevel && opt.dataDir.empty()) jobs.push_back({n, Stroke::Straight, {}, 0});
  }
  const size_t plainJobs = jobs.size();
  if (opt.dataDir.empty())
    for (size_t i = 0; i < plainJobs; ++i)
      if (jobs[i].stroke == Stroke::Solution && OpensWithAnAttack(jobs[i].level))
        jobs.push_back({jobs[i].level, Stroke::FromHome, {}, 0});
  std::vector<uint32_t> seeds{opt.probeSeed};
  if (opt.probeSeeds > 0) {
    seeds.clear();
    for (int s = 1; s <= opt.probeSeeds; ++s) seeds.push_back(static_cast<uint32_t>(s));
  }
  for (size_t i = 0; i < plainJobs; ++i) {
    if (jobs[i].stroke != Stroke::Solution) continue;
    const int n = jobs[i].level;
    for (uint32_t seed : seeds)
      for (int a = 0; a < opt.probe; ++a) jobs.push_back({n, Stroke::Probe, {}, 0, a, seed});
    if (opt.timing) {
      const std::vector<float> delays = PressDelays();
      for (size_t d = 0; d < delays.size(); ++d)
        jobs.push_back({n, Stroke::Timing, {}, 0, static_cast<int>(d), kCiProbeSeed, delays[d]});
    }
    if (opt.margin)
      for (int a = 0; a < kMarginTrials; ++a) jobs.push_back({n, Stroke::Margin, {}, 0, a});
  }
  return jobs;
}

std::vector<int> LevelNumbers() {
  std::vector<int> out;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(engine::Assets::Resolve(kLevelFolder), ec)) {
    std::string stem = e.path().stem().string();
    if (e.path().extension() != ".json" || stem.rfind("Level_", 0) != 0) continue;
    std::string digits = stem.substr(6);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), ::isdigit)) continue;
    out.push_back(std::atoi(digits.c_str()));
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool OpensWithAnAttack(int level) {
  auto t = engine::Assets::LoadTemplate(std::string(kLevelFolder) + "/Level_" + std::to_string(level));
  if (!t) return false;
  std::function<bool(const engine::Json&)> walk = [&](const engine::Json& node) {
    if (node.is_object()) {
      if (node.value("type", engine::Json()) == "TarvoTrap" && node.value("isHasAction", false)) return true;
      for (auto& [k, v] : node.items())
        if (walk(v)) return true;
    } else if (node.is_array()) {
      for (auto& v : node)
        if (walk(v)) return true;
    }
    return false;
  };
  return walk(t->data);
}

int PrintSavedLevel(const fs::path& dir) {
  const fs::path file = dir / "prefs.sqlite";
  std::error_code ec;
  if (!fs::exists(file, ec)) {
    std::printf("0\n");
    return 0;
  }
  engine::PrefStore store;
  if (!store.OpenReadOnly(file)) {
    std::fprintf(stderr, "levelcheck: the store %s cannot be read\n", file.string().c_str());
    return 3;
  }
  game::GameData data;
  const std::string text = store.GetString(game::DataController::kDataKey);
  if (!text.empty() && !engine::FromJson(text, data)) {
    std::fprintf(stderr, "levelcheck: the saved progress in %s is unreadable\n", file.string().c_str());
    return 3;
  }
  std::printf("%d\n", data.LevelIndex);
  return 0;
}

}  // namespace levelcheck
