/*
 * Polls for a tap each update and uses the running tap count to choose between jumping and
 * falling.
 */
#include "game/presentation/PixelDemo.h"

#include "engine/render/Input.h"

namespace game {

void PixelDemo::OnUpdate() {
  PixelMap3DController* map = figure.Get();
  if (!map || !engine::Input::GetPointerDown()) return;
  ++taps;
  if (taps == 1 && !map->ListPixelCubes.empty()) {
    // Blocks are listed row by row from the bottom, so the last one is in the top row.
    const auto first = map->ListPixelCubes.back()->SharedMaterial;
    // Only matching blocks advance the counter, giving delays of 0, 0.08, 0.16 and so on without
    // gaps.
    for (auto& cube : map->ListPixelCubes)
      if (cube && cube->SharedMaterial == first) cube->OnJump(0.08f * static_cast<float>(jumped++));
  } else if (taps == 2) {
    for (auto& cube : map->ListPixelCubes)
      if (cube) cube->EnableInteractivity();
  }
}

void PixelDemo::Reflect(engine::TypeBuilder<PixelDemo>& t) {
  t.Field("figure", &PixelDemo::figure);
}

SKYHOOK_REGISTER_COMPONENT(PixelDemo);

}  // namespace game
