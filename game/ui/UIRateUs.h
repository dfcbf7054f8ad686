#pragma once
// The rating prompt, answered once per installation. Show() does nothing once a rating was given
// (GlobalController::IsRated); otherwise it fades in (0.2 s) and pops its content from 0.6 to 1.
// Choosing four or five stars asks for the platform's review flow and closes "positive"; fewer
// stars thank the player ("Thank you for your rating!") and close. Closing stores "RateUs" = 1,
// fades out (0.2 s), deactivates the prompt, then calls OnRatePositive or OnClose.
//
// A star is lit by activating its first child (the filled star drawn over the empty one).
// The prompt stops taking input as soon as a choice is made and a second choice during the fade is
// ignored, so the game is moved on exactly once.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/UICanvas.h"
#include "game/common/Collaborators.h"

namespace game {

class UIRateUs : public engine::Component {
 public:
  engine::Ref<engine::CanvasGroup> canvas;
  engine::Ref<engine::Object> content;
  engine::Ref<engine::UIText> txtSay;
  std::vector<engine::Ref<engine::Object>> stars;  // lowest first
  Callback OnClose, OnRatePositive;

  static inline const char* kThanks = "Thank you for your rating!";

  void Show();
  void OnStarChosen(int rate);  // 1 = the lowest star
  void Close(bool positive);
  bool IsClosing() const { return closing_; }
  // Shown and waiting for a choice.
  bool IsOpen() const;
  // The back button: fades out and calls OnClose without an answer, so the prompt may come again.
  void Dismiss();

  static void Reflect(engine::TypeBuilder<UIRateUs>& t);

 private:
  bool closing_ = false;
};

}  // namespace game
