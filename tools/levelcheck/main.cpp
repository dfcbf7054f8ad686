// levelcheck [--assets DIR] [--render DIR] [--draw] [--update-golden] [--no-golden] [--level N]
//            [--jobs N] [--probe N] [--verbose] [FOLDER...]
//
// Checks level data and plays every level's solution through the game as the binary runs it.
//
// 1. Validation: every template of each FOLDER (asset folders such as "StageLevel" or "Shared",
//    default "StageLevel") is loaded and built without running its hooks; each error line logged
//    while doing so counts, and so does every collider polygon the physics could not take.
// 2. Replay, for the "Level_<n>" templates of the folder the level controller reads ("StageLevel"):
//    the game boots headless through the splash scene with --level n in a fresh data folder; once
//    the stage controller has allowed drawing, the finger goes down on the start point, moves along
//    the level's LevelSolution at 0.25 world units per frame and lifts. The run ends at the first
//    win or loss, or times out 15 game seconds after the release. From Level_4 on a second run
//    draws one straight stroke from the start point to the goal, which must not win.
//
// One line per level: outcome, the physics step of the win (counted from the step in which drawing
// was allowed), the FNV-1a hash of every body pose of the level at that moment, and the golden
// verdict, and how many times faster than real time the run went (all of it, and the play alone from
// drawing allowed to the outcome). Replays simulate without drawing
// frames (the game's --no-render) unless --render or --draw asks for every frame to be drawn; the
// outcome, step and hash are the same either way. levelcheck.golden next to the levels keeps each level's
// step and hash; --update-golden rewrites it from this run. --render DIR writes DIR/Level_<n>_first.png (the
// level as it appears), DIR/Level_<n>_release.png (the stroke drawn), DIR/Level_<n>_end.png (1.2 s after the
// outcome; Level_<n>_straight_end.png for the straight stroke) and contact sheets DIR/sheet_<kind>.png.
// --finger-step UNITS and --nudge DX,DY replay at another finger speed or with every solution point
// moved, to see that a solution keeps a margin (no golden comparison then). Exit status 1 when a
// template has errors, a level does not win, a straight stroke wins, or (unless --no-golden) a step
// or hash differs from golden.
//
// --probe N plays N seeded random strokes per level besides the solution (a third short flicks, a
// third straight lines, a third random walks staying within 3 units of the start), simulated without
// drawing, each ending at its outcome or 10 s after the release. The report gives each level's
// random win rate and its difficulty, 100 × (1 − the mean closeness of the attempts to the goal),
// closeness being e^(−d / 3) for the nearest any body of the character came to the goal (1 for a
// win); from Level_4 on a random win fails the check. Each level's line also lists the hazard kinds
// it uses; the contact sheets carry the difficulty under each level.
//
// Every replay also watches the ragdoll in every physics step from the first press until a win
// freezes it, following a lost character's fall for 3 s more: the two anchor points of each hinge
// joint between its bodies must stay within 0.25 units of each other in the solution's replays and
// within 0.5 in any stroke (the line gives the widest gap and how many replays went past 0.25), and
// nothing solid may sit more than 0.05 units deep in the character's core for more than 3 steps
// (pairs told to ignore each other and the walk back to the start excepted).
//
// A level whose creature opens with an attack of its own (a TarvoTrap with isHasAction) is also
// begun from the home screen, as a player begins it: the saved progress stands at that level and
// the finger taps Play. That attack only comes when the level is begun that way (or replayed), so
// this run checks that it plays and changes the scene 0.8 s after Play (the figure attacking
// then, its lsDisable objects going off and its lsEnable objects on just at that moment), and that
// the solution still wins. (Its step and hash are not golden: the level has stood behind the home
// screen for a while, so bodies that move from the level's creation, such as a balancing gate,
// are met in another pose.)
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/anim/SkeletonComponent.h"
#include "engine/app/App.h"
#include "engine/audio/AudioModule.h"
#include "engine/base/Log.h"
#include "engine/base/Trig.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/gfx/Canvas.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Image.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/Physics2D.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/Record.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"
#include "game/GameMain.h"
#include "game/app/GameStatics.h"
#include "game/app/GlobalController.h"
#include "game/app/LevelController.h"
#include "game/app/StageController.h"
#include "game/gameplay/DrawPhysicsLine.h"
#include "game/gameplay/Finish.h"
#include "game/gameplay/GamePlayController.h"
#include "game/gameplay/LevelLookup.h"
#include "game/gameplay/MoveOnLine.h"
#include "game/gameplay/PlayerController.h"
#include "game/hazards/TarvoTrap.h"
#include "game/levels/LevelReplay.h"
#include "game/levels/LevelSolution.h"
#include "game/persistence/DataController.h"
#include "game/persistence/GameData.h"
#include "game/ui/GameUIController.h"
#include "sdk/Services.h"

namespace fs = std::filesystem;
using engine::Vec2;

