#pragma once
// Shared, immutable skeleton data loaded from our JSON skeleton files (assets/skeletons/*.json):
// the bone tree with its setup pose, the slots in draw order, skins holding vector-shape and picture
// attachments, the animations with their timelines, and the default crossfade durations.
// Many Skeleton instances share one SkeletonData. Units: world units, seconds, degrees.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

class Skeleton;

// Orders (key, name) pairs so maps keyed by them can be searched with a string_view name.
struct NamePairLess {
  using is_transparent = void;
  template <typename A, typename B>
  bool operator()(const A& l, const B& r) const {
    if (l.first != r.first) return l.first < r.first;
    return std::string_view(l.second) < std::string_view(r.second);
  }
};

struct BoneData {
  std::string name;
  int parent = -1;  // index into SkeletonData::bones, always lower than this bone's index; -1 = root
  // Setup pose, relative to the parent bone.
  float x = 0.0f;
  float y = 0.0f;
  float rotation = 0.0f;  // degrees, counter-clockwise
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  float length = 0.0f;  // authoring aid only (the contact sheet draws it); not used by the pose
};

struct SlotData {
  std::string name;
  int bone = 0;
  Color color;             // setup colour, multiplies every shape colour of the slot's attachment
  std::string attachment;  // setup attachment name, empty = nothing shown
};

// One drawable piece of an attachment. Circles and rounded rects are turned into outlines at load
// time, so a shape is always a point list in the bone's space.
enum class AttachmentShape : uint8_t { Polygon, Circle, Rect, Polyline, Picture };

struct Shape {
  AttachmentShape kind = AttachmentShape::Polygon;
  Color color;
  // Polygon, Circle, Rect: a simple (maybe concave) outline. Polyline: the path. Picture: the four
  // corners bottom-left, bottom-right, top-right, top-left. All in the bone's space.
  std::vector<Vec2> points;
  float lineWidth = 0.0f;  // Polyline: stroke width in the bone's units
  bool closed = false;     // Polyline: joins the last point back to the first
  std::string picture;     // Picture: asset path relative to assets/
};

// What a skin places in a slot: one or more shapes drawn in order.
struct Attachment {
  std::string name;
  std::vector<Shape> shapes;
};

struct Skin {
  std::string name;
  // Keyed by (slot index, attachment name).
  std::map<std::pair<int, std::string>, Attachment, NamePairLess> attachments;
  const Attachment* Find(int slot, std::string_view attachmentName) const;
};

enum class CurveType : uint8_t { Linear, Stepped };

// Rotate keys use value.x (degrees added to the setup rotation); translate keys add value to the
// setup position; scale keys multiply the setup scale. The curve runs from a key to the next one.
struct BoneKey {
  float time = 0.0f;
  Vec2 value;
  CurveType curve = CurveType::Linear;
};
struct BoneTimeline {
  enum class Type : uint8_t { Rotate, Translate, Scale };
  Type type = Type::Rotate;
  int bone = 0;
  std::vector<BoneKey> keys;  // sorted by time, at least one
};

struct ColorKey {
  float time = 0.0f;
  Color color;
  CurveType curve = CurveType::Linear;
};
struct ColorTimeline {
  int slot = 0;
  std::vector<ColorKey> keys;
};

// Attachment keys are always stepped; an empty name hides the slot.
struct AttachmentKey {
  float time = 0.0f;
  std::string name;
};
struct AttachmentTimeline {
  int slot = 0;
  std::vector<AttachmentKey> keys;
};

class Animation {
 public:
  std::string name;
  float duration = 0.0f;  // seconds; defaults to the last key time when the file gives none
  std::vector<BoneTimeline> boneTimelines;
  std::vector<ColorTimeline> colorTimelines;
  std::vector<AttachmentTimeline> attachmentTimelines;

  // Poses `skeleton` at `time` seconds (already wrapped or clamped by the caller): every keyed
  // property moves from its current value towards the animation's value by `alpha` (1 = set it).
  // Attachments switch only when alpha >= 0.5.
  void Apply(Skeleton& skeleton, float time, float alpha) const;
  // Moves every property this animation keys, except those `keep` keys too (may be null), towards
  // the setup pose by `alpha`.
  void BlendToSetup(Skeleton& skeleton, float alpha, const Animation* keep) const;

  // One id per keyed property, sorted; filled by Finish().
  bool Keys(uint32_t propertyId) const;
  void Finish();

 private:
  std::vector<uint32_t> properties_;
};

class SkeletonData {
 public:
  std::string name;  // file stem unless the file names it
  std::string file;  // where it was loaded from, for log lines
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;  // in setup draw order, back to front
  std::vector<Skin> skins;      // "default" first when present
  std::vector<Animation> animations;
  float defaultMix = 0.0f;  // crossfade seconds between any two animations without a pair entry
  std::map<std::pair<std::string, std::string>, float, NamePairLess> mixes;  // (from, to) -> seconds

  int FindBone(std::string_view boneName) const;  // -1 when absent
  int FindSlot(std::string_view slotName) const;
  const Skin* FindSkin(std::string_view skinName) const;
  const Skin* DefaultSkin() const { return defaultSkin_; }
  const Animation* FindAnimation(std::string_view animationName) const;
  float GetMix(const Animation* from, const Animation* to) const;

  // Caches lookups; called by the loader once the data is complete.
  void Finish();

 private:
  const Skin* defaultSkin_ = nullptr;
};

// Loads a skeleton file. Bad JSON, a missing or broken bone tree: one LogError naming the file and
// the JSON path, and null. A bad slot, attachment, animation or timeline: one LogError each, and that
// piece is skipped.
std::shared_ptr<const SkeletonData> LoadSkeletonData(const std::filesystem::path& file);
// Same from text; `source` names the data in log lines.
std::shared_ptr<const SkeletonData> ParseSkeletonData(std::string_view text, std::string_view source);

// Loads once per path (relative to the assets folder, Assets::Root(); see Assets::Resolve) and shares the
// result. A failed load is remembered as null so a broken file logs once. Main thread only.
std::shared_ptr<const SkeletonData> GetSkeletonData(const std::string& path);
void ClearSkeletonDataCache();

}  // namespace engine
