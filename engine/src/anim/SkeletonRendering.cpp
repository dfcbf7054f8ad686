// Puts world skeletons into the world renderer's sorted draw: every SkeletonAnimation gets a
// companion renderer on its object that draws it in its sorting order.
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Component.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
class SkeletonDrawProxy final : public Renderer {
 public:
  Ref<SkeletonAnimation> skeleton;
  void Draw(Canvas& canvas, const Camera&) override {
    SkeletonAnimation* s = skeleton.Get();
    if (!s || !s->IsActiveAndEnabled()) return;
    sortingOrder = s->sortingOrder;
    s->Draw(canvas);
  }
  Color GetColor() const override { return skeleton ? skeleton->GetColor() : Color::White(); }
  void SetColor(Color c) override {
    if (skeleton) skeleton->SetColor(c);
  }
};
}  // namespace

void AttachSkeletonRenderer(SkeletonAnimation& s) {
  for (auto* p : s.GetObject()->GetComponents<SkeletonDrawProxy>())
    if (p->skeleton.Get() == &s) return;
  auto* proxy = s.GetObject()->AddComponent<SkeletonDrawProxy>();
  proxy->skeleton = &s;
  proxy->sortingOrder = s.sortingOrder;
}

}  // namespace engine
