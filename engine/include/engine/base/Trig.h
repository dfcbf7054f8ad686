#pragma once
// Float trigonometry that gives the same bits on every platform the game runs on (the C libraries
// differ in the last bit, and physics amplifies that into a different run): the engine's names for
// the shared implementation in trig/trig.h, which Box2D's rotations use as well. Radians; NaN in
// gives NaN out; Sin and Tan keep the sign of zero; Atan2 follows IEEE for zeros and infinities;
// Acos outside [-1, 1] is NaN; within 1 ulp of the true value for |x| up to a million.
#include "trig/trig.h"

namespace engine {

inline float Sin(float x) { return skyhook_sinf(x); }
inline float Cos(float x) { return skyhook_cosf(x); }
inline float Tan(float x) { return skyhook_tanf(x); }
inline float Atan2(float y, float x) { return skyhook_atan2f(y, x); }
inline float Acos(float x) { return skyhook_acosf(x); }

}  // namespace engine
