#pragma once
// Lookups inside the placed level copy, for references a template leaves empty. The level copy is
// the subtree of the top-most ancestor of a component's object (the level controller's object in
// the main scene, or the level root itself when placed on its own).
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace game {

inline engine::Object* LevelRootOf(const engine::Object* o) {
  const engine::Object* r = o;
  while (r && r->Parent()) r = r->Parent();
  return const_cast<engine::Object*>(r);
}

// The first T in the level copy around `from` (inactive objects included), or null.
template <class T>
T* FindInLevel(const engine::Component& from) {
  engine::Object* root = LevelRootOf(from.GetObject());
  return root ? root->GetComponentInChildren<T>(true) : nullptr;
}

// The first active object named `name` in the loaded scenes (depth first, roots in order), or null.
engine::Object* FindActiveObjectNamed(std::string_view name);

}  // namespace game
