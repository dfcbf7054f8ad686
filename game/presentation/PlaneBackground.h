#pragma once
// A background of a coloured plane and a picture: ChangeColor picks one of `colorSpritePairs` at
// random (a single pair draws no random number), tints `planeMesh` (any renderer) with its
// PlaneColor and shows its Sprite on `background`. When first started it does so only with
// `autoStart`.
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Reflect.h"
#include "engine/render/Renderer.h"
#include "game/common/ClassWide.h"

namespace game {

struct BackgroundColorSpritePair {
  std::string Sprite;  // picture path
  engine::Color PlaneColor;
  static void Reflect(engine::StructBuilder<BackgroundColorSpritePair>& s);
};

class PlaneBackground : public engine::Component {
 public:
  std::vector<BackgroundColorSpritePair> colorSpritePairs;
  engine::Ref<engine::Renderer> planeMesh;
  engine::Ref<engine::SpriteRenderer> background;
  bool autoStart = false;
  GAME_CLASS_WIDE(engine::Ref<PlaneBackground>, Instance);

  void ChangeColor();

  void OnCreate() override { Instance.Reset(this); }
  void OnStart() override {
    if (autoStart) ChangeColor();
  }
  static void Reflect(engine::TypeBuilder<PlaneBackground>& t);
};

}  // namespace game
