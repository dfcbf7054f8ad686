/*
 * Takes the player through one rating prompt: Show opens it, then either a star choice or Dismiss
 * ends it. Both endings share closing_, so whichever comes first wins and the other is ignored.
 * Only Close records an answer; the callbacks run after the fade, once the prompt is inactive.
 */
#include "game/ui/UIRateUs.h"

#include "engine/core/Tween.h"
#include "game/common/GlobalController.h"
#include "game/common/Preferences.h"
#include "game/ui/UiHelpers.h"

namespace game {

void UIRateUs::Show() {
  if (GlobalController::IsRated) return;
  // A dismissed prompt left this set; without the reset a second showing would ignore the stars.
  closing_ = false;
  GetObject()->SetActive(true);
  if (content) content->transform.SetLocalScale({0.6f, 0.6f});
  if (engine::CanvasGroup* c = canvas.Get()) {
    engine::Ref<engine::CanvasGroup> group(c);
    // Input is accepted only once the fade-in has ended.
    c->Fade(1, 0.2f).SetOnComplete([group] {
      if (group) SetAcceptsInput(*group, true);
    });
  }
  if (content) engine::Tweens::Scale(content.Get(), {1, 1}, 0.2f);
}

void UIRateUs::OnStarChosen(int rate) {
  if (closing_) return;
  // A rate of 3 lights indices 0, 1 and 2 and unlights the rest; empty entries and stars without a
  // child are skipped.
  for (size_t i = 0; i < stars.size(); ++i)
    if (engine::Object* star = stars[i].Get(); star && star->ChildCount() > 0)
      star->Child(0)->SetActive(static_cast<int>(i) < rate);
  if (rate > 3) {
    // Close comes first, so the answer is already recorded when the review flow is requested.
    Close(true);
    if (GlobalController::Instance) GlobalController::Instance->RateGame();
  } else {
    if (txtSay) txtSay->text = kThanks;
    if (canvas) SetAcceptsInput(*canvas, false);
    Close(false);
  }
}

void UIRateUs::Close(bool positive) {
  if (closing_) return;
  closing_ = true;
  GlobalController::IsRated = true;
  CommitPreference("RateUs", 1);
  engine::Ref<UIRateUs> self(this);
  auto done = [self, positive] {
    if (!self) return;
    self->GetObject()->SetActive(false);
    // The callback is copied out, so it does not depend on the prompt while it runs.
    Callback cb = positive ? self->OnRatePositive : self->OnClose;
    if (cb) cb();
  };
  engine::CanvasGroup* c = canvas.Get();
  if (!c) {
    done();
    return;
  }
  SetAcceptsInput(*c, false);
  c->Fade(0, 0.2f).SetOnComplete(done);
}

bool UIRateUs::IsOpen() const {
  const engine::CanvasGroup* c = canvas.Get();
  // True from the first visible step of the fade-in, before input is accepted; without a canvas
  // group, being active is enough.
  return !closing_ && object().ActiveInHierarchy() && (!c || c->alpha > 0);
}

void UIRateUs::Dismiss() {
  if (closing_) return;
  // IsRated and the stored preference stay untouched here, which lets Show open the prompt again.
  closing_ = true;
  engine::Ref<UIRateUs> self(this);
  auto done = [self] {
    if (!self) return;
    self->GetObject()->SetActive(false);
    if (self->OnClose) self->OnClose();
  };
  engine::CanvasGroup* c = canvas.Get();
  if (!c) {
    done();
    return;
  }
  SetAcceptsInput(*c, false);
  c->Fade(0, 0.2f).SetOnComplete(done);
}

void UIRateUs::Reflect(engine::TypeBuilder<UIRateUs>& t) {
  t.Field("canvas", &UIRateUs::canvas)
      .Field("content", &UIRateUs::content)
      .Field("txtSay", &UIRateUs::txtSay)
      .Field("stars", &UIRateUs::stars);
  t.Op("Show", &UIRateUs::Show).Op("OnStarChosen", &UIRateUs::OnStarChosen).Op("Close", &UIRateUs::Close);
}

SKYHOOK_REGISTER_COMPONENT(UIRateUs);

}  // namespace game
