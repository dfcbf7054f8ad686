/*
 * Each overload sets the value and then saves the store, handing back the save's result as its
 * own.
 */
#include "game/common/Preferences.h"

#include "engine/prefs/Prefs.h"

namespace game {

bool CommitPreference(std::string_view key, int value) {
  engine::Prefs::SetInt(key, value);
  return engine::Prefs::Save();
}

bool CommitPreference(std::string_view key, std::string_view value) {
  engine::Prefs::SetString(key, value);
  return engine::Prefs::Save();
}

}  // namespace game