namespace {

constexpr const char* kLevelFolder = "StageLevel";
// Not a .json file, so the game never takes it for a level template.
constexpr const char* kGoldenFile = "levelcheck.golden";
constexpr float kFingerStep = 0.25f;      // world units per frame
constexpr float kBootTimeout = 30.0f;     // game seconds until drawing must be allowed
constexpr float kOutcomeTimeout = 15.0f;  // game seconds after the release
constexpr float kEndShotDelay = 1.2f;     // game seconds after the outcome
constexpr int kFirstStraightLevel = 4;
constexpr float kProbeTimeout = 10.0f;  // game seconds after the release of a random stroke
constexpr float kProbeWalkRadius = 3.0f;
constexpr const char* kSavedProgressKey = "com.pelk.game.gamedata";  // the data controller's dataName
// The ragdoll's checks, run in every physics step of every replay.
constexpr float kMaxJointGap = 0.25f;  // world units between a hinge joint's two anchor points...
constexpr float kTornGap = 0.5f;       // ...and, for straight and random strokes, the limit of a tear
constexpr float kPassDepth = 0.05f;       // how deep the core may sit in something solid...
constexpr int kPassSteps = 3;             // ...for at most this many physics steps in a row
constexpr float kAfterLoss = 3.0f;        // game seconds the dead character's fall is watched

struct Options {
  fs::path assets;
  fs::path renderDir;
  bool updateGolden = false;
  bool golden = true;
  bool verbose = false;
  bool draw = false;  // draw every frame (--draw, --render)
  int onlyLevel = 0;
  int jobs = 1;
  // --data-dir: the game's data folder, kept between runs (the kill test plays on in it); golden
  // values are not compared then.
  fs::path dataDir;
  // --saved-level DIR: print the level saved in that data folder and exit.
  fs::path savedLevelOf;
  std::vector<std::string> folders;
  // Robustness trials: a different finger speed, or every solution point moved by `nudge`. Either
  // turns the golden comparison off.
  float fingerStep = kFingerStep;
  Vec2 nudge;
  int probe = 0;  // random strokes per level
};

enum class Stroke { Solution, Straight, Probe, FromHome };

// The random stroke of probe attempt `attempt` on `level`, as offsets from the start point.
std::vector<Vec2> ProbeStroke(int level, int attempt) {
  std::mt19937 rng(static_cast<uint32_t>(level * 7919 + attempt * 104729 + 17));
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const float tau = 6.2831853f;
  auto dir = [](float a) { return Vec2{engine::Cos(a), engine::Sin(a)}; };
  std::vector<Vec2> out{{0, 0}};
  switch (attempt % 3) {
    // The length is drawn before the angle, one statement each: in one expression the order of
    // the two draws would be the compiler's choice, and the strokes would differ between builds.
    case 0: {  // a short flick
      const float length = 0.2f + 1.3f * unit(rng);
      out.push_back(dir(unit(rng) * tau) * length);
      break;
    }
    case 1: {  // a straight line
      const float length = 1.5f + 8.5f * unit(rng);
      out.push_back(dir(unit(rng) * tau) * length);
      break;
    }
    default: {  // a random walk within kProbeWalkRadius of the start
      float heading = unit(rng) * tau;
      const int steps = 4 + static_cast<int>(unit(rng) * 27);
      std::normal_distribution<float> turn(0.0f, 0.6f);
      Vec2 at{0, 0};
      for (int i = 0; i < steps; ++i) {
        heading += turn(rng);
        Vec2 next = at + dir(heading) * 0.3f;
        if (next.Length() > kProbeWalkRadius) {
          heading = engine::Atan2(-at.y, -at.x);  // turn back towards the start
          next = at + dir(heading) * 0.3f;
        }
        at = next;
        out.push_back(at);
      }
    }
  }
  return out;
}

struct Result {
  std::string outcome = "error";  // win, lose, timeout, error, skipped (level past the LevelLimit)
  long step = -1;                 // physics steps from the step drawing was allowed to the outcome
  uint64_t hash = 0;
  double gameSeconds = 0;   // simulated seconds of the run, boot included
  double playSeconds = 0;   // simulated seconds from drawing allowed to the outcome
  double playWall = 0;      // wall-clock seconds of the same span
  float closest = -1;       // probe: nearest distance of the character to the goal (0 on a win)
  int errors = 0;           // error lines logged during the run
  std::string firstErrors;  // up to three distinct ones
  std::string note;
  float jointGap = 0;       // widest hinge joint gap of the ragdoll over the run
  std::string gapAt;        // which joint and when, for the widest gap
  std::string passThrough;  // the first thing that sat in the core too deep for too long, or ""
};

// ---- the ragdoll's checks ----

// Watches the character in every physics step from the first press on, until a win freezes it
// (a loss's fall is watched on): how far apart the two anchor points of each hinge joint between
// its bodies come (the widest gap), and whether anything solid sits deeper than kPassDepth in its
// core for more than kPassSteps steps in a row (the first such pass-through). What the game lets through on purpose is not
// counted: pairs told to ignore each other (IgnoreCollisions, an umbrella that gave way turns its
// collider off) and the walk back to the start, when every part of the character is a trigger.
class RagdollWatch {
 public:
  void Step(game::PlayerController& player, long step) {
    for (auto& h : player.physicHingeJoint2D) {
      Vec2 own, connected;
      if (!h || !h->WorldAnchors(own, connected)) continue;
      const float gap = Vec2::Distance(own, connected);
      if (gap > gap_) {
        gap_ = gap;
        char buf[96];
        game::GamePlayController* gp = game::GamePlayController::instance.Get();
        game::MoveOnLine* anchor = gp ? gp->Anchor() : nullptr;
        const char* when = gp && gp->isLose              ? "after the loss"
                           : anchor && anchor->isMoving ? "while carried"
                                                         : "hanging or falling";
        std::snprintf(buf, sizeof buf, "%s at step %ld, %s", h->GetObject()->name.c_str(), step, when);
        gapAt_ = buf;
      }
    }
    std::map<std::pair<const void*, const void*>, int> deep;
    if (!player.isBack)
      for (size_t i = 0; i < 2 && i < player.colliders.size(); ++i) {
        engine::Collider2D* core = player.colliders[i].Get();
        if (!core || core->isTrigger || !core->IsActiveAndEnabled()) continue;
        const int layer = core->GetObject()->Layer();
        for (const engine::ColliderOverlap2D& o : engine::Physics2D::OverlapColliderAll(*core)) {
          engine::Collider2D* other = o.collider;
          if (o.depth <= kPassDepth || other->isTrigger || !other->IsActiveAndEnabled() ||
              engine::Physics2D::GetIgnoreCollision(core, other) ||
              engine::Physics2D::GetIgnoreLayerCollision(layer, other->GetObject()->Layer()))
            continue;
          const auto key = std::make_pair(static_cast<const void*>(core), static_cast<const void*>(other));
          auto before = deep_.find(key);
          const int steps = (before == deep_.end() ? 0 : before->second) + 1;
          deep[key] = steps;
          if (steps > kPassSteps && passThrough_.empty()) {
            char buf[224];
            std::snprintf(buf, sizeof buf, "%s %.2f deep in %s for %d steps at step %ld",
                          core->GetObject()->name.c_str(), o.depth, other->GetObject()->Path().c_str(), steps,
                          step);
            passThrough_ = buf;
          }
        }
      }
    deep_ = std::move(deep);
  }
  float Gap() const { return gap_; }
  const std::string& GapAt() const { return gapAt_; }
  const std::string& PassThrough() const { return passThrough_; }

