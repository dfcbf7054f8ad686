#pragma once
// Enumerations shared across the game. Value names are data: they appear in scene files and in
// preference keys ("OnUse" + "Brush", "Helmet" + id), so never rename them.
#include <string>

namespace game {

// The screen the game is on (GlobalController::CurrentStage).
enum class StageScreen { None = 0, Home = 1, InGame = 2, LevelSelector = 3 };

// Item kinds: skins of the shop, headsets of the catalogue (Weapon), hats and brushes of the store.
enum class ItemType { Skin = 0, Weapon = 1, Helmet = 2, Brush = 3 };

// How an item is unlocked.
enum class UnlockConditions { Coin = 0, VideoReward = 1, Level = 2, DailyLogin = 3, Key = 4, ComingSoon = 5 };

// Kind of level to load.
enum class LevelType { Main = 0, Special = 1 };

// The enumerator's name ("Skin", "Weapon", "Helmet", "Brush"), as used in preference keys.
std::string ItemTypeName(ItemType type);

}  // namespace game
