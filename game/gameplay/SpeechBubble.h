#pragma once
// The "Draw a path!" bubble next to the start point. On its first frame it picks, from a short
// list of spots around the start point (beside the anchor, below it to one side, above it), the
// first whose box (`size`, centred on the spot) lies inside the camera's view clear of the screen's
// top and bottom bars, and clear of the anchor and the character's face at the start, the goal's
// face, and every place the tutorial hand passes on its guide line while it is shown. The tail
// (`tail`, its outline counted as part of the bubble) is mirrored to keep pointing at the anchor. When no
// spot is clear it takes the one that covers the least. The box is in world units; the spots are offsets from
// the start point.
#include <span>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/gfx/Geometry.h"

namespace game {

class SpeechBubble : public engine::Component {
 public:
  engine::Vec2 size{2.0f, 0.62f};  // the bubble's box, world units
  engine::Ref<engine::Object> tail;

  static constexpr float kScreenMargin = 0.12f;  // world units kept free at the view's sides
  static constexpr float kTopBar = 1.8f;     // world units under the top of the view (level label, buttons)
  static constexpr float kBottomBar = 0.9f;  // the banner's band at the bottom

  struct Spot {
    engine::Vec2 offset;  // the box's centre from the start point
    engine::Vec2 tailScale;
  };
  static std::span<const Spot> Spots();

  // The spot chosen for a start point, a view (world, y up) and boxes to keep clear (world): an
  // index into Spots(). The bubble covers its box and its tail, given by `tailPoints` (the tail's
  // outline as drawn for a tail scale of (1, 1), relative to the box's centre).
  static int Choose(engine::Vec2 start, engine::Vec2 boxSize, std::span<const engine::Vec2> tailPoints,
                    const engine::Rect& view, std::span<const engine::Rect> keepClear);
  // Moves the bubble to the spot chosen for the level as it stands now.
  void Place();
  bool Placed() const { return placed_; }

  void OnUpdate() override;
  static void Reflect(engine::TypeBuilder<SpeechBubble>& t);

 private:
  std::vector<engine::Rect> KeepClear(engine::Vec2 start) const;
  bool placed_ = false;
};

}  // namespace game
