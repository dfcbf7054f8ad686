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
// A level's fairness figures, from kFirstStraightLevel on: the share of press times from 0.5 to 6 s
// at which the solution still wins, and the share of perturbed solutions that still win (past the
// first chapter a level may not be loose either).
constexpr double kMinTimingFraction = 0.8;
constexpr double kMinMargin = 0.2;
constexpr double kMaxMargin = 0.9;
constexpr int kFirstTightLevel = 13;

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
  std::string timing;    // "timing: 23/23 press times win (1.00)"
  std::string margin;    // "margin: 41/50 perturbed solutions win (0.82)"
  bool hidden = false;   // no LevelSolution, and the solver alone checks the level
  ProbeFigures probes;
  double timingFraction = -1, marginFraction = -1;  // -1: not measured
};

// Each limit on its own: "" when the figure passes, else the reason in capitals. Random strokes:
// under one seed none may win; over several, at most one in 1,000 of them.
std::string ProbeLimit(int level, int wins, int attempts, int seeds);
std::string TimingLimit(int level, double fraction);
std::string MarginLimit(int level, double fraction);

// The verdict on `level` from the replays in `jobs` (jobs of other levels are passed over). The
// level passes when its solution wins (at the golden step and hash in GoldenMode::Check; `golden`
// is null when the file holds no value for it), its straight stroke does not win, a run begun from
// the home screen wins, from kFirstStraightLevel on no random stroke wins, no hinge joint opens
// past kMaxJointGap in the solution's replays or past kTornGap in any other, and nothing passes
// through the character's core, and the timing and margin trials asked for keep their limits. A
// straight stroke or a run from the home screen that ended in an error fails it too (a random
// stroke's error is counted in the probe text). With `solutionMayBeHidden` (--solve) a level
// without a LevelSolution is left to the solver.
Verdict Judge(const std::vector<Job>& jobs, int level, GoldenMode mode, const Golden* golden,
              bool solutionMayBeHidden = false);

}  // namespace levelcheck
