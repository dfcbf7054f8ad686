#pragma once
// Lines through a list of points (the drawn path, guide lines, brushes) and trails behind moving
// objects.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

struct CurveKey {
  float time = 0.0f;
  float value = 1.0f;
  static void Reflect(StructBuilder<CurveKey>& s) {
    s.Field("time", &CurveKey::time).Field("value", &CurveKey::value);
  }
};

// A piecewise-linear curve over keys sorted by time; constant before the first and after the last
// key; no keys = 1 everywhere.
struct AnimationCurve {
  std::vector<CurveKey> keys;
  float Evaluate(float t) const;
  static AnimationCurve Constant(float value) { return {{{0.0f, value}}}; }
  static AnimationCurve Linear(float from, float to) { return {{{0.0f, from}, {1.0f, to}}}; }
  static void Reflect(StructBuilder<AnimationCurve>& s) { s.Field("keys", &AnimationCurve::keys); }
};

enum class LineTextureMode {
  Stretch,  // the picture spans the whole line, textureScale.x times
  Tile,     // one repeat every 1 / textureScale.x world units of arc length
};

// Colour = the start colour (setting it also gives the end colour the same alpha).
class LineRenderer : public Renderer {
 public:
  std::vector<Vec3> positions;   // z is kept but not drawn
  bool useWorldSpace = true;     // false: positions are local to the object
  bool loop = false;             // joins the last point back to the first
  float widthMultiplier = 1.0f;  // world units
  AnimationCurve widthCurve;     // along the line, t = 0..1 of arc length; multiplies the width
  Color startColor = Color::White();
  Color endColor = Color::White();
  bool roundCaps = true;
  std::string texture;  // optional picture along the line (asset path), tinted by the colours
  Vec2 textureScale{1, 1};
  float textureOffset = 0.0f;  // in repeats of the picture; animate it to scroll
  LineTextureMode textureMode = LineTextureMode::Stretch;

  int positionCount() const { return static_cast<int>(positions.size()); }
  // Grows with copies of the last point (or the origin), or cuts the list.
  void SetPositionCount(int count);
  // Out-of-range indices log an error and change nothing (GetPosition then gives the origin).
  void SetPosition(int index, Vec3 p);
  Vec3 GetPosition(int index) const;
  void SetPositions(std::span<const Vec3> points);
  // The points in world space, as drawn.
  std::vector<Vec2> WorldPoints() const;

  void Draw(Canvas& canvas, const Camera& camera) override;
  Color GetColor() const override { return startColor; }
  void SetColor(Color c) override;

  static void Reflect(TypeBuilder<LineRenderer>& t);

 private:
  mutable std::string loadedPath_;
  mutable std::shared_ptr<const Image> picture_;
  std::vector<Vec2> scratch_;
};

// A ribbon behind the object: while `emitting`, a point is added each frame the object has moved
// at least `minVertexDistance` (sampled after the late hooks); points live `time` game seconds. The
// newest end has startWidth/startColor, the oldest endWidth/endColor. Colour = the start colour.
class TrailRenderer : public Renderer {
 public:
  bool emitting = true;
  float time = 1.0f;  // seconds a point lives
  float startWidth = 0.2f;
  float endWidth = 0.0f;
  Color startColor = Color::White();
  Color endColor = Color{1, 1, 1, 0};
  float minVertexDistance = 0.1f;
  bool roundCaps = true;

  // Forgets every point drawn so far.
  void Clear() { points_.clear(); }
  int PointCount() const { return static_cast<int>(points_.size()); }

  void OnLateUpdate() override;
  void Draw(Canvas& canvas, const Camera& camera) override;
  Color GetColor() const override { return startColor; }
  void SetColor(Color c) override { startColor = c; }

  static void Reflect(TypeBuilder<TrailRenderer>& t);

 private:
  struct Point {
    Vec2 position;
    float born = 0.0f;
  };
  static constexpr size_t kReservedPoints = 256;
  std::vector<Point> points_;  // oldest first
  std::vector<Vec2> path_;
  std::vector<Color> colors_;
  std::vector<float> widths_;
};

}  // namespace engine
