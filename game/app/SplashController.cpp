/*
 * Boots the game and decides when the main scene may take over. OnStart begins the background load
 * and the bar, OnLoadingDone marks the bar as full, and OnUpdate then sets allowSceneActivation
 * once the ad has closed, is not showing, has run out of time or has lost its controller. OnUpdate
 * also requests the ad, which can happen while the bar still fills.
 */
#include "game/app/SplashController.h"

#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UICanvas.h"
#include "game/common/Collaborators.h"
#include "game/common/GlobalController.h"

namespace game {

void SplashController::OnStart() {
  appOpen = engine::math::SaturatingAdd(engine::Prefs::GetInt("AppOpenCount", 0), 1);
  engine::Prefs::SetInt("AppOpenCount", appOpen);
  loadSceneAsync = engine::Engine::Get().LoadSceneAsync(sceneToLoad);
  // The first opening counts as 1, so no ad is considered and the scene is free to activate; from
  // 2 on, activation is held if an ad controller exists.
  showAOA = appOpen > 1 && Find<IAppOpenAds>() != nullptr;
  loadSceneAsync->allowSceneActivation = !showAOA;
  GlobalController::StartSceneName = "Splash";
  engine::Ref<SplashController> self(this);
  if (loadingBar)
    loadingBar->SetProgress(1, 0, loadTime, [self] {
      if (self) self->OnLoadingDone();
    });
  else
    OnLoadingDone();  // no bar to wait for
  ApplyCanvasMatch();
}

void SplashController::ApplyCanvasMatch() {
  canvasMatch = GlobalController::CanvasMatch();
  for (auto& o : canvasScalers)
    if (engine::CanvasScaler* scaler = o ? o->GetComponent<engine::CanvasScaler>() : nullptr)
      scaler->matchWidthOrHeight = canvasMatch;
}

void SplashController::OnLoadingDone() {
  isDoneLoading = true;
  doneLoadingAt_ = engine::Time::time();
}

void SplashController::OnUpdate() {
  ApplyCanvasMatch();  // follows the window's resizes
  IAppOpenAds* aoa = Find<IAppOpenAds>();
  if (loadSceneAsync && isDoneLoading) {
    // With the default times the bar is full at 6 s and the hold ends at about 11 s, even if the
    // ad reports nothing.
    if (!loadSceneAsync->allowSceneActivation &&
        engine::Time::time() - doneLoadingAt_ >= maxAOAWaitAfterLoading) {
      engine::LogInfo("splash: the app-open ad has not closed " + std::to_string(maxAOAWaitAfterLoading) +
                      " s after loading; starting the game");
      loadSceneAsync->allowSceneActivation = true;
      return;
    }
    if (isAOAClosed) {
      loadSceneAsync->allowSceneActivation = true;
      return;
    }
    if (aoa && !aoa->IsShowingAOAAd()) {
      loadSceneAsync->allowSceneActivation = true;
      return;
    }
    if (!aoa) {
      // The ad controller went away while activation was held: nothing is left to wait for.
      loadSceneAsync->allowSceneActivation = true;
      return;
    }
  }
  if (aoa && showAOA) {
    engine::Ref<SplashController> self(this);
    // A false result leaves showAOA set, so the request is repeated on the next update until the
    // call returns true.
    showAOA = !aoa->ShowAOAAdIfAvailable([self] {
      if (self) self->OnAOAClosed();
    });
  }
}

void SplashController::Reflect(engine::TypeBuilder<SplashController>& t) {
  t.Field("sceneToLoad", &SplashController::sceneToLoad)
      .Field("loadingBar", &SplashController::loadingBar)
      .Field("loadTime", &SplashController::loadTime)
      .Field("canvasScalers", &SplashController::canvasScalers);
}

SKYHOOK_REGISTER_APP_COMPONENT(SplashController);

}  // namespace game
