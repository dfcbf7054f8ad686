#pragma once
// The gift widget: on every third level once the saved level counter has reached 4, it offers one
// locked item, either a character skin not claimed yet or a locked brush or hat of the store. It
// fades in (0.1 s), fills its bar to the asked percentage (0.3 s) and, at 100 %, shows "GET IT"
// with the ad icon and starts taking input; the claim (after a rewarded video when the button is
// bound to WatchAdsUnlockSkin) grants, chooses and shows the item, commits it, and fades the widget
// out (0.3 s). The game UI owns two: one shown during play, one on the win panel.
//
// Draws (skin or store, which candidate) come from the widget's own random stream, never the
// engine's, so a gift can never change how a level plays. The stream is part of the game state: it
// runs on over the main scene's reloads and starts again from its seed with a fresh engine.
//
// Every request filters the remembered skin candidates against the skins already owned, so a
// claimed skin is never offered again and a claim never adds a skin twice. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/UICanvas.h"
#include "game/characters/RepositoryController.h"
#include "game/characters/SpineAnimEnums.h"
#include "game/ui/UiCollaborators.h"

namespace game {

class UIProgress;
class SpineAnimManager;

class SkinUnlockProgress : public engine::Component, public ISkinUnlockProgress {
 public:
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<UIProgress> progress;
  engine::Ref<engine::UIImage> skinAvatarFade;
  engine::Ref<engine::UIImage> skinAvatar;
  engine::Ref<engine::Object> adsIcon;
  engine::Ref<engine::ParticleEffect> effectGet;  // a world effect, played where the widget is
  engine::Ref<engine::Animator> anim;             // optional
  engine::Ref<engine::UIText> txtPercent;
  int claimSkinID = -1;
  std::vector<int> listAvailableSkinIDs;
  int percent = 0;
  bool isRunInStart = false;
  // The store's locked items of the last store draw (brushes, then hats) and the one offered.
  std::vector<ItemNode> listAvailableBrushAndHelmet;
  ItemNode claimItem;
  int isCheckLock = 0;  // 1 = a skin is offered, 2 = a store item, 0 = nothing yet
  engine::Ref<SpineAnimManager> spineAnimBrush;
  engine::Ref<SpineAnimManager> spineAnimShit;
  engine::Ref<SpineAnimManager> spineAnimBird;
  engine::Ref<SpineAnimManager> spineAnimBalloon;

  void OnCreate() override;

  // Considers an offer: nothing below saved level 4 or off every third level (unless
  // isRunInStart), nothing when no candidate is left.
  void ShowSkinProgress(int percent) override;
  void OnProgressUpdateCompelete();
  void WatchAdsUnlockSkin();
  // Grants the offered item and commits it before the widget closes; an item already owned is not
  // granted again.
  void OnSkinClaim();
  void Close();
  void SetSpineAnimPlay(SpineAnimType spineAnimType);

  // True while the widget shows an offer (faded in, not yet closed).
  bool IsOffering() const { return offering_; }

  // The game state's draw stream. Draw(n) is uniform in [0, n) (0 when n <= 0).
  static int Draw(int n);
  static void Reflect(engine::TypeBuilder<SkinUnlockProgress>& t);

 private:
  // The store's cells still locked, brushes then hats, in store order.
  static std::vector<ItemNode> LockedStoreItems();
  void Offer(const std::string& picture, SpineAnimType preview);
  void SetPicture(const std::string& picture);
  bool offering_ = false;
};

}  // namespace game
