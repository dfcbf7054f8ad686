/*
 * Computes tile centres for square and hexagonal floors and returns them as plain position lists,
 * with y at 0. Both generators are static and share no state, so they work without a component
 * instance. A count of zero or less on either axis gives an empty list.
 */
#include "game/presentation/TileGenerator.h"

#include <cmath>

namespace game {

std::vector<engine::Vec3> TileGenerator::GenerateSquareTilePos(engine::Vec2 dim, float tileSize,
                                                               float tileGap) {
  std::vector<engine::Vec3> out;
  const float w = dim.x * (tileSize + tileGap) - tileSize;
  const float h = dim.y * (tileSize + tileGap) - tileSize;
  // Spacing across n tiles spans the grid over n - 1 gaps; one tile has no gap and sits at 0.
  auto at = [](float span, float n, int i) {
    // With 3 columns, size 2 and gap 0, the span is 4, the step 4 / 2 = 2, and x runs -2, 0, 2.
    return n - 1 > 0 ? span / (n - 1) * static_cast<float>(i) - span / 2 : 0.0f;
  };
  for (int i = 0; i < dim.x; ++i)
    for (int j = 0; j < dim.y; ++j) out.push_back({at(w, dim.x, i), 0, at(h, dim.y, j)});
  return out;
}

std::vector<engine::Vec3> TileGenerator::GenerateHexTilePos(engine::Vec2 dim, float inner, float outer,
                                                            float tileGap) {
  std::vector<engine::Vec3> out;
  if (dim.x <= 0) return out;
  const float a = inner + tileGap;
  const float b = outer + tileGap;
  const float halfCols = static_cast<float>(static_cast<int>(dim.x) / 2);
  const float A = (2 * a * (dim.x + dim.y / 2 - halfCols) - inner) / 2;
  for (int i = 0; i < dim.x; ++i)
    for (int j = 0; j < dim.y; ++j) {
      // Float half minus integer half leaves 0 for even rows and 0.5 for odd ones: j = 3 gives 1.5
      // - 1 = 0.5, which moves the row by a.
      const float shift = static_cast<float>(j) / 2 - static_cast<float>(j / 2);
      out.push_back({2 * a * (static_cast<float>(i) + shift) - A, 0,
                     b * 1.5f * static_cast<float>(j) - (dim.y * b * 1.5f - outer) / 2});
    }
  return out;
}

void TileGenerator::Reflect(engine::TypeBuilder<TileGenerator>& t) {
  t.Field("Type", &TileGenerator::Type);
}

namespace {
const bool registered = [] {
  engine::RegisterEnum<TileType>({{"Square", TileType::Square}, {"Hexagon", TileType::Hexagon}});
  return true;
}();
}  // namespace
SKYHOOK_REGISTER_COMPONENT(TileGenerator);

}  // namespace game
