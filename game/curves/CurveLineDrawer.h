#pragma once
// Draws a smooth line with a finger on the z = 0 plane. It has no frame step of its own: it draws
// only while something calls UpdateDraw once per frame. Each call moves the marker (`pathMaker`) to
// the finger and, while drawing is allowed, drags the line's tail point with it; the tail is fixed
// (and the curve re-smoothed) once `smoothFactor` game seconds have passed since the last fixed
// point and the finger is at least `minimumGap` from it. Only a moving first touch is read; with
// no touch the last touch ray is used again, and before the first touch there is no ray, so
// nothing but the start point is drawn.
#include <optional>

#include "engine/base/Math.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "game/common/ClassWide.h"
#include "game/curves/CurvedLineRenderer.h"

namespace game {

struct CurvePlane {
  engine::Vec3 normal{0, 0, 1};
  float distance = 0.0f;  // the plane holds the points p with dot(normal, p) = distance
  // The distance along `ray` to the plane, when the ray meets it in front of its origin.
  std::optional<float> Raycast(const engine::Ray& ray) const;
};

class CurveLineDrawer : public engine::Component {
 public:
  engine::Ref<CurvedLineRenderer> curveLineRenderer;
  engine::Ref<engine::Camera> drawCamera;  // default: the main camera
  float smoothFactor = 0.1f;               // seconds between two fixed points
  float minimumGap = 0.1f;                 // world units between two fixed points
  float lastUpdateTime = 0.0f;
  engine::Vec3 lastSavedPoint{0, 0, 0};
  engine::Vec3 hitPoint{0, 0, 0};
  std::optional<engine::Ray> ray;
  float enter = 0.0f;
  CurvePlane plane;
  bool isNewPoint = false;
  bool isAbleToDraw = false;
  engine::Vec3 startPos{0, 0, 0};
  engine::Ref<engine::Object> pathMaker;
  bool IsDrawing = false;

  // Added to every hit point; its z is the z of every line point.
  GAME_CLASS_WIDE(engine::Vec3, DrawPointOffset, 0, 0, 0);

  void OnStart() override;
  void SetUp(engine::Vec3 startPosition) { startPos = startPosition; }
  void SetDrawValid(bool isValid) { isAbleToDraw = isValid; }
  void UpdateDraw();
  void ClearAll();
  void FinishDrawing() {}

  static void Reflect(engine::TypeBuilder<CurveLineDrawer>& t);
};

}  // namespace game
