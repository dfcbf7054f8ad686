/*
 * Keeps the list of live cameras and converts between world units and frame pixels. Constructors
 * and destructors maintain the list; main() and AllCameras() filter it down to active cameras. The
 * conversions all rest on WorldToPixels(), whose pixels have y down, while screen points have y
 * up, so each conversion flips y once.
 */
#include "engine/render/Camera.h"
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/render/Input.h"

namespace engine {

namespace {
// The engine's cameras (Engine::Context), in creation order.
struct CameraList {
  // The pointers are not owned: a camera enters in its constructor and leaves in its destructor.
  std::vector<Camera*> cameras;
};
std::vector<Camera*>& Cameras() {
  return Engine::Get().Context<CameraList>().cameras;
}
// Lives outside the engine context, so numbering carries on when a new engine starts.
unsigned long gCameraSerial = 0;
}  // namespace

Camera::Camera() : serial_(++gCameraSerial) {
  Cameras().push_back(this);
}

Camera::~Camera() {
  // A camera may outlive the engine, and then there is no list left to leave.
  if (!Engine::Exists()) return;
  if (auto* list = Engine::Get().FindContext<CameraList>()) std::erase(list->cameras, this);
}

// The first match in creation order wins; depth plays no part.
Camera* Camera::main() {
  for (Camera* c : Cameras())
    if (c->GetObject() && c->IsActiveAndEnabled() && c->object().CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
  std::vector<Camera*> out;
  AllCameras(out);
  return out;
}

void Camera::AllCameras(std::vector<Camera*>& out) {
  out.clear();
  for (Camera* c : Cameras())
    if (c->GetObject() && c->IsActiveAndEnabled()) out.push_back(c);
  // By depth, ties in creation order (an insertion sort: a few cameras, no buffer).
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j]->depth < out[j - 1]->depth; --j) std::swap(out[j], out[j - 1]);
}

int Camera::pixelWidth() const {
  return Screen::width();
}
int Camera::pixelHeight() const {
  return Screen::height();
}
float Camera::aspect() const {
  // Converted before dividing, since 540 / 960 in integers would be 0.
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

float Camera::PixelsPerUnit() const {
  // orthographicSize is half the visible height: 960 pixels at size 5 give 96 pixels per unit. The
  // lower bound keeps zero or negative sizes from dividing by zero or flipping the view.
  float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
  return static_cast<float>(pixelHeight()) / (2.0f * size);
}

Affine2D Camera::WorldToPixels() const {
  float ppu = PixelsPerUnit();
  Affine2D view{ppu, 0, 0, -ppu, pixelWidth() * 0.5f, pixelHeight() * 0.5f};
  // Applied from right to left: move the camera to the origin, undo its rotation, then scale, flip
  // y and centre. With an unrotated camera at the origin, a 540x960 frame and size 5, (1, 2) lands
  // at (270 + 96, 480 - 192) = (366, 288).
  return view * Affine2D::Rotation(-transform().Rotation()) * Affine2D::Translation(-transform().Position());
}

float Camera::WorldZ() const {
  float z = 0;
  // A plain sum of local z up the parent chain; rotation and scale of the parents do not enter.
  for (const Object* o = GetObject(); o; o = o->Parent()) z += o->transform.LocalZ();
  return z;
}

Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const {
  Vec2 pixel{screen.x, static_cast<float>(pixelHeight()) - screen.y};
  return WorldToPixels().Inverse().Apply(pixel);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  // screen.z is the distance from the camera along z; WorldToScreenPoint subtracts the same
  // WorldZ(), so the two undo each other.
  return Vec3(ScreenToWorldPoint(screen.XY()), WorldZ() + screen.z);
}

Vec2 Camera::WorldToScreenPoint(Vec2 world) const {
  Vec2 pixel = WorldToPixels().Apply(world);
  return {pixel.x, static_cast<float>(pixelHeight()) - pixel.y};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  return Vec3(WorldToScreenPoint(world.XY()), world.z - WorldZ());
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  return {Vec3(ScreenToWorldPoint(screen), WorldZ()), Vec3(0, 0, 1)};
}

Rect Camera::WorldViewBounds() const {
  Affine2D inv = WorldToPixels().Inverse();
  float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
  // All four corners are needed because a rotated camera sees a tilted rectangle; the result is
  // the upright box around it, then larger than the view itself.
  Vec2 a = inv.Apply({0, 0}), b = inv.Apply({w, 0}), c = inv.Apply({w, h}), d = inv.Apply({0, h});
  Vec2 lo{std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y})};
  Vec2 hi{std::max({a.x, b.x, c.x, d.x}), std::max({a.y, b.y, c.y, d.y})};
  return Rect::FromCorners(lo, hi);
}

void Camera::Reflect(TypeBuilder<Camera>& t) {
  t.Field("orthographicSize", &Camera::orthographicSize)
      .Field("orthographic", &Camera::orthographic)
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::cullingMask);
}

}  // namespace engine
