#pragma once
// The splash scene's boot: counts app openings under "AppOpenCount", loads the main scene in the
// background, fills the loading bar over loadTime seconds and, from the second opening on, lets an
// app-open ad run before the main scene may activate. Without an app-open ad the main scene
// activates as soon as it has loaded.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "game/ui/UIProgress.h"

namespace game {

class SplashController : public engine::Component {
 public:
  std::string sceneToLoad = "Game";
  engine::Ref<UIProgress> loadingBar;
  float loadTime = 6;  // seconds
  // Objects whose canvas scaler gets the width/height match of the game's UI scaling rule.
  std::vector<engine::Ref<engine::Object>> canvasScalers;
  std::shared_ptr<engine::SceneLoadOperation> loadSceneAsync;
  bool isDoneLoading = false;
  bool isAOAClosed = false;
  bool showAOA = false;
  int appOpen = 0;
  // Longest wait (game seconds) for an app-open ad after the bar has filled: an ad that never
  // reports its closing must not hold the game back for good.
  float maxAOAWaitAfterLoading = 5;
  // The match of the game's UI scaling rule for the window's shape (0 = width, 1 = height), given
  // to the canvas scaler of every object in canvasScalers at start and whenever the shape changes.
  float canvasMatch = 1;

  void OnStart() override;
  void OnUpdate() override;
  void OnLoadingDone();
  void OnAOAClosed() { isAOAClosed = true; }

  static void Reflect(engine::TypeBuilder<SplashController>& t);

 private:
  float doneLoadingAt_ = 0;
  void ApplyCanvasMatch();
};

}  // namespace game
