#pragma once
// Helpers on lists and enumerations.
//
// C++ enumerations carry no member list, names or description annotations, so an enumeration
// that uses ToDescription, Utility::GetEnumLength or Utility::GetRandomEnum declares its members
// once, in declaration order, with DescribeEnum (which also registers the names for scene data):
//
//   Extensions::DescribeEnum<CharacterAnimationState>(
//       {{CharacterAnimationState::Idle, "Idle"}, {CharacterAnimationState::Run, "Run", "Running"}});
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Reflect.h"

namespace game {

template <class E>
struct EnumMember {
  EnumMember(E v, std::string n, std::string d = {})
      : value(v), name(std::move(n)), description(std::move(d)) {}
  E value;
  std::string name;
  std::string description;  // "" = none; ToDescription then gives the name
};

struct Extensions {
  // In place: for i from 0 to count - 2, swaps entry i with a random entry from i to the end.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    const int n = static_cast<int>(list.size());
    for (int i = 0; i + 1 < n; ++i) {
      const int j = engine::Random::Range(i, n);
      std::swap(list[i], list[j]);
    }
  }

  template <class E>
  static void DescribeEnum(std::vector<EnumMember<E>> members) {
    std::vector<Entry> entries;
    std::vector<std::pair<std::string, E>> names;
    for (auto& m : members) {
      entries.push_back({static_cast<int>(m.value), m.name, m.description});
      names.emplace_back(m.name, m.value);
    }
    Register(typeid(E), std::move(entries));
    engine::RegisterEnum<E>(std::move(names));
  }

  // The member's description, else its name, else (an undeclared value) its number as text.
  template <class E>
  static std::string ToDescription(E value) {
    return Describe(typeid(E), static_cast<int>(value));
  }

  // The declared members' values in declaration order (empty when the enumeration was never
  // described).
  template <class E>
  static std::vector<E> Members() {
    std::vector<E> out;
    for (int v : Values(typeid(E))) out.push_back(static_cast<E>(v));
    return out;
  }

 private:
  struct Entry {
    int value;
    std::string name;
    std::string description;
  };
  static void Register(std::type_index type, std::vector<Entry> entries);
  static std::string Describe(std::type_index type, int value);
  static std::vector<int> Values(std::type_index type);
};

}  // namespace game
