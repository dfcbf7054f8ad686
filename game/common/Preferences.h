#pragma once
// The one way a choice the player makes reaches the preference store: the settings switches, the
// rating answer and the chosen items (skin, brush, hat) are set and committed at once, so a kill
// right after the screen changed cannot bring the old value back.
//
// Returns false when the commit failed (the store has logged one line); the value is then set in
// memory and stays pending for the next save.
#include <string_view>

namespace game {

bool CommitPreference(std::string_view key, int value);
bool CommitPreference(std::string_view key, std::string_view value);

}  // namespace game
