#pragma once
// One posed instance of a SkeletonData: bones with their local pose and world transform, slots with
// colour and attachment, the active skin, and the skeleton's own position, scale and colour.
// Animations write the pose (AnimationState::Apply); BuildDrawList turns it into shapes to draw.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/DrawList.h"
#include "engine/anim/SkeletonData.h"
#include "engine/base/Math.h"

namespace engine {

struct Bone {
  const BoneData* data = nullptr;
  // Local pose, relative to the parent (same meaning as BoneData's setup pose).
  float x = 0.0f;
  float y = 0.0f;
  float rotation = 0.0f;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  // World transform, valid after UpdateWorldTransform: world = (a b; c d) * local + (worldX, worldY),
  // in skeleton space (the skeleton's own position, scale and flip included).
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
  float worldX = 0.0f, worldY = 0.0f;

  Vec2 LocalToWorld(Vec2 p) const { return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY}; }
};

struct Slot {
  const SlotData* data = nullptr;
  Color color;
  std::string attachment;  // attachment name looked up in the skin, then "default"; empty = hidden
};

class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& Data() const { return *data_; }
  const std::shared_ptr<const SkeletonData>& DataPtr() const { return data_; }

  std::vector<Bone>& Bones() { return bones_; }
  const std::vector<Bone>& Bones() const { return bones_; }
  std::vector<Slot>& Slots() { return slots_; }
  const std::vector<Slot>& Slots() const { return slots_; }
  Bone* FindBone(std::string_view name);
  Slot* FindSlot(std::string_view name);

  // Switches the skin by name ("default" or "" = the default skin only). Slots keep their
  // attachment names, so the new skin shows at once wherever it defines those names. Unknown name:
  // one LogError, the skin is unchanged, returns false.
  bool SetSkin(std::string_view name);
  const Skin* GetSkin() const { return skin_; }  // null = default only
  std::string_view SkinName() const;

  // Shows `attachment` in `slot` (empty = hide). Unknown slot, or a name that neither the skin nor
  // "default" defines for the slot: one LogError, nothing changes, returns false.
  bool SetAttachment(std::string_view slot, std::string_view attachment);
  // The attachment the slot shows now: the active skin first, then "default"; null = nothing.
  const Attachment* GetAttachment(int slot) const;

  void SetBonesToSetupPose();
  void SetSlotsToSetupPose();  // colours and attachments
  void SetToSetupPose();       // both

  void UpdateWorldTransform();
  // Poses world transforms, then fills `out` with every visible shape in draw order. Slots whose
  // final alpha is 0 are left out.
  void BuildDrawList(DrawList& out);

  // The skeleton's placement in its owner's space. scaleX -1 mirrors horizontally.
  float x = 0.0f;
  float y = 0.0f;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  Color color;  // multiplies every slot's colour; alpha fades the whole figure

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  const Skin* skin_ = nullptr;
};

}  // namespace engine
