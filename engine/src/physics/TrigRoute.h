// Force-included into Box2D's sources and into every file that includes its headers (see
// third_party/box2d/CMakeLists.txt): Box2D's float trigonometry goes to the engine's one
// implementation (engine/base/Trig.h), so bodies rotate by the same bits natively and in the
// browser. The C library's declarations are read first; only calls are renamed.
#pragma once
#include <math.h>
#ifdef __cplusplus
#include <cmath>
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
#define sinf(x) skyhook_sinf(x)
#define cosf(x) skyhook_cosf(x)
#define tanf(x) skyhook_tanf(x)
#define atan2f(y, x) skyhook_atan2f(y, x)
#define acosf(x) skyhook_acosf(x)
