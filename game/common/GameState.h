#pragma once
// The game's own run state that no component reads by name from elsewhere: it belongs to the
// engine (its per-engine context), so a fresh engine starts it fresh. Class-wide fields that the
// components share by name are GAME_CLASS_WIDE instead (ClassWide.h). Main thread only.
#include <cstdint>
#include <optional>

#include "game/common/Notice.h"

namespace game {

struct GameState {
  // What the game has to tell the player once its UI is up (the last cause wins).
  std::optional<Notice> pendingNotice;
  // The level the next start of the main scene plays at once (--level); 0 = none.
  int launchLevel = 0;
  // The gift widget's own random stream: runs on over the main scene's reloads.
  std::uint64_t giftDraws = kGiftDrawSeed;
  static constexpr std::uint64_t kGiftDrawSeed = 0x5eed6f7461ull;
};

// The live engine's game state (made on first use). Needs a live engine.
GameState& State();

}  // namespace game
