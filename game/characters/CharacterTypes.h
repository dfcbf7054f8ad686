#pragma once
// Enumerations and records of the walking-character kit (Character, CharAnimController).
#include <string>

#include "engine/core/Reflect.h"

namespace game {

enum class CharacterState : int32_t { Idle = 0, Move, FreeFall, Win, Lose, Attack, Stunned, Jump, Fall };
enum class CharacterType : int32_t { Player = 0, AI };
enum class CharacterAnimationState : int32_t {
  Idle = 0,
  Run,
  Win,
  Die,
  IdleSad,
  Walk,
  Surprise,
  Scare,
  Attack,
  Jump,
};

// The animation variants the animator has for one animation state.
struct CharAnim {
  std::string Name;  // "State " + the state's name
  int NumAnims = 0;
  static void Reflect(engine::StructBuilder<CharAnim>& s) {
    s.Field("Name", &CharAnim::Name).Field("NumAnims", &CharAnim::NumAnims);
  }
};

// The declared name of an animation state ("Idle", "IdleSad"), "" for a value outside the list.
std::string CharacterAnimationStateName(CharacterAnimationState state);
std::string CharacterStateName(CharacterState state);

}  // namespace game
