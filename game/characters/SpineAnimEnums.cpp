/*
 * Keeps one name table for each of the three preview enumerations and uses it in both directions:
 * ToString searches it for a value's text, and registration passes the same table to the engine so
 * data can refer to values by name. Sharing the table keeps the two from drifting apart.
 * Registration runs by itself during static initialisation.
 */
#include "game/characters/SpineAnimEnums.h"

#include <utility>
#include <vector>

#include "engine/core/Reflect.h"

namespace game {

namespace {

// Declared without a general body, so an enumeration needs its own specialisation below before
// NameOf or registration can use it.
template <class E>
const std::vector<std::pair<std::string, E>>& Names();

template <>
const std::vector<std::pair<std::string, SpineAnimType>>& Names() {
  using T = SpineAnimType;
  // A function-local static is built on the first call, so the table is ready even when another
  // file's static initialiser asks for a name first.
  static const std::vector<std::pair<std::string, T>> names = {{"None", T::None},
                                                               {"Brush_Blue", T::Brush_Blue},
                                                               {"Brush_Green", T::Brush_Green},
                                                               {"Brush_Red", T::Brush_Red},
                                                               {"Brush_Yellow", T::Brush_Yellow},
                                                               {"Brush_Purple", T::Brush_Purple},
                                                               {"Brush_Pink", T::Brush_Pink},
                                                               {"Bird", T::Bird},
                                                               {"Shit", T::Shit},
                                                               {"Airplane", T::Airplane},
                                                               {"Balloon_Tarvo", T::Balloon_Tarvo},
                                                               {"Balloon_Multiple", T::Balloon_Multiple},
                                                               {"Balloon_RidOdi", T::Balloon_RidOdi}};
  return names;
}

template <>
const std::vector<std::pair<std::string, SpineAnimName>>& Names() {
  using N = SpineAnimName;
  // These texts are passed on as animation names, so a changed spelling here would no longer match
  // the skeleton's animation.
  static const std::vector<std::pair<std::string, N>> names = {
      {"None", N::None},
      {"Idle", N::Idle},
      {"Airplane", N::Airplane},
      {"Balloon_Blue", N::Balloon_Blue},
      {"Balloon_Orange_Purple_Blue", N::Balloon_Orange_Purple_Blue},
      {"Balloon_RidOdi", N::Balloon_RidOdi}};
  return names;
}

template <>
const std::vector<std::pair<std::string, SpineAnimSkin>>& Names() {
  using S = SpineAnimSkin;
  // The order of colours and their numbers must stay in step with the Brush values 1 to 6, because
  // RepositoryController casts one to the other.
  static const std::vector<std::pair<std::string, S>> names = {
      {"None", S::None},        {"Pen_Blue", S::Pen_Blue},     {"Pen_Green", S::Pen_Green},
      {"Pen_Red", S::Pen_Red},  {"Pen_Yellow", S::Pen_Yellow}, {"Pen_Purple", S::Pen_Purple},
      {"Pen_Pink", S::Pen_Pink}};
  return names;
}

template <class E>
std::string NameOf(E value) {
  // Searches by equality, so values need not be contiguous: Brush_Red matches the fourth row,
  // while a cast 99 matches none and falls through to the empty string.
  for (const auto& [name, v] : Names<E>())
    if (v == value) return name;
  return {};
}

}  // namespace

std::string ToString(SpineAnimType value) {
  return NameOf(value);
}
std::string ToString(SpineAnimName value) {
  return NameOf(value);
}
std::string ToString(SpineAnimSkin value) {
  return NameOf(value);
}

void RegisterSpineAnimEnums() {
  engine::RegisterEnum(Names<SpineAnimType>());
  engine::RegisterEnum(Names<SpineAnimName>());
  engine::RegisterEnum(Names<SpineAnimSkin>());
}

namespace {
// The comma operator discards the void call and yields true, giving the constant a value while
// running the registration.
const bool registered = (RegisterSpineAnimEnums(), true);
}  // namespace

}  // namespace game
