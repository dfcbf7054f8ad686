/*
 * Colours the camera and the skyline from one pair, so the two colours belong together.
 * ChangeColor runs at start and is also registered as an operation.
 */
#include "game/presentation/GradientBackground.h"

#include "engine/core/Random.h"

namespace game {

void ColorPair::Reflect(engine::StructBuilder<ColorPair>& s) {
  s.Field("CameraColor", &ColorPair::CameraColor).Field("SkylineColor", &ColorPair::SkylineColor);
}

void GradientBackground::ChangeColor() {
  // Without pairs the scene keeps its own colours.
  if (colorPairs.empty()) return;
  const int n = static_cast<int>(colorPairs.size());
  const ColorPair& pair = colorPairs[n == 1 ? 0 : engine::Random::Range(0, n)];
  // Camera and skyline are tested separately, so one still gets its colour without the other.
  if (engine::Camera* cam = bgCamera ? bgCamera.Get() : engine::Camera::main())
    cam->backgroundColor = pair.CameraColor;
  if (skyline) skyline->SetColor(pair.SkylineColor);
}

void GradientBackground::Reflect(engine::TypeBuilder<GradientBackground>& t) {
  t.Field("colorPairs", &GradientBackground::colorPairs)
      .Field("bgCamera", &GradientBackground::bgCamera)
      .Field("skyline", &GradientBackground::skyline);
  t.Op("ChangeColor", &GradientBackground::ChangeColor);
}
SKYHOOK_REGISTER_COMPONENT(GradientBackground);

}  // namespace game
