#pragma once
// World cameras. A camera looks along +z at the world from its object's position; the view is
// always orthographic: `orthographicSize` world units from the frame's centre to its top edge, the
// width following the frame's aspect. The object's rotation (degrees about z) turns the view; its
// scale is ignored. Screen points are frame pixels with the origin at the bottom-left, y up (as
// Input reports the pointer); their z is the distance in front of the camera along +z.
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/gfx/Geometry.h"

namespace engine {

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  float orthographicSize = 5.0f;  // half the view height, world units (> 0)
  // Kept for data and for the game's camera fitting; drawing is orthographic either way.
  bool orthographic = true;
  float fieldOfView = 60.0f;  // vertical, degrees
  // The frame is cleared with the background of the lowest-depth camera that draws.
  Color backgroundColor = Color::FromRGBA8(49, 77, 121);
  float depth = 0.0f;    // cameras draw in ascending depth (ties: creation order)
  int cullingMask = -1;  // bit n set: renderers on object layer n are drawn

  // The first active camera tagged "MainCamera" (in creation order), or null.
  static Camera* main();
  // Active-and-enabled cameras in drawing order.
  static std::vector<Camera*> AllCameras();
  // The same into `out` (replacing its contents; no allocation once it is big enough).
  static void AllCameras(std::vector<Camera*>& out);

  int pixelWidth() const;  // the frame's size (Screen)
  int pixelHeight() const;
  float aspect() const;  // width / height
  float PixelsPerUnit() const;

  // Screen pixels (y up) -> world. The Vec3 form gives z = camera z + screen.z.
  Vec2 ScreenToWorldPoint(Vec2 screen) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // World -> screen pixels (y up). The Vec3 form gives z = world z - camera z.
  Vec2 WorldToScreenPoint(Vec2 world) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // The ray from the camera's plane through a screen point, along +z.
  Ray ScreenPointToRay(Vec2 screen) const;
  // The world area the camera shows, as the axis-aligned box around it (world units).
  Rect WorldViewBounds() const;

  // World -> frame pixels (origin top-left, y down), as the renderers draw through it.
  Affine2D WorldToPixels() const;
  // The world z of the camera (the sum of local z up its object's chain).
  float WorldZ() const;

  static void Reflect(TypeBuilder<Camera>& t);

 private:
  unsigned long serial_ = 0;
};

}  // namespace engine
