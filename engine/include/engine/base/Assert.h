#pragma once
// ENGINE_ASSERT(condition, "what you probably did wrong"): for programmer errors only (bad data is
// a logged error and a fallback, never an assert). When the condition is false the message, the
// condition and the place are written to stderr and the log file, then the process aborts.
// Checked when the build defines SKYHOOK_ENABLE_ASSERTS (every build type but Release and
// MinSizeRel, see the SKYHOOK_ENABLE_ASSERTS CMake option); otherwise the condition is not evaluated.

namespace engine::detail {
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file,
                               int line) noexcept;
}  // namespace engine::detail

#if defined(SKYHOOK_ENABLE_ASSERTS)
#define ENGINE_ASSERT(condition, message)                                                      \
  do {                                                                                         \
    if (!(condition)) ::engine::detail::AssertFailed(#condition, message, __FILE__, __LINE__); \
  } while (false)
#else
#define ENGINE_ASSERT(condition, message) \
  do {                                    \
    (void)sizeof(!(condition));           \
  } while (false)
#endif
