/*
 * Picks a colour and picture pair and applies both halves together, so the plane and the picture
 * come from the same entry.
 */
#include "game/presentation/PlaneBackground.h"

#include "engine/core/Random.h"

namespace game {

void BackgroundColorSpritePair::Reflect(engine::StructBuilder<BackgroundColorSpritePair>& s) {
  s.Field("Sprite", &BackgroundColorSpritePair::Sprite)
      .Field("PlaneColor", &BackgroundColorSpritePair::PlaneColor);
}

void PlaneBackground::ChangeColor() {
  // Without pairs there is no valid index to draw, so the background keeps its present look.
  if (colorSpritePairs.empty()) return;
  const int n = static_cast<int>(colorSpritePairs.size());
  // The upper bound is excluded: three pairs give an index from 0 to 2.
  const BackgroundColorSpritePair& pair = colorSpritePairs[n == 1 ? 0 : engine::Random::Range(0, n)];
  if (planeMesh) planeMesh->SetColor(pair.PlaneColor);
  if (background) background->sprite = pair.Sprite;
}

void PlaneBackground::Reflect(engine::TypeBuilder<PlaneBackground>& t) {
  t.Field("colorSpritePairs", &PlaneBackground::colorSpritePairs)
      .Field("planeMesh", &PlaneBackground::planeMesh)
      .Field("background", &PlaneBackground::background)
      .Field("autoStart", &PlaneBackground::autoStart);
  t.Op("ChangeColor", &PlaneBackground::ChangeColor);
}
SKYHOOK_REGISTER_COMPONENT(PlaneBackground);

}  // namespace game
