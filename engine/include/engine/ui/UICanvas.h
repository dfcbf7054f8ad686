#pragma once
// UI canvases and what sits on their root or on containers: the scaler, canvas groups, masks.
//
// A UICanvas whose ancestors have no UICanvas is a root canvas: its subtree is the UI it draws and
// routes pointer events for. A UICanvas nested inside another is drawn as part of its parent.
// Root canvases draw over the world in ascending `sortingOrder` (ties: creation order); inside a
// canvas later siblings draw over earlier ones (tree order).
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Tween.h"
#include "engine/gfx/Geometry.h"

namespace engine {

enum class RenderMode {
  ScreenSpaceOverlay,  // fills the frame, drawn over the world
  ScreenSpaceCamera,   // fills the frame like an overlay (our cameras are orthographic: same picture)
  WorldSpace,          // a rectangle placed in the world by the object's transform and RectTransform
};

class UICanvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  // World-space canvases: world units per canvas unit come from the object's scale (e.g. scale
  // 0.01 makes 100 canvas units one metre).

  // Canvas units to frame pixels (1 without a CanvasScaler), from the last layout.
  float ScaleFactor() const { return scaleFactor_; }
  // Size of a screen-space canvas in canvas units, from the last layout.
  Vec2 CanvasSize() const { return size_; }
  bool IsRootCanvas() const;

  void OnCreate() override;   // known to the UI system from here...
  void OnDestroy() override;  // ...to here

  static void Reflect(TypeBuilder<UICanvas>& t);

 private:
  friend class UiSystem;
  float scaleFactor_ = 1.0f;
  Vec2 size_;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// Sits on a root canvas object: how big a canvas unit is on this screen.
class CanvasScaler : public Component {
 public:
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1080.0f, 1920.0f};
  // 0 = match the width, 1 = match the height; in between blends the two logarithmically.
  float matchWidthOrHeight = 0.0f;
  float scaleFactor = 1.0f;  // ConstantPixelSize

  // Frame pixels per canvas unit for a screen of `screen` pixels.
  float ScaleFor(Vec2 screen) const;
  // The usual rule: exp(lerp(log(w / refW), log(h / refH), match)); match clamped to 0..1.
  static float ScaleWithScreen(Vec2 screen, Vec2 reference, float match);

  static void Reflect(TypeBuilder<CanvasScaler>& t);
};

// Fades and switches input for a subtree. Nested groups multiply alpha and AND `interactable` and
// `blocksRaycasts` (unless `ignoreParentGroups`).
//   blocksRaycasts false: the subtree is invisible to the pointer; what is below gets it.
//   interactable false:   the subtree still catches the pointer (blocks what is below) but its
//                         handlers get no events; a drag there still reaches an interactable
//                         ancestor (a scroll view around dimmed cells still scrolls).
// Alpha tweens (Tweens::Alpha) reach the group through IColorTarget; note that they also fade the
// graphics on the same object, so fade a container, or use Fade() which touches only the group.
class CanvasGroup : public Component, public IColorTarget {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  Color GetColor() const override { return {1, 1, 1, alpha}; }
  void SetColor(Color c) override { alpha = c.a; }
  // Tweens only this group's alpha (bound to the object's life).
  Tween Fade(float to, float duration);

  static void Reflect(TypeBuilder<CanvasGroup>& t);
};

// Clips the drawing and the pointer hits of its descendants to its rectangle (axis-aligned bounds
// in pixels). A ScrollView with no separate viewport clips itself the same way.
class RectMask2D : public Component {
 public:
  static void Reflect(TypeBuilder<RectMask2D>& t);
};

}  // namespace engine
