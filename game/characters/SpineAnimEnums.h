#pragma once
// Which skeletal preview an item shows, and the preview animations and skins by value. The name of
// every value other than None is, character for character, an animation or skin name of the
// preview skeletons (assets/skeletons/preview_*.json): the game turns the value into that text.
#include <cstdint>
#include <string>

namespace game {

enum class SpineAnimType : int32_t {
  None = 0,
  Brush_Blue = 1,
  Brush_Green = 2,
  Brush_Red = 3,
  Brush_Yellow = 4,
  Brush_Purple = 5,
  Brush_Pink = 6,
  Bird = 7,
  Shit = 8,
  Airplane = 9,
  Balloon_Tarvo = 10,
  Balloon_Multiple = 11,
  Balloon_RidOdi = 12,
};

enum class SpineAnimName : int32_t {
  None = 0,
  Idle = 1,
  Airplane = 2,
  Balloon_Blue = 3,
  Balloon_Orange_Purple_Blue = 4,
  Balloon_RidOdi = 5,
};

enum class SpineAnimSkin : int32_t {
  None = 0,
  Pen_Blue = 1,
  Pen_Green = 2,
  Pen_Red = 3,
  Pen_Yellow = 4,
  Pen_Purple = 5,
  Pen_Pink = 6,
};

// The value's name ("Brush_Blue", "Idle", "Pen_Blue", "None"); a value outside the list gives "".
std::string ToString(SpineAnimType value);
std::string ToString(SpineAnimName value);
std::string ToString(SpineAnimSkin value);

// Registers the three enumerations by name for scene and catalogue data. Safe to call more than once.
void RegisterSpineAnimEnums();

}  // namespace game
