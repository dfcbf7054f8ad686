#pragma once
// Numbers kept between a lower and an upper bound. `value` is the raw stored number (no clamping);
// `Value()` reads it clamped and `SetValue` stores it clamped. Neither type checks that Min <= Max:
// with Min above Max, clamping gives Max for numbers above Max and Min for the rest below Min.
namespace game::Ranged {

struct rint {
  int value = 0;
  int Min = 0;
  int Max = 0;

  rint() = default;
  // Min and Max first, then the value clamped into them.
  rint(int v, int min, int max);
  // The stored number stays 0, not clamped (Value() still reads it clamped).
  rint(int min, int max);

  int Value() const;
  void SetValue(int v);
  // A random integer from Min to Max, both included (Min when Max < Min). Safe at the int limits.
  int RandomValue() const;
  bool IsMin() const;
  // True when the raw number is above Max, else whether the clamped value equals Max.
  bool IsMax() const;
  // The clamped value over Max (1 when the raw number exceeds Max). With Max 0 there is no
  // fraction to take: 1 when the value is at Max, else 0.
  float Percent() const;
};

struct rfloat {
  float value = 0.0f;
  float Min = 0.0f;
  float Max = 0.0f;

  rfloat() = default;
  rfloat(float v, float min, float max);
  rfloat(float min, float max);

  float Value() const;
  void SetValue(float v);
  // A random float from Min to Max, both included.
  float RandomValue() const;
  bool IsMin() const;
  bool IsMax() const;
};

}  // namespace game::Ranged