 private:
  float gap_ = 0;
  std::string gapAt_;
  std::string passThrough_;
  std::map<std::pair<const void*, const void*>, int> deep_;  // (core, other) -> steps in a row
};

// ---- the replay, inside the running game ----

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
    const long step = std::lround((engine::Time::fixedTime() - fixedAtStart_) / engine::Time::fixedDeltaTime());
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
    std::vector<Vec2> points;
    if (stroke == Stroke::Solution || stroke == Stroke::FromHome) {
      game::LevelSolution* solution = game::LevelSolution::Of(*gp->GetObject());
      if (!solution || solution->points.empty())
        return End("error", now, "the level carries no LevelSolution");
      points = solution->Stroke(start);
      for (size_t i = 1; i < points.size(); ++i) points[i] = points[i] + nudge;
    } else if (stroke == Stroke::Straight) {
      game::Finish* goal = gp->Goal();
      if (!goal) return End("error", now, "the level has no goal");
      points = {start, goal->transform().Position()};
    } else {
      for (Vec2 d : ProbeStroke(level, attempt)) points.push_back(start + d);
    }
    path_ = game::FingerPath(points, fingerStep);
    fixedAtStart_ = engine::Time::fixedTime();
    realAtStart_ = engine::Time::realtimeSinceStartup();
    wallAtStart_ = std::chrono::steady_clock::now();
    engine::LogInfo("levelcheck: drawing allowed at " + std::to_string(now) + " s (frame " +
                    std::to_string(engine::Time::frameCount()) + ", physics time " +
                    std::to_string(fixedAtStart_) + " s); start point " + std::to_string(start.x) + ", " +
                    std::to_string(start.y));
    if (stroke == Stroke::Solution) Shot("_first");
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
    Feed(engine::InputEventType::PointerUp, engine::Input::PointerPosition());
    releasedAt_ = engine::Time::time();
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
    const float timeout = stroke == Stroke::Probe ? kProbeTimeout : kOutcomeTimeout;
    if (phase_ == Phase::Following && now - releasedAt_ > timeout) End("timeout", now);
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

Result RunLevel(const Options& opt, int level, Stroke stroke, int attempt) {
  game::ResetStatics();
  sdk::ResetForTests();
  const bool keepData = !opt.dataDir.empty();
  const std::string run = std::to_string(level) + (stroke == Stroke::Straight   ? "-straight"
                                                   : stroke == Stroke::Probe    ? "-probe" + std::to_string(attempt)
                                                   : stroke == Stroke::FromHome ? "-home"
                                                                                : "");
  // One game per data folder: replays side by side each keep their own under --data-dir.
  fs::path data = keepData ? (opt.jobs > 1 ? opt.dataDir / ("level-" + run) : opt.dataDir)
                           : fs::temp_directory_path() / ("levelcheck-" + std::to_string(::getpid()) + "-" + run);
  std::error_code ec;
  if (!keepData) fs::remove_all(data, ec);
  if (stroke == Stroke::FromHome) {
    // A player who has played before and whose saved progress stands at this level.
    engine::PrefStore store;
    store.Open(data / "prefs.sqlite");
    store.SetInt(game::DataController::kFirstLoadKey, 0);
    game::GameData saved;
    saved.LevelIndex = level;
    store.SetString(kSavedProgressKey, engine::ToJson(saved));
    store.Save();
  }

  ReplayProbe::stroke = stroke;
  ReplayProbe::level = level;
  ReplayProbe::renderDir = opt.renderDir;
  ReplayProbe::attempt = attempt;
  ReplayProbe::fingerStep = opt.fingerStep;
  ReplayProbe::nudge = opt.nudge;
  ReplayProbe::result = Result{};
  ReplayProbe::afterOutcome = keepData ? 3.5f : kEndShotDelay;

  engine::AppOptions app;
  app.headless = true;
  app.noRender = !opt.draw || stroke == Stroke::Probe;  // random strokes only need the simulation
  app.dataDir = data;
  app.assetsDir = opt.assets;
  if (stroke != Stroke::FromHome) app.extra = {"--level", std::to_string(level)};
  // A kept data folder is a second opening of the game, which brings an app-open ad over the level
  // (a saved record for a run from the home screen says the same); the replay has no finger for
  // its close button, so that one format stays unfilled here.
  if (keepData || stroke == Stroke::FromHome)
    app.extra.insert(app.extra.end(), {"--ads", "app_open.no_fill"});
  app.quitAfter = kBootTimeout + 600.0f;  // a stuck run ends anyway
  engine::AppHooks hooks;
  hooks.setup = [](engine::Engine& e, const engine::AppOptions& o) {
    game::SetupGame(e, o);
    engine::Object* probe = engine::Object::Create("LevelCheckProbe");
    probe->AddComponent<ReplayProbe>();
    e.DontDestroyOnLoad(probe);
  };
  hooks.teardown = [](engine::Engine& e) {
    sdk::WaitForTasks();
    ReplayProbe::result.gameSeconds = e.GetClock().realtime;  // 1/60 s a frame headless
  };

  int errors = 0;
  std::vector<std::string> distinct;
  {
    engine::log::SetQuiet(!opt.verbose);
    engine::log::SetCapture([&](engine::LogLevel l, std::string_view line) {
      if (l != engine::LogLevel::Error) return;
      ++errors;
      if (distinct.size() < 3 && std::find(distinct.begin(), distinct.end(), line) == distinct.end())
        distinct.emplace_back(line);
    });
    engine::RunApp(app, hooks);
    engine::log::SetCapture(nullptr);
    engine::log::SetQuiet(false);
  }
  if (!keepData) fs::remove_all(data, ec);
  Result r = ReplayProbe::result;
  r.errors = errors;
  for (auto& d : distinct) r.firstErrors += "\n      " + d;
  return r;
}

// ---- validation ----

struct Validation {
  int templates = 0;
  int errors = 0;
};

// Logs each refused polygon; the caller counts the lines it captures.
void CheckPolygons(const engine::Object& root, const std::string& file) {
  for (auto* poly : root.GetComponentsInChildren<engine::PolygonCollider2D>(true)) {
    auto pieces = engine::geometry::DecomposePolygon(poly->points);
    if (pieces.error == engine::geometry::PolygonError::None) continue;
    engine::LogError(file + ": " + poly->GetObject()->Path() + ": the collider polygon is refused (" +
                     std::string(engine::geometry::ToString(pieces.error)) + ")");
  }
}

// Transforms must be finite everywhere in the tree (a huge value times a parent's scale is not),
// and collider sizes positive: the physics would take either as a body nobody can see or reach.
int CheckTransformsAndSizes(const engine::Object& root, const std::string& file) {
  int bad = 0;
  auto finite = [](engine::Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); };
  auto report = [&](const engine::Object& o, const std::string& what) {
    engine::LogError(file + ": " + o.Path() + ": " + what);
    ++bad;
  };
  std::vector<const engine::Object*> stack{&root};
  while (!stack.empty()) {
    const engine::Object* o = stack.back();
    stack.pop_back();
    const engine::Transform& t = o->transform;
    if (!finite(t.LocalPosition()) || !std::isfinite(t.LocalRotation()) || !finite(t.LocalScale()) ||
        !std::isfinite(t.LocalZ()) || !finite(t.Position()) || !std::isfinite(t.Rotation()) ||
        !finite(t.LossyScale()))
      report(*o, "the transform is not finite");
    for (size_t i = 0; i < o->ChildCount(); ++i) stack.push_back(o->Child(i));
  }
  for (auto* box : root.GetComponentsInChildren<engine::BoxCollider2D>(true))
    if (!(box->size.x > 0 && box->size.y > 0))
      report(*box->GetObject(), "the box collider's size is not positive");
  for (auto* circle : root.GetComponentsInChildren<engine::CircleCollider2D>(true))
    if (!(circle->radius > 0)) report(*circle->GetObject(), "the circle collider's radius is not positive");
  for (auto* capsule : root.GetComponentsInChildren<engine::CapsuleCollider2D>(true))
    if (!(capsule->size.x > 0 && capsule->size.y > 0))
      report(*capsule->GetObject(), "the capsule collider's size is not positive");
  return bad;
}

