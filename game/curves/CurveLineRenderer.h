#pragma once
// The twin of CurvedLineRenderer under its second name: the same fields and behaviour, so data
// may use either.
#include "game/curves/CurvedLineRenderer.h"

namespace game {

class CurveLineRenderer : public CurvedLineRenderer {
 public:
  static void Reflect(engine::TypeBuilder<CurveLineRenderer>& t);
};

}  // namespace game
