/*
 * Switches a list of beam objects on or off together, skipping unset entries; both actions are
 * registered as Ops under their own names.
 */
#include "game/hazards/Laze.h"

namespace game {

void Laze::LaunchLaze() {
  for (auto& beam : lstLight)
    if (beam) beam->SetActive(true);
}

void Laze::OffLaze() {
  for (auto& beam : lstLight)
    if (beam) beam->SetActive(false);
}

void Laze::Reflect(engine::TypeBuilder<Laze>& t) {
  t.Field("lstLight", &Laze::lstLight);
  t.Op("LaunchLaze", &Laze::LaunchLaze).Op("OffLaze", &Laze::OffLaze);
}

SKYHOOK_REGISTER_COMPONENT(Laze);

}  // namespace game
