#pragma once
// Float trigonometry that gives the same bits on every platform the game runs on. The C libraries
// differ in the last bit of sinf, cosf, atan2f and friends, and physics amplifies a last-bit
// difference into a different run, so everything that moves bodies uses these: the engine through
// engine/base/Trig.h, Box2D through trig/libm_route.h. They work in double precision with only
// +, -, *, /, sqrt and exact rounding steps, which IEEE arithmetic gives identically everywhere;
// results are the float nearest the true value except in rare ties (within 1 ulp always, for
// |x| up to a million; beyond that the reduction is less accurate but still the same everywhere).
// Radians. NaN in gives NaN out; sin and tan keep the sign of zero; atan2 follows IEEE for zeros
// and infinities; acos outside [-1, 1] is NaN.
//
// A library of its own with a C interface, depending on nothing but the C++ standard library, so
// that Box2D and the engine can both use it without Box2D knowing the engine.
#ifdef __cplusplus
extern "C" {
#endif
float skyhook_sinf(float x);
float skyhook_cosf(float x);
float skyhook_tanf(float x);
float skyhook_atan2f(float y, float x);
float skyhook_acosf(float x);
#ifdef __cplusplus
}
#endif
