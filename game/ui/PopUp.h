#pragma once
// A generic dialog over a dark backdrop. Show() disables the button that opened it, darkens the
// screen (black at 0.8), pops the content in (scale 1/1.1 to 1 in 0.1 s, alpha to 1 in 0.05 s,
// ignoring time scale) and hides the banner; Hide() reverses it and, once the content has faded
// out (0.1 s), hides the backdrop, enables the opening button again and shows the banner.
// The yes button is bound to OnCallback in the scene: the callback set last runs at most once.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UiEvent.h"
#include "game/common/Collaborators.h"

namespace game {

class UIButton;

class PopUp : public engine::Component {
 public:
  engine::Ref<engine::UIImage> bg;
  engine::Ref<engine::CanvasGroup> content;
  engine::Ref<engine::UIText> txtContent;
  engine::Ref<UIButton> callButton;
  engine::Ref<UIButton> yesButton;
  engine::UiEvent onShown;
  Callback onYesCallback;

  virtual void Show();
  virtual void Hide();
  void SetContent(const std::string& text);
  void SetCallback(Callback cb) { onYesCallback = std::move(cb); }
  void OnCallback();

  static void Reflect(engine::TypeBuilder<PopUp>& t);
};

}  // namespace game
