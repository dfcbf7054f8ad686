// The skeleton loader, then a few poses of every animation it accepted.
#include <cstdint>
#include <string_view>

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/base/Log.h"

// Parses the input as skeleton data, sets each skin in turn, then applies each animation at three
// times and updates the world transforms.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::log::SetQuiet(true), true);
  (void)quiet;
  auto skeleton =
      engine::ParseSkeletonData(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
  if (!skeleton) return 0;
  engine::Skeleton pose(skeleton);
  for (const auto& skin : skeleton->skins) pose.SetSkin(skin.name);
  for (const auto& animation : skeleton->animations)
    for (float t : {0.0f, 0.37f, 5.0f}) {
      // Starts over from the setup pose, so no sample builds on the one before.
      pose.SetToSetupPose();
      animation.Apply(pose, t, 1.0f);
      pose.UpdateWorldTransform();
    }
  return 0;
}
