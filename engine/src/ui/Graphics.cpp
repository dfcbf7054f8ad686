// Drawing of UI images (pictures, flat shapes, fills) and texts.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Assets.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Image.h"
#include "engine/render/RenderAssets.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The point where a ray from the rectangle's centre at `degrees` leaves the rectangle.
Vec2 RayToEdge(const Rect& r, float degrees) {
  Vec2 c = r.Center();
  float rad = degrees * kDeg2Rad, dx = std::cos(rad), dy = std::sin(rad);
  float hw = r.w * 0.5f, hh = r.h * 0.5f;
  // A ray parallel to a pair of sides never reaches them: the huge distance avoids a division by
  // zero and lets the other pair win.
  float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
  float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
  // The nearer side is where the ray leaves. For a 100 by 40 rectangle at 45 degrees, tx is about
  // 70.7 and ty about 28.3, so it leaves through the top, 20 right of and 20 above the centre.
  float t = std::min(tx, ty);
  return {c.x + dx * t, c.y + dy * t};
}

// The wedge of a radial fill, as a polygon inside `r` (y up): from the centre, starting at the
// origin side and sweeping `amount` of a turn.
std::vector<Vec2> RadialWedge(const Rect& r, int origin, float amount, bool clockwise) {
  static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
  float start = kStart[std::clamp(origin, 0, 3)];
  // Angles grow counter-clockwise with y up, so a clockwise fill sweeps in the negative direction.
  float sweep = 360.0f * math::Clamp01(amount) * (clockwise ? -1.0f : 1.0f);
  // About one edge point per 2 degrees, with at least two steps: an amount of 0.25 sweeps 90
  // degrees in 45 steps, giving 46 edge points plus the centre.
  int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / 2.0f)));
  std::vector<Vec2> pts;
  pts.reserve(steps + 2);
  pts.push_back(r.Center());
  for (int i = 0; i <= steps; ++i) pts.push_back(RayToEdge(r, start + sweep * i / steps));
  return pts;
}

}  // namespace

// The UI shares the world renderer's picture and font caches: one decoded copy per path.
const Image* FindUiPicture(const std::string& path) {
  if (path.empty()) return nullptr;
  const Image* image = LoadPicture(path).get();  // the cache keeps it alive
  // An empty image is reported as null, so the drawing code falls back to the flat shape.
  return image->Empty() ? nullptr : image;
}

// The font may not be loaded, so callers test Loaded() before using it.
std::shared_ptr<Font> FindUiFont(const std::string& path) { return LoadFont(path); }

// This also empties the world renderer's pictures and fonts. Pointers from FindUiPicture must not
// be kept across this call.
void ClearUiAssetCache() { ClearRenderAssetCache(); }

// ---- UIImage ----

const Image* UIImage::Picture() const {
  return FindUiPicture(sprite);
}

// Makes the element one unit per picture pixel. It goes through the anchors, so the size also
// comes out right on a stretched element.
void UIImage::SetNativeSize() {
  const Image* pic = Picture();
  auto* rt = GetComponent<RectTransform>();
  if (!pic || !rt) return;
  rt->SetSizeWithCurrentAnchors(0, static_cast<float>(pic->Width()));
  rt->SetSizeWithCurrentAnchors(1, static_cast<float>(pic->Height()));
}

namespace {

// Draws a picture (or the flat shape) into `rect`, source cropped to `src` (picture pixels).
void DrawBody(Canvas& canvas, const Image* pic, const Rect& rect, const Rect& src, Color color,
              float radius) {
  if (rect.Empty()) return;
  if (!pic) {
    if (radius > 0.0f)
      canvas.FillRoundedRect(rect, radius, color);
    else
      canvas.FillRect(rect, color);
    return;
  }
  // Local y points up, so Bottom() is the upper edge as seen. The corners run from the picture's
  // top left, through top right and bottom right, to bottom left.
  const Vec2 quad[4] = {
      {rect.x, rect.Bottom()}, {rect.Right(), rect.Bottom()}, {rect.Right(), rect.y}, {rect.x, rect.y}};
  ImageStyle style;
  style.tint = color;
  style.source = src;
  canvas.DrawImage(*pic, quad, style);
}

}  // namespace

