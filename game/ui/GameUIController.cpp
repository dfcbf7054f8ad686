/*
 * Shows, hides and animates the panels of the home, in-game, level selector, settings and result
 * screens. The state comes from elsewhere: G::CurrentStage picks the panels, StageController
 * supplies the win's coins and stars, and DataController the saved coins. Screen changes happen
 * behind the cover image, which fades in and takes the touches, lets a callback make the change,
 * and is then faded out by ShowLevelBreak or SwitchStageUI. Tweens and listeners hold references
 * and test them, because a widget may be gone by the time they run. The small button component at
 * the end passes presses on to StageController.
 */
#include "game/ui/GameUIController.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Assets.h"
#include "engine/core/Tween.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"
#include "engine/ui/Widgets.h"
#include "game/app/StageController.h"
#include "game/audio/SoundController.h"
#include "game/common/GlobalController.h"
#include "game/common/Preferences.h"
#include "game/economy/AssetController.h"
#include "game/persistence/DataController.h"
#include "game/ui/UIButton.h"
#include "game/ui/UIRateUs.h"
#include "game/ui/UIToggleSpriteSwap.h"
#include "game/ui/UiCollaborators.h"
#include "game/ui/UiHelpers.h"

namespace game {

using engine::Tweens;
using G = GlobalController;

namespace {

void StoreSwitch(const char* key, bool on) {
  CommitPreference(key, on ? 1 : 0);
}

// Acts on the sound controller at once; storing the setting is left to the caller, and without a
// controller nothing happens.
void SetMusicVolumeFromSwitch(bool on) {
  if (SoundController* sound = SoundController::Instance.Get()) {
    if (on)
      sound->Unmute();
    else
      sound->Mute();
  }
}

// The object stays active and only its look and input change. The two go together: an invisible
// panel that still took input would swallow touches meant for the one below it.
void SetPanel(engine::CanvasGroup* g, bool shown) {
  if (!g) return;
  g->alpha = shown ? 1.0f : 0.0f;
  SetAcceptsInput(*g, shown);
}

void ScaleTo(engine::Component* c, float s, float duration) {
  if (c) Tweens::Scale(c->GetObject(), {s, s}, duration);
}

}  // namespace

// A match of 0 makes the canvases scale by width; OnStart and OnUpdate turn every other value into
// 1.
bool GameUIController::IsUIMatchWidth() {
  return G::CanvasMatch() == 0.0f;
}

void GameUIController::OnCreate() {
  Instance.Reset(this);
}

void GameUIController::OnDestroy() {
  // If a newer controller has already registered itself, destroying the old one must leave that
  // registration alone.
  if (Instance == this) Instance.Reset();
}

void GameUIController::OnStart() {
  const bool testing = G::Instance && G::Instance->ForTesting;
  // In testing the flag starts false, so the first press of the toggle button switches the listed
  // objects on.
  isUION = !testing;
  if (btnToggleUI) btnToggleUI->SetActive(testing);
  const float match = IsUIMatchWidth() ? 0.0f : 1.0f;
  for (auto& s : canvasScalers)
    if (s) s->matchWidthOrHeight = match;

  engine::Ref<GameUIController> self(this);
  auto bind = [&](UIToggleSpriteSwap* toggle, int& id, void (GameUIController::*handler)(bool)) {
    if (!toggle) return;
    // Removes the listener of an earlier run first, so a repeated start cannot leave two handlers,
    // whose two flips would cancel each other.
    toggle->OnValueChange.RemoveListener(id);
    id = toggle->OnValueChange.AddListener([self, handler](const engine::OpArg& v) {
      if (!self) return;
      // A value that is not a bool reaches the handler as false.
      const bool* on = std::get_if<bool>(&v);
      ((*self).*handler)(on && *on);
    });
  };
  bind(btnSound.Get(), soundListener_, &GameUIController::ButtonSound);
  bind(btnHaptic.Get(), hapticListener_, &GameUIController::ButtonHaptic);
  bind(btnMusic.Get(), musicListener_, &GameUIController::ButtonMusic);
  if (btnSound) btnSound->SetIsOn(G::IsSoundOn);
  if (btnHaptic) btnHaptic->SetIsOn(G::IsHapticOn);
  if (btnMusic) btnMusic->SetIsOn(G::IsMusicOn);

  // The coin display and the shop badge show the saved state from the first frame on.
  if (txtCoin && DataController::Instance)
    txtCoin->text = std::to_string(DataController::Instance->Data.Coin);
  UpdateShopNoti();
  if (auto cause = G::TakePendingNotice()) ShowNotice(*cause);
}

// Runs each frame, since the window's shape, the Escape key and the readiness of a video can
// change at any moment.
void GameUIController::OnUpdate() {
  // The canvases follow the window's shape (resizes included).
  const float match = IsUIMatchWidth() ? 0.0f : 1.0f;
  for (auto& s : canvasScalers)
    if (s && s->matchWidthOrHeight != match) s->matchWidthOrHeight = match;
  if (engine::Input::GetKeyDown(engine::Key::Escape)) Back();
  UpdateEarnXButton();
}

// The button needs a win on screen, a stage that still offers the extra coins and a loaded video.
// The video can become ready or expire while the result is up, hence the check each frame; callers
// that change winShown_ also call this at once, so the button does not lag behind.
void GameUIController::UpdateEarnXButton() {
  engine::Object* button = btnEarnX.Get();
  if (!button) return;
  const StageController* stage = StageController::Instance.Get();
  const bool shown =
      winShown_ && stage && stage->CanEarnX() && G::Instance && G::Instance->IsRewardedVideoReady();
  if (button->ActiveSelf() != shown) button->SetActive(shown);
}

// One press undoes one layer, tested from the top down: rate prompt, settings, shop, level
// selector, then the running level. On the home screen with nothing open it does nothing.
void GameUIController::Back() {
  // While a text field has the focus, the key is left to the field.
  if (engine::InputField::Focused()) return;
  // A cover that takes touches means a transition is under way, and a second one must not start on
  // top of it.
  if (cover && cover->raycastTarget) return;
  if (UIRateUs* rate = rateUI.Get(); rate && rate->IsOpen()) {
    rate->Dismiss();
    return;
  }
  // The value 2 is set only when the opening animation has finished, so a press during the
  // animation does not count the settings as open.
  if (set == 2) {
    SettingOff();
    return;
  }
  if (IShopPanel* shop = Find<IShopPanel>(); shop && shop->IsOpen()) {
    shop->Hide();
    return;
  }
  if (G::CurrentStage == StageScreen::LevelSelector) {
    HideLevelSelector();
    return;
  }
  if (G::CurrentStage == StageScreen::InGame)
    if (StageController* stage = StageController::Instance.Get()) stage->GetBackHome();
}

// Puts the panels in line with G::CurrentStage, which the caller has to set first, and clears what
// the result screen left behind. With willFadeCover it also lifts a cover that ShowLevelBreak or
// ClearResultScreen left up.
void GameUIController::SwitchStageUI(bool willFadeCover) {
  switch (G::CurrentStage) {
    case StageScreen::Home:
      SetPanel(inGameUI.Get(), false);
      SetPanel(startUI.Get(), true);
      break;
    case StageScreen::InGame:
      SetPanel(inGameUI.Get(), true);
      SetPanel(startUI.Get(), false);
      break;
    case StageScreen::LevelSelector:
      SetPanel(inGameUI.Get(), false);
      SetPanel(startUI.Get(), false);
      break;
    case StageScreen::None:
      // No screen is chosen, so the panels stay as they are; the clean-up below still runs.
      break;
  }
  if (willFadeCover && cover) {
    // The screen is ready: the cover lets touches through as its fade-out begins, so the first
    // touch reaches the screen's buttons (or the level) instead of vanishing into the cover.
    cover->raycastTarget = false;
    Tweens::Alpha(cover->GetObject(), 0, 0.4f);
  }
  if (resultLabel) resultLabel->SetActive(false);
  if (eVictory) eVictory->Stop();
  // Lowered before the update below, which therefore hides the extra-coins button whatever the
  // video's state.
  winShown_ = false;
  UpdateEarnXButton();
  if (resultButtons) {
    SetAcceptsInput(*resultButtons, false);
    resultButtons->alpha = 0;
  }
}

// G::CurrentStage must already be InGame, as SwitchStageUI reads the panel choice from it. The
// cover is left alone here; whoever raised it has to lift it.
void GameUIController::ShowInGameUI(int level) {
  ShowUnlockProgress(unlockItemProgress);
  SwitchStageUI(false);
  if (levelCurrent) levelCurrent->text = "Level " + std::to_string(level);
  if (btnHint && IsActiveAndEnabled()) {
    // Restarts the wait for each level. Without the stop, a timer from the previous level could
    // pulse the button too early in this one.
    StopRoutine(hintRoutine_);
    hintRoutine_ = StartRoutine(CoHintDelay());
  }
}

engine::Routine GameUIController::CoHintDelay() {
  // The button is looked up again after the wait, because ShowHint may have hidden it in the
  // meantime.
  co_await engine::Wait(animateButtonHintDelay);
  // A gentle pulse draws the eye to the hint button once the player had time to think.
  if (engine::Object* hint = btnHint.Get(); hint && hint->ActiveInHierarchy())
    Tweens::Scale(hint, {1.12f, 1.12f}, 0.35f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(6, engine::LoopType::PingPong);
}

// Covers the screen, runs the callback while nothing can be seen, and with hideCover uncovers it
// again. With a duration of 0.3 s and no delay, the callback runs at 0.3 s and the cover is clear
// at 0.6 s. Without hideCover it stays opaque and keeps taking touches until SwitchStageUI(true)
// lifts it.
void GameUIController::ShowLevelBreak(Callback callback, float duration, float delay, bool hideCover) {
  ScaleTo(resultCover.Get(), 6, 0.4f);
  engine::UIImage* c = cover.Get();
  if (!c) {
    // No cover to fade: the flow must still go on.
    if (levelCurrent) levelCurrent->text.clear();
    if (callback) callback();
    return;
  }
  // Touches are blocked from the start of the fade, so no button below can start something else
  // during the change.
  c->raycastTarget = true;
  engine::Ref<GameUIController> self(this);
  engine::Ref<engine::UIImage> coverRef(c);
  Tweens::Alpha(c->GetObject(), 1, duration)
      .SetOnComplete([self, coverRef, callback, duration, delay, hideCover] {
        if (self && self->levelCurrent) self->levelCurrent->text.clear();
        if (hideCover && coverRef) {
          Tweens::Alpha(coverRef->GetObject(), 0, duration).SetDelay(delay).SetOnComplete([coverRef] {
            // Here touches pass only once the cover is fully clear, unlike in SwitchStageUI, which
            // lets them through as its fade begins.
            if (coverRef) coverRef->raycastTarget = false;
          });
        }
        if (callback) callback();
      });
}

// Builds the result screen for a win or a loss. Texts and buttons are set at once while the panels
// fade, and the buttons become usable last.
void GameUIController::ShowGameEnd(bool win) {
  if (resultLabel) resultLabel->SetActive(true);
  ScaleTo(resultCover.Get(), 1, 0.4f);
  // One even dim behind the panel: the transition frame around the cover's hole fades away and the
  // panel's own full-screen dim fades in.
  if (engine::UIImage* dim = resultDim.Get()) {
    // A negative dimAlpha_ means not read yet. It is read only once, because the lines below
    // overwrite the colour's alpha; reading it again during a fade would take a half-faded value
    // as the target.
    if (dimAlpha_ < 0) dimAlpha_ = dim->color.a;  // as the scene sets it
    dim->color.a = 0;
    Tweens::Alpha(dim->GetObject(), dimAlpha_, 0.4f);
  }
  if (engine::UIImage* frame = resultCover.Get())
    for (engine::Object* piece : frame->GetObject()->Children()) Tweens::Alpha(piece, 0, 0.4f);
  if (win) ShowWinResult();
  if (txtCoinResult && DataController::Instance)
    txtCoinResult->text = std::to_string(DataController::Instance->Data.Coin);
  if (inGameUI) {
    // Input stops before the fade starts, so a late touch does not reach the level's buttons.
    SetAcceptsInput(*inGameUI, false);
    inGameUI->Fade(0, 0.1f);
  }
  engine::CanvasGroup* shown = win ? resultWin.Get() : resultFail.Get();
  engine::CanvasGroup* other = win ? resultFail.Get() : resultWin.Get();
  if (shown) shown->Fade(1, 0.2f);
  if (other) SetAcceptsInput(*other, false);
  // A loss that no hazard caused says what happened.
  if (engine::Object* sub = !win && resultFail ? resultFail->GetObject()->Find("Sub") : nullptr)
    if (auto* line = sub->GetComponent<engine::UIText>()) {
      const IGamePlay* play = Find<IGamePlay>();
      // With no game play object found, the ordinary fail text is used.
      line->text = play && play->EndedStuck() ? kFailStuckText : kFailText;
    }
  if (win) ShowUnlockProgress(skinUnlockProgress);
  // A win offers the next level; a loss offers a replay or the next level in return for a video.
  if (btnNext) btnNext->SetActive(win);
  if (btnReplay) btnReplay->SetActive(!win);
  if (btnNextByAds) btnNextByAds->SetActive(!win);
  winShown_ = win;
  UpdateEarnXButton();
  if (engine::CanvasGroup* buttons = resultButtons.Get()) {
    // The buttons accept input only after their fade, so a touch still meant for the level does
    // not press one that has just appeared.
    SetAcceptsInput(*buttons, false);
    engine::Ref<engine::CanvasGroup> b(buttons);
    buttons->Fade(1, 0.2f).SetOnComplete([b] {
      if (b) SetAcceptsInput(*b, true);
    });
  }
}

// Clears the result away and runs the callback once the cover is opaque. The buttons are gone
// after 0.4 s and the cover is full at 0.5 s, so the callback's changes stay unseen. The cover
// remains up and takes touches until the next screen lifts it.
void GameUIController::ClearResultScreen(Callback callback) {
  winShown_ = false;
  if (resultLabel) resultLabel->SetActive(false);
  if (eVictory) eVictory->Stop(true);
  if (engine::CanvasGroup* buttons = resultButtons.Get()) {
    buttons->Fade(0, 0.2f).SetDelay(0.2f);
    SetAcceptsInput(*buttons, false);
    Tweens::Scale(buttons->GetObject(), {0, 0}, 0.4f);
  }
  engine::UIImage* c = cover.Get();
  if (!c) {
    // With no cover to wait for, the callback runs at once.
    if (callback) callback();
    return;
  }
  c->raycastTarget = true;
  Tweens::Alpha(c->GetObject(), 1, 0.5f).SetOnComplete([callback] {
    if (callback) callback();
  });
}

void GameUIController::ShowRateUs(Callback onClose, Callback onRatePositive) {
  UIRateUs* rate = rateUI.Get();
  if (!rate) {
    // No prompt in the scene: move on as a closed prompt would.
    if (onClose) onClose();
    return;
  }
  // Both callbacks are in place before the prompt opens, and they replace those of an earlier
  // showing.
  rate->OnClose = std::move(onClose);
  rate->OnRatePositive = std::move(onRatePositive);
  rate->Show();
}

void GameUIController::ShowNotice(Notice cause) {
  engine::CanvasGroup* g = notice.Get();
  if (!g) return;
  if (txtNotice) txtNotice->text = NoticeText(cause);
  engine::LogInfo(std::string("notice: ") + NoticeText(cause));
  // Stops the fades of an earlier notice; its pending fade-out would otherwise hide the new text
  // too soon.
  Tweens::Cancel(g->GetObject());
  g->Fade(1, 0.15f).SetOnComplete([ref = engine::Ref<engine::CanvasGroup>(g)] {
    // The fade-out waits kNoticeSeconds from the moment the notice is fully visible.
    if (ref) ref->Fade(0, 0.4f).SetDelay(kNoticeSeconds);
  });
}

void GameUIController::ShowConfetti() {
  engine::ParticleEffect* fx = eVictory.Get();
  if (!fx) return;
  // The confetti falls from the top edge of the game view, wherever the camera is.
  if (engine::Camera* cam = engine::Camera::main()) {
    const engine::Vec2 p = cam->transform().Position();
    // orthographicSize is half the view's height, so with the camera at y = 2 and a size of 5 the
    // effect starts at y = 7.
    fx->transform().SetPosition({p.x, p.y + cam->orthographicSize});
  }
  fx->Play();
}

void GameUIController::ShowLevelSelector() {
  if (auto* selector = FindOn<ILevelSelectorUI>(levelSelectorUI.Get())) selector->Show();
  // Asks for the MREC while the selector is open; HideLevelSelector asks for the banner again.
  if (G::Instance) G::Instance->ShowMREC();
}

void GameUIController::HideLevelSelector() {
  // Set before the break, because SwitchStageUI in the callback chooses the panels from it.
  G::CurrentStage = StageScreen::Home;
  engine::Ref<GameUIController> self(this);
  ShowLevelBreak(
      [self] {
        if (!self) return;
        if (auto* selector = FindOn<ILevelSelectorUI>(self->levelSelectorUI.Get())) selector->Hide();
        // Passes false since the level break fades the cover out itself, as its last argument
        // asks.
        self->SwitchStageUI(false);
      },
      0.3f, 0, true);
  if (G::Instance) G::Instance->ShowBanner();
}

void GameUIController::ShowWinResult() {
  const StageController* stage = StageController::Instance.Get();
  if (!stage) return;
  if (txtReward) txtReward->text = "+" + std::to_string(stage->WinCoins());
  // The clamp keeps the table index between 0 and 2: 0 stars read the first entry, 5 stars the
  // third.
  const int stars = std::clamp(stage->WinStars(), 1, 3);
  static const char* const kStars[] = {"\u2605 \u2606 \u2606", "\u2605 \u2605 \u2606", "\u2605 \u2605 \u2605"};
  static const char* const kLines[] = {"Made it at last!", "Well done!", "Perfect, first try!"};
  if (txtStars) txtStars->text = kStars[stars - 1];
  if (txtWinSub) txtWinSub->text = kLines[stars - 1];
}

// Plays the coin animation and then calls done. On an inactive controller done runs at once, so
// the caller's flow does not stall.
void GameUIController::ShowCoinReward(int from, int to, Callback done) {
  if (winShown_) ShowWinResult();  // the extra coins of a video join what the win pays
  if (!IsActiveAndEnabled()) {
    if (done) done();
    return;
  }
  StartRoutine(CoCoinReward(from, to, std::move(done)));
}

// Coins fly from the reward to the counter, then both coin texts count up, then done runs. If
// either coin object is missing, the flight and its wait are skipped and the counting starts at
// once.
engine::Routine GameUIController::CoCoinReward(int from, int to, Callback done) {
  engine::Object* source = rewardCoin.Get();
  engine::Object* target = coinResultIcon.Get();
  if (source && target && source->Parent()) {
    // Both coins hang under the end screen's label root through centred parents, so their
    // positions add up to places in one frame.
    engine::Object* root = resultLabel.Get();
    auto placeIn = [root](engine::Object* o) {
      engine::Vec2 p;
      // Adds up local positions on the way up to the root, where the flying coins are created, so
      // both sums suit their local positions.
      for (engine::Object* at = o; at && at != root; at = at->Parent()) p = p + at->transform.LocalPosition();
      return p;
    };
    const engine::Vec2 from2 = placeIn(source), to2 = placeIn(target);
    for (int i = 0; i < kFlyingCoins; ++i) {
      engine::Object* coin = engine::Object::Create("FlyingCoin", root);
      auto* rt = coin->AddComponent<engine::RectTransform>();
      rt->sizeDelta = {64, 64};
      auto* face = coin->AddComponent<engine::UIImage>();
      // The coins are decoration and must not catch touches on their way across the buttons.
      face->raycastTarget = false;
      // Half of the 64 side length, which turns the square into a disc.
      face->cornerRadius = 32;
      if (auto* look = source->GetComponent<engine::UIImage>()) face->color = look->color;
      coin->transform.SetLocalPosition(from2);
      engine::Ref<engine::Object> ref(coin);
      Tweens::MoveLocal(coin, to2, kCoinFlightSeconds)
          .SetDelay(0.06f * i)
          .SetEase(engine::Ease::InQuad)
          .SetOnComplete([ref] {
            if (ref) engine::Object::Destroy(ref.Get());
          });
    }
    // Waits for the first coin only, so the numbers begin to rise as it lands while the later ones
    // are still in the air.
    co_await engine::Wait(kCoinFlightSeconds);
  }
  if (txtCoinResult) {
    engine::Ref<engine::UIText> t = txtCoinResult;
    Tweens::Value(txtCoinResult->GetObject(), static_cast<float>(from), static_cast<float>(to), 0.4f,
                  [t](float v) {
                    if (t) t->text = std::to_string(static_cast<long long>(std::lround(v)));
                  });
  }
  // The main coin text counts over the same 0.4 s. It gets no callback, because done has to wait
  // for the last coin as well.
  UpdateCoin(from, to, 0.4f, nullptr);
  // Each coin starts 0.06 s after the one before, so the last lands 0.06 × (kFlyingCoins − 1) s
  // after the first. This wait is longer than that, and done finds all of them arrived.
  co_await engine::Wait(0.4f + 0.06f * kFlyingCoins);
  if (done) done();
}

// Opens the settings, or closes them when they are already open. The buttons grow one after
// another, haptic, sound, music, and only when the last is finished, after 0.12 + 0.2 = 0.32 s,
// does the panel take input and count as open.
void GameUIController::ShowSetting() {
  if (set == 2) {
    SettingOff();
    return;
  }
  if (settingUI) settingUI->alpha = 1;
  if (G::Instance) G::Instance->ShowMREC();
  engine::Ref<GameUIController> self(this);
  ScaleTo(btnHaptic.Get(), 1, 0.2f);
  if (btnSound) Tweens::Scale(btnSound->GetObject(), {1, 1}, 0.2f).SetDelay(0.06f);
  auto opened = [self] {
    if (!self) return;
    self->set = 2;
    if (self->settingUI) SetAcceptsInput(*self->settingUI, true);
  };
  if (btnMusic)
    Tweens::Scale(btnMusic->GetObject(), {1, 1}, 0.2f).SetDelay(0.12f).SetOnComplete(opened);
  else
    opened();
}

// Runs the opening backwards: music shrinks first and haptic last, and the end of the haptic
// animation marks the panel as closed. The banner is asked for again in place of the MREC that
// ShowSetting requested.
void GameUIController::SettingOff() {
  if (settingUI) settingUI->alpha = 0;
  if (G::Instance) G::Instance->ShowBanner();
  engine::Ref<GameUIController> self(this);
  ScaleTo(btnMusic.Get(), 0, 0.2f);
  if (btnSound) Tweens::Scale(btnSound->GetObject(), {0, 0}, 0.2f).SetDelay(0.06f);
  auto closed = [self] {
    if (!self) return;
    self->set = 0;
    if (self->settingUI) SetAcceptsInput(*self->settingUI, false);
  };
  if (btnHaptic)
    Tweens::Scale(btnHaptic->GetObject(), {0, 0}, 0.2f).SetDelay(0.12f).SetOnComplete(closed);
  else
    closed();
}

// The toggle's value is ignored and the global flag flipped instead, so the two agree only if they
// start out equal, which is why OnStart sets the toggles from the flags. ButtonMusic and
// ButtonHaptic work the same way.
void GameUIController::ButtonSound(bool) {
  G::IsSoundOn = !G::IsSoundOn;
  StoreSwitch("IsSoundOn", G::IsSoundOn);
}

void GameUIController::ButtonMusic(bool) {
  G::IsMusicOn = !G::IsMusicOn;
  // Music is a continuing sound, so the change has to be applied now and not just stored for
  // later.
  SetMusicVolumeFromSwitch(G::IsMusicOn);
  StoreSwitch("IsMusicOn", G::IsMusicOn);
}

void GameUIController::ButtonHaptic(bool) {
  G::IsHapticOn = !G::IsHapticOn;
  StoreSwitch("IsHapticOn", G::IsHapticOn);
}

// Flips the same flag as ButtonSound, but also mutes or unmutes the sound controller.
void GameUIController::ToggleSound(bool) {
  G::IsSoundOn = !G::IsSoundOn;
  SetMusicVolumeFromSwitch(G::IsSoundOn);
  StoreSwitch("IsSoundOn", G::IsSoundOn);
}

// Counts the coin text from the old value to the new one with a short pop in size. From 100 to 150
// over 0.4 s, the text shows 100 at once, whole numbers in between and 150 at the end.
void GameUIController::UpdateCoin(int previousValue, int value, float duration, Callback callback) {
  engine::UIText* text = txtCoin.Get();
  if (!text) {
    // With no text to animate, the callback still runs, so code waiting on it goes on.
    if (callback) callback();
    return;
  }
  engine::Object* o = text->GetObject();
  // Ends the pop and the count of an earlier call, which would otherwise write its own numbers
  // into the same text.
  Tweens::Cancel(o);
  Tweens::Scale(o, {1.5f, 1.5f}, 0.05f).SetOnComplete([ref = engine::Ref<engine::Object>(o)] {
    if (ref) Tweens::Scale(ref.Get(), {1, 1}, 0.25f);
  });
  engine::Ref<engine::UIText> t(text);
  auto write = [t](float v) {
    if (t) t->text = std::to_string(static_cast<long long>(std::lround(v)));
  };
  write(static_cast<float>(previousValue));
  Tweens::Value(o, static_cast<float>(previousValue), static_cast<float>(value), duration, write)
      .SetOnComplete([callback] {
        if (callback) callback();
      });
}

const std::string& GameUIController::CoinText() const {
  // The result is a reference, so the fallback has to outlive the call; a local string would not.
  static const std::string none;
  return txtCoin ? txtCoin->text : none;
}

// The badge shows when a skin or headset is unlocked but its ID is not in the saved list of owned
// ones. Without the catalogue or the saved data it is switched off. Call it again after either of
// them changes, as nothing here watches them.
void GameUIController::UpdateShopNoti() {
  bool found = false;
  AssetController* catalogue = AssetController::Instance.Get();
  if (catalogue && DataController::Instance) {
    const GameData& data = DataController::Instance->Data;
    auto pending = [](const std::vector<ShopItemData>& items, const std::vector<int>& owned) {
      for (const ShopItemData& item : items)
        if (item.IsUnlocked() && std::find(owned.begin(), owned.end(), item.ID) == owned.end()) return true;
      return false;
    };
    found = pending(catalogue->ListSkinItemData, data.SkinIDs) ||
            pending(catalogue->ListHeadsetItemData, data.HeadsetIDs);
  }
  if (shopNoti) shopNoti->SetActive(found);
}

void GameUIController::WatchAdsHint() {
  engine::Ref<GameUIController> self(this);
  if (G::Instance)
    G::Instance->ShowRewardedVideo([self] {
      // The hint is given only from the reward callback, so a video that brings no reward gives
      // none.
      if (self) self->ShowHint();
    });
}

void GameUIController::ShowHint() {
  if (IGamePlay* gamePlay = Find<IGamePlay>()) gamePlay->Hint(true);
  // Hidden after use until SetBtnHintActive switches it on again.
  if (btnHint) btnHint->SetActive(false);
}

void GameUIController::SetBtnHintActive(bool isActive) {
  if (btnHint) btnHint->SetActive(isActive);
}

// Switches the whole object off, whatever the argument. SetPanel changes only alpha and input, so
// it does not bring the object back.
void GameUIController::InGameUI(int) {
  if (inGameUI) inGameUI->GetObject()->SetActive(false);
}

void GameUIController::SetPositionUnlockItemProgress(engine::RectTransform* rectTransform) {
  engine::Object* widget = unlockItemProgress.Get();
  if (!widget || !rectTransform) return;
  widget->SetParent(rectTransform->GetObject(), false);
  // Set after the move, since the local position is relative to the new parent; zero puts the
  // widget at that parent's origin.
  widget->transform.SetLocalPosition({0, 0});
}

void GameUIController::ResetItemProgress() {
  ShowUnlockProgress(unlockItemProgress);
}

void GameUIController::SetItem(bool b) {
  if (unlockItemProgress) unlockItemProgress->SetActive(b);
}

// Sets the end label and the matching panel without the coins, texts and buttons that ShowGameEnd
// handles.
void GameUIController::SetEndResultLabelActive(bool win, bool isActive) {
  if (resultLabel) resultLabel->SetActive(isActive);
  engine::CanvasGroup* shown = win ? resultWin.Get() : resultFail.Get();
  engine::CanvasGroup* other = win ? resultFail.Get() : resultWin.Get();
  if (other) SetAcceptsInput(*other, false);
  if (shown) {
    // The fade is only worth playing while the label is visible. Otherwise alpha goes straight to
    // 1, and the panel is complete when the label is next switched on.
    if (isActive)
      shown->Fade(1, 0.2f);
    else
      shown->alpha = 1;
  }
}

// Objects in the list follow the flag and not their own state, so one that was switched separately
// falls back in line here.
void GameUIController::ToggleUI() {
  isUION = !isUION;
  for (auto& o : uiToToggles)
    if (o) o->SetActive(isUION);
}

void GameUIController::UpdateLevelProgress(float) {}

void GameUIController::ShowUnlockProgress(const engine::Ref<engine::Object>& widget) {
  if (auto* w = FindOn<ISkinUnlockProgress>(widget.Get())) w->ShowSkinProgress(100);
}

void GameUIController::Reflect(engine::TypeBuilder<GameUIController>& t) {
  using C = GameUIController;
  // The quoted names tie the members to the names used from outside the code, so a name changed
  // here has to change there as well.
  t.Field("canvasScalers", &C::canvasScalers)
      .Field("cover", &C::cover)
      .Field("rateUI", &C::rateUI)
      .Field("btnToggleUI", &C::btnToggleUI)
      .Field("uiToToggles", &C::uiToToggles)
      .Field("shopNoti", &C::shopNoti)
      .Field("startUI", &C::startUI)
      .Field("txtProgress", &C::txtProgress)
      .Field("txtCoin", &C::txtCoin)
      .Field("inGameUI", &C::inGameUI)
      .Field("leftSide", &C::leftSide)
      .Field("rightSide", &C::rightSide)
      .Field("resultCover", &C::resultCover)
      .Field("resultLabel", &C::resultLabel)
      .Field("resultDim", &C::resultDim)
      .Field("txtReward", &C::txtReward)
      .Field("txtStars", &C::txtStars)
      .Field("txtWinSub", &C::txtWinSub)
      .Field("rewardCoin", &C::rewardCoin)
      .Field("txtCoinResult", &C::txtCoinResult)
      .Field("coinResultIcon", &C::coinResultIcon)
      .Field("resultButtons", &C::resultButtons)
      .Field("btnNext", &C::btnNext)
      .Field("btnReplay", &C::btnReplay)
      .Field("btnNextByAds", &C::btnNextByAds)
      .Field("btnEarnX", &C::btnEarnX)
      .Field("skinUnlockProgress", &C::skinUnlockProgress)
      .Field("unlockItemProgress", &C::unlockItemProgress)
      .Field("resultWin", &C::resultWin)
      .Field("resultFail", &C::resultFail)
      .Field("eVictory", &C::eVictory)
      .Field("levelCurrent", &C::levelCurrent)
      .Field("btnSettings", &C::btnSettings)
      .Field("btnSound", &C::btnSound)
      .Field("btnMusic", &C::btnMusic)
      .Field("btnHaptic", &C::btnHaptic)
      .Field("settingUI", &C::settingUI)
      .Field("isUION", &C::isUION)
      .Field("set", &C::set)
      .Field("btnHint", &C::btnHint)
      .Field("levelSelectorUI", &C::levelSelectorUI)
      .Field("animateButtonHintDelay", &C::animateButtonHintDelay)
      .Field("notice", &C::notice)
      .Field("txtNotice", &C::txtNotice);
  t.Op("ShowSetting", &C::ShowSetting)
      .Op("Back", &C::Back)
      .Op("SettingOff", &C::SettingOff)
      .Op("ButtonSound", &C::ButtonSound)
      .Op("ButtonMusic", &C::ButtonMusic)
      .Op("ButtonHaptic", &C::ButtonHaptic)
      .Op("ToggleSound", &C::ToggleSound)
      .Op("UpdateShopNoti", &C::UpdateShopNoti)
      .Op("WatchAdsHint", &C::WatchAdsHint)
      .Op("ShowHint", &C::ShowHint)
      .Op("SetBtnHintActive", &C::SetBtnHintActive)
      .Op("InGameUI", &C::InGameUI)
      .Op("ResetItemProgress", &C::ResetItemProgress)
      .Op("SetItem", &C::SetItem)
      .Op("ToggleUI", &C::ToggleUI)
      .Op("ShowConfetti", &C::ShowConfetti)
      .Op("ShowLevelSelector", &C::ShowLevelSelector)
      .Op("HideLevelSelector", &C::HideLevelSelector)
      .Op("UpdateLevelProgress", &C::UpdateLevelProgress);
}

// This and the following methods look the stage controller up on each press and keep no reference,
// so they reach whichever one is current; a press while there is none is ignored.
void StageFlowButtons::StartGame() {
  if (auto* s = StageController::Instance.Get()) s->StartGame();
}
void StageFlowButtons::Next() {
  if (auto* s = StageController::Instance.Get()) s->Next();
}
void StageFlowButtons::Restart() {
  if (auto* s = StageController::Instance.Get()) s->Restart();
}
void StageFlowButtons::WatchAdsSkipLevel() {
  if (auto* s = StageController::Instance.Get()) s->WatchAdsSkipLevel();
}
void StageFlowButtons::WatchAdsEarnX() {
  if (auto* s = StageController::Instance.Get()) s->WatchAdsEarnX();
}
void StageFlowButtons::GetBackHome() {
  if (auto* s = StageController::Instance.Get()) s->GetBackHome();
}
void StageFlowButtons::GetBackToLevelSelector() {
  if (auto* s = StageController::Instance.Get()) s->GetBackToLevelSelector();
}

void StageFlowButtons::Reflect(engine::TypeBuilder<StageFlowButtons>& t) {
  using S = StageFlowButtons;
  t.Op("StartGame", &S::StartGame)
      .Op("Next", &S::Next)
      .Op("Restart", &S::Restart)
      .Op("WatchAdsSkipLevel", &S::WatchAdsSkipLevel)
      .Op("WatchAdsEarnX", &S::WatchAdsEarnX)
      .Op("GetBackHome", &S::GetBackHome)
      .Op("GetBackToLevelSelector", &S::GetBackToLevelSelector);
}

SKYHOOK_REGISTER_APP_COMPONENT(GameUIController);
SKYHOOK_REGISTER_COMPONENT(StageFlowButtons);

}  // namespace game
