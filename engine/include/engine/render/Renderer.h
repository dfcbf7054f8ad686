#pragma once
// World renderers: components the render module draws through every camera each frame.
//
// Drawing order: ascending `sortingOrder`, then farther first (larger world z, as seen by a camera
// looking along +z), then creation order. A renderer is drawn while it is active-and-enabled and its
// object's layer is in the camera's culling mask. Local geometry goes through the object's whole
// transform chain (position, rotation, scale). Every renderer is an IColorTarget, so alpha and
// colour tweens reach it; what "its colour" means is stated on each type.
//
// Other modules may add renderers by deriving from Renderer and implementing Draw.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Tween.h"
#include "engine/gfx/Canvas.h"
#include "engine/gfx/Geometry.h"

namespace engine {

class Camera;
class Font;
class Image;

// FNV-1a over the bytes of what a renderer paints (see Renderer::RetainKey).
struct DrawKey {
  uint64_t hash = 1469598103934665603ull;
  DrawKey& Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
    return *this;
  }
  template <class T>
  DrawKey& Add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    return Bytes(&value, sizeof value);
  }
  template <class T>
  DrawKey& Add(const std::vector<T>& values) {
    Add(values.size());
    return Bytes(values.data(), values.size() * sizeof(T));
  }
  DrawKey& Add(const std::string& text) {
    Add(text.size());
    return Bytes(text.data(), text.size());
  }
  uint64_t Value() const { return hash ? hash : 1; }  // never 0
};

class Renderer : public Component, public IColorTarget {
 public:
  Renderer();
  ~Renderer() override;

  int sortingOrder = 0;

  // Draws in world units: the canvas's transform maps world to frame pixels for `camera` (and must
  // be left as found). Called from the render phase only.
  virtual void Draw(Canvas& canvas, const Camera& camera) = 0;

  // A fingerprint of everything Draw paints, for renderers whose drawing depends only on their own
  // fields and world transform (not on time, other objects, or the camera beyond its transform and
  // background colour); 0,
  // the default, when it cannot say. The render module keeps the frame's first renderers as a
  // retained picture while their fingerprints and the camera stay the same, and draws them again
  // only when one of them changes, so a fingerprint must change whenever the pixels would.
  virtual uint64_t RetainKey() const { return 0; }

  // The frame rows [top, bottom) that Draw, through `view` (world -> frame pixels), paints across
  // the whole width of a width x height frame with an opaque colour whatever lay there before, so
  // they need no clear under it; false, the default, when it cannot say or paints no such row.
  virtual bool OpaqueRows(const Camera& camera, const Affine2D& view, int width, int height, int& top,
                          int& bottom) const {
    (void)camera, (void)view, (void)width, (void)height, (void)top, (void)bottom;
    return false;
  }

  // Local -> world through the object's chain (exact, including non-uniform scales under rotations).
  Affine2D LocalToWorld() const;
  float WorldZ() const;
  unsigned long CreationSerial() const { return serial_; }

  // Every live renderer (enabled or not), in creation order.
  static const std::vector<Renderer*>& All();

  static void Reflect(TypeBuilder<Renderer>& t);

 private:
  unsigned long serial_ = 0;
};

enum class ShapeKind { Polygon, Circle, Box, RoundedBox };

// Flat vector art: terrain from its polygon, saw discs, limbs, panels. Colour = the fill colour
// (setting it also gives the outline the same alpha).
class ShapeRenderer : public Renderer {
 public:
  ShapeKind shape = ShapeKind::Box;
  std::vector<Vec2> points;  // Polygon: local space, either winding, convex or not
  Vec2 size{1, 1};           // Box, RoundedBox: width and height, centred on the object
  float radius = 0.5f;       // Circle: radius; RoundedBox: corner radius
  bool filled = true;
  Color fillColor = Color::White();
  Color outlineColor = Color::Black();
  float outlineWidth = 0.0f;  // world units before the object's scale; 0 = no outline

  void Draw(Canvas& canvas, const Camera& camera) override;
  uint64_t RetainKey() const override;
  // An opaque, unturned box: the rows it fills whole, where it reaches past both sides.
  bool OpaqueRows(const Camera& camera, const Affine2D& view, int width, int height, int& top,
                  int& bottom) const override;
  Color GetColor() const override { return fillColor; }
  void SetColor(Color c) override;
  // The shape's outline in local space (closed, no repeated end point).
  std::vector<Vec2> Outline() const;
  void Outline(std::vector<Vec2>& out) const;  // the same into `out`, replacing its contents

  static void Reflect(TypeBuilder<ShapeRenderer>& t);
};

enum class SpriteDrawMode { Simple, Tiled };

// A picture from assets ("Pictures/Hint.png"; ".png" may be left out), centred on the object.
// Colour = the tint.
class SpriteRenderer : public Renderer {
 public:
  std::string sprite;  // asset path; empty = nothing drawn
  // World size of the drawn area; (0, 0) = the picture's pixels / pixelsPerUnit.
  Vec2 size{0, 0};
  float pixelsPerUnit = 100.0f;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
  // Tiled: the picture keeps its aspect at the area's height and repeats across its width
  // (`size.x` is the tiled width), shifted by `tileOffset` repeats.
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  float tileOffset = 0.0f;

  void Draw(Canvas& canvas, const Camera& camera) override;
  uint64_t RetainKey() const override;
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
  // The picture (loaded on first use; an empty image when the path is empty or unreadable).
  const Image& Picture() const;
  Vec2 DrawnSize() const;

  static void Reflect(TypeBuilder<SpriteRenderer>& t);

 private:
  mutable std::string loadedPath_;
  mutable std::shared_ptr<const Image> picture_;
};

// World-space text: the object's position is the anchor, horizontally at the left edge, centre or
// right edge per `alignment`, vertically at the middle of the text box. Glyphs stay upright.
// Colour = the text colour.
class TextRenderer : public Renderer {
 public:
  std::string text;
  std::string font = "fonts/DejaVuSans.ttf";
  float fontSize = 1.0f;  // world units (the font's ascent + descent), before the object's scale
  Color color = Color::White();
  TextAlign alignment = TextAlign::Center;
  float maxWidth = 0.0f;  // > 0: wrap at this width (world units)
  bool richText = true;   // <size=N> with N in world units

  void Draw(Canvas& canvas, const Camera& camera) override;
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }

  static void Reflect(TypeBuilder<TextRenderer>& t);

 private:
  mutable std::string loadedPath_;
  mutable std::shared_ptr<Font> font_;
};

}  // namespace engine
