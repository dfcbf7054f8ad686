#pragma once
// Random strokes: which stroke each seeded attempt draws, and what a level's attempts add up to.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Replay.h"
#include "engine/base/Math.h"

namespace levelcheck {

constexpr float kProbeWalkRadius = 3.0f;  // world units a random walk keeps to around the start

// CI's probe seed: the strokes every change is checked against.
constexpr uint32_t kCiProbeSeed = 17;

// The random stroke of probe attempt `attempt` on `level` under `seed`, as offsets from the start
// point: by attempt % 3 a short flick (0.2-1.5 units), a straight line (1.5-10 units) or a random
// walk of 0.3-unit steps within kProbeWalkRadius. The same stroke in every build (the draws happen
// in a fixed order).
std::vector<engine::Vec2> ProbeStroke(int level, int attempt, uint32_t seed = kCiProbeSeed);
const char* ProbeKind(int attempt);  // "flick", "line", "walk"

// Random-stroke figures of one level.
struct ProbeFigures {
  int attempts = 0, wins = 0, errors = 0;
  double difficulty = 0;  // 0..100: 100 x (1 - the mean closeness e^(-d / 3) of the attempts to the goal)
  std::string winners;    // the winning attempts, "7 (line)"... ("seed 3: 7 (line)" under another seed)
  std::set<uint32_t> seeds;  // the seeds the attempts were drawn from
  double seconds = 0;
};

// The figures of the Stroke::Probe jobs of `level` among `jobs`.
ProbeFigures ProbeOf(const std::vector<Job>& jobs, int level);

}  // namespace levelcheck
