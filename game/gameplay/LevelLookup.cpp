/*
 * Finds an active object by name, looking through the active scene before the persistent one and
 * returning the first match in pre-order.
 */
#include "game/gameplay/LevelLookup.h"

namespace game {
namespace {
engine::Object* Search(engine::Object* o, std::string_view name) {
  // An inactive or dying object ends the search for its whole subtree, so its children are not
  // visited.
  if (!o->ActiveInHierarchy() || o->IsPendingDestroy()) return nullptr;
  if (o->name == name) return o;
  for (size_t i = 0; i < o->ChildCount(); ++i)
    if (engine::Object* f = Search(o->Child(i), name)) return f;
  return nullptr;
}
}  // namespace

engine::Object* FindActiveObjectNamed(std::string_view name) {
  if (!engine::Engine::Exists()) return nullptr;
  auto& e = engine::Engine::Get();
  for (engine::Scene* s : {e.ActiveScene(), e.PersistentScene()}) {
    if (!s) continue;
    for (engine::Object* r : s->Roots())
      if (engine::Object* f = Search(r, name)) return f;
  }
  return nullptr;
}

}  // namespace game
