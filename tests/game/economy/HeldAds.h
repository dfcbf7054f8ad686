#pragma once
// An ad mediation whose rewarded videos wait until the test grants them (or never do), counting
// the rectangle and banner requests: for the screens that sell and give items for a video.
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "game/common/Collaborators.h"

namespace gametest {

struct HeldAds : engine::Component, game::IAdMediation {
  std::vector<game::Callback> pending;
  int mrecs = 0, banners = 0;
  void ShowBanner() override { ++banners; }
  void HideBanner() override {}
  void ShowMREC() override { ++mrecs; }
  void ShowInter() override {}
  void ShowRewarded(game::Callback cb) override { pending.push_back(std::move(cb)); }
  float GetTimeShowAds() const override { return 20; }
  void SetTimeShowAds(float) override {}
  // Every video asked for so far is watched to the end.
  void GrantAll() {
    auto due = std::move(pending);
    pending.clear();
    for (auto& cb : due)
      if (cb) cb();
  }
};

}  // namespace gametest
