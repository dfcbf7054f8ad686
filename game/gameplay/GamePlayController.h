#pragma once
// The hub of one level attempt. At creation it puts the start point 2.5 units above the player and
// gives the drawer its first `lastPos`; when started it puts the anchor on the start point, sets up
// the tutorial and the hint, plays the level's voice lines and shows its background canvas. It
// hands the drawn path to the anchor (SetMove) and runs the two ends of the attempt: Finish (goal)
// and Fail (lose trigger). The first of them sets the drawer's `isEnded` and reports once to the
// stage controller's End(win); the other then does nothing.
//
// References the template leaves empty (anchor, finish, player) are looked up in the level copy
// when needed; optional objects (hint, speech ball, tutorial, background canvas) and clips may be
// missing and are skipped. Routine waits are game seconds.
//
// Every attempt ends. Once the anchor's path has ended (PathEnded), an attempt that no trigger ends
// is ended as a loss through Fail when the character's core is stuck (each of its two bodies has
// stayed within kStuckDistance of where it was kStuckSeconds ago all that time: lying still,
// wedged, or jittering in place; EndedStuck() then says so, for the fail panel), has left the
// level's area (more than kOutsideMargin outside both the camera's view while playing and its end
// view below the goal), or is still running kMaxSecondsAfterPath after the path ended. A return to
// the start (ResetAnchor, the drawer's isBirdBack) disarms the check until the next path ends.
// Checked in the physics step, so it is as deterministic as the physics.
#include <array>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "game/audio/AudioClipField.h"
#include "game/common/ClassWide.h"
#include "game/common/Collaborators.h"

namespace game {

class MoveOnLine;
class Finish;
class PlayerController;

class GamePlayController : public engine::Component, public IGamePlay {
 public:
  GAME_CLASS_WIDE(engine::Ref<GamePlayController>, instance);

  engine::Ref<engine::Object> startPosition;
  engine::Ref<MoveOnLine> anchor;
  engine::Ref<game::Finish> finish;  // must carry a Rigidbody2D
  engine::Ref<PlayerController> player;
  engine::Ref<engine::Object> hint;
  engine::Ref<engine::Object> speechBall;
  engine::Ref<engine::Object> ePos;  // where the goal effect plays; empty: the goal itself
  engine::Ref<engine::Object> bg_canvas;
  bool hasTutorial = false;
  engine::Ref<engine::Object> tutorial;
  bool isPlaySoundManyTimes = false;
  bool isLose = false;
  engine::AudioClipPtr firstClip;
  engine::AudioClipPtr secondClip;
  engine::AudioClipPtr winClip;
  engine::AudioClipPtr manyClip;
  bool isSetPosUnlockItemProgress = false;

  static constexpr float kStartAbovePlayer = 2.5f;  // world units
  static constexpr float kStuckDistance = 0.3f;     // world units
  static constexpr float kStuckSeconds = 3.0f;
  static constexpr float kOutsideMargin = 2.0f;  // world units around the camera's end view
  static constexpr float kMaxSecondsAfterPath = 15.0f;

  void StartActive();
  void Hint(bool bo) override;
  void SetSpeechBall(bool bo);
  void SetMove();
  void ResetAnchor();
  void Finish();
  void Fail();
  // The anchor reached the end of its path and let go: arms the end-of-attempt check.
  void PathEnded();
  // The attempt was ended because the character got stuck after its path.
  bool EndedStuck() const override { return endedStuck_; }

  engine::Routine PlaySecondClip();
  engine::Routine PlayWinClip();
  engine::Routine PlayLoseClip();
  engine::Routine PlaySoundManyTimes(int n);

  // The live references, looked up in the level when the template left them empty.
  MoveOnLine* Anchor();
  game::Finish* Goal();
  std::optional<engine::Vec2> GoalPosition() override;
  PlayerController* Player();
  engine::Vec2 StartPoint() const;

  void OnCreate() override;
  void OnStart() override;
  void OnFixedUpdate() override;
  void OnDestroy() override;
  static void Reflect(engine::TypeBuilder<GamePlayController>& t);

 private:
  void PlayClip(const engine::AudioClipPtr& clip);
  // True (with a reason for the log) when the armed attempt has to end as a loss now.
  bool AttemptStranded(const char*& reason);
  // True when the core has stayed within kStuckDistance of where it was kStuckSeconds ago.
  bool CoreStuck(PlayerController& p);
  bool pathEnded_ = false;
  bool endedStuck_ = false;
  float sincePathEnd_ = 0;  // game seconds
  // Where the two core bodies were in each physics step of the last kStuckSeconds (a ring).
  static constexpr int kStuckSamples = 160;  // at least kStuckSeconds of physics steps, and one more
  std::array<std::array<engine::Vec2, 2>, kStuckSamples> coreTrail_{};
  int trailCount_ = 0;  // samples since the path ended
};

}  // namespace game
