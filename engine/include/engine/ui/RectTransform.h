#pragma once
// The rectangle of a UI object inside its parent's rectangle.
//
// Units are canvas units (design pixels once a CanvasScaler is on the canvas), y UP, like the world.
// The object's transform carries the rest of the placement: its local position IS the anchored
// position (the pivot's offset from the anchor reference point, which is the point between the two
// anchors given by the pivot), and its local rotation (degrees, counter-clockwise) and local scale
// turn and scale the rectangle about the pivot. So position, scale and rotation tweens work on UI
// objects as on world objects.
//
// Anchors and pivot are fractions of the parent rectangle / own rectangle: (0, 0) bottom-left,
// (1, 1) top-right. With both anchors equal the size is `sizeDelta`; with anchors apart the size is
// the anchored span plus `sizeDelta` (sizeDelta (0, 0) with anchors (0,0)-(1,1) fills the parent).
//
// A UI object without a RectTransform fills its parent's rectangle (anchors 0..1, pivot centre).
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/gfx/Geometry.h"

namespace engine {

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100.0f, 100.0f};

  Vec2 AnchoredPosition() const { return transform().LocalPosition(); }
  void SetAnchoredPosition(Vec2 p) { transform().SetLocalPosition(p); }

  // The rectangle in its own local space (pivot at the origin, y up, before scale and rotation),
  // computed now from the parent chain. Empty when the object is not under a UICanvas.
  Rect GetRect() const;
  // Width and height in canvas units (GetRect's size).
  Vec2 Size() const;
  // Sets the width or height, keeping the anchors (changes sizeDelta).
  void SetSizeWithCurrentAnchors(int axis, float size);  // axis 0 = width, 1 = height
  // The four corners in frame pixels (y down): bottom-left, top-left, top-right, bottom-right.
  bool GetPixelCorners(Vec2 (&corners)[4]) const;
  // True when a screen point (pixels, origin bottom-left, y up as Input gives it) lies inside.
  bool ContainsScreenPoint(Vec2 screen) const;

  static void Reflect(TypeBuilder<RectTransform>& t);
};

}  // namespace engine
