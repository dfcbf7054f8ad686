#pragma once
// The software rasterizer everything in the game is drawn with. A Canvas draws into an Image it does
// not own, through an affine transform (canvas units -> pixels, set by the caller: a camera for the
// world, identity for a UI in design pixels) and a pixel clip rectangle. All drawing is antialiased
// and blends "source over" with straight alpha; a global alpha multiplies every colour.
// Single-threaded: one Canvas per thread; Fonts keep a glyph cache and must not be shared across threads.
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/gfx/Geometry.h"
#include "engine/gfx/Image.h"

namespace engine {

class Font;

enum class LineCap { Round, Butt };

// How StrokePolyline draws. Joins are always round. Widths are in canvas units and scale with the
// transform (by its UniformScale, so a non-uniform scale gives an average width).
struct StrokeStyle {
  float width = 1.0f;
  Color color = Color::White();            // colour at the start of the line
  std::optional<Color> endColor;           // if set, the colour blends to this along the arc length
  std::span<const Color> vertexColors;     // one per point: overrides color/endColor, blended between points
  std::span<const float> vertexWidths;     // one per point: multiplies `width`
  std::function<float(float)> widthCurve;  // f(t), t = 0..1 along the arc length: multiplies `width`
  bool closed = false;                     // joins the last point back to the first (no caps then)
  LineCap cap = LineCap::Round;
  // Optional picture along the line: u runs along the arc length, one repeat every `textureLength`
  // canvas units, shifted by `textureOffset` units (animate it to scroll); v spans the width (row 0 on
  // the left side of the direction of travel in pixel space). The picture is tinted by the line colour.
  const Image* texture = nullptr;
  float textureLength = 1.0f;
  float textureOffset = 0.0f;
};

// How DrawImage maps a picture. `source` is a pixel rectangle of the picture (default: all of it).
struct ImageStyle {
  Color tint = Color::White();  // multiplies the picture's colour and alpha
  bool flipX = false;
  bool flipY = false;
  std::optional<Rect> source;
  // Tiling along the width: the source is repeated `repeatX` times across the destination, shifted by
  // `scrollX` repeats (fractional values are fine). 1 and 0 draw the picture once.
  float repeatX = 1.0f;
  float scrollX = 0.0f;
};

enum class TextAlign { Left, Center, Right };

// Text sizes are the font's pixel height (ascent - descent) in canvas units. Rich text: the tag
// <size=N>...</size> sets the size inside it to N canvas units (nesting allowed); any other '<' is
// drawn as written.
struct TextStyle {
  float size = 32.0f;
  Color color = Color::White();
  TextAlign align = TextAlign::Left;
  float maxWidth = 0.0f;     // > 0: wrap lines at spaces (or inside a word that alone is too long)
  float lineSpacing = 1.0f;  // multiplies the font's line height
  bool richText = true;
};

class Canvas {
 public:
  // `target` must outlive the canvas. The clip starts as the whole image, the transform as identity.
  explicit Canvas(Image& target);
  // Starts over on `target` as a new canvas would, keeping the scratch storage, so a canvas kept
  // from frame to frame draws without allocating.
  void Reset(Image& target);

  Image& Target() { return *target_; }
  int Width() const { return target_->Width(); }
  int Height() const { return target_->Height(); }

  // ---- state: Save/Restore push and pop transform, clip and alpha together ----
  void Save();
  void Restore();  // an unmatched Restore is ignored
  const Affine2D& Transform() const { return state_.transform; }
  void SetTransform(const Affine2D& t) { state_.transform = t; }
  // Applies `t` before the current transform (t is in the current canvas units).
  void Concat(const Affine2D& t) { state_.transform = state_.transform * t; }
  void Translate(Vec2 t) { Concat(Affine2D::Translation(t)); }
  void Rotate(float degrees) { Concat(Affine2D::Rotation(degrees)); }
  void Scale(Vec2 s) { Concat(Affine2D::Scaling(s)); }
  // Clip rectangles are in pixels. SetClip replaces the clip (limited to the image), IntersectClip
  // narrows it.
  void SetClip(const Rect& pixels);
  void IntersectClip(const Rect& pixels);
  const Rect& Clip() const { return state_.clip; }
  void SetAlpha(float alpha) { state_.alpha = math::Clamp01(alpha); }
  float Alpha() const { return state_.alpha; }

