/*
 * Keeps the list of existing renderers, computes their world placement, and draws shapes, pictures
 * and text. Constructors and destructors maintain the list that All returns. Shapes and sprites
 * put LocalToWorld on the canvas and draw around the local origin, while text takes only its
 * anchor and scale from it. RetainKey and OpaqueRows make promises about what Draw paints, so a
 * change to a Draw method must be carried over to them.
 */
#include "engine/render/Renderer.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/Font.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderAssets.h"

namespace engine {

namespace {
// The engine's renderers (Engine::Context), in creation order.
struct RendererList {
  std::vector<Renderer*> renderers;
};
std::vector<Renderer*>& Renderers() {
  return Engine::Get().Context<RendererList>().renderers;
}
// Raised before use, so serials start at 1 and follow creation order.
unsigned long gRendererSerial = 0;

Affine2D LocalAffine(const Transform& t) {
  // Scale applies first, then rotation, then translation: with scale 2 and position (10, 0), the
  // unrotated point (1, 0) lands at (12, 0), not (22, 0).
  return Affine2D::Translation(t.LocalPosition()) * Affine2D::Rotation(t.LocalRotation()) *
         Affine2D::Scaling(t.LocalScale());
}

// Points on a circle or an arc, counter-clockwise; enough segments for a smooth outline.
void AppendArc(std::vector<Vec2>& out, Vec2 c, float r, float startDeg, float sweepDeg, int segments) {
  // Both ends are included, so 8 segments give 9 points.
  for (int i = 0; i <= segments; ++i) {
    float a = (startDeg + sweepDeg * static_cast<float>(i) / static_cast<float>(segments)) * kDeg2Rad;
    out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
}
}  // namespace

// ---- Renderer ----

Renderer::Renderer() : serial_(++gRendererSerial) {
  Renderers().push_back(this);
}

Renderer::~Renderer() {
  // A renderer can outlive the engine, and then there is no list to leave.
  if (!Engine::Exists()) return;
  if (auto* list = Engine::Get().FindContext<RendererList>()) std::erase(list->renderers, this);
}

// This is the live list: creating or destroying a renderer while looping over it changes it
// underneath the loop.
const std::vector<Renderer*>& Renderer::All() {
  return Renderers();
}

Affine2D Renderer::LocalToWorld() const {
  Affine2D m;
  // Each parent multiplies from the left, so a point passes through its own object first and the
  // root last.
  for (const Object* o = GetObject(); o; o = o->Parent()) m = LocalAffine(o->transform) * m;
  return m;
}

float Renderer::WorldZ() const {
  float z = 0;
  // Depths simply add up, untouched by parent scale or rotation: -2 under a parent at 5 gives 3.
  for (const Object* o = GetObject(); o; o = o->Parent()) z += o->transform.LocalZ();
  return z;
}

void Renderer::Reflect(TypeBuilder<Renderer>& t) {
  t.Field("sortingOrder", &Renderer::sortingOrder);
}

// ---- ShapeRenderer ----

std::vector<Vec2> ShapeRenderer::Outline() const {
  std::vector<Vec2> out;
  Outline(out);
  return out;
}

// Fills the caller's list so that its storage can be reused. The first point is not repeated for a
// circle or box, as the stroke closes the shape itself.
void ShapeRenderer::Outline(std::vector<Vec2>& out) const {
  out.clear();
  switch (shape) {
    case ShapeKind::Polygon:
      out = points;
      break;
    case ShapeKind::Circle:
      AppendArc(out, {0, 0}, radius, 0, 360, 64);
      // The points at 0 and 360 degrees coincide; dropping one leaves 64.
      out.pop_back();
      break;
    case ShapeKind::Box: {
      Vec2 h = size * 0.5f;
      out.assign({{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}});
      break;
    }
    case ShapeKind::RoundedBox: {
      Vec2 h = size * 0.5f;
      // Corners cannot exceed half the shorter side: a 4 by 2 box with radius 3 gets 1.
      float r = std::clamp(radius, 0.0f, std::min(h.x, h.y));
      // Counter-clockwise from the bottom right corner; the straight sides arise between the end
      // of one arc and the start of the next.
      AppendArc(out, {h.x - r, -h.y + r}, r, -90, 90, 8);
      AppendArc(out, {h.x - r, h.y - r}, r, 0, 90, 8);
      AppendArc(out, {-h.x + r, h.y - r}, r, 90, 90, 8);
      AppendArc(out, {-h.x + r, -h.y + r}, r, 180, 90, 8);
      break;
    }
  }
}

// The outline keeps its own hue and fades along with the fill.
void ShapeRenderer::SetColor(Color c) {
  fillColor = c;
  outlineColor.a = c.a;
}

void ShapeRenderer::Draw(Canvas& canvas, const Camera&) {
  canvas.Save();
  canvas.Concat(LocalToWorld());
  if (filled) {
    switch (shape) {
      case ShapeKind::Polygon:
        canvas.FillPolygon(points, fillColor);
        break;
      case ShapeKind::Circle:
        canvas.FillCircle({0, 0}, radius, fillColor);
        break;
      case ShapeKind::Box:
        canvas.FillRect(Rect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y), fillColor);
        break;
      case ShapeKind::RoundedBox:
        canvas.FillRoundedRect(Rect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y), radius, fillColor);
        break;
    }
  }
  // Stroked after the fill, so the inner half of the line stays visible over it.
  if (outlineWidth > 0.0f && outlineColor.a > 0.0f) {
    thread_local std::vector<Vec2> outline;  // kept between frames
    Outline(outline);
    if (outline.size() >= 2) canvas.StrokePolyline(outline, outlineWidth, outlineColor, true);
  }
  canvas.Restore();
}

