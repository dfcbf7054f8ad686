#pragma once
// The spine of the main scene: on every load it shows the home screen or starts the level, ends a
// level once with a win or a loss, keeps the level counter, coins, replay count and level events,
// shows the end screen with its ads and moves on by reloading the main scene. What must outlive a
// reload lives in GlobalController's class-wide fields and in the saved record.
//
// Waits are game seconds: the end screen comes 2 + 0.5 s after a win and 1 + 0.5 s after a loss.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "game/common/ClassWide.h"

namespace game {

class StageController : public engine::Component {
 public:
  GAME_CLASS_WIDE(engine::Ref<StageController>, Instance);

  bool IsOver = false;
  bool IsStart = false;
  float playTimeInSeconds = 0;  // real seconds since app start when the level started
  engine::Ref<engine::Object> MainCharacter;
  bool noHomeScreen = false;
  bool useSavedLevel = true;
  std::string sfxWin;  // sound clip asset path
  std::vector<engine::Ref<engine::Object>> cuttingTools;
  int LevelLimit = 0;
  int mapIndex = 0;
  int numGoalsDone = 0;
  int numTotalGoals = 1;
  int earning = 0;
  int earningX = 0;

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  void StartLevel();
  void StartGame();
  void GetBackToLevelSelector();
  void GetBackHome();
  void ReloadScene();
  void UpdateScore();
  void End(bool win);
  // The end screen's extra coins for a rewarded video: `earningX` coins, granted at most once per
  // load of the main scene (so once per win), and not once the player has moved on with Next.
  void WatchAdsEarnX();
  void EarnRewardX();
  bool CanEarnX() const { return !earnedX_ && !movingOn_; }
  // The stars of the win being shown: 3 when the level was won with no replay since it was last
  // won or skipped, 2 after one or two replays, 1 after more (counted when the win is reported).
  static int StarsFor(int replays) { return replays <= 0 ? 3 : replays <= 2 ? 2 : 1; }
  int WinStars() const { return winStars_; }
  // All the coins this win pays: Next's `earning`, and `earningX` once a video paid them.
  int WinCoins() const;
  void WatchAdsSkipLevel();
  void SkipLevel();
  void Next();
  void NextLevelAfterRate();
  void NextLevel();
  void ForceStartLevel(int level);
  void Restart();

  // Whole real seconds since the level started.
  int PlaySeconds() const;
  // True when this copy handed over to the splash scene at creation.
  bool Redirected() const { return redirected_; }
  static void Reflect(engine::TypeBuilder<StageController>& t);

 private:
  engine::Routine CoStart();
  engine::Routine CoStartLevel();
  engine::Routine CoEnd(bool win);
  engine::Routine CoShowEndGameUI(bool win);
  // After Next's coins: the rating prompt every fourth level, else the next level.
  void MoveOnAfterReward();
  bool redirected_ = false;
  bool earnedX_ = false;   // the extra coins were granted
  bool movingOn_ = false;  // Next was pressed
  int winStars_ = 3;
};

}  // namespace game
