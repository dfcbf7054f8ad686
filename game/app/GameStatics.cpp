#include "game/app/GameStatics.h"

#include "game/app/DontDestroyController.h"
#include "game/app/GlobalController.h"
#include "game/app/LeaderboardController.h"
#include "game/app/LevelController.h"
#include "game/app/StageController.h"
#include "game/economy/AssetController.h"
#include "game/persistence/DataController.h"
#include "game/persistence/DateText.h"
#include "game/presentation/GradientBackground.h"
#include "game/presentation/ObjectPoolManager.h"
#include "game/presentation/PlaneBackground.h"
#include "game/services/AnalyticsController.h"
#include "game/services/AppsflyerController.h"
#include "game/services/GoogleAdsController.h"
#include "game/services/MAXAdsController.h"
#include "sdk/Ads.h"

namespace game {

void ResetStatics() {
  GlobalController::ResetStatics();
  DontDestroyController::ResetStatics();
  DataController::ResetStatics();
  AssetController::ResetStatics();
  StageController::ResetStatics();
  LeaderboardController::ResetStatics();
  LevelController::ResetStatics();
  AnalyticsController::ResetStatics();
  AppsflyerController::ResetStatics();
  ObjectPoolManager::ResetStatics();
  GradientBackground::ResetStatics();
  PlaneBackground::ResetStatics();
  MAXAdsController::ResetStatics();
  GoogleAdsController::ResetStatics();
  sdk::ads::Reset();
  SetTodayForTests(std::nullopt);
}

}  // namespace game
