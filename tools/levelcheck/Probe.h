#pragma once
// Random strokes: which stroke each seeded attempt draws, and what a level's attempts add up to.
#include <string>
#include <vector>

#include "Replay.h"
#include "engine/base/Math.h"

namespace levelcheck {

constexpr float kProbeWalkRadius = 3.0f;  // world units a random walk keeps to around the start

// The random stroke of probe attempt `attempt` on `level`, as offsets from the start point: by
// attempt % 3 a short flick, a straight line or a random walk within kProbeWalkRadius. The same
// stroke in every build (the draws happen in a fixed order).
std::vector<engine::Vec2> ProbeStroke(int level, int attempt);

// Random-stroke figures of one level.
struct ProbeFigures {
  int attempts = 0, wins = 0, errors = 0;
  double difficulty = 0;  // 0..100: 100 x (1 - the mean closeness e^(-d / 3) of the attempts to the goal)
  std::string winners;    // the winning attempts, "7 (line)"...
  double seconds = 0;
};

// The figures of the Stroke::Probe jobs of `level` among `jobs`.
ProbeFigures ProbeOf(const std::vector<Job>& jobs, int level);

}  // namespace levelcheck
