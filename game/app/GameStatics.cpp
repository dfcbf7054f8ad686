/*
 * Puts the game's static state back to its starting values, one class at a time and grouped by
 * area. Static fields outlive scenes and the objects that set them, so without this a test case
 * would see what the previous one left behind. The list is kept by hand: a class that gains static
 * state has to be added here, and a new static field has to be restored in its own class's reset.
 */
#include "game/app/GameStatics.h"

#include "game/app/DontDestroyController.h"
#include "game/app/GlobalController.h"
#include "game/app/LeaderboardController.h"
#include "game/app/LevelController.h"
#include "game/app/StageController.h"
#include "game/audio/SoundController.h"
#include "game/audio/SoundManager.h"
#include "game/characters/RepositoryController.h"
#include "game/characters/SkinAssetsManager.h"
#include "game/economy/AssetController.h"
#include "game/economy/Shop.h"
#include "game/economy/SkinUnlockProgress.h"
#include "game/economy/Store.h"
#include "game/gameplay/DrawPhysicsLine.h"
#include "game/gameplay/Finish.h"
#include "game/gameplay/GamePlayController.h"
#include "game/gameplay/MoveOnLine.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/TouchController.h"
#include "game/hazards/CheckEnvironment.h"
#include "game/persistence/DataController.h"
#include "game/persistence/DateText.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/GradientBackground.h"
#include "game/presentation/ObjectPoolManager.h"
#include "game/presentation/PlaneBackground.h"
#include "game/services/AnalyticsController.h"
#include "game/services/AppsflyerController.h"
#include "game/services/GoogleAdsController.h"
#include "game/services/MAXAdsController.h"
#include "game/ui/GameUIController.h"
#include "sdk/Ads.h"

namespace game {

// Afterwards CurrentStage is None, not Home; Home is set when a GlobalController is created.
void ResetStatics() {
  // app
  GlobalController::ResetStatics();
  // Clears only the reference and destroys nothing. The next root to be created finds Instance
  // empty and registers itself instead of removing itself as a duplicate.
  DontDestroyController::ResetStatics();
  StageController::ResetStatics();
  LeaderboardController::ResetStatics();
  // Inherited from Singleton; the next LevelController::Instance() call searches the loaded scenes
  // again.
  LevelController::ResetStatics();
  // persistence, economy, characters
  DataController::ResetStatics();
  AssetController::ResetStatics();
  Shop::ResetStatics();
  SkinUnlockProgress::ResetStatics();
  RepositoryController::ResetStatics();
  SkinAssetsManager::ResetStatics();
  Store::ResetStatics();
  // Passing no value drops a day that an earlier test case had set.
  SetTodayForTests(std::nullopt);
  // gameplay
  DrawPhysicsLine::ResetStatics();
  GamePlayController::ResetStatics();
  MoveOnLine::ResetStatics();
  PlayerController::ResetStatics();
  Finish::ResetStatics();
  TouchController::ResetStatics();
  CheckEnvironment::ResetStatics();
  // presentation, ui, audio, services
  CameraController::ResetStatics();
  GradientBackground::ResetStatics();
  PlaneBackground::ResetStatics();
  ObjectPoolManager::ResetStatics();
  GameUIController::ResetStatics();
  SoundController::ResetStatics();
  SoundManager::ResetStatics();
  AnalyticsController::ResetStatics();
  AppsflyerController::ResetStatics();
  MAXAdsController::ResetStatics();
  GoogleAdsController::ResetStatics();
  sdk::ads::Reset();  // the local ad network's state
}

}  // namespace game
