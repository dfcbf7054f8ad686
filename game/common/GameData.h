#pragma once
// The two saved records, stored as compact JSON text in the preference store. Field order is the
// key order of the stored text; never reorder or rename.
#include <vector>

#include "engine/prefs/Record.h"

namespace game {

// The progress record.
struct GameData {
  int ChestKey = 0;
  int Coin = 0;
  int BestScore = 0;
  int LevelCycleCount = 0;
  int LevelIndex = 0;  // the level to play next; 0 is played as 1
  int SkinID = 0;
  int HeadsetID = 0;
  int LastUnlockItemByLevel = -1;
  std::vector<int> SkinIDs;                // owned skins
  std::vector<int> SkinUnlockProgress;     // by skin ID
  std::vector<int> HeadsetIDs;             // owned headsets
  std::vector<int> HeadsetUnlockProgress;  // by headset ID
  std::vector<int> ListLevelSpecialPlayed;
};
SKYHOOK_RECORD(GameData, ChestKey, Coin, BestScore, LevelCycleCount, LevelIndex, SkinID, HeadsetID,
               LastUnlockItemByLevel, SkinIDs, SkinUnlockProgress, HeadsetIDs, HeadsetUnlockProgress,
               ListLevelSpecialPlayed)

// The statistics record; nothing in the game reads or writes it after load.
struct GameStats {
  int GamePlayCount = 0;
  int TotalScore = 0;
};
SKYHOOK_RECORD(GameStats, GamePlayCount, TotalScore)

}  // namespace game