bool ShapeRenderer::OpaqueRows(const Camera&, const Affine2D& view, int width, int, int& top,
                               int& bottom) const {
  // Answers yes only for a filled, fully opaque box. The negated comparisons also turn away NaN
  // values.
  if (!filled || shape != ShapeKind::Box || !(fillColor.a >= 1.0f) || !(size.x > 0 && size.y > 0))
    return false;
  // The corners Draw fills; unturned, so its edges are exact rows and columns of the frame and each
  // pixel row between them is covered whole.
  const Affine2D m = view * LocalToWorld();
  if (m.b != 0.0f || m.c != 0.0f) return false;
  const Rect r(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y);
  const Vec2 p0 = m.Apply({r.x, r.y}), p1 = m.Apply({r.Right(), r.Bottom()});
  // The box must span the full width, or the uncleared row would show old pixels at its sides. Min
  // and max are needed because the view may flip an axis.
  if (!(std::min(p0.x, p1.x) <= 0.0f && std::max(p0.x, p1.x) >= static_cast<float>(width))) return false;
  // Rounds inwards, since a partly covered row still needs clearing: edges at 10.3 and 20.7 give
  // rows 11 up to, but not including, 20.
  const float y0 = std::ceil(std::min(p0.y, p1.y)), y1 = std::floor(std::max(p0.y, p1.y));
  // Besides empty ranges, this rejects boxes far off the frame; with the limits below, the
  // conversion to int stays in range.
  if (!(y0 < y1) || !(y1 > -1e9f && y0 < 1e9f)) return false;
  top = static_cast<int>(std::max(y0, -1e9f));
  bottom = static_cast<int>(std::min(y1, 1e9f));
  return true;
}

// Has to cover every field that Draw reads: one left out could change while the kept picture goes
// on showing the old look. The leading letter separates shapes from sprites.
uint64_t ShapeRenderer::RetainKey() const {
  DrawKey k;
  k.Add('S').Add(LocalToWorld()).Add(shape).Add(points).Add(size).Add(radius).Add(filled);
  return k.Add(fillColor).Add(outlineColor).Add(outlineWidth).Value();
}

void ShapeRenderer::Reflect(TypeBuilder<ShapeRenderer>& t) {
  t.Base<Renderer>()
      .Field("shape", &ShapeRenderer::shape)
      .Field("points", &ShapeRenderer::points)
      .Field("size", &ShapeRenderer::size)
      .Field("radius", &ShapeRenderer::radius)
      .Field("filled", &ShapeRenderer::filled)
      .Field("fillColor", &ShapeRenderer::fillColor)
      .Field("outlineColor", &ShapeRenderer::outlineColor)
      .Field("outlineWidth", &ShapeRenderer::outlineWidth);
}