void UIImage::DrawUi(Canvas& canvas, const Rect& rectIn) {
  const Image* pic = Picture();
  Rect rect = rectIn;
  if (pic && preserveAspect && pic->Width() > 0 && pic->Height() > 0) {
    float aspect = static_cast<float>(pic->Width()) / pic->Height();
    // The picture is fitted inside and centred: a square picture in a 200 by 100 rectangle becomes
    // 100 wide and moves 50 to the right.
    if (rect.w / rect.h > aspect) {
      float w = rect.h * aspect;
      rect = {rect.x + (rect.w - w) * 0.5f, rect.y, w, rect.h};
    } else {
      float h = rect.w / aspect;
      rect = {rect.x, rect.y + (rect.h - h) * 0.5f, rect.w, h};
    }
  }
  // The flat shape has no source picture, so a unit size stands in and DrawBody ignores the crop.
  const float pw = pic ? static_cast<float>(pic->Width()) : 1.0f,
              ph = pic ? static_cast<float>(pic->Height()) : 1.0f;
  const Rect full{0, 0, pw, ph};
  // A full fill takes the plain path, which spares the clipping and off-screen work below.
  if (type == ImageType::Simple || fillAmount >= 1.0f) {
    DrawBody(canvas, pic, rect, full, color, cornerRadius);
    return;
  }
  const float f = math::Clamp01(fillAmount);
  if (f <= 0.0f) return;

  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    const bool horizontal = fillMethod == FillMethod::Horizontal;
    const bool fromFar = fillOrigin == 1;  // from the right / from the top
    Rect part = rect, src = full;
    if (horizontal) {
      part.w = rect.w * f;
      if (fromFar) part.x = rect.Right() - part.w;
      // The source is cut by the same fraction as the rectangle, so the picture is revealed rather
      // than squeezed: at 0.25, a picture 80 pixels wide shows 20 columns.
      src.w = pw * f;
      if (fromFar) src.x = pw - src.w;
    } else {
      part.h = rect.h * f;
      if (fromFar) part.y = rect.Bottom() - part.h;
      src.h = ph * f;  // picture rows run top to bottom
      // A fill from the bottom keeps the last rows: with 100 rows and an amount of 0.3, the source
      // starts at row 70.
      if (!fromFar) src.y = ph - src.h;
    }
    if (pic || cornerRadius <= 0.0f) {
      DrawBody(canvas, pic, part, src, color, 0.0f);
    } else {
      // A rounded bar is cut, not squeezed: draw the whole shape clipped to the filled part.
      Vec2 a = canvas.Transform().Apply({part.x, part.y}),
           b = canvas.Transform().Apply({part.Right(), part.Bottom()});
      canvas.Save();
      // The clip is in frame pixels, which is why the corners of the filled part were transformed
      // first. Intersecting keeps any mask already set by the node.
      canvas.IntersectClip(Rect::FromCorners(a, b));
      DrawBody(canvas, nullptr, rect, full, color, cornerRadius);
      canvas.Restore();
    }
    return;
  }

  // Radial: a flat square shape is the wedge itself; anything else is drawn off-screen and masked.
  std::vector<Vec2> wedge = RadialWedge(rect, fillOrigin, f, fillClockwise);
  if (!pic && cornerRadius <= 0.0f) {
    canvas.FillPolygon(wedge, color);
    return;
  }
  const Affine2D& m = canvas.Transform();
  Vec2 c0 = m.Apply({rect.x, rect.y}), c1 = m.Apply({rect.Right(), rect.y}),
       c2 = m.Apply({rect.Right(), rect.Bottom()}), c3 = m.Apply({rect.x, rect.Bottom()});
  // All four corners are needed because the element may be rotated. Cutting the bounds to the clip
  // keeps the temporary images no larger than the visible area.
  Rect bounds = Rect::Intersect(
      Rect::FromCorners({std::min({c0.x, c1.x, c2.x, c3.x}), std::min({c0.y, c1.y, c2.y, c3.y})},
                        {std::max({c0.x, c1.x, c2.x, c3.x}), std::max({c0.y, c1.y, c2.y, c3.y})}),
      canvas.Clip());
  // Bounds are widened to whole pixels so that partly covered edges are kept: 10.3 to 20.2 becomes
  // a start of 10 and a width of 11.
  int bx = static_cast<int>(std::floor(bounds.x)), by = static_cast<int>(std::floor(bounds.y));
  int bw = static_cast<int>(std::ceil(bounds.Right())) - bx,
      bh = static_cast<int>(std::ceil(bounds.Bottom())) - by;
  if (bw <= 0 || bh <= 0) return;
  Image body(bw, bh), mask(bw, bh);
  // Moves frame pixel (bx, by) to the corner of the temporary images, so body and mask line up
  // pixel for pixel.
  Affine2D shifted = Affine2D::Translation({-static_cast<float>(bx), -static_cast<float>(by)}) * m;
  {
    Canvas bc(body);
    bc.SetTransform(shifted);
    DrawBody(bc, pic, rect, full, color, cornerRadius);
    Canvas mc(mask);
    mc.SetTransform(shifted);
    mc.FillPolygon(wedge, Color::White());
  }
  for (int y = 0; y < bh; ++y) {
    uint32_t* row = body.Row(y);
    const uint32_t* mrow = mask.Row(y);
    for (int x = 0; x < bw; ++x) {
      Rgba8 p = Image::Unpack(row[x]);
      // Only alpha is scaled by the mask, and 127 is added to round to the nearest value: 200
      // under a mask of 128 gives 100.
      p.a = static_cast<uint8_t>((p.a * Image::Unpack(mrow[x]).a + 127) / 255);
      row[x] = Image::Pack(p);
    }
  }
  canvas.Save();
  // The body is already in frame pixels, so the element's transform must not be applied a second
  // time. The clip stays in force.
  canvas.SetTransform(Affine2D::Identity());
  canvas.DrawImage(body, Rect(static_cast<float>(bx), static_cast<float>(by), static_cast<float>(bw),
                              static_cast<float>(bh)));
  canvas.Restore();
}

