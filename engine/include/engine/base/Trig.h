#pragma once
// Float trigonometry that gives the same bits on every platform the game runs on. The C libraries
// differ in the last bit of sinf, cosf, atan2f and friends, and physics amplifies a last-bit
// difference into a different run, so everything that moves bodies (Box2D's rotations included,
// see engine/src/physics/TrigRoute.h) uses these instead. They work in double precision with only
// +, -, *, /, sqrt and exact rounding steps, which IEEE arithmetic gives identically everywhere;
// results are the float nearest the true value except in rare ties (within 1 ulp always, for
// |x| up to a million; beyond that the reduction is less accurate but still the same everywhere).
// Radians. NaN in gives NaN out; Sin and Tan keep the sign of zero; Atan2 follows IEEE for zeros
// and infinities; Acos outside [-1, 1] is NaN.
namespace engine {

float Sin(float x);
float Cos(float x);
float Tan(float x);
float Atan2(float y, float x);
float Acos(float x);

}  // namespace engine

// The same functions for C-style callers (Box2D through its route header).
extern "C" {
float skyhook_sinf(float x);
float skyhook_cosf(float x);
float skyhook_tanf(float x);
float skyhook_atan2f(float y, float x);
float skyhook_acosf(float x);
}
