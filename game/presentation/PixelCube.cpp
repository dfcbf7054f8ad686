/*
 * Puts a block into its resting state, recolours it, frees it to fall and plays its jump. SetUp
 * goes through SetSkin for the colour and a still body, then records the present local height as
 * the one OnJump returns to, so a block has to be placed before SetUp. Neither method sets
 * CurrentColor, which OnJump fades back to, so the caller sets it.
 */
#include "game/presentation/PixelCube.h"

#include "engine/core/Tween.h"

namespace game {

void PixelCube::SetUp(std::shared_ptr<PixelMaterial> mat, const std::string& index) {
  if (auto* label = txtIndex.Get()) label->text = index;
  SetSkin(std::move(mat));
  if (auto* body = rigid.Get()) {
    body->gravityScale = 0;
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
    body->linearDrag = 10;
  }
  IsFree = true;
  IsInteractive = false;
  originY = transform().LocalPosition().y;
}

void PixelCube::SetSkin(std::shared_ptr<PixelMaterial> mat) {
  SharedMaterial = std::move(mat);
  for (auto& r : meshRenderers)
    if (auto* shape = r.Get()) {
      shape->object().SetActive(true);
      if (SharedMaterial) shape->SetColor(SharedMaterial->color);
    }
  transform().SetLocalRotation(0);
  if (auto* body = rigid.Get()) {
    body->gravityScale = 0;
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
  }
}

void PixelCube::EnableInteractivity() {
  IsFree = false;
  IsInteractive = true;
  if (auto* body = rigid.Get()) {
    body->SetGravityScale(1);
    body->WakeUp();  // a block at rest for a while sleeps
  }
}

void PixelCube::SetColliderActive(bool isActive) {
  if (auto* c = col.Get()) c->SetEnabled(isActive);
}

// Moves the other block onto this one's place and remembers it in MatchCube. This block takes over
// the other's colour value only; its shapes are not repainted here.
void PixelCube::PresetPixel(PixelCube& pixel) {
  SetColliderActive(false);
  CurrentColor = pixel.CurrentColor;
  MatchCube.Reset(&pixel);
  pixel.transform().SetPosition(transform().Position());
}

void PixelCube::OnJump(float delay) {
  engine::Object* self = GetObject();
  // Drops this object's running tweens so that an earlier jump does not pull against the new one.
  // The targets are the stored rest height and scale 1, not the present ones, so a jump cut short
  // still ends at rest.
  engine::Tweens::Cancel(self);
  const float rest = originY;
  engine::Tweens::MoveLocalY(self, rest + 0.25f, 0.1f).SetDelay(delay).SetOnComplete([self, rest] {
    engine::Tweens::MoveLocalY(self, rest, 0.3f);
  });
  engine::Tweens::Scale(self, {1.2f, 1.2f}, 0.1f).SetDelay(delay).SetOnComplete([self] {
    engine::Tweens::Scale(self, {1, 1}, 0.3f);
  });
  // Taken from the field because a shape may be in mid-flash. With delay 0.16 the flash peaks at
  // 0.26 and the colour is back at 0.66.
  const engine::Color back = CurrentColor;
  for (auto& r : meshRenderers)
    if (auto* shape = r.Get()) {
      engine::Object* o = shape->GetObject();
      engine::Tweens::ColorTo(o, engine::Color::White(), 0.1f).SetDelay(delay).SetOnComplete([o, back] {
        engine::Tweens::ColorTo(o, back, 0.4f);
      });
    }
}

void PixelCube::Reflect(engine::TypeBuilder<PixelCube>& t) {
  t.Field("col", &PixelCube::col)
      .Field("rigid", &PixelCube::rigid)
      .Field("txtIndex", &PixelCube::txtIndex)
      .Field("meshRenderers", &PixelCube::meshRenderers)
      .Field("MonoBlockIndex", &PixelCube::MonoBlockIndex);
  t.Op("EnableInteractivity", &PixelCube::EnableInteractivity).Op("OnJump", &PixelCube::OnJump);
}

SKYHOOK_REGISTER_COMPONENT(PixelCube);

}  // namespace game