  // Fills the whole clip rectangle with `c`, ignoring transform and blending (alpha is written as is).
  void Clear(const Color& c);

  // ---- shapes (canvas units) ----
  // Any polygon, convex or not, non-zero winding; fewer than 3 points draw nothing.
  void FillPolygon(std::span<const Vec2> points, const Color& c);
  void FillRect(const Rect& r, const Color& c);
  void FillRoundedRect(const Rect& r, float radius, const Color& c);  // radius clamped to half the side
  void FillCircle(Vec2 center, float radius, const Color& c);
  void FillEllipse(Vec2 center, Vec2 radii, const Color& c, float rotationDegrees = 0.0f);
  // A rounded rectangle whose edge fades out over `softness` canvas units, centred on the rectangle's
  // border (soft shadows, glows). softness <= 0 gives a plain antialiased edge.
  void FillSoftRoundedRect(const Rect& r, float radius, float softness, const Color& c);
  // A polyline with width, round joins, round or butt caps, colour/width along the line, optional
  // texture. One point draws a dot (round caps only).
  void StrokePolyline(std::span<const Vec2> points, const StrokeStyle& style);
  void StrokePolyline(std::span<const Vec2> points, float width, const Color& c, bool closed = false);

  // ---- pictures ----
  // Draws `image` onto the parallelogram whose corners are given in canvas units: quad[0] receives
  // the picture's top-left pixel, quad[1] its top-right, quad[2] bottom-right, quad[3] bottom-left
  // (quad[2] is implied by the other three). Bilinear sampling, edges clamped to the source rect.
  void DrawImage(const Image& image, const Vec2 (&quad)[4], const ImageStyle& style = {});
  // The picture's top-left pixel goes to (dest.x, dest.y): pass flipY for a y-up world transform.
  void DrawImage(const Image& image, const Rect& dest, const ImageStyle& style = {});

  // ---- text ----
  // `pos` is the top of the text box; its x is the box's left edge, centre or right edge per
  // style.align (each line is aligned on its own). The anchor goes through the transform, the size is
  // scaled by its UniformScale; glyphs are always drawn upright and unrotated. An unloaded font draws
  // nothing.
  void DrawText(const Font& font, std::string_view utf8, Vec2 pos, const TextStyle& style);
  // Width and height of the text box in canvas units, wrapped exactly as DrawText would with the
  // current transform's scale.
  Vec2 MeasureText(const Font& font, std::string_view utf8, const TextStyle& style) const;

  // Rectangles and rounded rectangles whose sides stay upright fill the rows between their edges
  // as whole spans, each the same as the general rasterizer gives (which tests compare them with,
  // by turning this off).
  void UseFastPaths(bool on) { fastPaths_ = on; }

 private:
  struct State {
    Affine2D transform;
    Rect clip;
    float alpha = 1.0f;
  };
  void FillPixelPolygon(std::span<const Vec2> pixelPoints, const Color& c);
  // Whole pixels [left, right) x [top, bottom), fully covered, inside the clip.
  void FillPixelRows(float left, float top, float right, float bottom, const Color& c);
  // A convex outline whose two sides crossing its middle are upright: rows that only those sides
  // cross are alike, so one is rasterized and the others copy its spans. `slantedInside`: edges
  // other than upright and level ones must lie inside the clip (their cut by it would differ).
  void FillUprightConvex(std::span<const Vec2> pixelPoints, const Color& c, bool slanted);
  void AppendEllipse(std::vector<Vec2>& out, Vec2 center, Vec2 radii, float rotationDegrees, float start,
                     float sweep, bool includeEnd) const;
  int SegmentsFor(float pixelRadius, float sweepDegrees) const;

  Image* target_;
  State state_;
  std::vector<State> stack_;
  std::vector<Vec2> path_;  // scratch
  bool fastPaths_ = true;
};

}  // namespace engine
