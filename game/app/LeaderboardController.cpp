/*
 * Signs the player in at start and gives access to the data controller's record.
 */
#include "game/app/LeaderboardController.h"

#include "engine/prefs/Prefs.h"
#include "game/persistence/DataController.h"
#include "sdk/Services.h"

namespace game {

// Returns a copy; changes to it reach the game only through SetGlobalData.
GameData LeaderboardController::globalData() const {
  return DataController::Instance ? DataController::Instance->Data : GameData{};
}
void LeaderboardController::SetGlobalData(const GameData& data) {
  if (DataController::Instance) DataController::Instance->Data = data;
}

void LeaderboardController::OnCreate() {
  Instance.Reset(this);
}
void LeaderboardController::OnStart() {
  SignIn(nullptr);
}
void LeaderboardController::OnDestroy() {
  if (Instance == this) Instance.Reset();
}

void LeaderboardController::SignIn(std::function<void()> callback) {
  // The callback is captured by value, so it stays valid if the answer arrives after SignIn has
  // returned.
  sdk::platform::Authenticate([callback](bool ok) {
    if (!ok) return;
    if (callback) callback();
    engine::Prefs::SetInt("Logged", 1);
  });
}

SKYHOOK_REGISTER_APP_COMPONENT(LeaderboardController);

}  // namespace game
