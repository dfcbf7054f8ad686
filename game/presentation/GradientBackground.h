#pragma once
// Picks a colour scheme when first started: the camera's background colour and the skyline's
// tint from one of `colorPairs`, chosen at random (with a single pair no random number is drawn).
// `bgCamera` unset = the main camera, so a level template can colour the scene's camera. The
// skyline may be any renderer (it is given the colour as its tint); the levels use a SkyGradient,
// clear at the top and the horizon colour at the bottom, over the camera's colour, which gives a
// smooth sky.
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/common/ClassWide.h"

namespace game {

struct ColorPair {
  engine::Color CameraColor;
  engine::Color SkylineColor;
  static void Reflect(engine::StructBuilder<ColorPair>& s);
};

class GradientBackground : public engine::Component {
 public:
  std::vector<ColorPair> colorPairs;
  engine::Ref<engine::Camera> bgCamera;
  engine::Ref<engine::Renderer> skyline;
  GAME_CLASS_WIDE(engine::Ref<GradientBackground>, Instance);

  void ChangeColor();

  void OnCreate() override { Instance.Reset(this); }
  void OnStart() override { ChangeColor(); }
  static void Reflect(engine::TypeBuilder<GradientBackground>& t);
};

}  // namespace game