Validation ValidateFolder(const std::string& folder) {
  Validation v;
  fs::path dir = engine::Assets::Resolve(folder);
  std::vector<std::string> paths;
  std::error_code ec;
  for (auto& entry : fs::recursive_directory_iterator(dir, ec)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    fs::path rel = fs::relative(entry.path(), dir);
    paths.push_back((fs::path(folder) / rel.parent_path() / rel.stem()).generic_string());
  }
  if (ec) {
    engine::LogError(dir.string() + ": the folder cannot be read: " + ec.message());
    ++v.errors;
    return v;
  }
  std::sort(paths.begin(), paths.end());
  for (const std::string& path : paths) {
    int errors = 0;
    std::vector<std::string> lines;  // the first few, printed under the template's line
    engine::log::SetCapture([&](engine::LogLevel l, std::string_view line) {
      if (l != engine::LogLevel::Error) return;
      if (errors++ < 8) lines.emplace_back(line);
    });
    engine::Assets::ClearCache();
    auto t = engine::Assets::LoadTemplate(path);
    if (!t) {
      ++errors;
    } else {
      engine::Scene scratch("levelcheck");
      engine::LoadContext ctx(t->file);
      ctx.levelContent = folder == kLevelFolder;  // levels may place only level components
      engine::Object* root = engine::Assets::BuildTree(t->data, ctx, nullptr, &scratch);
      if (root) {
        ctx.ResolveAll([root](std::string_view p) { return root->Find(p); });
        // Both log their findings as errors, which the capture counts.
        CheckPolygons(*root, t->file);
        CheckTransformsAndSizes(*root, t->file);
      }
    }
    engine::log::SetCapture(nullptr);
    ++v.templates;
    v.errors += errors;
    if (errors) std::printf("  %s: %d error%s\n", path.c_str(), errors, errors == 1 ? "" : "s");
    for (const std::string& line : lines) std::printf("    %s\n", line.c_str());
  }
  return v;
}

// ---- golden values ----

struct Golden {
  long step = -1;
  uint64_t hash = 0;
};

