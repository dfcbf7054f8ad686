#include "Probe.h"

#include <cmath>
#include <cstdint>
#include <random>

#include "engine/base/Trig.h"

namespace levelcheck {

using engine::Vec2;

const char* ProbeKind(int attempt) {
  static const char* kKind[] = {"flick", "line", "walk"};
  return kKind[((attempt % 3) + 3) % 3];
}

std::vector<Vec2> ProbeStroke(int level, int attempt, uint32_t seed) {
  // CI's seed gives the strokes this checker has always played.
  std::mt19937 rng(static_cast<uint32_t>(level) * 7919u + static_cast<uint32_t>(attempt) * 104729u + seed);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const float tau = 6.2831853f;
  auto dir = [](float a) { return Vec2{engine::Cos(a), engine::Sin(a)}; };
  std::vector<Vec2> out{{0, 0}};
  switch (((attempt % 3) + 3) % 3) {
    // The length is drawn before the angle, one statement each: in one expression the order of
    // the two draws would be the compiler's choice, and the strokes would differ between builds.
    case 0: {  // a short flick
      const float length = 0.2f + 1.3f * unit(rng);
      out.push_back(dir(unit(rng) * tau) * length);
      break;
    }
    case 1: {  // a straight line
      const float length = 1.5f + 8.5f * unit(rng);
      out.push_back(dir(unit(rng) * tau) * length);
      break;
    }
    default: {  // a random walk within kProbeWalkRadius of the start
      float heading = unit(rng) * tau;
      const int steps = 4 + static_cast<int>(unit(rng) * 27);
      std::normal_distribution<float> turn(0.0f, 0.6f);
      Vec2 at{0, 0};
      for (int i = 0; i < steps; ++i) {
        heading += turn(rng);
        Vec2 next = at + dir(heading) * 0.3f;
        if (next.Length() > kProbeWalkRadius) {
          heading = engine::Atan2(-at.y, -at.x);  // turn back towards the start
          next = at + dir(heading) * 0.3f;
        }
        at = next;
        out.push_back(at);
      }
    }
  }
  return out;
}

ProbeFigures ProbeOf(const std::vector<Job>& jobs, int level) {
  ProbeFigures p;
  double closeness = 0;
  for (const Job& j : jobs) {
    if (j.stroke != Stroke::Probe || j.level != level) continue;
    ++p.attempts;
    p.seconds += j.seconds;
    p.seeds.insert(j.seed);
    if (j.result.outcome == "win") {
      ++p.wins;
      p.winners += (p.winners.empty() ? "" : ", ") +
                   (j.seed != kCiProbeSeed ? "seed " + std::to_string(j.seed) + ": " : std::string()) +
                   std::to_string(j.attempt) + " (" + ProbeKind(j.attempt) + ")";
    }
    if (j.result.outcome == "error") ++p.errors;
    if (j.result.outcome == "win")
      closeness += 1.0;
    else if (j.result.closest >= 0)
      closeness += std::exp(-j.result.closest / 3.0);
  }
  if (p.attempts) p.difficulty = 100.0 * (1.0 - closeness / p.attempts);
  return p;
}

}  // namespace levelcheck
