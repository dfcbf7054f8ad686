#include "engine/base/Log.h"

#include "engine/base/File.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace engine {
namespace {
struct LogState {
  std::mutex mutex;
  std::FILE* file = nullptr;
  std::filesystem::path path;
  // Counted up by Emit, so no line needs to ask the file system for the size.
  std::uintmax_t fileBytes = 0;
  bool quiet = false;
  log::Sink sink;
  // The last line written and how often it came again since (not written).
  LogLevel lastLevel = LogLevel::Info;
  std::string last;
  long repeats = 0;
};
// Created on first use, so code that logs during static initialization finds it ready.
LogState& State() {
  static LogState s;
  return s;
}

void Emit(LogState& s, const char* tag, std::string_view message);

// Moves a full log to "<file>.1" (replacing the one before) so the log never outgrows two files.
// When that name is taken by a folder another name is used, and the new log says so in one line;
// a log that can neither move nor be emptied stops being written.
void RotateIfFull(LogState& s) {
  if (!s.file || s.fileBytes < log::kMaxFileBytes) return;
  std::fclose(s.file);
  s.file = nullptr;
  s.fileBytes = 0;
  std::string note;
  if (!RotateFile(s.path, note)) {
    if (!s.quiet) std::fprintf(stderr, "[error] log: %s; logging to stderr only\n", note.c_str());
    return;
  }
  std::string error;
  const int fd = OpenForAppend(s.path, error);
  s.file = fd >= 0 ? ::fdopen(fd, "a") : nullptr;
  if (fd >= 0 && !s.file) ::close(fd);
  if (!note.empty()) Emit(s, "[error] ", "log: " + note);
}

// The caller holds the mutex. Quiet silences stderr only; the file still gets the line.
void Emit(LogState& s, const char* tag, std::string_view message) {
  if (!s.quiet) std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(message.size()), message.data());
  if (s.file) {
    std::fprintf(s.file, "%s%.*s\n", tag, static_cast<int>(message.size()), message.data());
    // Flushed line by line, so the lines before a crash or abort are already out of the stdio
    // buffer.
    std::fflush(s.file);
    s.fileBytes += std::strlen(tag) + message.size() + 1;
    RotateIfFull(s);
  }
}

// Says how often the last line came again, once a different line arrives (or the file closes).
void FlushRepeats(LogState& s) {
  // A line logged five times in a row appears once, followed by a note saying it came 4 more
  // times.
  if (s.repeats == 0) return;
  const std::string note =
      "(the line above came " + std::to_string(s.repeats) + " more time" + (s.repeats == 1 ? "" : "s") + ")";
  Emit(s, s.lastLevel == LogLevel::Info ? "[info] " : "[error] ", note);
  s.repeats = 0;
}

void Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  const char* tag = level == LogLevel::Info ? "[info] " : "[error] ";
  // A line repeated every frame is written once, then counted.
  if (level == s.lastLevel && message == s.last) {
    ++s.repeats;
  } else {
    // Must run before lastLevel changes, because the note takes the tag of the line it refers to.
    FlushRepeats(s);
    s.last.assign(message);
    s.lastLevel = level;
    Emit(s, tag, message);
  }
  // The sink gets repeats too. It runs with the mutex held, so it must not log or call the
  // functions in namespace log.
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
    LogState& s = State();
    s.file = f;
    s.path = file;
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(file, sizeError);
    // Bytes from earlier runs count towards the limit, and a file that is already full is rotated
    // right away.
    s.fileBytes = sizeError ? 0 : size;
    RotateIfFull(s);
  }
  // Logged after the lock is released, since Write takes the same mutex.
  if (!f) LogError("cannot open log file " + file.string() + " (" + error + "); logging to stderr only");
}
void CloseFile() {
  std::lock_guard lock(State().mutex);
  // The note has to go out while the file is still open. Clearing the last line then makes the
  // next non-empty message appear in full in a new file, even if it is the same.
  FlushRepeats(State());
  State().last.clear();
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

// Takes over the single sink and the quiet flag. The sink keeps a pointer to this object, so the
// destructor removes it before the text goes away. Captures do not nest: the end of an inner one
// also ends the outer one's collecting.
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
