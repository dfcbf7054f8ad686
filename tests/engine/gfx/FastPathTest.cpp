// Upright rectangles, full-screen dims and rounded panels fill their middle rows as copied spans:
// every pixel must be the one the general rasterizer gives for the same outline.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/gfx/Canvas.h"

using namespace engine;

namespace {

// A frame with opaque and see-through pixels in stripes, so every kind of blend is met.
Image Background(int w, int h) {
  // The byte casts wrap on purpose-sized products: at x = 95 the red is 665, stored as 153, so
  // neighbouring pixels keep differing across the whole frame. Every ninth row, starting at y = 4,
  // has alpha 90 instead of 255.
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.Set(x, y, {uint8_t(x * 7), uint8_t(y * 5), uint8_t((x + y) * 3), uint8_t(y % 9 == 4 ? 90 : 255)});
  return img;
}

// One drawing to compare. The draw function is called twice, once per canvas, so it must issue the
// same calls each time and keep no state between them.
struct Case {
  const char* what;
  Affine2D transform;
  Rect clip;  // empty: the whole frame
  std::function<void(Canvas&)> draw;
};

}  // namespace

TEST(FastPath, RectanglesDimsAndRoundedPanelsGiveTheGeneralRasterizersPixels) {
  const Color solid{0.9f, 0.4f, 0.1f, 1.0f}, half{0.2f, 0.3f, 0.9f, 0.5f}, dim{0, 0, 0, 0.5f};
  const Affine2D none = Affine2D::Identity();
  // Maps x to 1.5x + 3.3 and y to 150 - 1.5y. The rect {4.1, 7.3, 30.2, 40.7} lands on x 9.45 to
  // 54.75 and y 78 to 139.05, so it also runs past the frame's last row at 128.
  const Affine2D flipped{1.5f, 0, 0, -1.5f, 3.3f, 150.0f};  // the UI's canvas: scaled, y up
  const Case cases[] = {
      {"whole-pixel rect", none, {}, [&](Canvas& c) { c.FillRect({10, 12, 60, 80}, solid); }},
      {"fractional rect", none, {}, [&](Canvas& c) { c.FillRect({10.3f, 12.7f, 60.45f, 80.2f}, solid); }},
      {"translucent rect", none, {}, [&](Canvas& c) { c.FillRect({5.5f, 3.25f, 70.1f, 90.6f}, half); }},
      {"thin rect in one column", none, {}, [&](Canvas& c) { c.FillRect({20.2f, 10.1f, 0.4f, 50.3f}, solid); }},
      {"short rect (no middle)", none, {}, [&](Canvas& c) { c.FillRect({20.2f, 10.1f, 40, 1.6f}, solid); }},
      {"scaled and flipped rect", flipped, {}, [&](Canvas& c) { c.FillRect({4.1f, 7.3f, 30.2f, 40.7f}, half); }},
      {"rect cut by the clip", none, {13.5f, 9.2f, 40, 50}, [&](Canvas& c) { c.FillRect({2.3f, 4.6f, 90, 90}, half); }},
      {"rect past the frame", none, {}, [&](Canvas& c) { c.FillRect({-10.4f, -7.7f, 200, 30.3f}, solid); }},
      {"whole-pixel rect past the frame", none, {}, [&](Canvas& c) { c.FillRect({-10, -7, 200, 30}, half); }},
      {"whole-pixel rect cut by the clip", none, {13.5f, 9.2f, 40, 50},
       [&](Canvas& c) { c.FillRect({2, 4, 90, 90}, solid); }},
      {"whole-pixel rect under a scale, y up", {2, 0, 0, -2, 4, 150}, {},
       [&](Canvas& c) { c.FillRect({3, 9, 20, 31}, half); }},
      {"one whole-pixel row", none, {}, [&](Canvas& c) { c.FillRect({0, 40, 96, 1}, half); }},
      {"full-screen dim", none, {}, [&](Canvas& c) { c.FillRect({0, 0, 96, 128}, dim); }},
      {"dim under a group alpha", none, {},
       [&](Canvas& c) {
         // The alpha stays set on the canvas; nothing restores it because each case gets new
         // canvases.
         c.SetAlpha(0.7f);
         c.FillRect({0, 0, 96, 128}, dim);
       }},
      {"rounded panel", none, {}, [&](Canvas& c) { c.FillRoundedRect({8.3f, 10.6f, 70.2f, 90.1f}, 12, solid); }},
      {"translucent rounded panel", none, {},
       [&](Canvas& c) { c.FillRoundedRect({8, 10, 70, 90}, 17.5f, half); }},
      {"scaled and flipped panel", flipped, {},
       [&](Canvas& c) { c.FillRoundedRect({3.2f, 6.1f, 50.3f, 60.4f}, 9, half); }},
      {"panel cut by the clip", none, {20.5f, 30.2f, 40, 40},
       [&](Canvas& c) { c.FillRoundedRect({8.3f, 10.6f, 70.2f, 90.1f}, 12, solid); }},
      {"panel with a tiny radius", none, {},
       [&](Canvas& c) { c.FillRoundedRect({8.3f, 10.6f, 70.2f, 90.1f}, 0.3f, solid); }},
      {"pill", none, {}, [&](Canvas& c) { c.FillRoundedRect({8.3f, 10.6f, 30, 90}, 50, half); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Image fast = Background(96, 128), general = Background(96, 128);
    Canvas a(fast), b(general);
    // Must come before drawing, since it is the only difference between the two canvases.
    b.UseFastPaths(false);
    for (Canvas* c : {&a, &b}) {
      c->SetTransform(k.transform);
      // An empty clip is left unset rather than passed on, so the canvas keeps its initial one.
      if (!k.clip.Empty()) c->SetClip(k.clip);
      k.draw(*c);
    }
    // Both images have been drawn on by now, so a third, untouched copy is needed to tell which
    // pixels changed.
    const Image before = Background(96, 128);
    int differing = 0, drawn = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 96; ++x) {
        // The count rises only on a mismatch, as && skips it otherwise, and the position is kept
        // for the first one in row order. The comparison is exact, with no tolerance.
        if (fast.Row(y)[x] != general.Row(y)[x] && differing++ == 0) firstX = x, firstY = y;
        drawn += fast.Row(y)[x] != before.Row(y)[x];
      }
    EXPECT_EQ(differing, 0) << "first at " << firstX << "," << firstY;
    // Two untouched images would match too, so a case must change at least one pixel to prove
    // anything.
    EXPECT_GT(drawn, 0);
  }
}
