#pragma once
// Whether a level passes, from the results of its replays: nothing but the results goes in.
#include <string>
#include <vector>

#include "Golden.h"
#include "Probe.h"
#include "Replay.h"

namespace levelcheck {

constexpr float kMaxJointGap = 0.25f;  // world units between a hinge joint's two anchor points...
constexpr float kTornGap = 0.5f;       // ...and, for straight and random strokes, the limit of a tear

enum class GoldenMode {
  Check,   // the win must meet the golden step and hash
  Update,  // the win becomes the golden value
  Off,     // not compared (a kept data folder, another finger speed, nudged points)
};

struct Verdict {
  bool pass = false;
  bool skipped = false;  // the solution's replay never reached the level (past the LevelLimit)
  // The parts of the level's report line, each empty when it does not apply; a failing part says
  // what is wrong in capitals.
  std::string golden;    // "golden ok", "DIFFERS FROM GOLDEN (...)", ...: only for a win
  std::string straight;  // ", straight stroke: lose"
  std::string home;      // ", from the home screen: win at step ..."
  std::string probe;     // ", random wins 0/20 (0%), difficulty 71"
  std::string ragdoll;   // ", joints within 0.120"
  ProbeFigures probes;
};

// The verdict on `level` from the replays in `jobs` (jobs of other levels are passed over). The
// level passes when its solution wins (at the golden step and hash in GoldenMode::Check; `golden`
// is null when the file holds no value for it), its straight stroke does not win, a run begun from
// the home screen wins, from kFirstStraightLevel on no random stroke wins, no hinge joint opens
// past kMaxJointGap in the solution's replays or past kTornGap in any other, and nothing passes
// through the character's core. A straight stroke or a run from the home screen that ended in an
// error fails it too (a random stroke's error is counted in the probe text).
Verdict Judge(const std::vector<Job>& jobs, int level, GoldenMode mode, const Golden* golden);

}  // namespace levelcheck
