/*
 * Samples keyframe timelines, blends the results into a live skeleton, and answers name lookups on
 * the loaded data. Apply reads a timeline at a given time, turns the key value from relative to
 * the setup pose into an absolute one and moves the bone or slot towards it; BlendToSetup moves
 * the same properties back. SkeletonData::Finish has to run once the lists are filled: it builds
 * the sorted property ids that Keys searches and takes the default skin pointer.
 */
#include "engine/anim/SkeletonData.h"

#include <algorithm>

#include "engine/anim/Skeleton.h"

namespace engine {

namespace {

enum PropertyKind : uint32_t { kRotate = 0, kTranslate = 1, kScale = 2, kColor = 3, kAttachment = 4 };
// Packs the kind into the top 8 bits and the bone or slot index into the low 24: kScale with bone
// 5 gives 0x02000005. An index must be non-negative and below 2^24, or it would spill into the
// kind.
constexpr uint32_t PropertyId(PropertyKind kind, int index) {
  return (uint32_t(kind) << 24) | uint32_t(index);
}

uint32_t BonePropertyId(const BoneTimeline& t) {
  switch (t.type) {
    case BoneTimeline::Type::Rotate:
      return PropertyId(kRotate, t.bone);
    case BoneTimeline::Type::Translate:
      return PropertyId(kTranslate, t.bone);
    case BoneTimeline::Type::Scale:
      return PropertyId(kScale, t.bone);
  }
  return 0;
}

// Index of the last key whose time is <= t, or -1 when t is before the first key.
template <typename Key>
int FindKey(const std::vector<Key>& keys, float t) {
  // Keys must be sorted by time. With keys at 0, 0.5, 0.5 and 1, t = 0.5 gives index 2, so the
  // later of two equal keys wins.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
  return int(it - keys.begin()) - 1;
}

// Interpolation factor between key i and i+1 at time t.
template <typename Key>
float Between(const std::vector<Key>& keys, int i, float t) {
  float t0 = keys[i].time, t1 = keys[i + 1].time;
  // Two keys at the same time would divide by zero, so the later one is taken outright.
  return t1 > t0 ? math::Clamp01((t - t0) / (t1 - t0)) : 1.0f;
}

// Holds the first value before the first key and the last value after the last; the list must not
// be empty. Angles are blended as plain numbers: halfway from 350 to 10 is 180, not 0.
Vec2 Sample(const BoneTimeline& tl, float t) {
  const auto& keys = tl.keys;
  int i = FindKey(keys, t);
  if (i < 0) return keys.front().value;
  if (i + 1 >= int(keys.size()) || keys[i].curve == CurveType::Stepped) return keys[i].value;
  return Vec2::Lerp(keys[i].value, keys[i + 1].value, Between(keys, i, t));
}

Color Sample(const ColorTimeline& tl, float t) {
  const auto& keys = tl.keys;
  int i = FindKey(keys, t);
  if (i < 0) return keys.front().color;
  if (i + 1 >= int(keys.size()) || keys[i].curve == CurveType::Stepped) return keys[i].color;
  return Color::Lerp(keys[i].color, keys[i + 1].color, Between(keys, i, t));
}

const std::string& Sample(const AttachmentTimeline& tl, float t) {
  int i = FindKey(tl.keys, t);
  return tl.keys[std::max(i, 0)].name;
}

void BlendBone(Bone& bone, BoneTimeline::Type type, Vec2 target, float alpha) {
  switch (type) {
    case BoneTimeline::Type::Rotate:
      bone.rotation += (target.x - bone.rotation) * alpha;
      break;
    case BoneTimeline::Type::Translate:
      bone.x += (target.x - bone.x) * alpha;
      bone.y += (target.y - bone.y) * alpha;
      break;
    case BoneTimeline::Type::Scale:
      bone.scaleX += (target.x - bone.scaleX) * alpha;
      bone.scaleY += (target.y - bone.scaleY) * alpha;
      break;
  }
}

// Keys are relative to the setup pose: rotation and translation add to it, scale multiplies it. A
// setup scale of 2 with a key of 1.5 gives 3.
Vec2 Absolute(const BoneData& setup, BoneTimeline::Type type, Vec2 v) {
  switch (type) {
    case BoneTimeline::Type::Rotate:
      return {setup.rotation + v.x, 0.0f};
    case BoneTimeline::Type::Translate:
      return {setup.x + v.x, setup.y + v.y};
    case BoneTimeline::Type::Scale:
      return {setup.scaleX * v.x, setup.scaleY * v.y};
  }
  return v;
}

Vec2 SetupValue(const BoneData& setup, BoneTimeline::Type type) {
  switch (type) {
    case BoneTimeline::Type::Rotate:
      return {setup.rotation, 0.0f};
    case BoneTimeline::Type::Translate:
      return {setup.x, setup.y};
    case BoneTimeline::Type::Scale:
      return {setup.scaleX, setup.scaleY};
  }
  return {};
}

}  // namespace

const Attachment* Skin::Find(int slot, std::string_view attachmentName) const {
  auto it = attachments.find(std::pair<int, std::string_view>(slot, attachmentName));
  return it == attachments.end() ? nullptr : &it->second;
}

// Blends from the pose the skeleton holds now, so the result depends on what was applied before:
// rotation 10 with target 30 and alpha 0.25 becomes 15.
void Animation::Apply(Skeleton& skeleton, float time, float alpha) const {
  auto& bones = skeleton.Bones();
  auto& slots = skeleton.Slots();
  for (const BoneTimeline& tl : boneTimelines) {
    Bone& bone = bones[tl.bone];
    BlendBone(bone, tl.type, Absolute(*bone.data, tl.type, Sample(tl, time)), alpha);
  }
  for (const ColorTimeline& tl : colorTimelines) {
    Slot& slot = slots[tl.slot];
    slot.color = alpha >= 1.0f ? Sample(tl, time) : Color::Lerp(slot.color, Sample(tl, time), alpha);
  }
  // Names cannot be mixed, so the attachment switches once the weight reaches one half.
  if (alpha >= 0.5f) {
    for (const AttachmentTimeline& tl : attachmentTimelines) slots[tl.slot].attachment = Sample(tl, time);
  }
}

void Animation::BlendToSetup(Skeleton& skeleton, float alpha, const Animation* keep) const {
  auto& bones = skeleton.Bones();
  auto& slots = skeleton.Slots();
  for (const BoneTimeline& tl : boneTimelines) {
    // keep animates this property too, so leave it to that animation rather than pulling it to the
    // setup pose.
    if (keep && keep->Keys(BonePropertyId(tl))) continue;
    Bone& bone = bones[tl.bone];
    BlendBone(bone, tl.type, SetupValue(*bone.data, tl.type), alpha);
  }
  for (const ColorTimeline& tl : colorTimelines) {
    if (keep && keep->Keys(PropertyId(kColor, tl.slot))) continue;
    Slot& slot = slots[tl.slot];
    slot.color = Color::Lerp(slot.color, slot.data->color, alpha);
  }
  if (alpha >= 0.5f) {
    for (const AttachmentTimeline& tl : attachmentTimelines) {
      if (keep && keep->Keys(PropertyId(kAttachment, tl.slot))) continue;
      slots[tl.slot].attachment = slots[tl.slot].data->attachment;
    }
  }
}

bool Animation::Keys(uint32_t propertyId) const {
  return std::binary_search(properties_.begin(), properties_.end(), propertyId);
}

void Animation::Finish() {
  properties_.clear();
  for (const auto& tl : boneTimelines) properties_.push_back(BonePropertyId(tl));
  for (const auto& tl : colorTimelines) properties_.push_back(PropertyId(kColor, tl.slot));
  for (const auto& tl : attachmentTimelines) properties_.push_back(PropertyId(kAttachment, tl.slot));
  // Keys uses a binary search and unique drops only neighbouring duplicates, so both need sorted
  // order.
  std::sort(properties_.begin(), properties_.end());
  properties_.erase(std::unique(properties_.begin(), properties_.end()), properties_.end());
}

int SkeletonData::FindBone(std::string_view boneName) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == boneName) return int(i);
  return -1;
}

int SkeletonData::FindSlot(std::string_view slotName) const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].name == slotName) return int(i);
  return -1;
}

const Skin* SkeletonData::FindSkin(std::string_view skinName) const {
  for (const Skin& s : skins)
    if (s.name == skinName) return &s;
  return nullptr;
}

const Animation* SkeletonData::FindAnimation(std::string_view animationName) const {
  for (const Animation& a : animations)
    if (a.name == animationName) return &a;
  return nullptr;
}

// Pairs have a direction: an entry for Idle to Happy says nothing about Happy to Idle, which gets
// defaultMix unless listed itself. A null on either side also gives defaultMix.
float SkeletonData::GetMix(const Animation* from, const Animation* to) const {
  if (from && to) {
    auto it = mixes.find(std::pair<std::string_view, std::string_view>(from->name, to->name));
    if (it != mixes.end()) return it->second;
  }
  return defaultMix;
}

void SkeletonData::Finish() {
  // Points into skins, so adding a skin after this could leave it dangling.
  defaultSkin_ = FindSkin("default");
  for (Animation& a : animations) a.Finish();
}

}  // namespace engine
