/*
 * Plays skeletal animation on a scene object and draws the result. GetSkeleton, GetAnimationState
 * and the methods built on them go through Initialize, which makes skeleton_ and state_ as a pair
 * on first need from shared skeleton data. A frame has two steps: OnUpdate advances the animation
 * and poses the bones, then Draw turns that pose into drawList_ and paints it under the object's
 * transform. The two concrete components differ in their clock and in how skeleton units map to
 * the canvas. RegisterAnimComponents publishes the types and enums by name.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonCanvas.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/gfx/Canvas.h"

namespace engine {

// An existing skeleton is kept unless overwrite is set, so callers may run this as often as they
// like. A path that failed is remembered in failedAsset_ and refused at once, even with overwrite,
// until a different path is tried.
bool SkeletonComponent::Initialize(bool overwrite) {
  if (skeleton_ && !overwrite) return true;
  if (skeletonDataAsset.empty() || skeletonDataAsset == failedAsset_) return false;
  auto data = GetSkeletonData(skeletonDataAsset);
  if (!data) {
    failedAsset_ = skeletonDataAsset;
    // Drop both halves together, so a null skeleton_ also means a null state_.
    skeleton_.reset();
    state_.reset();
    return false;
  }
  failedAsset_.clear();
  skeleton_ = std::make_unique<Skeleton>(data);
  state_ = std::make_unique<AnimationState>(data);
  if (!initialSkinName.empty()) skeleton_->SetSkin(initialSkinName);
  skeleton_->SetSlotsToSetupPose();
  if (!startingAnimation.empty()) state_->SetAnimation(0, startingAnimation, startingLoop);
  // Pose the skeleton now, so a draw that comes before the first Update has world transforms to
  // work with.
  state_->Apply(*skeleton_);
  skeleton_->UpdateWorldTransform();
  return true;
}

Skeleton* SkeletonComponent::GetSkeleton() {
  Initialize();
  return skeleton_.get();
}

AnimationState* SkeletonComponent::GetAnimationState() {
  Initialize();
  return state_.get();
}

std::string SkeletonComponent::CurrentAnimationName() {
  AnimationState* s = GetAnimationState();
  const TrackEntry* e = s ? s->GetCurrent(0) : nullptr;
  return e ? e->Name() : std::string();
}

void SkeletonComponent::SetCurrentAnimationName(std::string_view name) {
  AnimationState* s = GetAnimationState();
  if (!s) return;
  const TrackEntry* e = s->GetCurrent(0);
  // Naming the animation already on track 0 leaves it running instead of starting it over.
  if (e && e->Name() == name) return;
  if (name.empty())
    s->ClearTrack(0);
  else
    s->SetAnimation(0, name, startingLoop);
}

void SkeletonComponent::Update(float dt) {
  if (!GetSkeleton()) return;
  // Order matters: time moves first, then the pose is written, then world transforms follow from
  // it. With timeScale 0.5 a 0.02 s frame advances the animation by 0.01 s.
  state_->Update(dt * timeScale);
  state_->Apply(*skeleton_);
  skeleton_->UpdateWorldTransform();
}

// Reads without building the skeleton, so it gives white until one exists. The colour lives on the
// skeleton, so a successful Initialize(true) replaces it along with the rest.
Color SkeletonComponent::GetColor() const {
  return skeleton_ ? skeleton_->color : Color::White();
}

void SkeletonComponent::SetColor(Color c) {
  if (Skeleton* s = GetSkeleton()) s->color = c;
}

// Refills the one drawList_ and returns a reference to it, so the next call overwrites what an
// earlier caller still holds.
const DrawList& SkeletonComponent::BuildDrawList() {
  if (Skeleton* s = GetSkeleton())
    s->BuildDrawList(drawList_);
  else
    drawList_.Clear();
  return drawList_;
}

namespace {
// Object placement as a canvas transform: translate, rotate, then scale.
Affine2D Placement(const Transform& t) {
  return Affine2D::Translation(t.Position()) * Affine2D::Rotation(t.Rotation()) *
         Affine2D::Scaling(t.LossyScale());
}
}  // namespace

void AttachSkeletonRenderer(SkeletonAnimation& s);  // SkeletonRendering.cpp

void SkeletonAnimation::OnCreate() {
  SkeletonComponent::OnCreate();
  AttachSkeletonRenderer(*this);
}

void SkeletonAnimation::OnUpdate() {
  Update(Time::deltaTime());
}

void SkeletonAnimation::Draw(Canvas& canvas) {
  const DrawList& list = BuildDrawList();
  // Leave before Save, so Save and Restore stay paired.
  if (list.empty()) return;
  canvas.Save();
  canvas.Concat(Placement(transform()));
  DrawSkeleton(canvas, list);
  canvas.Restore();
}

void SkeletonAnimation::Reflect(TypeBuilder<SkeletonAnimation>& t) {
  ReflectCommon(t);
  t.Field("sortingOrder", &SkeletonAnimation::sortingOrder);
}

void SkeletonGraphic::OnUpdate() {
  Update(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void SkeletonGraphic::Draw(Canvas& canvas) {
  const DrawList& list = BuildDrawList();
  if (list.empty()) return;
  canvas.Save();
  canvas.Concat(Placement(transform()));
  // With unitSize 100, skeleton point (1, 2) becomes (100, -200).
  canvas.Scale({unitSize, -unitSize});  // skeleton y up, design pixels y down
  DrawSkeleton(canvas, list);
  canvas.Restore();
}

void SkeletonGraphic::Reflect(TypeBuilder<SkeletonGraphic>& t) {
  ReflectCommon(t);
  t.Field("unitSize", &SkeletonGraphic::unitSize).Field("unscaledTime", &SkeletonGraphic::unscaledTime);
}

void RegisterAnimComponents() {
  RegisterType<SkeletonAnimation>("SkeletonAnimation");
  RegisterType<SkeletonGraphic>("SkeletonGraphic");
  RegisterEnum<AnimatorProperty>({{"None", AnimatorProperty::None},
                                  {"Position", AnimatorProperty::Position},
                                  {"Rotation", AnimatorProperty::Rotation},
                                  {"Scale", AnimatorProperty::Scale},
                                  {"Alpha", AnimatorProperty::Alpha}});
  RegisterEnum<AnimatorParameterType>(
      {{"Bool", AnimatorParameterType::Bool}, {"Trigger", AnimatorParameterType::Trigger}});
  RegisterEnum<Ease>(
      {{"Linear", Ease::Linear},         {"InQuad", Ease::InQuad},       {"OutQuad", Ease::OutQuad},
       {"InOutQuad", Ease::InOutQuad},   {"InCubic", Ease::InCubic},     {"OutCubic", Ease::OutCubic},
       {"InOutCubic", Ease::InOutCubic}, {"InQuart", Ease::InQuart},     {"OutQuart", Ease::OutQuart},
       {"InOutQuart", Ease::InOutQuart}, {"InSine", Ease::InSine},       {"OutSine", Ease::OutSine},
       {"InOutSine", Ease::InOutSine},   {"InExpo", Ease::InExpo},       {"OutExpo", Ease::OutExpo},
       {"InOutExpo", Ease::InOutExpo},   {"InBack", Ease::InBack},       {"OutBack", Ease::OutBack},
       {"InOutBack", Ease::InOutBack},   {"InElastic", Ease::InElastic}, {"OutElastic", Ease::OutElastic},
       {"InBounce", Ease::InBounce},     {"OutBounce", Ease::OutBounce}});
  RegisterType<Animator>("Animator");
}

}  // namespace engine
