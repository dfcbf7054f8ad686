#pragma once
// The main scene's screen-space interface: home panel, in-game panel (level label, hint button),
// end panel (win or fail with its buttons and the unlock progress), the full-screen cover of every
// screen change, the settings panel with its three switches, the coin display, the shop badge and
// the confetti. It decides no flow: the stage controller and the shop call its operations, and the
// buttons of the scene are bound to them and to the stage flow.
//
// Created with every load of the main scene. Fades are alpha tweens and scalings uniform scale
// tweens, in game seconds. While the cover catches input nothing behind it can be pressed; the
// cover starts the scene opaque and catching input, so the previous scene's cover (left opaque by a
// transition that reloads the scene) carries over seamlessly until SwitchStageUI fades it out.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"
#include "game/common/ClassWide.h"
#include "game/common/Collaborators.h"

namespace game {

class UIRateUs;
class UIButton;
class UIToggleSpriteSwap;

class GameUIController : public engine::Component, public IGameUI {
 public:
  GAME_CLASS_WIDE(engine::Ref<GameUIController>, Instance);

  std::vector<engine::Ref<engine::CanvasScaler>> canvasScalers;
  engine::Ref<engine::UIImage> cover;
  engine::Ref<UIRateUs> rateUI;
  engine::Ref<engine::Object> btnToggleUI;
  std::vector<engine::Ref<engine::Object>> uiToToggles;
  engine::Ref<engine::Object> shopNoti;
  engine::Ref<engine::CanvasGroup> startUI;
  std::vector<engine::Ref<engine::UIText>> txtProgress;
  engine::Ref<engine::UIText> txtCoin;
  engine::Ref<engine::CanvasGroup> inGameUI;
  engine::Ref<engine::RectTransform> leftSide;
  engine::Ref<engine::RectTransform> rightSide;
  engine::Ref<engine::UIImage> resultCover;
  engine::Ref<engine::Object> resultLabel;
  engine::Ref<engine::UIImage> resultDim;  // the even dim behind the end panel
  // The win card's reward ("+50") and its coin, and the end screen's coin counter the coins fly to.
  engine::Ref<engine::UIText> txtReward;
  // The win card's stars and the line under its title, which say how the level went.
  engine::Ref<engine::UIText> txtStars;
  engine::Ref<engine::UIText> txtWinSub;
  engine::Ref<engine::Object> rewardCoin;
  engine::Ref<engine::UIText> txtCoinResult;
  engine::Ref<engine::Object> coinResultIcon;
  engine::Ref<engine::CanvasGroup> resultButtons;
  engine::Ref<engine::Object> btnNext;
  engine::Ref<engine::Object> btnReplay;
  engine::Ref<engine::Object> btnNextByAds;
  // The win panel's extra-coins button (a rewarded video for the stage's earningX coins): shown
  // while the win panel is up, a rewarded video can be offered and the coins were not taken yet.
  engine::Ref<engine::Object> btnEarnX;
  // The two skin-unlock progress widgets: objects carrying an ISkinUnlockProgress (UiCollaborators.h).
  engine::Ref<engine::Object> skinUnlockProgress;
  engine::Ref<engine::Object> unlockItemProgress;
  engine::Ref<engine::CanvasGroup> resultWin;
  engine::Ref<engine::CanvasGroup> resultFail;
  engine::Ref<engine::ParticleEffect> eVictory;
  engine::Ref<engine::UIText> levelCurrent;
  engine::Ref<UIButton> btnSettings;
  engine::Ref<UIToggleSpriteSwap> btnSound;
  engine::Ref<UIToggleSpriteSwap> btnMusic;
  engine::Ref<UIToggleSpriteSwap> btnHaptic;
  engine::Ref<engine::CanvasGroup> settingUI;
  bool isUION = false;
  int set = 0;  // settings panel: 0 closed, 2 open
  engine::Ref<engine::Object> btnHint;
  engine::Ref<engine::Object> levelSelectorUI;  // carries an ILevelSelectorUI
  float animateButtonHintDelay = 4;             // seconds
  // The notice line over everything (no input of its own) and its text.
  engine::Ref<engine::CanvasGroup> notice;
  engine::Ref<engine::UIText> txtNotice;

