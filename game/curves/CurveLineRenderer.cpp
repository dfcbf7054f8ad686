/*
 * Gives the second component type its own field table over members inherited from
 * CurvedLineRenderer; a field newly listed there must be listed here too to keep both alike.
 */
#include "game/curves/CurveLineRenderer.h"

namespace game {

void CurveLineRenderer::Reflect(engine::TypeBuilder<CurveLineRenderer>& t) {
  t.Field("lineSegmentSize", &CurveLineRenderer::lineSegmentSize)
      .Field("lineAlignedPoints", &CurveLineRenderer::lineAlignedPoints)
      .Field("lineRenderer", &CurveLineRenderer::lineRenderer)
      .Field("texOffsetMoveSpeed", &CurveLineRenderer::texOffsetMoveSpeed)
      .Field("texOffset", &CurveLineRenderer::texOffset);
}

SKYHOOK_REGISTER_COMPONENT(CurveLineRenderer);

}  // namespace game
