/*
 * Holds a level's solving stroke and decides when the held finger may let go. OnStart stamps the
 * time that SinceLevelStart measures from. MayRelease folds a time into the cycle, but only once
 * ReleaseFault finds nothing wrong.
 */
#include "game/levels/LevelSolution.h"

#include <cmath>

#include "engine/core/Time.h"

namespace game {

std::vector<engine::Vec2> LevelSolution::Stroke(engine::Vec2 start) const {
  std::vector<engine::Vec2> out;
  out.reserve(points.size() + 1);
  out.push_back(start);
  out.insert(out.end(), points.begin(), points.end());
  return out;
}

std::string LevelSolution::ReleaseFault() const {
  if (!std::isfinite(releaseCycle) || releaseCycle < 0) return "the release cycle is not a time of 0 or more";
  if (releaseCycle == 0) return {};
  auto inCycle = [this](float t) { return std::isfinite(t) && t >= 0 && t <= releaseCycle; };
  if (!inCycle(releaseFrom) || !inCycle(releaseTo)) return "the release window lies outside the cycle";
  // Equal ends must be refused here: MayRelease would take them down its wrapping branch, where
  // every phase passes.
  if (releaseFrom == releaseTo) return "the release window is empty";
  return {};
}

bool LevelSolution::MayRelease(float sinceLevelStart) const {
  if (!ReleaseFault().empty()) return false;
  if (releaseCycle == 0) return true;
  float phase = std::fmod(sinceLevelStart, releaseCycle);
  // fmod keeps the sign of its first argument, so −1 in a cycle of 3 gives −1 and becomes 2.
  if (phase < 0) phase += releaseCycle;
  if (releaseFrom < releaseTo) return phase >= releaseFrom && phase < releaseTo;
  // With a cycle of 3 and a window from 2.5 to 0.5, phases 2.7 and 0.2 pass and 1 does not.
  return phase >= releaseFrom || phase < releaseTo;  // wraps round the cycle's end
}

void LevelSolution::OnStart() {
  startedAt_ = engine::Time::time();
}

float LevelSolution::SinceLevelStart() const {
  // A negative startedAt_ means OnStart has not run yet.
  return startedAt_ < 0 ? 0.0f : engine::Time::time() - startedAt_;
}

LevelSolution* LevelSolution::Of(const engine::Object& from) {
  const engine::Object* root = &from;
  while (root->Parent()) root = root->Parent();
  return root->GetComponentInChildren<LevelSolution>(true);
}

void LevelSolution::Reflect(engine::TypeBuilder<LevelSolution>& t) {
  t.Field("points", &LevelSolution::points)
      .Field("releaseCycle", &LevelSolution::releaseCycle)
      .Field("releaseFrom", &LevelSolution::releaseFrom)
      .Field("releaseTo", &LevelSolution::releaseTo);
}

SKYHOOK_REGISTER_COMPONENT(LevelSolution);

}  // namespace game
