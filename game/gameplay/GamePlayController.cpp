/*
 * Runs one level attempt: it places the start point, passes the finished stroke to the anchor, and
 * closes the attempt as a win or a loss. The outcome is shared through the drawer's `isEnded`,
 * which Finish and Fail test on entry and set on exit, so the first result stands. Once PathEnded
 * is called, OnFixedUpdate watches the ragdoll and calls Fail if it runs too long, leaves the
 * level's area or stops moving. ResetAnchor calls that watch off and pulls the anchor back to the
 * start.
 */
#include "game/gameplay/GamePlayController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/app/LevelController.h"
#include "game/app/StageController.h"
#include "game/audio/SoundController.h"
#include "game/audio/SoundManager.h"
#include "game/gameplay/DrawPhysicsLine.h"
#include "game/gameplay/Finish.h"
#include "game/gameplay/HintLine.h"
#include "game/gameplay/LevelLookup.h"
#include "game/gameplay/MoveOnLine.h"
#include "game/gameplay/PlayerController.h"
#include "game/persistence/DataController.h"
#include "game/presentation/CameraController.h"
#include "game/services/AnalyticsController.h"
#include "game/ui/GameUIController.h"

namespace game {

using engine::Vec2;

// Looks the object up on first use and keeps it. A reference set in the scene wins over the
// search, and while nothing is found each call searches again.
MoveOnLine* GamePlayController::Anchor() {
  if (!anchor) anchor.Reset(FindInLevel<MoveOnLine>(*this));
  return anchor.Get();
}
// The method named Finish hides the class of that name inside this scope, so the type has to be
// written as game::Finish.
game::Finish* GamePlayController::Goal() {
  if (!finish) finish.Reset(FindInLevel<game::Finish>(*this));
  return finish.Get();
}
std::optional<engine::Vec2> GamePlayController::GoalPosition() {
  if (game::Finish* goal = Goal()) return goal->transform().Position();
  return std::nullopt;
}
PlayerController* GamePlayController::Player() {
  if (!player) player.Reset(FindInLevel<PlayerController>(*this));
  return player.Get();
}
// Before OnCreate has made a start object, this gives the controller's own position.
Vec2 GamePlayController::StartPoint() const {
  return startPosition ? startPosition->transform.Position() : transform().Position();
}

void GamePlayController::OnCreate() {
  instance.Reset(this);
  if (!startPosition) {
    engine::Object* s = engine::Object::Create("StartPosition", GetObject());
    startPosition.Reset(s);
  }
  // The start follows the character, not the level's layout; without a character the start object
  // stays where it is.
  if (PlayerController* p = Player()) {
    const Vec2 at = p->transform().Position();
    startPosition->transform.SetPosition({at.x, at.y + kStartAbovePlayer});
    startPosition->transform.SetLocalZ(0);
  }
  // The drawer may not have run its own OnCreate yet, in which case its shared instance is empty
  // and the level is searched. Its `lastPos` must be set here because the first press is tested
  // against it.
  DrawPhysicsLine* drawer =
      DrawPhysicsLine::instance ? DrawPhysicsLine::instance.Get() : FindInLevel<DrawPhysicsLine>(*this);
  if (drawer) drawer->lastPos = StartPoint();
}

void GamePlayController::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

void GamePlayController::OnStart() {
  if (MoveOnLine* a = Anchor()) a->transform().SetPosition(StartPoint());
  // The lookup finds active objects only, so it has to come before StartActive, which may switch
  // the tutorial off.
  if (engine::Object* t = FindActiveObjectNamed("tutorial")) tutorial.Reset(t);
  StartActive();
  if (firstClip) {
    PlayClip(firstClip);
    // The second clip depends on the first: without a first clip it is not scheduled at all.
    StartRoutine(PlaySecondClip());
  }
  if (bg_canvas && !bg_canvas->ActiveSelf()) bg_canvas->SetActive(true);
  // The in-play gift widget docks on the side of the screen the level leaves free.
  if (GameUIController* ui = GameUIController::Instance.Get())
    ui->SetPositionUnlockItemProgress(isSetPosUnlockItemProgress ? ui->leftSide.Get() : ui->rightSide.Get());
}

void GamePlayController::StartActive() {
  // The hint picture is its own shared template; a level that does not name it gets the one it places.
  if (!hint)
    if (HintLine* h = FindInLevel<HintLine>(*this)) hint.Reset(h->GetObject());
  // Index 2 still keeps the level's own setting; from 3 on the tutorial is off. With a tutorial
  // the method returns early and leaves the hint as the level placed it.
  if (DataController::Instance && DataController::Instance->Data.LevelIndex > 2) hasTutorial = false;
  if (hasTutorial) return;
  Hint(false);
  if (tutorial) tutorial->SetActive(false);
}

// Only showing is logged, and it is logged even when there is no hint object. Without a level
// controller the event carries level 0.
void GamePlayController::Hint(bool bo) {
  if (hint) hint->SetActive(bo);
  if (!bo) return;
  LevelController* lc = LevelController::Instance();
  const int level = lc ? lc->levelIndex : 0;
  if (AnalyticsController* a = AnalyticsController::Instance())
    a->LogCustomEvent("hint_" + AnalyticsController::LevelText(level), "level", std::to_string(level));
}

// The tutorial is switched off whichever value is passed.
void GamePlayController::SetSpeechBall(bool bo) {
  if (speechBall) speechBall->SetActive(bo);
  if (tutorial) tutorial->SetActive(false);
}

void GamePlayController::SetMove() {
  if (MoveOnLine* a = Anchor()) a->SetMove();
}

// Moves the anchor by at most one physics step per call, so the caller has to repeat it until the
// start is reached. Clearing `pathEnded_` keeps the way back from being judged as a stranded
// attempt.
void GamePlayController::ResetAnchor() {
  pathEnded_ = false;
  endedStuck_ = false;
  MoveOnLine* a = Anchor();
  if (a) a->isMoving = false;
  if (PlayerController* p = Player()) {
    p->ColliderControl(true, engine::RigidbodyType2D::Dynamic);
    p->isBack = true;
  }
  if (a && a->Body()) {
    engine::Rigidbody2D* body = a->Body();
    body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    const Vec2 from = body->Position(), to = StartPoint();
    const float step = 10.0f * engine::Time::fixedDeltaTime();
    const Vec2 d = to - from;
    const float len = d.Length();
    // At a fixed step of 0.02 s the anchor covers 0.2 units. From (0,0) to (3,4) the distance is
    // 5, the factor 0.04, and the next position (0.12, 0.16). Within one step it lands exactly on
    // the start, which also avoids dividing by zero.
    body->MovePosition(len <= step || len == 0 ? to : from + d * (step / len));
  }
}

void GamePlayController::Finish() {
  DrawPhysicsLine* drawer = DrawPhysicsLine::instance.Get();
  // Several body parts can reach the goal, and a loss may have come first; either way the attempt
  // is already settled.
  if (drawer && drawer->isEnded) return;
  if (drawer) drawer->DisableBrushLine();
  if (StageController::Instance) StageController::Instance->End(true);
  Hint(false);
  if (PlayerController* p = Player()) {
    game::Finish* goal = Goal();
    engine::Rigidbody2D* body = goal ? goal->GetComponent<engine::Rigidbody2D>() : nullptr;
    if (body)
      p->SetAnchor(body);
    else
      engine::LogError(
          "GamePlayController: the goal has no Rigidbody2D; the character is not attached to it");
  }
  StartRoutine(PlayWinClip());
  if (SoundManager::instance) SoundManager::instance->FireWork();
  // Also stops the drawer's own update and, at the next physics step, the watch in OnFixedUpdate.
  if (drawer) drawer->isEnded = true;
}

void GamePlayController::Fail() {
  DrawPhysicsLine* drawer = DrawPhysicsLine::instance.Get();
  if (drawer && drawer->isEnded) return;
  // Set after the guard, so a late hit cannot mark a won attempt as lost.
  isLose = true;
  if (drawer) drawer->DisableBrushLine();
  if (StageController::Instance) StageController::Instance->End(false);
  PlayerController* p = Player();
  if (p) {
    p->ControllAnchor(false);
    p->SetEmotions(false);
  }
  Hint(false);
  if (p) {
    // Solid again, each limb as soon as it is out of what it was dragged through.
    p->SolidifyLimbsWhenClear();
    // The stroke began with a value of 20; the lost character falls with 2.
    p->SetGravityBody(2);
  }
  StartRoutine(PlayLoseClip());
  if (drawer) drawer->isEnded = true;
}

// Empties the trail as well as the clock, so the stuck test sees only samples taken after the path
// ended.
void GamePlayController::PathEnded() {
  pathEnded_ = true;
  endedStuck_ = false;
  sincePathEnd_ = 0;
  trailCount_ = 0;
}

// The watch is dropped, without a loss, when the attempt has ended, the character is on its way
// back, or no stroke is open.
void GamePlayController::OnFixedUpdate() {
  if (!pathEnded_) return;
  DrawPhysicsLine* drawer = DrawPhysicsLine::instance.Get();
  PlayerController* p = Player();
  if ((drawer && (drawer->isEnded || drawer->isBirdBack || drawer->countDraw == 0)) || (p && p->isBack)) {
    // Ended by a trigger, or on its way back to the start for a new stroke.
    pathEnded_ = false;
    return;
  }
  const char* reason = nullptr;
  if (!AttemptStranded(reason)) return;
  // Cleared before Fail, so one stranded attempt is reported once.
  pathEnded_ = false;
  engine::LogInfo(std::string("level attempt ends as a loss: ") + reason);
  Fail();
}

// Adds one sample per call to a ring buffer, then reports whether the core stayed near the
// window's first sample. Call it once per physics step, because the window is counted in steps and
// not in time.
bool GamePlayController::CoreStuck(PlayerController& p) {
  std::array<Vec2, 2> now{};
  for (size_t i = 0; i < 2; ++i)
    if (i < p.rigidbody2Ds.size() && p.rigidbody2Ds[i]) now[i] = p.rigidbody2Ds[i]->Position();
  coreTrail_[trailCount_ % kStuckSamples] = now;
  ++trailCount_;
  // The window's first sample, kStuckSeconds of physics steps ago.
  const int span = static_cast<int>(std::lround(kStuckSeconds / engine::Time::fixedDeltaTime()));
  // A window of 50 steps needs 51 samples, so the first possible answer comes on the 51st call,
  // which compares with sample 0. A window longer than the ring gives false, since its first
  // sample would already be overwritten.
  if (span >= kStuckSamples || trailCount_ <= span) return false;
  const std::array<Vec2, 2>& from = coreTrail_[(trailCount_ - 1 - span) % kStuckSamples];
  // Every sample is compared with the first, not with its neighbour. Slow creeping therefore adds
  // up to movement, and a swing out and back counts as well.
  for (int k = 0; k < span; ++k) {
    const std::array<Vec2, 2>& at = coreTrail_[(trailCount_ - 1 - k) % kStuckSamples];
    for (size_t i = 0; i < 2; ++i)
      if (Vec2::Distance(at[i], from[i]) >= kStuckDistance) return false;
  }
  return true;
}

// Advances the clock by one fixed step, so it must run exactly once per physics step. `reason` is
// written only when the result is true.
bool GamePlayController::AttemptStranded(const char*& reason) {
  const float dt = engine::Time::fixedDeltaTime();
  sincePathEnd_ += dt;
  // Tested before the character is looked up, so the time limit holds even in a level without one.
  if (sincePathEnd_ >= kMaxSecondsAfterPath) {
    reason = "still running 15 s after the path ended";
    return true;
  }
  PlayerController* p = Player();
  if (!p) return false;
  // The core: the first two bodies of the ragdoll.
  bool anyCore = false, outside = false;
  engine::Camera* cam = engine::Camera::main();
  const game::Finish* goal = Goal();
  CameraController* rig = CameraController::Instance();
  for (size_t i = 0; i < p->rigidbody2Ds.size() && i < 2; ++i) {
    engine::Rigidbody2D* b = p->rigidbody2Ds[i].Get();
    if (!b) continue;
    anyCore = true;
    if (cam) {
      // The level's area: the view the level is played in and the one the camera glides to at
      // the end (centred below the goal), each grown by the margin.
      const float halfH = cam->orthographicSize, halfW = halfH * cam->aspect();
      // An end size of zero or less falls back to the current view. With a half height of 5 and an
      // aspect of 0.5, the half width is 2.5.
      const float endH = rig && rig->camEndSize > 0 ? rig->camEndSize : halfH, endW = endH * cam->aspect();
      const Vec2 now = cam->transform().Position();
      const Vec2 end = goal ? goal->transform().Position() - Vec2{0, CameraController::kEndBelowGoal} : now;
      auto inside = [&](Vec2 centre, float w, float h) {
        const Vec2 d = b->Position() - centre;
        return std::fabs(d.x) <= w + kOutsideMargin && std::fabs(d.y) <= h + kOutsideMargin;
      };
      // A body has to be outside both views to count, so the camera's glide to the end does not
      // cause a loss. One such body is enough.
      if (!inside(now, halfW, halfH) && !inside(end, endW, endH)) outside = true;
    }
  }
  // With neither core body present there is nothing to judge, and only the time limit can end the
  // attempt.
  if (!anyCore) return false;
  if (outside) {
    reason = "the character left the level's area";
    return true;
  }
  // Reached on every step that has not ended otherwise, which keeps the trail free of gaps.
  // `endedStuck_` marks this cause alone; the other two leave it false.
  if (CoreStuck(*p)) {
    reason = "the character got stuck short of the goal";
    endedStuck_ = true;
    return true;
  }
  return false;
}

// An empty clip or an absent sound controller makes this a silent no-op, so callers pass optional
// clips unchecked.
void GamePlayController::PlayClip(const engine::AudioClipPtr& clip) {
  if (clip && SoundController::Instance) SoundController::Instance->PlaySingle(clip, 1, false, 1);
}

engine::Routine GamePlayController::PlaySecondClip() {
  co_await engine::Wait(1.0f);
  PlayClip(secondClip);
}

engine::Routine GamePlayController::PlayWinClip() {
  // Started as its own routine, so the repeats do not delay the win clip half a second later.
  if (isPlaySoundManyTimes) StartRoutine(PlaySoundManyTimes(3));
  co_await engine::Wait(0.5f);
  PlayClip(winClip);
}

engine::Routine GamePlayController::PlayLoseClip() {
  co_await engine::Wait(0.5f);
  if (SoundManager::instance) SoundManager::instance->Lose();
}

// Waiting for the clip's length keeps the repeats from overlapping: three repeats of a 1.2 s clip
// start at about 0, 1.2 and 2.4 s.
engine::Routine GamePlayController::PlaySoundManyTimes(int n) {
  for (int i = 0; i < n; ++i) {
    PlayClip(manyClip);
    // A missing clip has no length; the loop still takes one frame per repeat instead of spinning.
    co_await engine::Wait(manyClip ? manyClip->Length() : 0.0f);
  }
}

// The watch state, such as `pathEnded_`, `endedStuck_` and the trail, is not registered here;
// PathEnded sets it up at run time.
void GamePlayController::Reflect(engine::TypeBuilder<GamePlayController>& t) {
  t.Field("startPosition", &GamePlayController::startPosition)
      .Field("anchor", &GamePlayController::anchor)
      .Field("finish", &GamePlayController::finish)
      .Field("player", &GamePlayController::player)
      .Field("hint", &GamePlayController::hint)
      .Field("speechBall", &GamePlayController::speechBall)
      .Field("ePos", &GamePlayController::ePos)
      .Field("bg_canvas", &GamePlayController::bg_canvas)
      .Field("hasTutorial", &GamePlayController::hasTutorial)
      .Field("tutorial", &GamePlayController::tutorial)
      .Field("isPlaySoundManyTimes", &GamePlayController::isPlaySoundManyTimes)
      .Field("isLose", &GamePlayController::isLose)
      .Field("firstClip", &GamePlayController::firstClip)
      .Field("secondClip", &GamePlayController::secondClip)
      .Field("winClip", &GamePlayController::winClip)
      .Field("manyClip", &GamePlayController::manyClip)
      .Field("isSetPosUnlockItemProgress", &GamePlayController::isSetPosUnlockItemProgress);
  t.Op("StartActive", &GamePlayController::StartActive)
      .Op("Hint", &GamePlayController::Hint)
      .Op("SetSpeechBall", &GamePlayController::SetSpeechBall)
      .Op("SetMove", &GamePlayController::SetMove)
      .Op("ResetAnchor", &GamePlayController::ResetAnchor)
      .Op("Finish", &GamePlayController::Finish)
      .Op("Fail", &GamePlayController::Fail);
}

SKYHOOK_REGISTER_COMPONENT(GamePlayController);

}  // namespace game
