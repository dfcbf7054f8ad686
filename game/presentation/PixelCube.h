#pragma once
// One block of a pixel figure: a square with a shared colour, an optional 2D body that rests
// (gravity off, drag 10) until the figure is let fall, and a short pop ("jump").
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"

namespace game {

// The colour all blocks of one picture colour share: changing it recolours them together.
struct PixelMaterial {
  engine::Color color;
};

class PixelCube : public engine::Component {
 public:
  engine::Ref<engine::Collider2D> col;
  engine::Ref<engine::Rigidbody2D> rigid;      // optional
  engine::Ref<engine::TextRenderer> txtIndex;  // optional label
  std::vector<engine::Ref<engine::ShapeRenderer>> meshRenderers;
  float originY = 0.0f;  // the resting local height
  engine::Color CurrentColor = engine::Color::White();
  int MonoBlockIndex = 0;
  std::shared_ptr<PixelMaterial> SharedMaterial;
  bool IsFree = false;
  bool IsInteractive = false;
  engine::Ref<PixelCube> MatchCube;
  std::vector<engine::Ref<PixelCube>> Neighbors;

  void SetUp(std::shared_ptr<PixelMaterial> mat, const std::string& index);
  void SetSkin(std::shared_ptr<PixelMaterial> mat);
  // Lets the block fall under gravity.
  void EnableInteractivity();
  void SetColliderActive(bool isActive);
  void PresetPixel(PixelCube& pixel);
  // After `delay` game seconds: up 0.25 and back, scale 1.2 and back, a white flash.
  void OnJump(float delay);

  static void Reflect(engine::TypeBuilder<PixelCube>& t);
};

}  // namespace game