std::map<std::string, Golden> ReadGolden(const fs::path& file) {
  std::map<std::string, Golden> out;
  engine::Json data;
  if (!fs::exists(file)) return out;
  if (!engine::Assets::ReadJsonFile(file, data) || !data.is_object() || !data.contains("levels") ||
      !data["levels"].is_object()) {
    engine::LogError(file.string() + ": not a golden file (an object with \"levels\"); no golden values");
    return out;
  }
  for (auto it = data["levels"].begin(); it != data["levels"].end(); ++it) {
    const engine::Json& e = it.value();
    if (!e.is_object() || !e.contains("step") || !e["step"].is_number_integer() || !e.contains("hash") ||
        !e["hash"].is_string()) {
      engine::LogError(file.string() + ": /levels/" + it.key() +
                       ": needs an integer \"step\" and a hex \"hash\"");
      continue;
    }
    Golden g;
    g.step = e["step"].get<long>();
    g.hash = std::strtoull(e["hash"].get<std::string>().c_str(), nullptr, 16);
    out[it.key()] = g;
  }
  return out;
}

std::string Hex(uint64_t h) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%016" PRIx64, h);
  return buf;
}

bool WriteGolden(const fs::path& file, const std::map<std::string, Golden>& values) {
  engine::Json levels = engine::Json::object();
  for (auto& [name, g] : values) levels[name] = {{"step", g.step}, {"hash", Hex(g.hash)}};
  engine::Json data = {
      {"about",
       "levelcheck: physics step of each level's win with its solution and the FNV-1a hash of "
       "the poses of the level's dynamic bodies then; rewrite with levelcheck --update-golden"},
      {"levels", levels}};
  std::ofstream out(file, std::ios::trunc);
  out << data.dump(1) << "\n";
  return static_cast<bool>(out);
}

// ---- running the plan, possibly in parallel processes ----

struct Job {
  int level = 0;
  Stroke stroke = Stroke::Solution;
  Result result;
  double seconds = 0;
  int attempt = 0;
};

// Result as one text line (for a child process to hand back).
std::string Encode(const Job& j) {
  std::string errs = j.result.firstErrors;
  std::replace(errs.begin(), errs.end(), '\n', '\x1f');
  std::string note = j.result.note;
  std::replace(note.begin(), note.end(), '\n', ' ');
  return j.result.outcome + "\t" + std::to_string(j.result.step) + "\t" + Hex(j.result.hash) + "\t" +
         std::to_string(j.result.errors) + "\t" + std::to_string(j.seconds) + "\t" +
         std::to_string(j.result.gameSeconds) + "\t" + std::to_string(j.result.playSeconds) + "\t" +
         std::to_string(j.result.playWall) + "\t" + note + "\t" + std::to_string(j.result.closest) + "\t" +
         std::to_string(j.result.jointGap) + "\t" + j.result.gapAt + "\t" + j.result.passThrough + "\t" + errs +
         "\n";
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
  if (!errs.empty() && errs.back() == '\n') errs.pop_back();
  std::replace(errs.begin(), errs.end(), '\x1f', '\n');
  j.result.firstErrors = errs;
}

