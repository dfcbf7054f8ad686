/*
 * Builds the full solving stroke, and finds a level's solution by climbing to the top-most parent
 * and searching down from there.
 */
#include "game/levels/LevelSolution.h"

namespace game {

std::vector<engine::Vec2> LevelSolution::Stroke(engine::Vec2 start) const {
  std::vector<engine::Vec2> out;
  out.reserve(points.size() + 1);
  out.push_back(start);
  out.insert(out.end(), points.begin(), points.end());
  return out;
}

LevelSolution* LevelSolution::Of(const engine::Object& from) {
  // Begins at the object itself, so one without a parent is its own root.
  const engine::Object* root = &from;
  while (root->Parent()) root = root->Parent();
  return root->GetComponentInChildren<LevelSolution>(true);
}

void LevelSolution::Reflect(engine::TypeBuilder<LevelSolution>& t) {
  t.Field("points", &LevelSolution::points);
}

SKYHOOK_REGISTER_COMPONENT(LevelSolution);

}  // namespace game
