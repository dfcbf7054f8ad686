#pragma once
// What a UI object shows: images (a picture from assets, or the game's flat rounded-rect shape)
// and texts. Both draw inside the object's RectTransform rectangle, tinted by `color` and faded by
// the canvas groups above them.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Tween.h"
#include "engine/gfx/Canvas.h"

namespace engine {

class Image;
class Font;

// Base of everything a canvas draws. `raycastTarget`: the rectangle catches the pointer.
class UIGraphic : public Component, public IColorTarget {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }

  // Draws into `canvas`, whose transform maps this object's local canvas units (y up, pivot at the
  // origin) to pixels and whose alpha is already the canvas groups' alpha; `rect` is the object's
  // rectangle in those units.
  virtual void DrawUi(Canvas& canvas, const Rect& rect) = 0;
  // Whether a point in local units (inside `rect` already checked) catches the pointer.
  virtual bool HitsLocal(Vec2 /*local*/, const Rect& /*rect*/) const { return true; }
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal: 0 = from the left, 1 = from the right. Vertical: 0 = from the bottom, 1 = from the
// top. Radial360: 0 = bottom, 1 = right, 2 = top, 3 = left (where the sweep starts).
enum class FillOrigin { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class UIImage : public UIGraphic {
 public:
  // Picture path under assets ("Pictures/Coin.png"); empty = the flat shape below. A picture that
  // cannot be read logs one error and the shape is drawn instead.
  std::string sprite;
  // Shape only: corner radius in canvas units (0 = square corners), clamped to half the side.
  float cornerRadius = 0.0f;
  bool preserveAspect = false;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1.0f;    // 0..1, Filled only
  bool fillClockwise = true;  // Radial360

  void SetSprite(const std::string& path) { sprite = path; }
  // Sets the RectTransform's size to the picture's size in pixels (one pixel per canvas unit).
  // No effect without a readable picture or a RectTransform.
  void SetNativeSize();
  // The loaded picture, or null (no sprite, or unreadable).
  const Image* Picture() const;

  void DrawUi(Canvas& canvas, const Rect& rect) override;

  static void Reflect(TypeBuilder<UIImage>& t);
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// Texts don't catch the pointer by default (labels on buttons let the press through to the
// button, which is their parent anyway).
class UIText : public UIGraphic {
 public:
  UIText() { raycastTarget = false; }
  std::string text;
  std::string font = "fonts/DejaVuSans.ttf";  // under assets
  float fontSize = 40.0f;                     // canvas units (ascent + descent)
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;      // break lines at the rectangle's width
  bool richText = true;  // <size=N>...</size> in canvas units
  float lineSpacing = 1.0f;

  void SetText(std::string t) { text = std::move(t); }
  // Size of the laid-out text in canvas units (wrapped at the current rectangle width).
  Vec2 PreferredSize() const;

  void DrawUi(Canvas& canvas, const Rect& rect) override;

  static void Reflect(TypeBuilder<UIText>& t);

 private:
  TextStyle Style(float maxWidth) const;
};

// Pictures and fonts used by the UI, loaded once per path (main thread only).
const Image* FindUiPicture(const std::string& path);
std::shared_ptr<Font> FindUiFont(const std::string& path);
void ClearUiAssetCache();

}  // namespace engine