void RunOne(const Options& opt, Job& j) {
  auto t0 = std::chrono::steady_clock::now();
  j.result = RunLevel(opt, j.level, j.stroke, j.attempt);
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

// Random-stroke figures of one level.
struct Probe {
  int attempts = 0, wins = 0, errors = 0;
  double difficulty = 0;  // 0..100
  std::string winners;    // the winning attempts, "7 (line)"...
  double seconds = 0;
};

Probe ProbeOf(const std::vector<Job>& jobs, int level) {
  Probe p;
  double closeness = 0;
  for (const Job& j : jobs) {
    if (j.stroke != Stroke::Probe || j.level != level) continue;
    ++p.attempts;
    p.seconds += j.seconds;
    if (j.result.outcome == "win") {
      ++p.wins;
      static const char* kKind[] = {"flick", "line", "walk"};
      p.winners +=
          (p.winners.empty() ? "" : ", ") + std::to_string(j.attempt) + " (" + kKind[j.attempt % 3] + ")";
    }
    if (j.result.outcome == "error") ++p.errors;
    if (j.result.outcome == "win")
      closeness += 1.0;
    else if (j.result.closest >= 0)
      closeness += std::exp(-j.result.closest / 3.0);
  }
  if (p.attempts) p.difficulty = 100.0 * (1.0 - closeness / p.attempts);
  return p;
}

const char* StrokeName(const Job& j) {
  switch (j.stroke) {
    case Stroke::Solution:
      return "solution";
    case Stroke::Straight:
      return "straight stroke";
    case Stroke::FromHome:
      return "from the home screen";
    case Stroke::Probe:
      break;
  }
  return "random stroke";
}

// The ragdoll's checks over every replay of one level: the widest hinge joint gap, and the first
// pass-through of the core. The solution's replays keep every gap within kMaxJointGap; a straight
// or random stroke, which may drive the character into anything, within kTornGap, and the line
// counts those that went past kMaxJointGap. Sets `ok` false when a check fails.
std::string RagdollText(const std::vector<Job>& jobs, int level, bool& ok) {
  const Job* widest = nullptr;
  const Job* failed = nullptr;
  int over = 0, replays = 0;
  std::string through;
  auto who = [](const Job& j) {
    return std::string(StrokeName(j)) + (j.stroke == Stroke::Probe ? " " + std::to_string(j.attempt) : "");
  };
  for (const Job& j : jobs) {
    if (j.level != level || j.result.outcome == "skipped") continue;
    ++replays;
    const float gap = j.result.jointGap;
    if (!widest || gap > widest->result.jointGap) widest = &j;
    if (gap > kMaxJointGap) ++over;
    const bool solution = j.stroke == Stroke::Solution || j.stroke == Stroke::FromHome;
    if (gap > (solution ? kMaxJointGap : kTornGap) && (!failed || gap > failed->result.jointGap)) failed = &j;
    if (through.empty() && !j.result.passThrough.empty()) through = who(j) + ": " + j.result.passThrough;
  }
  if (!widest) return {};
  char buf[160];
  std::snprintf(buf, sizeof buf, ", joints within %.3f", widest->result.jointGap);
  std::string out = buf;
  if (over > 0) {
    std::snprintf(buf, sizeof buf, " (over %.2f in %d of %d replays, widest: %s, %s)", kMaxJointGap, over, replays,
                  who(*widest).c_str(), widest->result.gapAt.c_str());
    out += buf;
  }
  if (failed) {
    out += " (TORN APART: " + who(*failed) + ", " + failed->result.gapAt + ")";
    ok = false;
  }
  if (!through.empty()) {
    out += " (PASSES THROUGH THE CORE: " + through + ")";
    ok = false;
  }
  return out;
}

// The level places a creature that opens it with an attack of its own.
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

// The hazard component types a level places (nested templates included), in a fixed order.
std::string HazardKinds(int level) {
  static const char* kKinds[] = {
      "SawBlade",         "Trap",          "RotatePingpong", "RotateAroundPoint", "SwingingBall",
      "Movement",         "Balance",       "HeatWaves",      "Umbrela",           "IgnoreCollisions",
      "CheckEnvironment", "CannonManager", "Bomb",           "ExplosionForce",    "Laze",
      "IceCatapult_Trap", "Bird",          "GreenBird",      "TarvoTrap",         "ZorbikTrap",
      "HandleNotDraw",    "Fail"};
  auto t = engine::Assets::LoadTemplate(std::string(kLevelFolder) + "/Level_" + std::to_string(level));
  if (!t) return "(the template cannot be read)";
  std::set<std::string> seen;
  std::function<void(const engine::Json&)> walk = [&](const engine::Json& node) {
    if (node.is_object()) {
      if (node.contains("type") && node["type"].is_string()) seen.insert(node["type"].get<std::string>());
      for (auto& [k, v] : node.items()) walk(v);
    } else if (node.is_array()) {
      for (auto& v : node) walk(v);
    }
  };
  walk(t->data);
  std::string out;
  for (const char* k : kKinds)
    if (seen.count(k)) out += (out.empty() ? "" : ", ") + std::string(k);
  return out.empty() ? "none" : out;
}

// Contact sheets of the rendered frames: DIR/sheet_<kind>.png, six levels a row at a third of the
// size, each with its label (level number and difficulty) underneath when there is one.
void WriteSheets(const fs::path& dir, const std::vector<int>& levels,
                 const std::map<int, std::string>& labels) {
  constexpr int kCols = 6, kW = 180, kH = 320, kPad = 6, kLabel = 22;
  std::shared_ptr<engine::Font> font =
      engine::Font::Load(engine::Assets::Resolve("fonts/DejaVuSans-Bold.ttf"));
  for (const char* kind : {"first", "release", "end", "straight_end"}) {
    std::vector<engine::Image> shots;
    std::vector<std::string> names;
    for (int n : levels) {
      fs::path file = dir / ("Level_" + std::to_string(n) + "_" + kind + ".png");
      if (!fs::exists(file)) continue;
      shots.push_back(engine::Image::LoadPng(file));
      auto l = labels.find(n);
      names.push_back(l != labels.end() ? l->second : std::to_string(n));
    }
    if (shots.empty()) continue;
    const int cols = std::min<int>(kCols, static_cast<int>(shots.size()));
    const int rows = (static_cast<int>(shots.size()) + kCols - 1) / kCols;
    const int cellH = kH + kLabel;
    engine::Image sheet(cols * (kW + kPad) + kPad, rows * (cellH + kPad) + kPad);
    engine::Canvas canvas(sheet);
    canvas.Clear(engine::Color::FromRGBA8(52, 58, 74));
    for (size_t i = 0; i < shots.size(); ++i) {
      const float x = static_cast<float>(kPad + static_cast<int>(i % kCols) * (kW + kPad));
      const float y = static_cast<float>(kPad + static_cast<int>(i / kCols) * (cellH + kPad));
      canvas.DrawImage(shots[i], engine::Rect{x, y, kW, kH});
      if (font) {
        engine::TextStyle style;
        style.size = 15;
        style.color = engine::Color::FromRGBA8(255, 255, 255);
        canvas.DrawText(*font, "Level " + names[i], {x + 4, y + kH + 3}, style);
      }
    }
    sheet.SavePng(dir / (std::string("sheet_") + kind + ".png"));
  }
}

bool ParseOptions(int argc, char** argv, Options& opt) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "levelcheck: %s needs a value\n", a.c_str());
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--assets") {
      if (!value(v)) return false;
      opt.assets = v;
    } else if (a == "--render") {
      if (!value(v)) return false;
      opt.renderDir = fs::absolute(v);
      opt.draw = true;
    } else if (a == "--draw") {
      opt.draw = true;
    } else if (a == "--update-golden") {
      opt.updateGolden = true;
    } else if (a == "--no-golden") {
      opt.golden = false;
    } else if (a == "--verbose") {
      opt.verbose = true;
    } else if (a == "--probe") {
      if (!value(v)) return false;
      opt.probe = std::atoi(v.c_str());
      if (opt.probe < 1) {
        std::fprintf(stderr, "levelcheck: --probe needs a number of 1 or more, got '%s'\n", v.c_str());
        return false;
      }
    } else if (a == "--level" || a == "--jobs") {
      if (!value(v)) return false;
      int n = std::atoi(v.c_str());
      if (n < 1) {
        std::fprintf(stderr, "levelcheck: %s needs a number of 1 or more, got '%s'\n", a.c_str(), v.c_str());
        return false;
      }
      (a == "--level" ? opt.onlyLevel : opt.jobs) = n;
    } else if (a == "--finger-step") {
      if (!value(v)) return false;
      opt.fingerStep = std::strtof(v.c_str(), nullptr);
      if (!(opt.fingerStep > 0)) {
        std::fprintf(stderr, "levelcheck: --finger-step needs world units > 0, got '%s'\n", v.c_str());
        return false;
      }
      opt.golden = false;
    } else if (a == "--nudge") {
      if (!value(v)) return false;
      if (std::sscanf(v.c_str(), "%f,%f", &opt.nudge.x, &opt.nudge.y) != 2) {
        std::fprintf(stderr, "levelcheck: --nudge needs DX,DY in world units, got '%s'\n", v.c_str());
        return false;
      }
      opt.golden = false;
    } else if (a == "--data-dir" || a == "--saved-level") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "levelcheck: %s needs a folder\n", a.c_str());
        return false;
      }
      (a == "--data-dir" ? opt.dataDir : opt.savedLevelOf) = argv[++i];
      if (a == "--data-dir") opt.golden = false;
    } else if (a == "--help" || a == "-h") {
      std::printf(
          "usage: levelcheck [--assets DIR] [--render DIR] [--draw] [--update-golden] [--no-golden]\n"
          "                  [--level N] [--jobs N] [--verbose] [--finger-step UNITS] [--nudge DX,DY]\n"
          "                  [--probe N] [--data-dir DIR] [--saved-level DIR]\n"
          "                  [FOLDER...]\n"
          "                  (default FOLDER: StageLevel)\n"
          "  --data-dir DIR  play on a kept data folder (no golden check); with --jobs N above 1\n"
          "                  every replay has its own, DIR/level-N (one game per data folder)\n");
      std::exit(0);
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "levelcheck: unknown flag '%s' (see --help)\n", a.c_str());
      return false;
    } else {
      while (a.size() > 1 && a.back() == '/') a.pop_back();
      opt.folders.push_back(a);
    }
  }
  if (opt.folders.empty()) opt.folders.push_back(kLevelFolder);
  return true;
}

