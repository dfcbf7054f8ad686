/*
 * Ties enumerations to their names in both directions: ItemTypeName turns a value into text for
 * keys, and the registered tables let scene data pick a value by name. A new enumerator needs its
 * entry in the matching table, and a new ItemType also needs a case in the switch.
 */
#include "game/common/Types.h"

#include "engine/core/Reflect.h"

namespace game {

std::string ItemTypeName(ItemType type) {
  switch (type) {
    case ItemType::Skin:
      return "Skin";
    case ItemType::Weapon:
      return "Weapon";
    case ItemType::Helmet:
      return "Helmet";
    case ItemType::Brush:
      return "Brush";
  }
  // A value outside the enumeration yields its number as text, so 7 gives "7" rather than an empty
  // key part.
  return std::to_string(static_cast<int>(type));
}

namespace {
// Scene data may name enum values.
const bool registeredEnums = [] {
  // The lambda runs while the globals are initialized; the bool exists only to trigger it.
  engine::RegisterEnum<StageScreen>({{"None", StageScreen::None},
                                     {"Home", StageScreen::Home},
                                     {"InGame", StageScreen::InGame},
                                     {"LevelSelector", StageScreen::LevelSelector}});
  engine::RegisterEnum<ItemType>({{"Skin", ItemType::Skin},
                                  {"Weapon", ItemType::Weapon},
                                  {"Helmet", ItemType::Helmet},
                                  {"Brush", ItemType::Brush}});
  engine::RegisterEnum<UnlockConditions>({{"Coin", UnlockConditions::Coin},
                                          {"VideoReward", UnlockConditions::VideoReward},
                                          {"Level", UnlockConditions::Level},
                                          {"DailyLogin", UnlockConditions::DailyLogin},
                                          {"Key", UnlockConditions::Key},
                                          {"ComingSoon", UnlockConditions::ComingSoon}});
  engine::RegisterEnum<LevelType>({{"Main", LevelType::Main}, {"Special", LevelType::Special}});
  return true;
}();
}  // namespace

}  // namespace game
