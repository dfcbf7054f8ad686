#pragma once
// The game's push button: on finger down the picture swaps to `spritePressed`, the image darkens
// (red, green and blue halved), sinks 5 units and shrinks to 98 %, and the click sound plays; on
// finger up it all goes back. Motion takes 0.1 s and ignores the game's time scale. The press
// action is the inherited onPress (a tap, see UIBaseInteractive).
//
// `sfxPress` empty: the sound controller's default button sound. No sound controller: silent.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/base/Math.h"
#include "engine/ui/Graphics.h"
#include "game/audio/AudioClipField.h"
#include "game/ui/UIBaseInteractive.h"

namespace game {

class UIButton : public UIBaseInteractive {
 public:
  engine::Ref<engine::UIImage> avatar;  // empty: the image on this object
  std::string spritePressed;            // empty: spriteNormal
  bool soundOn = true;
  engine::AudioClipPtr sfxPress;
  std::string spriteNormal;  // taken at start
  float pressedY = 0;        // the image's local height before the press
  engine::Vec3 startScale{1, 1, 1};
  engine::Color StartColor = engine::Color::White();
  int tweenColorID = -1;

  engine::Color pressedColor() const {
    return {StartColor.r * 0.5f, StartColor.g * 0.5f, StartColor.b * 0.5f, StartColor.a};
  }

  void OnStart() override;
  void FingerDown();
  void FingerUp();

  static void Reflect(engine::TypeBuilder<UIButton>& t);

 private:
  bool prepared_ = false;
  void Prepare();
};

}  // namespace game
