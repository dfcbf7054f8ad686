#include "engine/base/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"

namespace engine::detail {

void AssertFailed(const char* condition, const char* message, const char* file, int line) noexcept {
  std::string text = std::string(file) + ":" + std::to_string(line) + ": " + message + " (assertion '" +
                     condition + "' failed)";
  // stderr directly: a test's log capture may have silenced the log's own stderr output.
  std::fprintf(stderr, "[assert] %s\n", text.c_str());
  std::fflush(stderr);
  log::SetQuiet(true);
  LogError("[assert] " + text);
  std::abort();
}

}  // namespace engine::detail
