#include "game/gameplay/HintLine.h"

#include <nlohmann/json.hpp>

#include "engine/render/LineRenderer.h"
#include "game/gameplay/LevelLookup.h"

namespace game {

void HintLine::OnEnable() {
  const std::vector<engine::LineRenderer*> lines =
      GetObject()->GetComponentsInChildren<engine::LineRenderer>(true);
  engine::Object* root = LevelRootOf(GetObject());
  if (lines.empty() || !root) return;
  // The solution belongs to the level's own data; it is read through its reflected field so the
  // hint does not depend on how the level stores anything else.
  for (engine::Component* c : root->GetComponentsInChildren<engine::Component>(true)) {
    const engine::TypeInfo* type = c->Type();
    if (!type || type->name != "LevelSolution") continue;
    const engine::FieldInfo* field = type->FindField("points");
    if (!field) return;
    engine::SaveContext ctx;
    engine::Json pts;
    field->write(*c, pts, ctx);
    std::vector<engine::Vec3> positions;
    for (const engine::Json& p : pts)
      if (p.is_array() && p.size() >= 2 && p[0].is_number() && p[1].is_number())
        positions.emplace_back(p[0].get<float>(), p[1].get<float>(), 0.0f);
    for (engine::LineRenderer* line : lines) {
      line->useWorldSpace = true;
      line->SetPositions(positions);
    }
    return;
  }
}

SKYHOOK_REGISTER_COMPONENT(HintLine);

}  // namespace game
