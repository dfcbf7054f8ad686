#pragma once
namespace game {
// Restores the class-wide fields of level play (drawer, gameplay controller, anchor, player, goal,
// repository) to their defaults.
void ResetGameplayStatics();
}  // namespace game