// Level numbers of the "Level_<n>" templates of the level folder.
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

}  // namespace

// The level saved in a data folder's store (0 when nothing is saved), read without writing. Exit
// status 3 when the store cannot be read.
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
  const std::string text = store.GetString(kSavedProgressKey);
  if (!text.empty() && !engine::FromJson(text, data)) {
    std::fprintf(stderr, "levelcheck: the saved progress in %s is unreadable\n", file.string().c_str());
    return 3;
  }
  std::printf("%d\n", data.LevelIndex);
  return 0;
}

int main(int argc, char** argv) {
  Options opt;
  if (!ParseOptions(argc, argv, opt)) return 2;
  if (!opt.savedLevelOf.empty()) return PrintSavedLevel(opt.savedLevelOf);
  if (!opt.assets.empty()) engine::Assets::SetRoot(opt.assets);
  if (!opt.renderDir.empty()) fs::create_directories(opt.renderDir);
  bool ok = true;

  // Validation needs every component type registered, as the running game has them.
  {
    engine::Engine scratch;
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    engine::RegisterAudioTypes();
    engine::RegisterUiTypes();
    engine::RegisterAnimComponents();
    engine::log::SetQuiet(true);
    for (const std::string& folder : opt.folders) {
      Validation v = ValidateFolder(folder);
      std::printf("%s: %d template%s, %d error%s\n", folder.c_str(), v.templates, v.templates == 1 ? "" : "s",
                  v.errors, v.errors == 1 ? "" : "s");
      ok = ok && v.errors == 0;
    }
    engine::log::SetQuiet(false);
  }

  if (std::find(opt.folders.begin(), opt.folders.end(), kLevelFolder) == opt.folders.end()) return ok ? 0 : 1;

  std::vector<Job> jobs;
  for (int n : LevelNumbers()) {
    if (opt.onlyLevel && n != opt.onlyLevel) continue;
    jobs.push_back({n, Stroke::Solution, {}, 0});
    if (n >= kFirstStraightLevel && opt.dataDir.empty()) jobs.push_back({n, Stroke::Straight, {}, 0});
  }
  // Random strokes and runs from the home screen after every solution, so the pairs above stay
  // side by side.
  const size_t plainJobs = jobs.size();
  if (opt.dataDir.empty())
    for (size_t i = 0; i < plainJobs; ++i)
      if (jobs[i].stroke == Stroke::Solution && OpensWithAnAttack(jobs[i].level))
        jobs.push_back({jobs[i].level, Stroke::FromHome, {}, 0});
  for (size_t i = 0; i < plainJobs; ++i)
    if (jobs[i].stroke == Stroke::Solution)
      for (int a = 0; a < opt.probe; ++a) jobs.push_back({jobs[i].level, Stroke::Probe, {}, 0, a});
  if (jobs.empty()) {
    std::printf("no level templates to replay\n");
    return 1;
  }
  auto t0 = std::chrono::steady_clock::now();
  RunJobs(opt, jobs);
  const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

  const fs::path goldenFile = engine::Assets::Resolve(std::string(kLevelFolder) + "/" + kGoldenFile);
  std::map<std::string, Golden> golden = ReadGolden(goldenFile);
  std::map<std::string, Golden> fresh = golden;
  int skipped = 0;
  std::map<int, std::string> sheetLabels;
  for (size_t i = 0; i < jobs.size(); ++i) {
    const Job& j = jobs[i];
    if (j.stroke != Stroke::Solution) continue;
    const Probe probe = ProbeOf(jobs, j.level);
    const Job* straight =
        i + 1 < jobs.size() && jobs[i + 1].level == j.level && jobs[i + 1].stroke == Stroke::Straight
            ? &jobs[i + 1]
            : nullptr;
    const std::string name = "Level_" + std::to_string(j.level);
    const Result& r = j.result;
    if (r.outcome == "skipped") {
      ++skipped;
      std::printf("%-9s skipped  %s\n", name.c_str(), r.note.c_str());
      continue;
    }
    bool levelOk = r.outcome == "win";
    std::string verdict;
    if (r.outcome == "win") {
      fresh[name] = {r.step, r.hash};
      auto g = golden.find(name);
      if (!opt.golden || opt.updateGolden) {
        verdict = opt.updateGolden ? "golden updated" : "golden not checked";
      } else if (g == golden.end()) {
        verdict = "NO GOLDEN VALUE";
        levelOk = false;
      } else if (g->second.step != r.step || g->second.hash != r.hash) {
        verdict = "DIFFERS FROM GOLDEN (step " + std::to_string(g->second.step) + ", hash " +
                  Hex(g->second.hash) + ")";
        levelOk = false;
      } else {
        verdict = "golden ok";
      }
    }
    std::string straightText;
    double seconds = j.seconds, simulated = j.result.gameSeconds;
    double play = j.result.playSeconds, playWall = j.result.playWall;
    if (straight) {
      seconds += straight->seconds;
      simulated += straight->result.gameSeconds;
      play += straight->result.playSeconds;
      playWall += straight->result.playWall;
      straightText = ", straight stroke: " + straight->result.outcome;
      if (straight->result.outcome == "win") {
        straightText += " (MUST NOT WIN)";
        levelOk = false;
      } else if (straight->result.outcome == "error") {
        straightText += " (" + straight->result.note + ")";
        levelOk = false;
      }
    }
    std::string homeText;
    for (const Job& h : jobs) {
      if (h.stroke != Stroke::FromHome || h.level != j.level) continue;
      seconds += h.seconds;
      simulated += h.result.gameSeconds;
      homeText = ", from the home screen: " + h.result.outcome;
      if (h.result.outcome == "error") {
        homeText += " (" + h.result.note + ")";
        levelOk = false;
      } else if (h.result.outcome != "win") {
        homeText += " (MUST WIN)";
        levelOk = false;
      } else {
        homeText += " at step " + std::to_string(h.result.step) + " after the opening attack";
      }
    }
    std::string probeText;
    if (probe.attempts > 0) {
      char buf[160];
      std::snprintf(buf, sizeof buf, ", random wins %d/%d (%.0f%%), difficulty %.0f", probe.wins,
                    probe.attempts, 100.0 * probe.wins / probe.attempts, probe.difficulty);
      probeText = buf;
      if (probe.errors) probeText += " (" + std::to_string(probe.errors) + " attempts ended in an error)";
      if (j.level >= kFirstStraightLevel && probe.wins > 0) {
        probeText += " (NO RANDOM STROKE MAY WIN: attempt " + probe.winners + ")";
        levelOk = false;
      }
      char label[64];
      std::snprintf(label, sizeof label, "%d  difficulty %.0f", j.level, probe.difficulty);
      sheetLabels[j.level] = label;
    }
    const std::string ragdollText = RagdollText(jobs, j.level, levelOk);
    std::printf("%-9s %-7s step %5ld  hash %s  %s%s%s%s  [%.2f s, %.0fx real time, play %.0fx]%s%s\n",
                name.c_str(), r.outcome.c_str(), r.step, Hex(r.hash).c_str(), verdict.c_str(),
                (straightText + homeText).c_str(), probeText.c_str(), ragdollText.c_str(), seconds,
                seconds > 0 ? simulated / seconds : 0.0, playWall > 0 ? play / playWall : 0.0,
                r.note.empty() ? "" : ("  " + r.note).c_str(), levelOk ? "" : "  FAIL");
    std::printf("          hazards: %s\n", HazardKinds(j.level).c_str());
    if (r.errors > 0)
      std::printf("    %d error line%s logged during the replay:%s\n", r.errors, r.errors == 1 ? "" : "s",
                  r.firstErrors.c_str());
    ok = ok && levelOk;
  }
  double busy = 0, simulated = 0, play = 0, playWall = 0;
  for (const Job& j : jobs) {
    busy += j.seconds;
    simulated += j.result.gameSeconds;
    play += j.result.playSeconds;
    playWall += j.result.playWall;
  }
  std::printf(
      "%zu replays in %.1f s (%.0f simulated seconds at %.0fx real time, from drawing allowed to the outcome "
      "%.0fx; %s)\n",
      jobs.size(), total, simulated, busy > 0 ? simulated / busy : 0.0, playWall > 0 ? play / playWall : 0.0,
      opt.draw ? "drawn" : "not drawn");
  if (skipped)
    std::printf(
        "WARNING: %d level%s cannot be reached in the game: raise LevelLimit in Scenes/Game.json to the "
        "number of level templates (levelcheck.golden may already hold their values)\n",
        skipped, skipped == 1 ? "" : "s");
  if (!opt.renderDir.empty()) {
    std::vector<int> rendered;
    for (const Job& j : jobs)
      if (j.stroke == Stroke::Solution) rendered.push_back(j.level);
    WriteSheets(opt.renderDir, rendered, sheetLabels);
  }
  if (opt.updateGolden) {
    if (WriteGolden(goldenFile, fresh))
      std::printf("wrote %s\n", goldenFile.string().c_str());
    else {
      std::printf("cannot write %s\n", goldenFile.string().c_str());
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