void UIImage::Reflect(TypeBuilder<UIImage>& t) {
  t.Field("color", &UIImage::color)
      .Field("raycastTarget", &UIImage::raycastTarget)
      .Field("sprite", &UIImage::sprite)
      .Field("cornerRadius", &UIImage::cornerRadius)
      .Field("preserveAspect", &UIImage::preserveAspect)
      .Field("type", &UIImage::type)
      .Field("fillMethod", &UIImage::fillMethod)
      .Field("fillOrigin", &UIImage::fillOrigin)
      .Field("fillAmount", &UIImage::fillAmount)
      .Field("fillClockwise", &UIImage::fillClockwise);
  t.Op("SetNativeSize", &UIImage::SetNativeSize);
}

// ---- UIText ----

TextStyle UIText::Style(float maxWidth) const {
  TextStyle s;
  s.size = fontSize;
  s.color = color;
  // The alignment value is row times 3 plus column: 5 is column 2 of row 1, so right aligned in
  // the middle row.
  int column = static_cast<int>(alignment) % 3;
  s.align = column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Center : TextAlign::Right;
  s.maxWidth = wrap ? maxWidth : 0.0f;
  s.richText = richText;
  s.lineSpacing = lineSpacing;
  return s;
}

// Measures on a one-pixel canvas that carries the element's real transform, so the text is
// measured under the same transform as when drawn. Returns zero if the font is not loaded or the
// element is under no root canvas.
Vec2 UIText::PreferredSize() const {
  auto f = FindUiFont(font);
  UiNode n;
  if (!f->Loaded() || !UiSystem::Get().ComputeNode(GetObject(), n)) return {};
  Image scratch(1, 1);
  Canvas c(scratch);
  c.SetTransform(n.toPixels);
  // With wrapping on, the result depends on the element's present width, so set the width before
  // asking for the height.
  return c.MeasureText(*f, text, Style(n.rect.w));
}

void UIText::DrawUi(Canvas& canvas, const Rect& rect) {
  if (text.empty()) return;
  auto f = FindUiFont(font);
  if (!f->Loaded()) return;
  TextStyle style = Style(rect.w);
  Vec2 box = canvas.MeasureText(*f, text, style);
  int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  // The x passed on is the line's left edge, centre or right edge, to match the alignment in the
  // style.
  float x = column == 0 ? rect.x : column == 1 ? rect.x + rect.w * 0.5f : rect.Right();
  // This is the upper edge of the text block, with y up. In a rectangle from 0 to 100, a block 20
  // high in the middle row gets 60 and covers 40 to 60.
  float top = row == 0 ? rect.Bottom() : row == 1 ? rect.y + (rect.h + box.y) * 0.5f : rect.y + box.y;
  canvas.DrawText(*f, text, {x, top}, style);
}

void UIText::Reflect(TypeBuilder<UIText>& t) {
  t.Field("color", &UIText::color)
      .Field("raycastTarget", &UIText::raycastTarget)
      .Field("text", &UIText::text)
      .Field("font", &UIText::font)
      .Field("fontSize", &UIText::fontSize)
      .Field("alignment", &UIText::alignment)
      .Field("wrap", &UIText::wrap)
      .Field("richText", &UIText::richText)
      .Field("lineSpacing", &UIText::lineSpacing);
  t.Op("SetText", &UIText::SetText);
}

}  // namespace engine