  // Screen narrower than the 1080 x 1920 stage: UI canvases match the width.
  static bool IsUIMatchWidth();

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;  // the back button (Escape); the extra-coins button
  void OnDestroy() override;

  // The phone's back button: closes the open panel (rating prompt, settings, shop, level selector)
  // or, in a level, goes home as the Home button does. Ignored while a transition's cover catches
  // input and while a text field is being edited.
  void Back();

  // ---- the stage flow ----
  void SwitchStageUI(bool willFadeCover) override;
  void ShowInGameUI(int level) override;
  void ShowLevelBreak(Callback callback, float duration, float delay, bool hideCover) override;
  void ShowGameEnd(bool win) override;
  void ClearResultScreen(Callback callback) override;
  void ShowRateUs(Callback onClose, Callback onRatePositive) override;
  void ShowConfetti() override;
  void ShowLevelSelector() override;
  void HideLevelSelector() override;
  // Coins fly from the win card's reward to the end screen's counter, which then counts up.
  void ShowCoinReward(int from, int to, Callback done) override;
  // Fades the notice line in with NoticeText(cause), keeps it kNoticeSeconds, fades it out; a
  // second notice replaces the first. A notice sent before the UI was up shows when it starts.
  void ShowNotice(Notice cause) override;
  static constexpr float kNoticeSeconds = 1.6f;

  static constexpr int kFlyingCoins = 6;
  static constexpr float kCoinFlightSeconds = 0.45f;
  // The fail panel's line under its title: the usual one, and the one for a character stuck after
  // its path (IGamePlay::EndedStuck).
  static constexpr const char* kFailText = "The ragdoll didn't make it.";
  static constexpr const char* kFailStuckText = "The ragdoll got stuck.";

  // ---- settings ----
  void ShowSetting();
  void SettingOff();
  void ButtonSound(bool on);  // the argument is ignored: each call flips the switch
  void ButtonMusic(bool on);
  void ButtonHaptic(bool on);
  void ToggleSound(bool isOn);

  // ---- shop, hint, drawing, unlock widget, testing ----
  void UpdateCoin(int previousValue, int value, float duration, Callback callback);
  void UpdateShopNoti();
  void WatchAdsHint();
  void ShowHint();
  void SetBtnHintActive(bool isActive);
  void InGameUI(int n) override;
  void SetPositionUnlockItemProgress(engine::RectTransform* rectTransform);
  void ResetItemProgress();
  void SetItem(bool b);
  void SetEndResultLabelActive(bool win, bool isActive);
  void ToggleUI();
  void UpdateLevelProgress(float progress);  // no effect

  // The coin display's number as last written (for the shop and tests).
  const std::string& CoinText() const;
  static void Reflect(engine::TypeBuilder<GameUIController>& t);

 private:
  engine::Routine CoHintDelay();
  engine::Routine CoCoinReward(int from, int to, Callback done);
  // The win card's stars, line and the coins the win pays, from the stage controller.
  void ShowWinResult();
  void ShowUnlockProgress(const engine::Ref<engine::Object>& widget);
  int soundListener_ = 0, musicListener_ = 0, hapticListener_ = 0;
  engine::RoutineId hintRoutine_;
  void UpdateEarnXButton();
  bool winShown_ = false;  // the win panel is up
  float dimAlpha_ = -1;    // the end panel's dim alpha from the scene; < 0 until first shown
};

// Buttons of the UI template that belong to the stage flow: each operation forwards to the live
// StageController (skipped when there is none), so the template needs no reference outside itself.
class StageFlowButtons : public engine::Component {
 public:
  void StartGame();
  void Next();
  void Restart();
  void WatchAdsSkipLevel();
  void WatchAdsEarnX();
  void GetBackHome();
  void GetBackToLevelSelector();
  static void Reflect(engine::TypeBuilder<StageFlowButtons>& t);
};

}  // namespace game
