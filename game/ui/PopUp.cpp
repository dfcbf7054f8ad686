/*
 * Runs a dialog's opening and closing as scale and fade tweens. Show sets the starting state,
 * tells the onShown listeners, then starts the tweens; Hide leaves the last switches to the end of
 * the fade. OnCallback only runs the stored callback and does not close the dialog.
 */
#include "game/ui/PopUp.h"

#include "engine/core/Tween.h"
#include "game/common/GlobalController.h"
#include "game/ui/UIButton.h"
#include "game/ui/UiHelpers.h"

namespace game {

void PopUp::Show() {
  if (callButton) callButton->SetEnabled(false);
  if (engine::UIImage* b = bg.Get()) {
    b->GetObject()->SetActive(true);
    b->color = {0, 0, 0, 0.8f};
  }
  engine::CanvasGroup* c = content.Get();
  if (c) {
    SetAcceptsInput(*c, true);
    // The shrunken start, about 0.909, is what the tween below grows from.
    c->transform().SetLocalScale(engine::Vec2{1, 1} * (1 / 1.1f));
  }
  onShown.Invoke();
  if (c) {
    engine::Tweens::Scale(c->GetObject(), {1, 1}, 0.1f).SetEase(engine::Ease::OutQuad).SetIgnoreTimeScale();
    c->Fade(1, 0.05f).SetIgnoreTimeScale();
  }
  if (GlobalController::Instance) GlobalController::Instance->HideBanner();
}

void PopUp::Hide() {
  engine::CanvasGroup* c = content.Get();
  if (engine::UIImage* b = bg.Get()) b->color = engine::Color::Clear();
  // The tween can outlive the dialog, so the completion holds a Ref and gives up when it is empty.
  engine::Ref<PopUp> self(this);
  auto done = [self] {
    if (!self) return;
    if (engine::UIImage* b = self->bg.Get()) b->GetObject()->SetActive(false);
    if (self->callButton) self->callButton->SetEnabled(true);
    if (GlobalController::Instance) GlobalController::Instance->ShowBanner();
  };
  // Without content there is no fade to wait for, so the closing steps run at once.
  if (!c) {
    done();
    return;
  }
  engine::Tweens::Scale(c->GetObject(), engine::Vec2{1, 1} * (1 / 1.1f), 0.1f)
      .SetEase(engine::Ease::OutQuad)
      .SetIgnoreTimeScale();
  // Input goes off before the fade, so the fading content takes no more presses.
  SetAcceptsInput(*c, false);
  c->Fade(0, 0.1f).SetIgnoreTimeScale().SetOnComplete(done);
}

void PopUp::SetContent(const std::string& text) {
  if (txtContent) txtContent->text = text;
}

void PopUp::OnCallback() {
  if (!onYesCallback) return;
  // The member is emptied before the call, so a callback that sets a new one does not have it
  // wiped afterwards.
  Callback cb = std::move(onYesCallback);
  onYesCallback = nullptr;
  cb();
}

void PopUp::Reflect(engine::TypeBuilder<PopUp>& t) {
  t.Field("bg", &PopUp::bg)
      .Field("content", &PopUp::content)
      .Field("txtContent", &PopUp::txtContent)
      .Field("callButton", &PopUp::callButton)
      .Field("yesButton", &PopUp::yesButton)
      .Field("onShown", &PopUp::onShown);
  t.Op("Show", &PopUp::Show).Op("Hide", &PopUp::Hide).Op("OnCallback", &PopUp::OnCallback);
}

SKYHOOK_REGISTER_COMPONENT(PopUp);

}  // namespace game
