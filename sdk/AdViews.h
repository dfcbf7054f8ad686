#pragma once
// What the local ad network puts on screen: the full-screen overlay and the banner and MREC
// placeholders, built from UI objects on their own canvases (above every game canvas) in the scene
// that survives loads. Internal to the ad network (Ads.cpp).
#include <string>

#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace sdk::ads {

enum class Format;

class AdViews {
 public:
  void OpenOverlay(Format format, const std::string& networkName);
  // Countdown text, close button and the rewarded line.
  void UpdateOverlay(Format format, double secondsLeft, bool closeShown, bool rewardEarned);
  void CloseOverlay();
  // Screen points (pixels, y up) on the close button / the ad card.
  bool CloseContains(engine::Vec2 screen) const;
  bool CardContains(engine::Vec2 screen) const;
  engine::Object* CloseButton() const { return close_.Get(); }

  void SetBannerWidth(float widthDp) { bannerWidthDp_ = widthDp; }
  void SetView(Format format, bool shown, engine::Color background);
  // Once per frame: the views shown as asked (rebuilt when the engine that held them is gone).
  void Keep(bool bannerShown, engine::Color bannerBackground, bool mrecShown, engine::Color mrecBackground);
  // A tap on the banner / MREC since the last call.
  bool TakeBannerPress();
  bool TakeMRecPress();
  void Clear();

 private:
  engine::Object* BuildView(Format format, engine::Color background);
  engine::Ref<engine::Object> overlay_, close_, card_, countdown_, line_;
  engine::Ref<engine::Object> banner_, mrec_;
  float bannerWidthDp_ = 320;
};

}  // namespace sdk::ads
