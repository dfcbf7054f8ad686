#pragma once
// Signs the player in to the platform's social service when first started.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "game/common/ClassWide.h"
#include "game/common/GameData.h"

namespace game {

class LeaderboardController : public engine::Component {
 public:
  GAME_CLASS_WIDE(engine::Ref<LeaderboardController>, Instance);
  std::function<void()> OnDataLoaded;  // unused
  bool isSaving = false;               // unused
  bool isCloudDataLoaded = false;      // unused

  // The data controller's record when one exists, else an empty record.
  GameData globalData() const;
  // Replaces the data controller's record when one exists.
  void SetGlobalData(const GameData& data);

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  // On success calls `callback` (if any) and stores 1 under "Logged"; on failure nothing happens.
  void SignIn(std::function<void()> callback);
};

}  // namespace game
