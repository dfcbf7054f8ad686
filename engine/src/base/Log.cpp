#include "engine/base/Log.h"

#include "engine/base/File.h"

#include <unistd.h>

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
struct LogState {
  std::mutex mutex;
  std::FILE* file = nullptr;
  bool quiet = false;
  log::Sink sink;
};
LogState& State() {
  static LogState s;
  return s;
}

void Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  const char* tag = level == LogLevel::Info ? "[info] " : "[error] ";
  if (!s.quiet) {
    std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(message.size()), message.data());
  }
  if (s.file) {
    std::fprintf(s.file, "%s%.*s\n", tag, static_cast<int>(message.size()), message.data());
    std::fflush(s.file);
  }
  if (s.sink) s.sink(level, message);
}
}  // namespace

void LogInfo(std::string_view message) {
  Write(LogLevel::Info, message);
}
void LogError(std::string_view message) {
  Write(LogLevel::Error, message);
}
void LogException(std::string_view where, const std::exception& e) {
  Write(LogLevel::Error, std::string(where) + ": exception: " + e.what());
}

namespace log {
void SetFile(const std::filesystem::path& file) {
  CloseFile();
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::string error;
  const int fd = OpenForAppend(file, error);
  std::FILE* f = fd >= 0 ? ::fdopen(fd, "a") : nullptr;
  if (fd >= 0 && !f) ::close(fd);
  {
    std::lock_guard lock(State().mutex);
    State().file = f;
  }
  if (!f) LogError("cannot open log file " + file.string() + " (" + error + "); logging to stderr only");
}
void CloseFile() {
  std::lock_guard lock(State().mutex);
  if (State().file) std::fclose(State().file);
  State().file = nullptr;
}
void SetQuiet(bool quiet) {
  std::lock_guard lock(State().mutex);
  State().quiet = quiet;
}
void SetCapture(Sink sink) {
  std::lock_guard lock(State().mutex);
  State().sink = std::move(sink);
}
}  // namespace log

LogCapture::LogCapture() {
  log::SetQuiet(true);
  log::SetCapture([this](LogLevel level, std::string_view m) {
    if (level == LogLevel::Error) ++errors_;
    text_.append(level == LogLevel::Info ? "[info] " : "[error] ");
    text_.append(m);
    text_.push_back('\n');
  });
}
LogCapture::~LogCapture() {
  log::SetCapture(nullptr);
  log::SetQuiet(false);
}

}  // namespace engine
