#pragma once
// The tutorial hand: travels along its guide line (the line's positions are the waypoints, in the
// hand's parent space) at `speed` world units per second of frame time, counts a point reached
// within `minDistance`, and after the last point jumps to 0.4 units right of the first one (world)
// and starts over. With `isStop` it stays put but still advances past points it has reached.
// The guide line is shown while the hand is and hidden with it (the first stroke hides the hand).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/render/LineRenderer.h"

namespace game {

class Tutorial : public engine::Component {
 public:
  float speed = 4.0f;
  float minDistance = 0.1f;
  engine::Ref<engine::LineRenderer> lineRenderer;
  int currentWaypoint = 0;
  bool isStop = false;

  static constexpr float kWrapOffsetX = 0.4f;

  engine::Routine Move();
  void GetNewWaypoint();

  void OnStart() override;
  // The guide line is shown and hidden with the hand.
  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(engine::TypeBuilder<Tutorial>& t);

 private:
  engine::Vec2 Waypoint(int i) const;
  // Steps to the next guide point (wrapping after the last); false without a guide line.
  bool AdvanceWaypoint();
};

}  // namespace game
