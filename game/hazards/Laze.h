#pragma once
// A set of laser beams (`lstLight`) switched together: LaunchLaze activates every beam, OffLaze
// deactivates them. The level's own controls call them (LazeTimer, delayed calls by name).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace game {

class Laze : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Object>> lstLight;

  void LaunchLaze();
  void OffLaze();

  static void Reflect(engine::TypeBuilder<Laze>& t);
};

}  // namespace game
