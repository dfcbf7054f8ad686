/*
 * Holds shared texts, tag names and layer names as inline statics, so sources that include the
 * header use the same objects. Some texts are joined from others during static initialisation,
 * which makes their order in the struct matter.
 */
#pragma once
// The game's fixed texts, tag and layer names. None of them is stored.
#include <array>
#include <string>

namespace game {

struct Constants {
  static constexpr float EPSILON = 1e-5f;
  // Must stay above SharingContent and RateUsContent, which copy its value while they are
  // initialised; these members are set up in the order of their definitions.
  static inline const std::string AppName = "";
  static inline const std::string PackageName = "com.pelk.game";
  static inline const std::string FacebookPageURL = "";
  static inline const std::string AppURL = "PC Build";
  static inline const std::string StoreURL = "PC Build";
  // Joined once at start-up, with [score] left in the text as it stands.
  static inline const std::string SharingContent =
      "I got [score] score in this awesome " + AppName + " game! Who can beat me?";
  // The size is part of the type: a fifth text needs the 4 raised, while a shorter list would
  // leave empty strings at the end.
  static inline const std::array<std::string, 4> RateUsContent = {
      "Give us your valuable feedback to improve the game?",
      "Like " + AppName + "? \nRate it please!",
      "Your precious rating is important to " + AppName + ". \nRate now?",
      "Enjoying the game? \nTell others how cool you play it!",
  };

  struct Tag {
    static inline const std::string MainCharacter = "MainCharacter";
    static inline const std::string BadGuy = "BadGuy";
    static inline const std::string Trap = "Trap";
    static inline const std::string Obstacle = "Obstacle";
    static inline const std::string Loot = "Loot";
    static inline const std::string GrabItem = "GrabItem";
  };
  // A scope of its own lets Layer have an Obstacle beside the one in Tag.
  struct Layer {
    static inline const std::string Obstacle = "Obstacle";
    static inline const std::string DisabledGround = "DisabledGround";
    static inline const std::string PathPoint = "PathPoint";
  };
};

}  // namespace game
