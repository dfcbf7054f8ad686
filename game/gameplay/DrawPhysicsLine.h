#pragma once
// The level's line drawer: turns the player's one finger stroke into the path the anchor follows.
//
// Each frame (frame hook), when no on-screen button is under the pointer, the attempt has not ended
// and drawing is active, it runs Draw: press, hold and release of the primary pointer, in that order.
// The first accepted press starts the stroke at the gameplay controller's start point, makes the
// character a dynamic ragdoll (gravity 20 on its second body) and hides the speech ball and the
// tutorial. While held, a point is added when it is at least `minGap` world units from the last one
// (at most one per frame, at most 351 line positions: the start point and 350 drawn points). The
// release hands the path over (SetMove). Only one stroke per attempt: `countDraw` 0 none, 1 open,
// 2 released, 3+ later presses that draw nothing. A press or a point whose segment from `lastPos`
// crosses a collider tagged "NotDraw" on layers 0, 1 or 3 (mask 11) is refused, as is a press
// inside a no-draw zone.
//
// The brush is the template at the position of the chosen brush ("OnUse" + "Brush") among the
// store's brush cells; when that id has no cell, there is no store, or its template slot is empty,
// the first template is used so the level stays playable.
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "game/common/ClassWide.h"
#include "game/common/Collaborators.h"

namespace game {

class DrawPhysicsLine : public engine::Component, public ILineDrawer {
 public:
  GAME_CLASS_WIDE(engine::Ref<DrawPhysicsLine>, instance);
  // Greater than 0 while the pointer is over an on-screen button (HandleButtonEvent writes 1 or 0).
  GAME_CLASS_WIDE(int, OverButtonsCount, 0);
  static bool IsOverButtons() { return OverButtonsCount > 0; }

  engine::Ref<engine::Camera> m_camera;     // empty: the main camera
  std::vector<std::string> brushTemplates;  // template paths, in the store's brush order
  engine::Ref<engine::LineRenderer> lineRenderer;
  float minGap = 0.15f;  // world units
  engine::Vec2 lastPos;
  engine::Ref<engine::Object> brushLine;
  int countDraw = 0;
  bool isDrawing = false;
  bool isNotDrawnIn = false;
  bool isEnded = false;
  bool isBirdBack = false;
  bool IsActive = false;
  engine::Ref<engine::ParticleEffect> eFinish;
  engine::Ref<engine::ParticleEffect> eImpact;
  std::string brush;                    // the template path chosen for this stroke
  std::vector<engine::Vec3> positions;  // the start point, then the drawn points (z = 0)

  static constexpr int kMaxLinePositions = 351;
  static constexpr int kNotDrawMask = (1 << 0) | (1 << 1) | (1 << 3);  // 11

  void Draw();
  bool CheckValidDrawing();
  void CreateBrush();
  void AddPoint(engine::Vec2 p);
  void SetMove();
  void DisableBrushLine();

  // The pointer in world units through m_camera (or the main camera); false without a camera.
  bool PointerWorld(engine::Vec2& out) const;

  void SetIsActive(bool active) override { IsActive = active; }

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;
  static void Reflect(engine::TypeBuilder<DrawPhysicsLine>& t);

 private:
  bool warnedNoCamera_ = false;
};

}  // namespace game
