/*
 * Hands the display text of three character enumerations to Extensions during static
 * initialisation, and turns values of two of them back into text on request. Both public name
 * functions go through one range-checked template, so a number cast from bad data gives an empty
 * string. A lookup made from another file's static initialiser may run before this registration,
 * since C++ leaves that order open.
 */
#include "game/characters/CharacterTypes.h"

#include "game/presentation/Extensions.h"
#include "game/presentation/Utility.h"

namespace game {

namespace {
const bool registered = [] {
  // The texts are written out by hand, so renaming an enumerator leaves its text as it was, and a
  // new enumerator needs its own row here.
  Extensions::DescribeEnum<CharacterState>({{CharacterState::Idle, "Idle"},
                                            {CharacterState::Move, "Move"},
                                            {CharacterState::FreeFall, "FreeFall"},
                                            {CharacterState::Win, "Win"},
                                            {CharacterState::Lose, "Lose"},
                                            {CharacterState::Attack, "Attack"},
                                            {CharacterState::Stunned, "Stunned"},
                                            {CharacterState::Jump, "Jump"},
                                            {CharacterState::Fall, "Fall"}});
  Extensions::DescribeEnum<CharacterType>({{CharacterType::Player, "Player"}, {CharacterType::AI, "AI"}});
  Extensions::DescribeEnum<CharacterAnimationState>({{CharacterAnimationState::Idle, "Idle"},
                                                     {CharacterAnimationState::Run, "Run"},
                                                     {CharacterAnimationState::Win, "Win"},
                                                     {CharacterAnimationState::Die, "Die"},
                                                     {CharacterAnimationState::IdleSad, "IdleSad"},
                                                     {CharacterAnimationState::Walk, "Walk"},
                                                     {CharacterAnimationState::Surprise, "Surprise"},
                                                     {CharacterAnimationState::Scare, "Scare"},
                                                     {CharacterAnimationState::Attack, "Attack"},
                                                     {CharacterAnimationState::Jump, "Jump"}});
  // The value is there only so that initialising the constant runs the lambda once.
  return true;
}();

template <class E>
std::string NameOf(E value) {
  const int v = static_cast<int>(value);
  // Comparing with the length works because both enumerations count up from 0 without gaps:
  // IdleSad is 4 and passes, while -1 is refused before any lookup.
  if (v < 0 || v >= Utility::GetEnumLength<E>()) return {};
  return Extensions::ToDescription(value);
}
}  // namespace

std::string CharacterAnimationStateName(CharacterAnimationState state) {
  return NameOf(state);
}
std::string CharacterStateName(CharacterState state) {
  return NameOf(state);
}

}  // namespace game
