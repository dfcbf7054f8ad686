// Small behaviours of the render test scene (assets/Scenes/RenderTest.json), registered with the
// render types so the scene can be opened by any build of the app.
#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Moves its object to the pointer's world point (through the main camera): while the pointer is
// held, or always once it has been seen when `onlyWhileHeld` is false.
class PointerFollower : public Component {
 public:
  bool onlyWhileHeld = true;
  void OnUpdate() override {
    Camera* cam = Camera::main();
    if (!cam) return;
    if (Input::GetPointer() || Input::GetPointerDown()) seen_ = true;
    if (onlyWhileHeld ? !(Input::GetPointer() || Input::GetPointerUp()) : !seen_) return;
    transform().SetPosition(cam->ScreenToWorldPoint(Input::PointerPosition()));
  }
  static void Reflect(TypeBuilder<PointerFollower>& t) {
    t.Field("onlyWhileHeld", &PointerFollower::onlyWhileHeld);
  }

 private:
  bool seen_ = false;
};

// Draws the pointer's path into the LineRenderer of its object while the pointer is held: a press
// starts a new line, points closer than `minGap` world units to the last are skipped, and the line
// stops growing at `maxPoints`. A ParticleEffect on the same object bursts on release.
class PointerSketch : public Component {
 public:
  float minGap = 0.15f;
  int maxPoints = 351;
  void OnUpdate() override {
    Camera* cam = Camera::main();
    auto* line = GetComponent<LineRenderer>();
    if (!cam || !line) return;
    Vec2 p = cam->ScreenToWorldPoint(Input::PointerPosition());
    if (Input::GetPointerDown()) {
      line->positions.clear();
      line->positions.push_back(Vec3(p));
    } else if (Input::GetPointer() && !line->positions.empty() && line->positionCount() < maxPoints &&
               Vec2::Distance(line->positions.back().XY(), p) >= minGap) {
      line->positions.push_back(Vec3(p));
    }
    if (Input::GetPointerUp())
      if (auto* fx = GetComponent<ParticleEffect>()) {
        transform().SetPosition(p);  // the line is in world space: only the burst moves
        fx->Play();
      }
  }
  static void Reflect(TypeBuilder<PointerSketch>& t) {
    t.Field("minGap", &PointerSketch::minGap).Field("maxPoints", &PointerSketch::maxPoints);
  }
};

}  // namespace

void RegisterRenderTypes() {
  RegisterEnum<ShapeKind>({{"Polygon", ShapeKind::Polygon},
                           {"Circle", ShapeKind::Circle},
                           {"Box", ShapeKind::Box},
                           {"RoundedBox", ShapeKind::RoundedBox}});
  RegisterEnum<SpriteDrawMode>({{"Simple", SpriteDrawMode::Simple}, {"Tiled", SpriteDrawMode::Tiled}});
  RegisterEnum<TextAlign>(
      {{"Left", TextAlign::Left}, {"Center", TextAlign::Center}, {"Right", TextAlign::Right}});
  RegisterEnum<LineTextureMode>({{"Stretch", LineTextureMode::Stretch}, {"Tile", LineTextureMode::Tile}});
  RegisterEnum<ParticleShape>({{"Dot", ParticleShape::Dot}, {"Confetti", ParticleShape::Confetti}});
  RegisterType<Camera>("Camera");
  RegisterType<Renderer>("Renderer");
  RegisterType<ShapeRenderer>("ShapeRenderer");
  RegisterType<SpriteRenderer>("SpriteRenderer");
  RegisterType<TextRenderer>("TextRenderer");
  RegisterType<LineRenderer>("LineRenderer");
  RegisterType<TrailRenderer>("TrailRenderer");
  RegisterType<ParticleEffect>("ParticleEffect");
  RegisterType<PointerFollower>("PointerFollower");
  RegisterType<PointerSketch>("PointerSketch");
}

}  // namespace engine
