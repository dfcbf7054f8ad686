// Force-included into Box2D's sources and into every file that includes its headers (the target
// trig_libm_route, see libs/trig/CMakeLists.txt): Box2D's float trigonometry goes to trig/trig.h,
// so bodies rotate by the same bits natively and in the browser. The C library's declarations are
// read first; only calls are renamed.
#pragma once
#include <math.h>
#ifdef __cplusplus
#include <cmath>
#endif
#include "trig/trig.h"
#define sinf(x) skyhook_sinf(x)
#define cosf(x) skyhook_cosf(x)
#define tanf(x) skyhook_tanf(x)
#define atan2f(y, x) skyhook_atan2f(y, x)
#define acosf(x) skyhook_acosf(x)
