#pragma once
// The ragdoll's checks, run in every physics step of every replay.
#include <map>
#include <string>
#include <utility>

namespace game {
class PlayerController;
}

namespace levelcheck {

constexpr float kPassDepth = 0.05f;  // how deep the core may sit in something solid...
constexpr int kPassSteps = 3;        // ...for at most this many physics steps in a row

// Watches the character in every physics step from the first press on, until a win freezes it
// (a loss's fall is watched on): how far apart the two anchor points of each hinge joint between
// its bodies come (the widest gap), and whether anything solid sits deeper than kPassDepth in its
// core for more than kPassSteps steps in a row (the first such pass-through). What the game lets through on
// purpose is not counted: pairs told to ignore each other (IgnoreCollisions, an umbrella that gave way turns
// its collider off) and the walk back to the start, when every part of the character is a trigger.
class RagdollWatch {
 public:
  void Step(game::PlayerController& player, long step);
  float Gap() const { return gap_; }
  const std::string& GapAt() const { return gapAt_; }
  const std::string& PassThrough() const { return passThrough_; }

 private:
  float gap_ = 0;
  std::string gapAt_;
  std::string passThrough_;
  std::map<std::pair<const void*, const void*>, int> deep_;  // (core, other) -> steps in a row
};

}  // namespace levelcheck