// ---- SpriteRenderer ----

const Image& SpriteRenderer::Picture() const {
  if (!picture_ || loadedPath_ != sprite) {
    picture_ = LoadPicture(sprite);
    loadedPath_ = sprite;
  }
  return *picture_;
}

Vec2 SpriteRenderer::DrawnSize() const {
  // Both sides must be set; otherwise the picture's own size applies, so 200 by 50 pixels at 100
  // per unit gives 2 by 0.5.
  if (size.x > 0.0f && size.y > 0.0f) return size;
  const Image& img = Picture();
  float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
  return {img.Width() / ppu, img.Height() / ppu};
}

void SpriteRenderer::Draw(Canvas& canvas, const Camera&) {
  const Image& img = Picture();
  if (img.Empty()) return;
  Vec2 s = DrawnSize();
  if (!(s.x > 0.0f && s.y > 0.0f)) return;
  ImageStyle style;
  style.tint = color;
  style.flipX = flipX;
  style.flipY = !flipY;  // the picture's top row goes to the top of a y-up world
  if (drawMode == SpriteDrawMode::Tiled) {
    // A tile fills the height and keeps the picture's proportions: a 200 by 100 picture on a 10 by
    // 2 area gives tiles 4 wide, repeated 2.5 times.
    float tileWidth = s.y * static_cast<float>(img.Width()) / static_cast<float>(img.Height());
    style.repeatX = tileWidth > 0.0f ? s.x / tileWidth : 1.0f;
    style.scrollX = tileOffset;
  }
  canvas.Save();
  canvas.Concat(LocalToWorld());
  canvas.DrawImage(img, Rect(-s.x * 0.5f, -s.y * 0.5f, s.x, s.y), style);
  canvas.Restore();
}

uint64_t SpriteRenderer::RetainKey() const {
  DrawKey k;
  k.Add('P').Add(LocalToWorld()).Add(sprite).Add(size).Add(pixelsPerUnit).Add(color).Add(flipX).Add(flipY);
  return k.Add(drawMode).Add(tileOffset).Value();
}

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& t) {
  t.Base<Renderer>()
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("size", &SpriteRenderer::size)
      .Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
      .Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY)
      .Field("drawMode", &SpriteRenderer::drawMode)
      .Field("tileOffset", &SpriteRenderer::tileOffset);
}

// ---- TextRenderer ----

void TextRenderer::Draw(Canvas& canvas, const Camera&) {
  // Invisible text returns before its font is loaded.
  if (text.empty() || color.a <= 0.0f) return;
  if (!font_ || loadedPath_ != font) {
    font_ = LoadFont(font);
    loadedPath_ = font;
  }
  if (!font_->Loaded()) return;
  Affine2D m = LocalToWorld();
  canvas.Save();
  // Only the anchor follows the object: glyphs stay upright, the size follows the object's scale.
  Vec2 anchor = m.Apply({0, 0});
  float scale = m.UniformScale();
  TextStyle style;
  style.size = fontSize * scale;
  style.color = color;
  style.align = alignment;
  // Scaled along with the font size, so the wrapping width keeps its proportion to the letters.
  style.maxWidth = maxWidth * scale;
  style.richText = richText;
  // World y is up while text boxes grow downwards in pixels: draw in a flipped frame around the anchor.
  canvas.Concat(Affine2D::Translation(anchor) * Affine2D::Scaling({1, -1}));
  // Measured with the same style it is drawn with, so that half the height centres the text on the
  // anchor: a box 30 high starts at -15.
  Vec2 box = canvas.MeasureText(*font_, text, style);
  canvas.DrawText(*font_, text, {0, -box.y * 0.5f}, style);
  canvas.Restore();
}

void TextRenderer::Reflect(TypeBuilder<TextRenderer>& t) {
  t.Base<Renderer>()
      .Field("text", &TextRenderer::text)
      .Field("font", &TextRenderer::font)
      .Field("fontSize", &TextRenderer::fontSize)
      .Field("color", &TextRenderer::color)
      .Field("alignment", &TextRenderer::alignment)
      .Field("maxWidth", &TextRenderer::maxWidth)
      .Field("richText", &TextRenderer::richText);
}

}  // namespace engine
