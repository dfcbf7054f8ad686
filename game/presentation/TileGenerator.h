#pragma once
// Positions of square or hexagonal tile grids in the x-z plane, centred on the origin, columns
// outer and rows inner. `tileFloorDimension` is (columns, rows). A dimension of 1 puts that single
// column or row at the centre (0). `Type` is informative; the generators do not read it.
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Reflect.h"

namespace game {

enum class TileType { Square = 0, Hexagon = 1 };

class TileGenerator : public engine::Component {
 public:
  TileType Type = TileType::Square;

  static std::vector<engine::Vec3> GenerateSquareTilePos(engine::Vec2 tileFloorDimension, float tileSize,
                                                         float tileGap);
  // Odd rows are shifted by half a column. Nothing for fewer than one column.
  static std::vector<engine::Vec3> GenerateHexTilePos(engine::Vec2 tileFloorDimension, float tileInnerRadius,
                                                      float tileOuterRadius, float tileGap);
  static void Reflect(engine::TypeBuilder<TileGenerator>& t);
};

}  // namespace game
