/*
 * Returns the game's shared state to its defaults in one call, touching the game state only while
 * an engine exists.
 */
#include "game/GameStatics.h"

#include "engine/core/Engine.h"
#include "game/common/ClassWide.h"
#include "game/common/GameState.h"
#include "game/persistence/DateText.h"
#include "sdk/Ads.h"

namespace game {

void ResetStatics() {
  ResetClassWide();
  if (engine::Engine::Exists()) State() = GameState{};
  SetTodayForTests(std::nullopt);
  sdk::ads::Reset();  // the local ad network's state
}

}  // namespace game
